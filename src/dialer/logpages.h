#pragma once
// The text work on a call log, apart from its files: the copy sorted by the
// called name and the numbered pages of a printout. A log's lines 1 to 6 are
// its heading (line 4 the column headers); every further line is one call,
// date and time in columns 1-20, the name in columns 21-44. The functions
// here take a log already in memory; logstream.h does the same work on a
// log's bytes as they are read.
#include <QString>
#include <QStringList>
#include <optional>

inline constexpr int kLogHeadingLines = 6;

// The layout of a printed log page.
struct LogPageGeometry {
    int limit;       // body lines on a page; two per call
    int width;       // of the log's lines
    int indent;      // blanks before every line
    int pageColumn;  // blanks before "Page n"
};
LogPageGeometry PageGeometryOf(bool extended);

// The log with the column headers and every call line rearranged to start
// with the 24-character name field, the calls sorted by it without regard to
// letter case (so within a name by date and time), equal lines in log order.
// Nothing when line 4 holds no "Name", as the columns are then unknown.
std::optional<QStringList> SortedByName(const QStringList& logLines);

// The lines of the page file for a log: each page the heading (lines 1 to 5,
// the column headers moved over the numbers), every call under a rule line
// with its number 1..99, 0, 1.., and the page number at the foot; a line
// holding only a form feed between pages.
QStringList LogPages(const QStringList& logLines, bool extended);
