#include "mainwin/controls/colours.h"

#include <QPalette>
#include <QWidget>

void SetColours(QWidget* widget, const QColor& back, const QColor& fore) {
    SetBackColour(widget, back);
    SetForeColour(widget, fore);
}

void SetBackColour(QWidget* widget, const QColor& back) {
    if (widget == nullptr || !back.isValid()) return;
    QPalette palette = widget->palette();
    // Window for frames and labels, Base for text boxes, lists and the
    // calendar grid, Button for buttons.
    for (const auto role : {QPalette::Window, QPalette::Base, QPalette::Button}) {
        palette.setColor(role, back);
    }
    widget->setPalette(palette);
    widget->setAutoFillBackground(true);
}

void SetForeColour(QWidget* widget, const QColor& fore) {
    if (widget == nullptr || !fore.isValid()) return;
    QPalette palette = widget->palette();
    for (const auto role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText}) {
        palette.setColor(role, fore);
    }
    widget->setPalette(palette);
}
