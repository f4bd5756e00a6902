/*
 * Keeps one appointment book in memory as a single text and as three parts cut around the shown
 * day. Loading decodes the file and splits it; storing rebuilds the day's entry from the box,
 * joins the parts into the text again and splits at the next day to show. The parts and the box
 * are therefore derived from the text after each split, and code that changes the text directly
 * must split again before it stores. Edits stay in memory until a save or DeleteAll writes or
 * deletes the file. A book whose load was refused is neither stored nor written.
 */
#include "appointments/appointmentbook.h"

#include <algorithm>
#include <limits>

#include "appointments/daynumber.h"
#include "appointments/daytext.h"
#include "platform/clipboard.h"
#include "platform/codec.h"
#include "platform/files.h"
#include "platform/prompter.h"

namespace {

const QLatin1StringView kHeaderMark(":~");
const QLatin1StringView kCrLf("\r\n");

QString StoreLimitMessage(int day) {
    return QStringLiteral(
               "You have exceeded the size limit of the Appointment Book.  All data for ") +
           LongDate(day) +
           QStringLiteral(
               " has been deleted and placed on the Clipboard.  You may recover the data by "
               "Edit-Pasting to the Notepad or other Editor.");
}

}  // namespace

// The tilde after a colon becomes the small tilde (Windows-1252 0x98), which
// looks the same in the box and in the file and is kept as typed from then on.
QString KeepHeadersOut(QString s) {
    qsizetype at = s.indexOf(kHeaderMark);
    while (at >= 0) {
        // One character replaces one, so the length and all later positions stay valid: ":~5"
        // still has three characters but no longer starts a header.
        s[at + 1] = QChar(0x02DC);
        at = s.indexOf(kHeaderMark, at + 2);
    }
    return s;
}

// Skips leading blanks, takes one minus sign and stops at the first character that is not a digit,
// so "-5" followed by CR LF gives -5.
int ReadDayNumber(QStringView text) {
    qsizetype pos = 0;
    const qsizetype size = text.size();
    while (pos < size && text[pos] == u' ') ++pos;
    const bool negative = pos < size && text[pos] == u'-';
    if (negative) ++pos;
    qint64 value = 0;
    for (int digits = 0; pos < size && digits < 10 && text[pos] >= u'0' && text[pos] <= u'9';
         ++pos, ++digits)
        value = value * 10 + (text[pos].unicode() - u'0');
    // Ten digits fit in 64 bits but not always in an int, so the value is capped before it is
    // narrowed: 9999999999 gives 2147483647.
    value = std::min<qint64>(value, std::numeric_limits<int>::max());
    return static_cast<int>(negative ? -value : value);
}

// Each entry runs up to the next header. For ":~10" CR LF "A" CR LF ":~12" CR LF "B" CR LF, the
// first has start 0, textStart 6 and end 9, the second 9, 15 and 18.
std::vector<DayEntry> ParseDayEntries(QStringView text) {
    std::vector<DayEntry> entries;
    qsizetype at = text.indexOf(kHeaderMark);
    while (at >= 0) {
        const qsizetype next = text.indexOf(kHeaderMark, at + 2);
        DayEntry e;
        e.dayNumber = ReadDayNumber(text.mid(at + 2));
        e.start = at;
        e.end = next >= 0 ? next : text.size();
        const qsizetype lineEnd = text.indexOf(u'\n', at + 2);
        // A header without a line end of its own must not reach into the next entry, so textStart
        // stops at the entry's end and the day's text is empty.
        e.textStart = lineEnd >= 0 ? std::min(lineEnd + 1, e.end) : e.end;
        entries.push_back(e);
        at = next;
    }
    return entries;
}

QString DayHeader(int dayNumber) {
    return kHeaderMark + QString::number(dayNumber) + kCrLf;
}

QString AppointmentBook::FileNameOf(int bookNumber) {
    return QStringLiteral("ApptDat") + QString::number(bookNumber) + QStringLiteral(".dat");
}

QString AppointmentBook::SizeLimitMessage() {
    return QStringLiteral(
        "The size limit of the appointment book has been exeeded.  Please see 'Calendar' under "
        "Help for more information.");
}

bool AppointmentBook::HasFile() const {
    return FileExists(fileName_);
}

void AppointmentBook::SetBoxText(const QString& text) {
    boxText_ = FromEditorText(text);
}

bool AppointmentBook::CheckTyping(const QString& boxText, Prompter& prompter) {
    SetBoxText(boxText);
    // The stored dayPart_ is left out because the box is its newer form. Exactly 31000 characters
    // still pass.
    if (boxText_.size() + beforePart_.size() + afterPart_.size() <= kTypingWarning) return true;
    prompter.Beep();
    prompter.Inform(
        QStringLiteral("Your appointment book is full.  Please delete some of your entries."));
    return false;
}

void AppointmentBook::ClearParts() {
    beforePart_.clear();
    dayPart_.clear();
    afterPart_.clear();
}

bool AppointmentBook::OpenApptBook(int bookNumber, int day, Prompter& prompter) {
    bookNumber_ = bookNumber;
    fileName_ = FileNameOf(bookNumber);
    return LoadApptBook(day, prompter);
}

