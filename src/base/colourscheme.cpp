/*
 * Moves the colour scheme between memory and its ini section, one decimal number per key. The form
 * background key marks a stored scheme: loading tests it before reading the numbers, and saving
 * writes it before the others. Both directions take their key names from one switch, so they
 * cannot drift apart.
 */
#include "base/colourscheme.h"

#include <QList>
#include <utility>

#include "platform/numbers.h"
#include "platform/profilefile.h"
#include "platform/prompter.h"

namespace {

// The colours were always read through a buffer of this size.
constexpr int kBufferSize = 16;

// Needs i from 0 to kColourParts - 1, the values of the enumerators.
ColourPart PartAt(int i) {
    return static_cast<ColourPart>(i);
}

}  // namespace

QString ColourKeyOf(ColourPart part) {
    switch (part) {
        case ColourPart::FormBack:
            return QStringLiteral("FormBackColor");
        case ColourPart::FormFore:
            return QStringLiteral("FormForeColor");
        case ColourPart::PanelBack:
            return QStringLiteral("PanelBackColor");
        case ColourPart::PanelFore:
            return QStringLiteral("PanelForeColor");
        case ColourPart::ButtonFore:
            return QStringLiteral("ButtonForeColor");
    }
    // Reached only by a value outside the enumerators.
    return {};
}

void LoadColours(const ProfileFile& ini, ColourState& state) {
    // A key that is present but empty counts as missing too, and the other four are then ignored.
    if (ini.Read(kColourSection, ColourKeyOf(ColourPart::FormBack), kBufferSize).isEmpty()) {
        state.scheme = ColourScheme{};
        state.CustomColours = false;
        return;
    }
    for (int i = 0; i < kColourParts; ++i) {
        state.scheme[PartAt(i)] =
            LeadingInt(ini.Read(kColourSection, ColourKeyOf(PartAt(i)), kBufferSize));
    }
    state.CustomColours = !state.scheme.IsDefault();
}

bool SaveColours(ProfileFile& ini, Prompter& prompter, const ColourScheme& scheme) {
    if (!ini.Write(kColourSection, ColourKeyOf(ColourPart::FormBack),
                   QString::number(scheme[ColourPart::FormBack]))) {
        prompter.Inform(QStringLiteral("Unable to write colors to file"));
        return false;
    }
    QList<std::pair<QString, QString>> rest;
    // Starts at 1 because part 0, FormBack, is already written above.
    for (int i = 1; i < kColourParts; ++i) {
        rest.append({ColourKeyOf(PartAt(i)), QString::number(scheme[PartAt(i)])});
    }
    return ini.WriteKeys(kColourSection, rest);
}
