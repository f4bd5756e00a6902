#pragma once
// A data directory of healthy start-up files, and the ways one of them can be
// found damaged on disk.
#include <QByteArray>
#include <QString>

enum class Damage { Empty, Truncated, Random };

const char* DamageName(Damage damage);

// Book 1 with its settings and four names, book 2, the three appointment
// books, three job codes, the four call logs, the settings file and the two
// help files shipped in `shippedDataDir`, all in the current directory.
void WriteHealthyDataDir(const QString& shippedDataDir);

// `good` emptied, cut in the middle of a record or line, or replaced by
// random bytes of about the same size (never fewer than 2000) from `seed`.
QByteArray Damaged(const QByteArray& good, Damage damage, quint32 seed);

// What the program may have left in place of the damaged `before`: the bytes
// as they were, or for an empty file the start the program makes itself.
bool AcceptableAfterUse(const QString& file, const QByteArray& before, const QByteArray& after);
