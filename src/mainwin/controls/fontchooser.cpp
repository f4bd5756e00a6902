/*
 * Converts between FontChoice and QFont, and runs the font dialog between the two conversions:
 * preset to font, then selected font back to choice.
 */
#include "mainwin/controls/fontchooser.h"

#include <QFontDialog>

QFont FontFromChoice(const FontChoice& choice) {
    QFont font;
    // An empty name keeps the application's default family.
    if (!choice.name.isEmpty()) font.setFamilies({choice.name});
    if (choice.size > 0) font.setPointSizeF(choice.size);
    font.setBold(choice.bold);
    font.setItalic(choice.italic);
    return font;
}

FontChoice ChoiceFromFont(const QFont& font) {
    FontChoice choice;
    choice.name = font.family();
    // Qt reports -1 for a font sized in pixels; it is stored as 0, which FontFromChoice takes as
    // the default size.
    choice.size = font.pointSizeF() > 0 ? font.pointSizeF() : 0;
    choice.bold = font.bold();
    choice.italic = font.italic();
    return choice;
}

std::optional<FontChoice> ChooseFont(QWidget* parent, const FontChoice& preset) {
    QFontDialog dialog(parent);
    // The platform's own dialog ignores the font filter.
    dialog.setOptions(QFontDialog::DontUseNativeDialog | QFontDialog::ScalableFonts);
    dialog.setWindowTitle(QStringLiteral("Font"));
    dialog.setAccessibleName(QStringLiteral("Font"));
    dialog.setCurrentFont(FontFromChoice(preset));
    if (dialog.exec() != QDialog::Accepted) return std::nullopt;
    return ChoiceFromFont(dialog.selectedFont());
}
