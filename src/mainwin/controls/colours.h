#pragma once
// Colours of plain widgets by their palette, so that labels, buttons, frames,
// check boxes, text boxes and the calendar all take a scheme the same way.
#include <QColor>

class QWidget;

// Background and text colour; an invalid colour leaves its part as it is.
// Disabled text is derived from the two, halfway between them.
void SetColours(QWidget* widget, const QColor& back, const QColor& fore);
void SetBackColour(QWidget* widget, const QColor& back);
void SetForeColour(QWidget* widget, const QColor& fore);
