// An appointment book on arbitrary text, or on a well-formed book built from
// the input, driven through a sequence of operations chosen by the input:
// splitting at a day, storing the day box, deleting a range of days,
// searching, counting and saving. After each one the book must still add up
// to its three parts, keep every day it did not touch, and, when it started
// well-formed, stay well-formed.
#include "appointments/appointmentbook.h"
#include "fuzzsupport.h"
#include "platform/files.h"

namespace {

// Day numbers of the calendar's range of dates, and a little beyond.
constexpr int kFirstDay = -100000;
constexpr int kLastDay = 3000000;

// Ascending day numbers, each entry ":~" number CR LF and a text that ends
// in CR LF (empty only for the bare header of a day that went to the
// clipboard), nothing before the first entry.
bool WellFormed(const QString& text) {
    const std::vector<DayEntry> entries = ParseDayEntries(text);
    if (text.isEmpty()) return true;
    if (entries.empty() || entries.front().start != 0) return false;
    for (size_t i = 0; i < entries.size(); ++i) {
        const DayEntry& e = entries[i];
        if (i > 0 && entries[i - 1].dayNumber >= e.dayNumber) return false;
        if (text.mid(e.start, e.textStart - e.start) != DayHeader(e.dayNumber)) return false;
        const QStringView body = QStringView(text).mid(e.textStart, e.end - e.textStart);
        if (!body.isEmpty() && !body.endsWith(QLatin1String("\r\n"))) return false;
    }
    return true;
}

// The entries of a text as strings, with the text before the first one.
QStringList Pieces(const QString& text) {
    const std::vector<DayEntry> entries = ParseDayEntries(text);
    QStringList pieces{text.left(entries.empty() ? text.size() : entries.front().start)};
    for (const DayEntry& e : entries) pieces << text.mid(e.start, e.end - e.start);
    return pieces;
}

// For a book that is not well-formed (a day held twice, a header line with
// more than its number): storing the shown day again rebuilds the entry that
// now stands for it, or drops it when its text is empty. Every other piece of
// `expected` must be in `text` as it was.
bool MatchesButShownDay(const QString& text, const QStringList& expected, int shown) {
    auto withoutLastShown = [shown](QStringList list) {
        for (qsizetype i = list.size() - 1; i >= 1; --i) {
            if (ReadDayNumber(QStringView(list[i]).mid(2)) == shown) {
                list.removeAt(i);
                break;
            }
        }
        return list;
    };
    const QStringList pieces = Pieces(text);
    return pieces == withoutLastShown(expected) ||
           (pieces.size() == expected.size() &&
            withoutLastShown(pieces) == withoutLastShown(expected));
}

// A book of `in`'s choosing that is well-formed.
QByteArray BuildBook(fuzz::Bytes& in) {
    QString text;
    int day = in.Int(kFirstDay, kLastDay - 20000);
    const int entries = in.Byte() % 12;
    for (int i = 0; i < entries; ++i) {
        day += 1 + in.Byte() % 40;
        QString body = in.Text(40);
        body.replace(u'~', u'-').replace(u'\r', u' ').replace(u'\n', u' ');
        if (in.Flag()) body += QStringLiteral("\r\n") + in.Text(20).replace(u'~', u'-');
        body.replace(u'\r', u' ').replace(u'\n', u' ');
        if (body.trimmed().isEmpty()) body = QStringLiteral("10:00 dentist");
        text += DayHeader(day) + body + QStringLiteral("\r\n");
    }
    return Ansi::Encode(text);
}

struct Run {
    AppointmentBook book;
    fuzz::QuietPrompter prompter;
    fuzz::HeldClipboard clipboard;
    bool wellFormed = false;
    int clipboardSets = 0;

