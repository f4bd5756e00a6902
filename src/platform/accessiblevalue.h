#pragma once
// Labels that show a value. A screen reader reads the value itself, never a
// fixed word in its place: the accessible name is "role: value" (the value
// alone without a role), and the role goes to the description as well.
#include <QString>

class QLabel;

// The name a label showing text under role reads; lines are joined, since a
// screen reader speaks a name as one phrase.
QString ValueName(const QString& role, const QString& text);

// Marks label as showing a value under role and names it after its text.
void MarkValue(QLabel* label, const QString& role);

// Shows text in a label marked by MarkValue; the new name is announced.
void ShowValue(QLabel* label, const QString& text);

// Names a marked label after the text something else has put in it.
void UpdateValueName(QLabel* label);