bool AppointmentBook::LoadApptBook(int day, Prompter& prompter) {
    // Cleared first, so that each early return below leaves an empty book that cannot be stored or
    // written over the unread file.
    loaded_ = false;
    text_.clear();
    ClearParts();
    boxText_.clear();
    lost_ = LostCharacters();
    shownDay_ = day;
    if (FileExists(fileName_)) {
        QByteArray bytes;
        QString why;
        if (!ReadWholeFile(fileName_, &bytes, &why, AppointmentFileRead())) {
            prompter.Refuse(QStringLiteral("Unable to read %1: %2").arg(fileName_, why));
            return false;
        }
        // One byte is one character in Windows-1252.
        if (bytes.size() > kBookSizeLimit) {
            prompter.Inform(SizeLimitMessage());
            return false;
        }
        text_ = Ansi::Decode(bytes);
    }
    // A missing file gets here too and counts as a loaded, empty book, which may be stored and
    // saved.
    loaded_ = true;
    return SplitAtDay(day, prompter);
}

bool AppointmentBook::SaveApptBook(Prompter& prompter, Clipboard& clipboard) {
    if (!loaded_) return true;  // nothing was read, so nothing may be written
    Store(shownDay_, prompter, &clipboard);
    return WriteFile(prompter);
}

bool AppointmentBook::SaveAndReload(Prompter& prompter, Clipboard& clipboard) {
    // After a failed save the reload is skipped, since it would replace the unsaved text in memory
    // with the old file.
    if (!SaveApptBook(prompter, clipboard)) return false;
    return LoadApptBook(shownDay_, prompter);
}

bool AppointmentBook::WriteFile(Prompter& prompter) {
    QString why;
    // An empty text means no file, so the file is deleted rather than written with no bytes.
    if (text_.isEmpty()) {
        if (RemoveFile(fileName_, &why)) return true;
        prompter.Refuse(QStringLiteral("Unable to delete %1: %2").arg(fileName_, why));
        return false;
    }
    if (WriteFileAtomically(fileName_, Ansi::Encode(text_), &why)) {
        // Lost characters are reported only once they are really in the file, then forgotten so
        // that the next save does not repeat them. After a failed write the record stays for the
        // next try.
        lost_.Report(prompter);
        lost_ = LostCharacters();
        return true;
    }
    prompter.Refuse(QStringLiteral("Unable to save %1: %2").arg(fileName_, why) + u'\r' +
                    QStringLiteral("The file still holds the appointments as last saved."));
    return false;
}

bool AppointmentBook::SplitAtDay(int day, Prompter& prompter) {
    // Checked before any member changes, so a refusal leaves the parts, the box and the shown day
    // as they were.
    if (text_.size() > kBookSizeLimit) {
        prompter.Inform(SizeLimitMessage());
        return false;
    }
    // The last entry of the day, else the place before the first later day.
    // For a sorted file this is the same cut as scanning for the first
    // earlier, last equal and first later header; for an unsorted one the
    // three parts still add up to the whole text, so nothing is lost.
    const std::vector<DayEntry> entries = ParseDayEntries(text_);
    const DayEntry* equal = nullptr;
    qsizetype firstLater = -1;
    for (const DayEntry& e : entries) {
        if (e.dayNumber == day)
            equal = &e;
        else if (e.dayNumber > day && firstLater < 0)
            firstLater = e.start;
    }
    // With no entry for the day all three positions meet at the insertion point. In a book with
    // days 10 and 12 where 12 starts at position 9, day 11 gives 9 three times: day 10 goes
    // before, day 12 after, and the day part and box are empty. Without a later day the point is
    // the end of the text.
    qsizetype dayStart = firstLater >= 0 ? firstLater : text_.size();
    qsizetype dayEnd = dayStart;
    qsizetype textStart = dayStart;
    if (equal) {
        dayStart = equal->start;
        dayEnd = equal->end;
        textStart = equal->textStart;
    }
    beforePart_ = text_.left(dayStart);
    dayPart_ = text_.mid(dayStart, dayEnd - dayStart);
    afterPart_ = text_.mid(dayEnd);
    // The box starts after the header line, so the user never sees or edits the header.
    boxText_ = text_.mid(textStart, dayEnd - textStart);
    shownDay_ = day;
    return true;
}

bool AppointmentBook::StoreDay(int calendarDay, Prompter& prompter, Clipboard& clipboard) {
    return Store(calendarDay, prompter, &clipboard);
}

