#pragma once
// File names of the data directory ignore letter case, as on the system the
// formats come from: a look-up finds an existing file whatever its case, a new
// file gets the spelling given. Names are relative to the current directory
// (the data directory) unless they hold a path.
#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringList>

#include "platform/datafile.h"

class QFileDevice;

// The existing file whose name equals `name` without regard to case (the exact
// spelling preferred); `name` itself when there is none.
QString ResolveFile(const QString& name);
// True when a file matches; `pattern` may hold the wildcards * and ?.
bool FileExists(const QString& pattern);
// All files matching a wildcard pattern, sorted.
QStringList MatchFiles(const QString& pattern);
// Deletes the file; true when it no longer exists afterwards.
bool RemoveFile(const QString& name, QString* error = nullptr);
// Renames; refuses when `to` already exists (in any case).
bool RenameFile(const QString& from, const QString& to, QString* error = nullptr);
// Moves `from` over `to` in one atomic step (rename(2)); `to` keeps the
// spelling of the file it replaces.
bool ReplaceFile(const QString& from, const QString& to, QString* error = nullptr);
// A name typed for a file of the data directory: no folder in it, and neither
// a hidden file nor one an option parser would take for an option.
bool IsBareFileName(const QString& name);
// Why such a name is refused; `what` is what the name is for ("file", "copy").
QString NotBareFileNameText(const QString& name, const QString& what);
// Writes all of `bytes`, going on after a write cut short: a disk that fills
// up then fails the next write, which gives the reason ("No space left on
// device") where the short write alone gives none.
bool WriteAll(QFileDevice& file, QByteArrayView bytes);
