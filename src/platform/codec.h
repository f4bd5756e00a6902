#pragma once
// Text crosses the program's edges (record fields, text files) as Windows-1252
// bytes; inside it is QString. Every byte value decodes to one character and
// back, so record fields round-trip exactly.
#include <QByteArray>
#include <QString>
#include <QStringList>

namespace Ansi {
QString Decode(QByteArrayView bytes);
// Characters that Windows-1252 cannot hold become "?".
QByteArray Encode(QStringView text);
// True when Encode keeps every character of `text`.
bool Holds(QStringView text);
}  // namespace Ansi

class Prompter;

// The fields of one save whose text Windows-1252 cannot hold whole. They are
// stored with "?" in those places, the rest of the save goes ahead, and the
// user is told once which fields they were.
class LostCharacters {
public:
    // Notes `field` (its label as the user sees it) when `text` holds a
    // character that Encode turns into "?".
    void Check(const QString& field, QStringView text);
    bool Any() const { return !fields_.isEmpty(); }
    // "Some characters of Name and City cannot be stored and were saved as "?"."
    QString Message() const;
    // Shows Message() when any field lost characters; nothing otherwise.
    void Report(Prompter& prompter) const;

private:
    QStringList fields_;
};
