/*
 * Text helpers without shared state: each takes strings or a record and returns a new value.
 * ToEditorText and FromEditorText convert line breaks on the way into and out of the editor, and
 * the rest prepare or place inserted text.
 */
#include "appointments/daytext.h"

#include <algorithm>

#include "base/bookrecord.h"

QString TrimBlanks(QStringView s) {
    qsizetype begin = 0;
    qsizetype end = s.size();
    while (begin < end && s[begin] == u' ') ++begin;
    while (end > begin && s[end - 1] == u' ') --end;
    return s.mid(begin, end - begin).toString();
}

QString ToEditorText(QStringView crlfText) {
    QString out = crlfText.toString();
    out.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    return out;
}

QString FromEditorText(QStringView editorText) {
    if (!editorText.contains(u'\n')) return editorText.toString();
    QString out;
    out.reserve(editorText.size() + editorText.count(u'\n'));
    for (qsizetype i = 0; i < editorText.size(); ++i) {
        const QChar c = editorText[i];
        // A CR is added only where none precedes the LF: "a\nb" becomes "a\r\nb", while "a\r\nb"
        // stays as it is.
        if (c == u'\n' && (i == 0 || editorText[i - 1] != u'\r')) out += u'\r';
        out += c;
    }
    return out;
}

Insertion InsertAtCaret(const QString& boxText, qsizetype caret, const QString& s) {
    if (boxText.isEmpty()) return {s, s.size()};
    const qsizetype at = std::clamp<qsizetype>(caret, 0, boxText.size());
    return {boxText.left(at) + s + boxText.mid(at), at + s.size()};
}

QString TimeWithoutSeconds(const QString& formattedTime) {
    const qsizetype colon = formattedTime.lastIndexOf(u':');
    const qsizetype dot = formattedTime.lastIndexOf(u'.');
    const qsizetype at = std::max(colon, dot);
    if (at < 0) return formattedTime;
    // For "10:42:07 PM", `at` is 5: "10:42" is kept and mid(8) adds " PM".
    return formattedTime.left(at) + formattedTime.mid(at + 3);
}

QString AddressText(const BookRecord& record) {
    QString s = TrimBlanks(record.Addr1);
    const QString addr2 = TrimBlanks(record.Addr2);
    if (!addr2.isEmpty()) s += QStringLiteral("   ") + addr2;
    return s + QStringLiteral("  ") + TrimBlanks(record.City);
}
