/*
 * Builds the command strings written to the modem. Text from the settings, the card and the number
 * box passes through CommandText before it is joined, so the only character below 32 in a finished
 * command is the carriage return added last. PhoneWordsToDigits has to run earlier, on the number
 * box, because DialCommandFor converts no letters itself.
 */
#include "dialer/dialcommand.h"

#include "base/callstate.h"
#include "base/settings.h"

namespace {

QChar KeypadDigit(QChar c) {
    // The letters of keys 2..9; Q and Z have no key of their own.
    static const char16_t kDigits[] = u"22233344455566670778889990";
    // Lower-case letters, digits and punctuation also come back as they are, which is how
    // PhoneWordsToDigits sees that nothing was replaced.
    if (c < u'A' || c > u'Z' || c == u'Q' || c == u'Z') return c;
    // T is index 19, which holds 8. The zeros at Q and Z only keep the index aligned.
    return QChar(kDigits[c.unicode() - u'A']);
}

}  // namespace

QString CommandText(QStringView text) {
    QString out;
    out.reserve(text.size());
    for (QChar c : text)
        if (c.unicode() >= 32) out += c;
    return out;
}

QString PhoneWordsToDigits(const QString& text, bool* replaced) {
    QString out = text.trimmed();
    bool any = false;
    if (!out.startsWith(u'~')) {
        for (QChar& c : out) {
            const QChar digit = KeypadDigit(c);
            if (digit != c) {
                c = digit;
                any = true;
            }
        }
    }
    if (replaced) *replaced = any;
    return out;
}

QString DialCommandFor(const Settings& settings, const CallState& call, const QString& number) {
    QString command = CommandText(settings.DialCommand);
    const QString prefix = CommandText(settings.Prefix).trimmed();
    // With the dial command "ATDT", prefix "9", no card and number "~5551234" the result is
    // "ATDT9,5551234" and the carriage return.
    if (!prefix.isEmpty()) command += prefix + u',';
    const ActiveCard& card = call.activeCard;
    if (card.cardActive && card.order1 == 1) {
        command += CommandText(card.number1);
        if (card.order2 == 2) command += CommandText(card.number2);
    }
    QString called = CommandText(number).trimmed();
    if (called.startsWith(u'~')) called.remove(0, 1);
    command += called;
    if (card.cardActive) {
        if (card.order1 == 2) command += CommandText(card.number1);
        if (card.order2 == 3) command += CommandText(card.number2);
    }
    if (call.SpecialOn) command += u';';
    return command + u'\r';
}

QString ToneCommandFor(const Settings& settings, const QString& digits) {
    return CommandText(settings.DialCommand) + CommandText(digits) + u';' + u'\r';
}
