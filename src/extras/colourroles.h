#pragma once
// The colour scheme applied to a window by the roles of its widgets:
// - form colours: the window, its labels, check boxes, option buttons, frames
//   and plain buttons;
// - panel colours: 3-D panels (and what they hold), text boxes, list and
//   combo boxes and the calendar;
// - button text: the 3-D buttons, that is the main window's keypad and the
//   keys of the speed-dial panels.
// A widget may name its role itself with the property kColourRoleProperty
// ("form", "panel", "button" or "none" to be left alone).
#include <QColor>
#include <QtGlobal>

#include "base/colourscheme.h"

class QWidget;

inline constexpr char kColourRoleProperty[] = "colourRole";

// Windows RGB numbers are 0x00BBGGRR; the high byte (a system colour index on
// Windows) is ignored.
QColor ColourOf(qint32 windowsRgb);
qint32 WindowsRgbOf(const QColor& colour);

// Colours `window` and every widget in it by its role.
void ApplyColourScheme(QWidget* window, const ColourScheme& scheme);
// The same, only when custom colours are on.
void ApplyColours(QWidget* window, const ColourState& state);
