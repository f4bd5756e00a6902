#pragma once
// The font chooser for printed text (envelope addresses). It offers scalable
// fonts only: on this platform every font the system lists prints (CUPS or
// PDF output embeds it), but bitmap fonts print badly when scaled. Fonts have
// no character-set choice to restrict here; text is Unicode throughout.
#include <QFont>
#include <QString>
#include <optional>

class QWidget;

struct FontChoice {
    QString name;
    double size = 0;  // points
    bool bold = false;
    bool italic = false;

    bool operator==(const FontChoice&) const = default;
};

// The font a choice describes; a size of 0 or less keeps the default size.
QFont FontFromChoice(const FontChoice& choice);
FontChoice ChoiceFromFont(const QFont& font);

// Opens the chooser modally, preset with the choice; nothing on cancel.
std::optional<FontChoice> ChooseFont(QWidget* parent, const FontChoice& preset);
