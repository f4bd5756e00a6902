#pragma once
// Text crosses the program's edges (record fields, text files) as Windows-1252
// bytes; inside it is QString. Every byte value decodes to one character and
// back, so record fields round-trip exactly.
#include <QByteArray>
#include <QString>

namespace Ansi {
QString Decode(QByteArrayView bytes);
// Characters that Windows-1252 cannot hold become "?".
QByteArray Encode(QStringView text);
}  // namespace Ansi
