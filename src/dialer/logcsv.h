#pragma once
// A call log as a table for a spreadsheet: CSV (RFC 4180) in UTF-8 with CR LF
// line ends and a header row, one row per call. The date is read back with
// the short-date format that wrote the line and given as yyyy-MM-dd, the time
// as HH:mm on the 24-hour clock; the minutes stay as written ("12", "12:05").
// A date or time the format cannot read is given as it stands in the log, so
// nothing of a hand-edited line is lost.
#include <QByteArray>
#include <QDate>
#include <QLocale>
#include <QString>
#include <QStringList>
#include <QStringView>
#include <QTime>
#include <optional>

// Columns 1-10 of a call line, written by LogDateColumn with `locale`. A
// two-digit year is 20yy unless that day lies after `today`, then 19yy.
std::optional<QDate> ReadLogDate(QStringView column, const QLocale& locale, QDate today);
// Columns 11-20: "hh:mm AM" or the 24-hour short time of `locale`.
std::optional<QTime> ReadLogTime(QStringView column, const QLocale& locale);

// One field: quoted, with its quotes doubled, when it holds a comma, a
// quote or a line end.
QString CsvField(const QString& text);

// The whole table of a log given as its lines (the six heading lines, then
// one line per call, in the layout the call timer writes). The columns of an
// extended log follow when `extended` is set or a line holds them.
QByteArray LogAsCsv(const QStringList& logLines, bool extended, const QLocale& locale, QDate today);

// The call lines of a log sorted by name (SortedByName) back in the layout
// the call timer writes, their order kept.
QStringList UnsortedLayout(const QStringList& sortedLog);
