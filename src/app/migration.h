#pragma once
// One-time conversions of data written by older releases: appointment files
// under their old names, and address books of 309-byte records.
#include <QString>

struct AppContext;

// Renames "VokaDat1.dat".."VokaDat3.dat" to "ApptDat1.dat".. unless an
// "ApptDat*.dat" file exists already.
void RenameAppointmentFiles(AppContext& ctx);

enum class ConversionResult { Converted, Cancelled, Failed };

// Converts books 1 to 4 from 309-byte to 744-byte records. `oldVersion` is the
// version found in settings record 1. Every book is converted into a work file
// first; the books are replaced only when all of them converted, so a failure
// leaves the old data as it was.
ConversionResult ConvertBooksTo32(AppContext& ctx, double oldVersion);

// True when the version text found in settings record 1 names a release
// before 3.2 (a number, so a blank field is not taken for an old release).
bool IsOldRelease(const QString& versionText);
