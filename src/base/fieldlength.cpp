/*
 * Checks a text field's length after a change and words the message that goes with the cut.
 */
#include "base/fieldlength.h"

#include "platform/prompter.h"

std::optional<QString> CheckFieldLength(const QString& text, int width, bool filling,
                                        Prompter& prompter) {
    // The limit itself passes: at width 25, 25 characters stay and 27 are cut.
    if (filling || text.size() <= width) return std::nullopt;
    prompter.Beep();
    prompter.Inform(FieldLengthMessage(static_cast<int>(text.size()), width));
    return text.left(width);
}

QString FieldLengthMessage(int entered, int width) {
    return u' ' + QString::number(entered) + QStringLiteral(" characters entered.") + u'\r' +
           QStringLiteral("max = ") + u' ' + QString::number(width);
}
