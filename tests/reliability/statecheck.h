#pragma once
// Judges the data files after a rewrite was cut short: each must be whole,
// holding what it held before or exactly what an uninterrupted run leaves.
#include <QString>
#include <ostream>

#include "rewrites.h"

enum class Outcome { Old, New, Between };

struct Verdict {
    Outcome outcome = Outcome::Old;
    QString fault;  // empty when every file is sound
};

// `before` and `after` are the files before and after an uninterrupted run,
// `now` what the interrupted run left. A book that names are copied into is
// written record by record, so there each record must be the old or the new
// one and the records added a leading part of those an uninterrupted run adds.
// A call log may end in the first part of the line being appended, and the
// book may end in the first part of a record being added.
Verdict Judge(const RewriteSpec& spec, const DirState& before, const DirState& after,
              const DirState& now);

// Runs the program's start-up clean-up of work files in `dir`; then every file
// of `before` that the rewrite does not work on must be there byte for byte,
// and every other file left must be one that it works on, or a temporary file
// of an interrupted save that no look-up of a data file can mistake for it.
// The fault, or empty.
QString LeftoversAfterStartup(const RewriteSpec& spec, const QString& dir, const DirState& before);

// Failures show the text rather than its bytes.
inline void PrintTo(const QString& s, std::ostream* os) {
    *os << '"' << s.toStdString() << '"';
}
inline void PrintTo(const RewriteSpec& s, std::ostream* os) {
    *os << s.name;
}
inline void PrintTo(Outcome o, std::ostream* os) {
    *os << (o == Outcome::Old ? "old" : o == Outcome::New ? "new" : "between");
}