// The box belongs to shownDay_, and its entry is built under that day; calendarDay only chooses
// the day to show afterwards. Swapping the two would file the text under the wrong date.
bool AppointmentBook::Store(int calendarDay, Prompter& prompter, Clipboard* clipboard) {
    if (!loaded_) return false;
    // A day read from a file with bare LF line ends is stored with CR LF.
    QString s = FromEditorText(TrimBlanks(boxText_));
    // A box with nothing but one line break counts as empty, and an empty day loses its whole
    // entry, header included.
    if (s == kCrLf) s.clear();
    if (s.isEmpty()) {
        dayPart_.clear();
    } else {
        // The closing line break keeps the next header at the start of a line.
        if (!s.endsWith(kCrLf)) s += kCrLf;
        const QString header = DayHeader(shownDay_);
        QString stored = KeepHeadersOut(s);
        // Only a store that lengthens the book is refused: a book that is
        // over the limit already (a large file) keeps an unchanged day.
        const bool over = s.size() + beforePart_.size() + afterPart_.size() > kStoreLimit &&
                          header.size() + stored.size() > dayPart_.size();
        // With 20000 characters before, 11000 after and a new text of 20, the sum is 31020, above
        // 31010, so a day without an entry so far goes to the clipboard.
        if (over && clipboard) {
            // The clipboard gets the text with its tildes as typed, not the altered form meant for
            // the file.
            clipboard->SetText(s);
            prompter.Inform(StoreLimitMessage(shownDay_));
            // The bare header marks the day; it is left out where it would
            // make the file too large to be read back.
            const bool room =
                beforePart_.size() + header.size() + afterPart_.size() <= kBookSizeLimit;
            dayPart_ = room ? header : QString();
        } else {
            // A day stored as it was lost nothing new.
            if (header + stored != dayPart_) lost_.Check(LongDate(shownDay_), stored);
            dayPart_ = header + stored;
        }
    }
    // The text is joined before the split because SplitAtDay cuts from it alone; the box then
    // shows the text as stored.
    text_ = beforePart_ + dayPart_ + afterPart_;
    return SplitAtDay(calendarDay, prompter);
}

int AppointmentBook::CountDays(Prompter& prompter, Clipboard& clipboard) {
    // Storing first lets text still in the box count, and drops a day whose box was emptied.
    Store(shownDay_, prompter, &clipboard);
    return static_cast<int>(text_.count(QStringLiteral(":~")));
}

// Searches the stored text, so typing that is still only in the box is not found. The position
// `from` is itself included: to go on after a hit, a caller must start beyond it.
std::optional<AppointmentBook::Hit> AppointmentBook::FindText(const QString& needle,
                                                              qsizetype from) const {
    if (needle.isEmpty()) return std::nullopt;
    // Text before the first header belongs to no day.
    const qsizetype firstHeader = text_.indexOf(kHeaderMark);
    if (firstHeader < 0) return std::nullopt;
    // Starting no earlier than the first header also ensures that the backward search below finds
    // a header for the hit.
    const qsizetype hit = text_.indexOf(needle, std::max(from, firstHeader), Qt::CaseSensitive);
    if (hit < 0) return std::nullopt;
    // A hit on the "~" of a header belongs to that header.
    const qsizetype header = text_.lastIndexOf(kHeaderMark, hit);
    return Hit{hit, ReadDayNumber(QStringView(text_).mid(header + 2))};
}

// Works on the text in memory; when entries are removed, the file follows only at the next save.
bool AppointmentBook::DeleteRange(int first, int last, Prompter& prompter, Clipboard& clipboard) {
    if (!loaded_) return false;
    if (text_.isEmpty()) {
        prompter.Inform(QStringLiteral("Book") + QString::number(bookNumber_) +
                        QStringLiteral(" is empty"));
        SaveApptBook(prompter, clipboard);
        return false;
    }
    const std::vector<DayEntry> entries = ParseDayEntries(text_);
    if (!entries.empty()) {
        // Text before the first header belongs to no day, so it is kept whatever the range.
        QString kept = text_.left(entries.front().start);
        kept.reserve(text_.size());
        for (const DayEntry& e : entries) {
            if (e.dayNumber < first || e.dayNumber > last)
                kept += QStringView(text_).mid(e.start, e.end - e.start);
        }
        text_ = kept;
    }
    // The split must come before the store: the parts still hold the removed entries, and storing
    // from them would bring these back. It also refills the box, so a removed shown day is empty
    // there too.
    SplitAtDay(shownDay_, prompter);
    Store(shownDay_, prompter, &clipboard);
    return true;
}

bool AppointmentBook::DeleteAll(Prompter& prompter) {
    if (!loaded_) return false;
    text_.clear();
    ClearParts();
    // The box is emptied as well, or the next save would store the shown day again.
    boxText_.clear();
    return WriteFile(prompter);
}

void AppointmentBook::DeleteDay(Prompter& prompter) {
    boxText_.clear();
    // No clipboard is needed, because an empty box never reaches the size check.
    Store(shownDay_, prompter, nullptr);
}

std::vector<int> AppointmentBook::EntryDays() const {
    std::vector<int> days;
    for (const DayEntry& e : ParseDayEntries(text_)) days.push_back(e.dayNumber);
    return days;
}

bool AppointmentBook::ReplaceText(const QString& text, Prompter& prompter) {
    if (!loaded_) return false;
    // Checked before the text is taken over, so a refused text leaves the book unchanged. An
    // accepted one also replaces the box, and typing not yet stored is dropped.
    if (text.size() > kBookSizeLimit) {
        prompter.Inform(SizeLimitMessage());
        return false;
    }
    text_ = text;
    return SplitAtDay(shownDay_, prompter);
}
