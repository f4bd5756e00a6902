#pragma once
// "&Output Book Entries": a book, or the days of a range of it, as a plain
// text listing in the work file "Vokatemp.tmp", which the caller then opens in
// the text editor. Each day starts with ">> " + its long date + " <<" between
// blank lines; the day's lines follow as they are.
#include <QString>
#include <optional>

class Prompter;

inline const QString kOutputFile = QStringLiteral("Vokatemp.tmp");

struct DayRange {
    int first = 0;
    int last = 0;
};

// The listing of a book text, with CR LF line ends; nothing when no line lies
// in the range (no range: the entire book).
std::optional<QString> BuildApptOutput(QStringView bookText, std::optional<DayRange> range);

enum class OutputResult { Written, NoEntries, NothingInRange, Failed };

// Reads the file of book `bookNumber` for output into `text`: Written when
// there is something to output, else what was told the user.
OutputResult ReadBookForOutput(int bookNumber, QString* text, Prompter& prompter);

// Lists the file of book `bookNumber` into kOutputFile, telling the user when
// there is nothing to list or the file cannot be written.
OutputResult WriteApptOutput(int bookNumber, std::optional<DayRange> range, Prompter& prompter);
