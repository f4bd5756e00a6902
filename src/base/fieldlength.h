#pragma once
// The length check that every text field of the entry windows runs when its
// text changes.
#include <QString>
#include <optional>

class Prompter;

// While a window fills its fields from a record the check does nothing. A text
// longer than `width` beeps, shows " 27 characters entered.\rmax =  25" and
// gives the text cut to `width`; otherwise nothing.
std::optional<QString> CheckFieldLength(const QString& text, int width, bool filling,
                                        Prompter& prompter);
// The message text of the check.
QString FieldLengthMessage(int entered, int width);
