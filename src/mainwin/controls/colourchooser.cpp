#include "mainwin/controls/colourchooser.h"

#include <QColorDialog>
#include <QLabel>
#include <QPushButton>

void HideCustomColours(QColorDialog& dialog) {
    // Same context and source texts as the dialog uses, so the look-up also
    // works under a translation.
    const QString wellsCaption = QColorDialog::tr("&Custom colors");
    const QString addCaption = QColorDialog::tr("&Add to Custom Colors");
    for (QLabel* label : dialog.findChildren<QLabel*>()) {
        if (label->text() != wellsCaption) continue;
        if (QWidget* wells = label->buddy()) wells->hide();
        label->hide();
    }
    for (QPushButton* button : dialog.findChildren<QPushButton*>()) {
        if (button->text() == addCaption) button->hide();
    }
}

std::optional<QColor> ChooseColour(QWidget* parent, const QColor& initial) {
    QColorDialog dialog(parent);
    // The platform's own dialog could not be trimmed.
    dialog.setOption(QColorDialog::DontUseNativeDialog);
    dialog.setCurrentColor(initial.isValid() ? initial : QColor(Qt::white));
    dialog.setAccessibleName(QStringLiteral("Color"));
    HideCustomColours(dialog);
    if (dialog.exec() != QDialog::Accepted) return std::nullopt;
    return dialog.selectedColor();
}