    void Check() {
        FUZZ_CHECK(book.Text() == book.BeforePart() + book.DayPart() + book.AfterPart());
        if (wellFormed) FUZZ_CHECK(WellFormed(book.Text()));
        FUZZ_CHECK(book.Text().size() <= kBookSizeLimit);
    }
    bool ClipboardUsed(const QString& before) const { return clipboard.text != before; }
};

void Store(Run& run, int calendarDay) {
    const QString before = run.book.BeforePart();
    const QString after = run.book.AfterPart();
    const QString clip = run.clipboard.text;
    run.clipboard.text = QStringLiteral("\x01");  // tells a store that used it
    FUZZ_CHECK(run.book.StoreDay(calendarDay, run.prompter, run.clipboard));
    // Only the shown day's entry is rebuilt.
    FUZZ_CHECK(run.book.Text().startsWith(before));
    FUZZ_CHECK(run.book.Text().endsWith(after));
    FUZZ_CHECK(run.book.Text().size() >= before.size() + after.size());
    FUZZ_CHECK(run.book.ShownDay() == calendarDay);
    if (run.clipboard.text == QStringLiteral("\x01")) run.clipboard.text = clip;
}

void Split(Run& run, int day) {
    const QString text = run.book.Text();
    FUZZ_CHECK(run.book.SplitAtDay(day, run.prompter));
    FUZZ_CHECK(run.book.Text() == text);
    FUZZ_CHECK(run.book.ShownDay() == day);
    const std::vector<DayEntry> entries = ParseDayEntries(text);
    const DayEntry* last = nullptr;
    for (const DayEntry& e : entries)
        if (e.dayNumber == day) last = &e;
    if (last) {
        FUZZ_CHECK(run.book.BoxText() == text.mid(last->textStart, last->end - last->textStart));
    } else {
        FUZZ_CHECK(run.book.BoxText().isEmpty() && run.book.DayPart().isEmpty());
    }
    if (run.wellFormed) {
        for (const DayEntry& e : ParseDayEntries(run.book.BeforePart()))
            FUZZ_CHECK(e.dayNumber < day);
        for (const DayEntry& e : ParseDayEntries(run.book.AfterPart()))
            FUZZ_CHECK(e.dayNumber > day);
    }
}

// Stores the shown day; true when it went in as it stands (nothing was put on
// the clipboard), so that the book's text can be compared piece by piece.
bool StoreShownDay(Run& run, int shown) {
    const QString clip = run.clipboard.text;
    run.clipboard.text = QStringLiteral("\x01");
    run.book.StoreDay(shown, run.prompter, run.clipboard);
    const bool exact = run.clipboard.text == QStringLiteral("\x01");
    run.clipboard.text = clip;
    return exact;
}

void DeleteRange(Run& run, int first, int last) {
    const int shown = run.book.ShownDay();
    // The shown day is stored first, so that what the delete keeps can be
    // compared piece by piece.
    const bool exact = StoreShownDay(run, shown);
    const QString text = run.book.Text();
    const bool done = run.book.DeleteRange(first, last, run.prompter, run.clipboard);
    FUZZ_CHECK(done == !text.isEmpty());
    if (!exact) return;
    QStringList kept;
    const QStringList pieces = Pieces(text);
    const std::vector<DayEntry> entries = ParseDayEntries(text);
    kept << pieces.front();
    for (size_t i = 0; i < entries.size(); ++i) {
        if (entries[i].dayNumber < first || entries[i].dayNumber > last)
            kept << pieces[static_cast<qsizetype>(i) + 1];
    }
    FUZZ_CHECK(run.book.ShownDay() == shown);
    if (run.wellFormed) {
        FUZZ_CHECK(run.book.Text() == kept.join(QString()));
        return;
    }
    FUZZ_CHECK(MatchesButShownDay(run.book.Text(), kept, shown));
}

void Find(Run& run, const QString& needle, qsizetype from) {
    const std::optional<AppointmentBook::Hit> hit = run.book.FindText(needle, from);
    const QString& text = run.book.Text();
    const qsizetype firstHeader = text.indexOf(QLatin1String(":~"));
    if (!hit) {
        FUZZ_CHECK(needle.isEmpty() || firstHeader < 0 ||
                   text.indexOf(needle, std::max(from, firstHeader)) < 0);
        return;
    }
    FUZZ_CHECK(hit->position >= from && hit->position >= firstHeader);
    FUZZ_CHECK(QStringView(text).mid(hit->position).startsWith(needle));
    // The day is that of the entry the hit lies in.
    int day = 0;
    for (const DayEntry& e : ParseDayEntries(text))
        if (e.start <= hit->position) day = e.dayNumber;
    FUZZ_CHECK(hit->day == day);
}

void SaveAndReload(Run& run) {
    const int shown = run.book.ShownDay();
    const bool exact = StoreShownDay(run, shown);
    const QString text = run.book.Text();
    FUZZ_CHECK(run.book.SaveAndReload(run.prompter, run.clipboard));
    // What is in the book is in the file, byte for byte.
    const QString now = run.book.Text();
    if (now.isEmpty()) {
        FUZZ_CHECK(!run.book.HasFile());
    } else {
        QByteArray bytes;
        FUZZ_CHECK(ReadWholeFile(run.book.FileName(), &bytes));
        FUZZ_CHECK(bytes == Ansi::Encode(now));
    }
    // And the save kept the book as it was. (A store that handed the day to
    // the clipboard left a bare header, which the next store drops.)
    if (!exact) return;
    if (run.wellFormed) {
        FUZZ_CHECK(now == text);
    } else {
        FUZZ_CHECK(MatchesButShownDay(now, Pieces(text), shown));
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::DataDir();
    fuzz::ClearDataDir();
    fuzz::Bytes in(data, size);
    const uint8_t mode = in.Byte();
    const int bookNumber = 1 + mode / 2 % 3;
    const QByteArray fileBytes = mode & 1 ? BuildBook(in) : in.Until('\0');
    if (!fileBytes.isEmpty() &&
        !WriteFileAtomically(AppointmentBook::FileNameOf(bookNumber), fileBytes))
        fuzz::Fail("writing the book", __FILE__, __LINE__);

    Run run;
    const QString initial = Ansi::Decode(fileBytes);
    run.wellFormed = WellFormed(initial);
    if (mode & 1) FUZZ_CHECK(run.wellFormed);
    // Days are mostly those the book holds, so that the operations meet them.
    std::vector<int> days = [&] {
        std::vector<int> d;
        for (const DayEntry& e : ParseDayEntries(initial)) d.push_back(e.dayNumber);
        return d;
    }();
    auto pickDay = [&]() {
        const uint8_t how = in.Byte();
        if (!days.empty() && how % 4 != 0) {
            const int d = days[static_cast<size_t>(in.Byte()) % days.size()];
            const qint64 near = qint64(d) + (how % 4 == 3 ? in.Int(-2, 2) : 0);
            return static_cast<int>(std::clamp<qint64>(near, kFirstDay, kLastDay));
        }
        return in.Int(kFirstDay, kLastDay);
    };

    const bool loaded = run.book.OpenApptBook(bookNumber, pickDay(), run.prompter);
    FUZZ_CHECK(loaded == (fileBytes.size() <= kBookSizeLimit));
    if (!loaded) return 0;
    FUZZ_CHECK(run.book.Text() == initial);
    run.Check();

    for (int step = 0; step < 48 && !in.Empty(); ++step) {
        switch (in.Byte() % 9) {
            case 0:
                Split(run, pickDay());
                break;
            case 1: {
                // Typing: text of the input, line breaks in the editor's form.
                QString typed = in.Text(60);
                if (in.Flag()) typed.replace(u'|', u'\n');
                run.book.SetBoxText(typed);
                break;
            }
            case 2:
                Store(run, pickDay());
                break;
            case 3: {
                const int first = pickDay();
                const int last = in.Flag() ? first : pickDay();
                DeleteRange(run, first, last);
                break;
            }
            case 4: {
                const qsizetype from = in.Int(0, static_cast<int>(run.book.Text().size()) + 2);
                Find(run, in.Flag() ? in.Text(8) : QStringLiteral(":~"), from);
                break;
            }
            case 5: {
                const int count = run.book.CountDays(run.prompter, run.clipboard);
                FUZZ_CHECK(count == static_cast<int>(ParseDayEntries(run.book.Text()).size()));
                break;
            }
            case 6:
                SaveAndReload(run);
                break;
            case 7: {
                // A day box far larger than the book can hold.
                const QString piece = in.Text(30) + QStringLiteral("\n");
                run.book.SetBoxText(piece.repeated(1 + kStoreLimit / piece.size()));
                break;
            }
            case 8:
                run.book.DeleteDay(run.prompter);
                break;
        }
        run.Check();
    }
    return 0;
}
