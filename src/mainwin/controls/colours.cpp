#include "mainwin/controls/colours.h"

#include <QPalette>
#include <QWidget>
#include <utility>

namespace {

// Each text role with the background it is drawn on: Window for frames and
// labels, Base for text boxes, lists and the calendar grid, Button for
// buttons (and the menu bar's items).
constexpr std::pair<QPalette::ColorRole, QPalette::ColorRole> kTextOnBack[] = {
    {QPalette::WindowText, QPalette::Window},
    {QPalette::Text, QPalette::Base},
    {QPalette::ButtonText, QPalette::Button},
};

int Halfway(int a, int b) {
    return (a + b + 1) / 2;
}

// Disabled text lies halfway between the text and its background, so that it
// stays readable on the chosen background yet never looks like enabled text,
// whatever pair of colours the user picked. A colour derived from the
// background alone (Qt's own way) vanishes on a dark or black one.
QColor DisabledText(const QColor& fore, const QColor& back) {
    const QColor f = fore.toRgb();
    const QColor b = back.toRgb();
    return QColor(Halfway(f.red(), b.red()), Halfway(f.green(), b.green()),
                  Halfway(f.blue(), b.blue()));
}

void DeriveDisabledTexts(QPalette& palette) {
    for (const auto& [text, back] : kTextOnBack) {
        palette.setColor(QPalette::Disabled, text,
                         DisabledText(palette.color(QPalette::Active, text),
                                      palette.color(QPalette::Active, back)));
    }
}

}  // namespace

void SetColours(QWidget* widget, const QColor& back, const QColor& fore) {
    SetBackColour(widget, back);
    SetForeColour(widget, fore);
}

void SetBackColour(QWidget* widget, const QColor& back) {
    if (widget == nullptr || !back.isValid()) return;
    QPalette palette = widget->palette();
    // A disabled control keeps the background; only its text fades.
    for (const auto& pair : kTextOnBack) palette.setColor(pair.second, back);
    DeriveDisabledTexts(palette);
    widget->setPalette(palette);
    widget->setAutoFillBackground(true);
}

void SetForeColour(QWidget* widget, const QColor& fore) {
    if (widget == nullptr || !fore.isValid()) return;
    QPalette palette = widget->palette();
    for (const auto& pair : kTextOnBack) {
        palette.setColor(QPalette::Active, pair.first, fore);
        palette.setColor(QPalette::Inactive, pair.first, fore);
    }
    DeriveDisabledTexts(palette);
    widget->setPalette(palette);
}
