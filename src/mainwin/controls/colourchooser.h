#pragma once
// The colour chooser: a modal colour dialog preset to a colour, without the
// custom-colour wells and their "Add to Custom Colors" button.
#include <QColor>
#include <optional>

class QColorDialog;
class QWidget;

// The chosen colour, or nothing when the user cancelled.
std::optional<QColor> ChooseColour(QWidget* parent, const QColor& initial);

// Hides the custom-colour part of a colour dialog. Qt offers no option for
// it, so the parts are found by their captions (as translated by Qt itself);
// a part that is not found stays, and the dialog still works.
void HideCustomColours(QColorDialog& dialog);
