/*
 * Keeps the envelope layout as text values in one ini section and converts positions between twips
 * and the unit shown to the user. One key list serves both the first write of the defaults and
 * later saves, while loading names each key itself, so a new setting has to be added in both
 * places. Positions are stored in twips whatever the unit, and the metric flag affects only how
 * they are shown and typed.
 */
#include "books/envelopesettings.h"

#include <QList>
#include <cmath>
#include <utility>

#include "platform/codec.h"
#include "platform/numbers.h"
#include "platform/profilefile.h"
#include "platform/prompter.h"

namespace {

constexpr int kBufferSize = kEnvelopeValueLength + 1;

QString Flag(bool on) {
    return on ? QStringLiteral("-1") : QStringLiteral("0");
}
// Twelve significant digits keep fractions such as 1417.5 and stay within the 24 characters that
// read back whole.
QString Number(double value) {
    return QString::number(value, 'g', 12);
}

// The order matters: WriteAll writes the first key on its own, loading takes a filled RtnX as the
// sign of a stored section, and the defaults change RtnPrint by its index, 6.
QList<std::pair<QString, QString>> Keys(const EnvelopeSettings& s) {
    return {{QStringLiteral("RtnX"), Number(s.rtnX)},
            {QStringLiteral("RtnY"), Number(s.rtnY)},
            {QStringLiteral("RtnFont"), s.rtnFont.name},
            {QStringLiteral("RtnSize"), Number(s.rtnFont.size)},
            {QStringLiteral("RtnBold"), Flag(s.rtnFont.bold)},
            {QStringLiteral("RtnItalic"), Flag(s.rtnFont.italic)},
            // The check box's own state, as the window always stored it.
            {QStringLiteral("RtnPrint"), s.rtnPrint ? QStringLiteral("1") : QStringLiteral("0")},
            {QStringLiteral("AddrX"), Number(s.addrX)},
            {QStringLiteral("AddrY"), Number(s.addrY)},
            {QStringLiteral("AddrFont"), s.addrFont.name},
            {QStringLiteral("AddrSize"), Number(s.addrFont.size)},
            {QStringLiteral("AddrBold"), Flag(s.addrFont.bold)},
            {QStringLiteral("AddrItalic"), Flag(s.addrFont.italic)},
            {QStringLiteral("metric"), Flag(s.metric)}};
}

// The first key is a trial: if it cannot be written, the user is told once and the rest are not
// tried. `keys` must not be empty.
bool WriteAll(ProfileFile& ini, Prompter& prompter,
              const QList<std::pair<QString, QString>>& keys) {
    if (!ini.Write(kEnvelopeSection, keys.front().first, keys.front().second)) {
        prompter.Inform(kEnvelopeWriteFailure);
        return false;
    }
    return ini.WriteKeys(kEnvelopeSection, keys.mid(1));
}

}  // namespace

std::optional<EnvelopeSettings> LoadEnvelopeSettings(ProfileFile& ini, Prompter& prompter) {
    auto read = [&ini](const char* key) {
        return ini.Read(kEnvelopeSection, QString::fromLatin1(key), kBufferSize);
    };
    if (read("RtnX").isEmpty()) {
        EnvelopeSettings defaults;
        QList<std::pair<QString, QString>> keys = Keys(defaults);
        // Loading takes any number but zero as on, so -1 here and the 1 of a later save mean the
        // same.
        keys[6].second = QStringLiteral("-1");  // the default as first written
        if (!WriteAll(ini, prompter, keys)) return std::nullopt;
        return defaults;
    }
    auto number = [&read](const char* key) { return LeadingNumber(read(key)); };
    auto flag = [&number](const char* key) { return number(key) != 0; };
    EnvelopeSettings s;
    s.rtnX = number("RtnX");
    s.rtnY = number("RtnY");
    s.rtnFont = {read("RtnFont").trimmed(), number("RtnSize"), flag("RtnBold"), flag("RtnItalic")};
    s.rtnPrint = flag("RtnPrint");
    s.addrX = number("AddrX");
    s.addrY = number("AddrY");
    s.addrFont = {read("AddrFont").trimmed(), number("AddrSize"), flag("AddrBold"),
                  flag("AddrItalic")};
    s.metric = flag("metric");
    return s;
}

// Lost characters are only reported; the save still counts as done and returns true.
bool SaveEnvelopeSettings(ProfileFile& ini, Prompter& prompter, const EnvelopeSettings& settings) {
    if (!WriteAll(ini, prompter, Keys(settings))) return false;
    LostCharacters lost;
    lost.Check(QStringLiteral("Delivery Address Font"), settings.addrFont.name);
    lost.Check(QStringLiteral("Return Address Font"), settings.rtnFont.name);
    lost.Report(prompter);
    return true;
}

// 24 characters are accepted, 25 are refused.
bool AcceptFontName(const QString& name, Prompter& prompter) {
    if (name.size() <= kEnvelopeValueLength) return true;
    prompter.Inform(QStringLiteral("The font name ") + Excerpt(name) +
                    QStringLiteral(" is longer than the %1 characters Vokari can store for it; "
                                   "choose another font.")
                        .arg(kEnvelopeValueLength));
    return false;
}

// An inch is 2.54 cm, so a centimetre is 566.93 twips, rounded here to 567.
double UnitFactor(bool metric) {
    return metric ? 567.0 : 1440.0;
}

QString UnitCaption(bool metric) {
    return metric ? QStringLiteral("cm") : QStringLiteral("inches");
}

QString FormatPosition(double twips, bool metric) {
    // Hundredths, rounded half away from zero; at least one decimal shown.
    const double hundredths = std::round(twips / UnitFactor(metric) * 100.0);
    QString text = QString::number(hundredths / 100.0, 'f', 2);
    // Only one zero goes: 1440 twips in inches is "1.00" and becomes "1.0", while 2160 becomes
    // "1.5".
    if (text.endsWith(u'0')) text.chop(1);
    // A tiny negative position, such as -1 twip, rounds to minus zero, whose sign should not show.
    if (text == QStringLiteral("-0.0")) text = QStringLiteral("0.0");
    return text;
}

// Undoes FormatPosition only to the hundredth: 2160 twips are shown as 3.81 cm, which comes back
// as 2160.27.
double ParsePosition(const QString& text, bool metric) {
    return LeadingNumber(text) * UnitFactor(metric);
}
