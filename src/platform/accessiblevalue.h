#pragma once
// Controls that show a value. A screen reader reads the value itself, never a
// fixed word in its place: the accessible name is "role: value" (the value
// alone without a role, the role alone while nothing is shown). A label
// marked with MarkValue keeps its role in the description as well.
#include <QString>

class QLabel;
class QWidget;

// The name of a control showing text under role. Lines are joined with
// ", " and runs of spaces closed up, since a screen reader speaks a name as
// one phrase.
QString ValueName(const QString& role, const QString& text);

// The same for a caption, where "&" marks an access key and "&&" is a "&".
QString CaptionValueName(const QString& role, const QString& caption);

// Names the control after a caption it shows. Qt announces every new name
// as a change, so an unchanged name is left alone and nothing is heard twice.
void SetValueName(QWidget* widget, const QString& role, const QString& caption);

// Marks label as showing a value under role and names it after its text.
void MarkValue(QLabel* label, const QString& role);

// Shows text in a label marked by MarkValue; the new name is announced.
void ShowValue(QLabel* label, const QString& text);

// Names a marked label after the text something else has put in it.
void UpdateValueName(QLabel* label);
