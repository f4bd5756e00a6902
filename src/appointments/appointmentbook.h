#pragma once
// One appointment book: the text file "ApptDat1.dat".."ApptDat3.dat", a
// sequence of day entries in ascending order of their day numbers, each a
// header line ":~" + day number + CR LF followed by the day's text, which ends
// in CR LF. An empty book has no file.
//
// In memory the book is cut into three parts around the shown day: the entries
// before it, its own entry, the entries after it. Storing the day puts the new
// entry between the other two parts, so the book stays sorted without a sort.
// The calendar window keeps the text box and the book in step through BoxText
// and SetBoxText (or CheckTyping); every message goes through the Prompter.
#include <QString>
#include <optional>
#include <vector>

#include "platform/codec.h"
#include "platform/datafile.h"

class Clipboard;
class Prompter;

// Above this the typing check warns on each key (box + other days).
inline constexpr int kTypingWarning = 31000;
// A store that makes the book longer than this hands the day to the clipboard.
inline constexpr int kStoreLimit = 31010;
// The string size the book's formats were made for; a longer file is refused.
inline constexpr int kBookSizeLimit = 65535;

// How a book file is read: a file far beyond the limit is refused unread.
inline WholeRead AppointmentFileRead() {
    WholeRead rules;
    rules.maxBytes = qint64(1) << 20;
    return rules;
}

// Where one entry lies in a book text (0-based, end exclusive).
struct DayEntry {
    int dayNumber = 0;
    qsizetype start = 0;      // the ":~" of the header
    qsizetype textStart = 0;  // just after the header line
    qsizetype end = 0;        // the next header, or the end of the text
};

// The day number at the start of `text` (the characters after ":~"): a minus
// sign and digits as far as they go, leniently like the old files were read
// ("" and "x" give 0).
int ReadDayNumber(QStringView text);
// Every ":~" starts a header; text before the first one belongs to no day.
std::vector<DayEntry> ParseDayEntries(QStringView text);
// The header line of a day: ":~34701" CR LF.
QString DayHeader(int dayNumber);
// Day text must never hold the header mark, or the next load would cut the
// day in two: every ":~" in `s` is made to look alike without being one.
QString KeepHeadersOut(QString s);

class AppointmentBook {
public:
    struct Hit {
        qsizetype position = 0;  // in Text(), 0-based
        int day = 0;             // the entry that holds it
    };

    static QString FileNameOf(int bookNumber);  // "ApptDat2.dat"
    static QString SizeLimitMessage();

    int BookNumber() const { return bookNumber_; }
    const QString& FileName() const { return fileName_; }
    // False before the first load and after a refused one: a book that could
    // not be read is never stored or saved, so its file cannot be overwritten.
    bool IsLoaded() const { return loaded_; }
    int ShownDay() const { return shownDay_; }
    const QString& Text() const { return text_; }
    const QString& BeforePart() const { return beforePart_; }
    const QString& DayPart() const { return dayPart_; }
    const QString& AfterPart() const { return afterPart_; }
    // True when a directory search finds the book's file.
    bool HasFile() const;

    // The text box of the shown day, with CR LF line breaks. SetBoxText takes
    // the editor's LF form as well.
    const QString& BoxText() const { return boxText_; }
    void SetBoxText(const QString& text);
    // The check on each key typed: takes the box text and, above the typing
    // warning, beeps and warns (the text is kept). False when it warned.
    bool CheckTyping(const QString& boxText, Prompter& prompter);

    // Opens book 1..3 and loads it, shown at `day`.
    bool OpenApptBook(int bookNumber, int day, Prompter& prompter);
    // Reads the file (none: an empty book) and splits it at `day`. A file
    // that cannot be read or is too large is refused with a message.
    bool LoadApptBook(int day, Prompter& prompter);
    // Stores the shown day and writes the book whole and atomically, or
    // deletes the file when the book is empty. On a failed write the old file
    // stays, the user is told and the book in memory is kept. Afterwards the
    // book stays as written, so a second save changes nothing.
    bool SaveApptBook(Prompter& prompter, Clipboard& clipboard);
    // Save, then read the file back, as the whole-book operations start.
    bool SaveAndReload(Prompter& prompter, Clipboard& clipboard);
    // Cuts the book at `day`, shows that day's text in the box and makes it
    // the shown day. False (the size-limit message shown, nothing changed)
    // when the text has grown past what the book can handle.
    bool SplitAtDay(int day, Prompter& prompter);
    // Rebuilds the shown day's entry from the box, then splits at the
    // calendar's date `calendarDay`. The calendar window skips this while it
    // is loading. False when the book is not loaded or the split failed.
    bool StoreDay(int calendarDay, Prompter& prompter, Clipboard& clipboard);
    // The number of days with entries, after storing the shown day.
    int CountDays(Prompter& prompter, Clipboard& clipboard);
    // The next occurrence of `needle` (exact, case-sensitive) at or after
    // `from`, and the day of the entry that holds it.
    std::optional<Hit> FindText(const QString& needle, qsizetype from) const;
    // Removes every entry of the days first..last. An empty book says
    // "Book<n> is empty", is saved and answers false.
    bool DeleteRange(int first, int last, Prompter& prompter, Clipboard& clipboard);
    // Empties the book and deletes its file.
    bool DeleteAll(Prompter& prompter);
    // Empties the box and stores the shown day, so its entry disappears.
    void DeleteDay(Prompter& prompter);
    // The day numbers of all entries, in file order.
    std::vector<int> EntryDays() const;
    // Puts `text` (a whole book, as a file holds it) in place of the book in
    // memory and shows the shown day from it; the next save writes it. False
    // when the book is not loaded or the text is too large to be split.
    bool ReplaceText(const QString& text, Prompter& prompter);

private:
    void ClearParts();
    bool Store(int calendarDay, Prompter& prompter, Clipboard* clipboard);
    bool WriteFile(Prompter& prompter);

    int bookNumber_ = 1;
    QString fileName_ = FileNameOf(1);
    bool loaded_ = false;
    QString text_;
    QString beforePart_;
    QString dayPart_;
    QString afterPart_;
    QString boxText_;
    int shownDay_ = 0;
    // The days stored since the last write whose text lost characters.
    LostCharacters lost_;
};
