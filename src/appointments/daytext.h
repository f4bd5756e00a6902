#pragma once
// Text of the calendar's day box: the line-break forms on either side of the
// editor widget, and what the insert buttons put into it.
#include <QString>

struct BookRecord;

// Blanks (spaces only) removed at both ends: the stored formats pad with
// blanks, while tabs and line breaks are content.
QString TrimBlanks(QStringView s);

// The book keeps CR LF; the editor widget works with LF.
QString ToEditorText(QStringView crlfText);
// Every line break (LF, with or without its CR) becomes CR LF; a lone CR stays.
QString FromEditorText(QStringView editorText);

struct Insertion {
    QString text;
    qsizetype caret = 0;  // just after the inserted text
};
// `s` put into `boxText` at the caret: in front at 0, after the first `caret`
// characters otherwise.
Insertion InsertAtCaret(const QString& boxText, qsizetype caret, const QString& s);

// A formatted time of day without its seconds: the last ":" or "." goes, with
// the two characters after it. A format that shows no seconds loses its
// minutes the same way; the button has always done so.
QString TimeWithoutSeconds(const QString& formattedTime);

// The address line of an entry: street, the second line (when there is one)
// after three blanks, the city after two.
QString AddressText(const BookRecord& record);
