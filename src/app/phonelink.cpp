#include "app/phonelink.h"

#include <QByteArray>
#include <QStringList>
#include <algorithm>

#include "platform/prompter.h"

namespace {

// No number link comes near this; a longer one is refused before it is read.
constexpr qsizetype kLongestLink = 256;

bool IsDigit(QChar c) {
    return c >= u'0' && c <= u'9';
}

bool IsLetter(QChar c) {
    return (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z');
}

// Written to make a number readable, never dialled.
bool IsVisualSeparator(QChar c) {
    return c == u'-' || c == u'.' || c == u'(' || c == u')' || c == u' ';
}

bool IsParameterName(const QString& name) {
    if (name.isEmpty()) return false;
    for (QChar c : name)
        if (!IsDigit(c) && !IsLetter(c) && c != u'-') return false;
    return true;
}

// A parameter value as a URI may write it; percent escapes stay escaped.
bool IsParameterValue(const QString& value) {
    for (QChar c : value) {
        if (IsDigit(c) || IsLetter(c) || QStringView(u"-_.!~*'()[]/:&+$%").contains(c)) continue;
        return false;
    }
    return true;
}

QString PercentDecoded(const QString& text) {
    // An escape that is not UTF-8 becomes U+FFFD, which no number holds.
    return QString::fromUtf8(QByteArray::fromPercentEncoding(text.toUtf8()));
}

// What a message quotes of the link: its start, with nothing that could
// break or hide a line.
QString Quoted(const QString& link) {
    QString shown = Excerpt(link);
    for (QChar& c : shown)
        if (!c.isPrint()) c = u'?';
    return u'"' + shown + u'"';
}

PhoneLink Refused(const QString& link, const QString& why) {
    return {QString(), why.arg(Quoted(link))};
}

PhoneLink NotANumber(const QString& link) {
    return Refused(link, QStringLiteral("The link %1 is not a telephone number: a number holds "
                                        "only digits, letters, + * # and commas."));
}

PhoneLink TooLong(const QString& link) {
    return Refused(link, QStringLiteral("The number of the link %1 is longer than the ") +
                             QString::number(kLinkNumberLength) +
                             QStringLiteral(" characters of the number box."));
}

}  // namespace

bool IsPhoneLink(const QString& argument) {
    return argument.startsWith(QLatin1String("tel:"), Qt::CaseInsensitive) ||
           argument.startsWith(QLatin1String("callto:"), Qt::CaseInsensitive);
}

PhoneLink ParsePhoneLink(const QString& link) {
    if (!IsPhoneLink(link)) return NotANumber(link);
    if (link.size() > kLongestLink) return TooLong(link);
    const qsizetype colon = link.indexOf(u':');
    const bool callto = colon == 6;
    QString rest = link.mid(colon + 1);
    if (callto) {
        // callto://name/ is the common spelling.
        if (rest.startsWith(QLatin1String("//"))) rest.remove(0, 2);
        if (rest.endsWith(u'/')) rest.chop(1);
    }
    const QStringList parts = rest.split(u';');
    const QString written = PercentDecoded(parts.first());

    if (callto && std::none_of(written.begin(), written.end(), IsDigit)) {
        const bool named = std::any_of(written.begin(), written.end(),
                                       [](QChar c) { return !IsVisualSeparator(c); });
        if (named) {
            return Refused(link, QStringLiteral("The link %1 names an account, not a telephone "
                                                "number: there is no number to dial."));
        }
    }

    QString number;
    for (QChar c : written) {
        if (IsVisualSeparator(c)) continue;
        if (IsDigit(c) || c == u'*' || c == u'#' || c == u',' || (c == u'+' && number.isEmpty())) {
            number += c;
        } else if (IsLetter(c)) {
            number += c.toUpper();  // the phone words are converted at Dial
        } else {
            return NotANumber(link);
        }
    }
    if (!std::any_of(number.begin(), number.end(),
                     [](QChar c) { return IsDigit(c) || IsLetter(c); })) {
        return Refused(link, QStringLiteral("The link %1 holds no telephone number."));
    }

    bool extension = false;
    for (qsizetype i = 1; i < parts.size(); ++i) {
        const qsizetype eq = parts[i].indexOf(u'=');
        const QString name = parts[i].left(eq).toLower();
        const QString value = eq < 0 ? QString() : parts[i].mid(eq + 1);
        if (!IsParameterName(name) || !IsParameterValue(value)) return NotANumber(link);
        // The other parameters (phone-context, isub, …) say where the number
        // belongs or how it is reached; nothing of them is dialled.
        if (name != u"ext") continue;
        QString digits;
        for (QChar c : PercentDecoded(value)) {
            if (IsVisualSeparator(c)) continue;
            if (!IsDigit(c)) return NotANumber(link);
            digits += c;
        }
        if (extension || digits.isEmpty()) return NotANumber(link);
        extension = true;
        // Dialled after the pause, once the line has answered.
        number += u',' + digits;
    }
    if (number.size() > kLinkNumberLength) return TooLong(link);
    return {number, QString()};
}
