/*
 * Checks how an appointment book is read, edited, searched and written, down to the bytes of its
 * file. A book is one text of entries, each a ":~" header with a day number followed by that day's
 * lines. It is held as the part before the shown day, the day itself and the part after, while the
 * box holds what is being typed. StoreDay puts the box back into the text and shows another day,
 * and only a save carries the text to the file. Messages and refused text go to a scripted
 * prompter and a memory clipboard, where the tests read them.
 */
#include "appointments/appointmentbook.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <unistd.h>

#include <QLocale>

#include "appointments/daynumber.h"
#include "memoryclipboard.h"
#include "scriptedprompter.h"
#include "tempdatadir.h"

using namespace Qt::StringLiterals;

namespace {

// Days are counted from 30 December 1899 as day 0, which makes 1 January 1995 day 34700.
constexpr int kJan2 = 34701;  // 2 January 1995
constexpr int kJan5 = 34704;

const QString kFile = QStringLiteral("ApptDat1.dat");

// Uses the default locale rather than a fixed one, so the dates expected in messages follow the
// machine the test runs on.
QString Long(int day) {
    return QLocale().toString(DateOfDay(day), QLocale::LongFormat);
}

class BookTest : public testing::Test {
protected:
    // Declared first, so the data directory is there before the book is made and goes only after
    // the book is gone.
    TempDataDir dir;
    ScriptedPrompter prompter;
    MemoryClipboard clipboard;
    AppointmentBook book;

    // A failed ASSERT in a helper ends only the helper. The calling test is marked as failed but
    // runs on.
    void Open(int day, int number = 1) { ASSERT_TRUE(book.OpenApptBook(number, day, prompter)); }
    void Save() { ASSERT_TRUE(book.SaveApptBook(prompter, clipboard)); }
    void Store(int calendarDay) { ASSERT_TRUE(book.StoreDay(calendarDay, prompter, clipboard)); }
    void ExpectParts() {
        // The rule behind every split: the three parts, joined in order, are the whole text, with
        // nothing lost or doubled.
        EXPECT_EQ(book.Text(), book.BeforePart() + book.DayPart() + book.AfterPart());
    }
};

// Each pair is checked in both directions, so the two functions must undo each other for days
// before the zero day too, such as -1 for 29 December 1899.
TEST(DayNumbers, CountFromTheLastDaysOf1899) {
    struct {
        QDate date;
        int day;
    } cases[] = {
        {{1899, 12, 30}, 0},    {{1899, 12, 31}, 1},     {{1899, 12, 29}, -1},
        {{1995, 1, 1}, 34700},  {{1927, 5, 18}, 10000},  {{2173, 10, 13}, 99999},
        {{1800, 1, 1}, -36522}, {{2026, 12, 21}, 46377},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.date.toString(Qt::ISODate).toStdString());
        EXPECT_EQ(DayNumber(c.date), c.day);
        EXPECT_EQ(DateOfDay(c.day), c.date);
    }
}

// Open a book at `day`, maybe type into the box, save: the file's bytes.
TEST_F(BookTest, FileBytesAfterTypingAndSaving) {
    const QByteArray two = ":~34701\r\nfirst day\r\n:~34704\r\nline one\r\nline two\r\n";
    // A null array means no file, while "" means a file of no bytes. The zero-length case needs
    // both: it starts with an empty file and expects it to be gone after the save. In the last
    // case the typed "~" after a colon becomes byte 0x98, the small tilde of Windows-1252, so the
    // line cannot be read as a header. That literal is split because the "8" would otherwise join
    // the hex escape.
    struct Case {
        const char* name;
        QByteArray file;  // null: no file
        int day;
        std::optional<QString> typed;  // nullopt: the box is left alone
        QByteArray expected;           // null: no file
    } cases[] = {
        {"round trip at a day with text", two, kJan5, std::nullopt, two},
        {"round trip at an empty day", two, kJan2 + 1, std::nullopt, two},
        {"round trip of every Windows-1252 byte", ":~1\r\n\x80\x81\x8d\x9d\xa0\xe9\xff\t\r\n", 1,
         std::nullopt, ":~1\r\n\x80\x81\x8d\x9d\xa0\xe9\xff\t\r\n"},
        {"a file with LF only: the shown day is stored with CR LF", ":~5\nab\n:~6\ncd", 5,
         std::nullopt, ":~5\r\nab\r\n:~6\ncd"},
        {"first entry of a new book",
         {},
         kJan2,
         u"Dentist 10:00"_s,
         ":~34701\r\nDentist 10:00\r\n"},
        {"CR LF added once", {}, kJan2, u"Dentist\r\n"_s, ":~34701\r\nDentist\r\n"},
        {"editor line breaks become CR LF",
         {},
         kJan2,
         u"a\nb\n\nc"_s,
         ":~34701\r\na\r\nb\r\n\r\nc\r\n"},
        {"blanks trimmed at both ends only",
         {},
         kJan2,
         u"  a  b\r\n c  "_s,
         ":~34701\r\na  b\r\n c\r\n"},
        {"a day between two", two, kJan2 + 1, u"middle"_s,
         ":~34701\r\nfirst day\r\n:~34702\r\nmiddle\r\n:~34704\r\nline one\r\nline two\r\n"},
        {"a day before all", two, 100, u"early"_s, ":~100\r\nearly\r\n" + two},
        {"a day after all", two, 40000, u"late"_s, two + ":~40000\r\nlate\r\n"},
        {"a changed day keeps its place", two, kJan2, u"changed"_s,
         ":~34701\r\nchanged\r\n:~34704\r\nline one\r\nline two\r\n"},
        {"blanks only remove the day", two, kJan2, u"    "_s,
         ":~34704\r\nline one\r\nline two\r\n"},
        {"one CR LF removes the day", two, kJan5, u"\r\n"_s, ":~34701\r\nfirst day\r\n"},
        {"blanks around a CR LF remove the day", two, kJan5, u"  \n "_s,
         ":~34701\r\nfirst day\r\n"},
        {"the only day removed deletes the file", ":~34701\r\nfirst day\r\n", kJan2, u""_s, {}},
        {"a zero-length file is an empty book", "", kJan2, std::nullopt, {}},
        {"negative days", ":~5\r\nfive\r\n", DayNumber({1899, 12, 29}), u"eve"_s,
         ":~-1\r\neve\r\n:~5\r\nfive\r\n"},
        {"negative days sort by value", ":~-10\r\na\r\n:~-2\r\nb\r\n", -3, u"c"_s,
         ":~-10\r\na\r\n:~-3\r\nc\r\n:~-2\r\nb\r\n"},
        {"typed header mark cannot start a day",
         {},
         7,
         u":~8\r\nx :~ y"_s,
         ":~7\r\n:\x98"
         "8\r\nx :\x98 y\r\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A directory for each case, so that no case finds the file of the one before.
        TempDataDir caseDir;
        if (!c.file.isNull()) TempDataDir::Write(kFile, c.file);
        AppointmentBook b;
        ASSERT_TRUE(b.OpenApptBook(1, c.day, prompter));
        // An empty typed text is not the same as none: u"" clears the day, while nullopt leaves
        // the box as it was loaded.
        if (c.typed) b.SetBoxText(*c.typed);
        ASSERT_TRUE(b.SaveApptBook(prompter, clipboard));
        if (c.expected.isNull()) {
            EXPECT_FALSE(TempDataDir::Exists(kFile));
        } else {
            EXPECT_EQ(TempDataDir::Read(kFile), c.expected);
        }
    }
    // The prompter is shared by all cases, so this one check proves that none of them raised a
    // message.
    EXPECT_TRUE(prompter.shown.empty()) << prompter.Texts().join(u'|').toStdString();
    EXPECT_EQ(clipboard.sets, 0);
}

TEST_F(BookTest, DaysSwitchThroughTheStore) {
    TempDataDir::Write(kFile, ":~34701\r\nfirst day\r\n:~34704\r\nline one\r\n");
    Open(kJan2);
    EXPECT_EQ(book.BoxText(), u"first day\r\n"_s);
    EXPECT_EQ(book.BeforePart(), QString());
    EXPECT_EQ(book.DayPart(), u":~34701\r\nfirst day\r\n"_s);
    EXPECT_EQ(book.AfterPart(), u":~34704\r\nline one\r\n"_s);

    book.SetBoxText(u"edited"_s);
    // Stores the edit under the old day first and then shows the new one. The edited entry
    // therefore turns up in BeforePart, now that a later day is shown.
    Store(kJan2 + 1);  // an empty day between the two
    EXPECT_EQ(book.ShownDay(), kJan2 + 1);
    EXPECT_EQ(book.BoxText(), QString());
    EXPECT_EQ(book.DayPart(), QString());
    EXPECT_EQ(book.BeforePart(), u":~34701\r\nedited\r\n"_s);
    ExpectParts();

    Store(kJan2);  // back again: the edit is there, not yet in the file
    EXPECT_EQ(book.BoxText(), u"edited\r\n"_s);
    ExpectParts();
    EXPECT_EQ(TempDataDir::Read(kFile), ":~34701\r\nfirst day\r\n:~34704\r\nline one\r\n");
    // The empty day visited in between has left no entry behind.
    EXPECT_EQ(book.EntryDays(), (std::vector<int>{kJan2, kJan5}));
}

TEST_F(BookTest, DaysThatLoseCharactersAreNamedOnceWhenTheBookIsSaved) {
    TempDataDir::Write(kFile, ":~34701\r\nfirst day\r\n:~34704\r\nline one\r\n");
    Open(kJan2);
    // The file is written in Windows-1252, which has no Polish crossed L, so that letter becomes
    // "?".
    book.SetBoxText(QString::fromUtf8("Spotkanie w \u0141odzi"));
    Store(kJan5);
    book.SetBoxText(QString::fromUtf8("line one \u2192 two"));  // an arrow
    Store(kJan2);
    Store(kJan5);  // unchanged days lose nothing new
    // Storing a day loses characters without a word. The message waits for the save and then names
    // both days in one sentence, although each was visited more than once.
    EXPECT_TRUE(prompter.shown.empty());
    Save();
    EXPECT_EQ(
        prompter.Texts(),
        QStringList{QStringLiteral("Some characters of ") + Long(kJan2) + QStringLiteral(" and ") +
                    Long(kJan5) + QStringLiteral(" cannot be stored and were saved as \"?\".")});
    EXPECT_EQ(TempDataDir::Read(kFile),
              ":~34701\r\nSpotkanie w ?odzi\r\n:~34704\r\nline one ? two\r\n");
    // Said once: the next save of the same text says nothing more.
    prompter.shown.clear();
    Save();
    EXPECT_TRUE(prompter.shown.empty());
}

TEST_F(BookTest, FileNamesIgnoreLetterCase) {
    // The name on disk differs in case from the one the book asks for. The save must go into this
    // file and not make a second one beside it.
    TempDataDir::Write("APPTDAT2.DAT", ":~3\r\nold\r\n");
    Open(3, 2);
    EXPECT_EQ(book.FileName(), u"ApptDat2.dat"_s);
    EXPECT_TRUE(book.HasFile());
    EXPECT_EQ(book.BoxText(), u"old\r\n"_s);
    book.SetBoxText(u"new"_s);
    Save();
    EXPECT_EQ(TempDataDir::Read("APPTDAT2.DAT"), ":~3\r\nnew\r\n");
    EXPECT_FALSE(TempDataDir::Exists("ApptDat2.dat"));
}

TEST_F(BookTest, SaveKeepsTheBookAsWritten) {
    Open(kJan2);
    book.SetBoxText(u"  note  "_s);
    Save();
    EXPECT_TRUE(book.IsLoaded());
    // After a save the box shows the text as stored, trimmed and with its CR LF, not as it was
    // typed.
    EXPECT_EQ(book.BoxText(), u"note\r\n"_s);
    Save();  // a second save must not take the book for empty
    EXPECT_EQ(TempDataDir::Read(kFile), ":~34701\r\nnote\r\n");
    ASSERT_TRUE(book.SaveAndReload(prompter, clipboard));
    EXPECT_EQ(book.Text(), u":~34701\r\nnote\r\n"_s);
    EXPECT_EQ(book.ShownDay(), kJan2);
}

// A filler entry that makes the rest of the book exactly `length` characters.
QByteArray Filler(int day, int length) {
    // For day 34704 the header takes 9 characters and the closing CR LF 2, so a length of 31000
    // needs 30989 times "x". The length must be at least 11 for a five-digit day.
    QByteArray header = ":~" + QByteArray::number(day) + "\r\n";
    return header + QByteArray(length - header.size() - 2, 'x') + "\r\n";
}

TEST_F(BookTest, StoreLimitHandsTheDayToTheClipboard) {
    // The limit counts the typed text, its CR LF and all other entries, but not the header of the
    // day being stored. 30990 + 18 + 2 is 31010 and fits; one more character is refused.
    struct Case {
        int others;  // length of all other entries
        int typed;   // characters typed, before the CR LF is added
        bool refused;
    } cases[] = {
        {31000, 8, false},  // 8 + CR LF + 31000 = 31010: still fits
        {31000, 9, true},   // one over
        {20000, 11009, true}, {30990, 18, false}, {30990, 19, true}, {0, 31008, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.others << " + " << c.typed);
        TempDataDir caseDir;
        ScriptedPrompter p;
        MemoryClipboard clip;
        const QByteArray others = c.others ? Filler(kJan5, c.others) : QByteArray();
        if (!others.isEmpty()) TempDataDir::Write(kFile, others);
        AppointmentBook b;
        ASSERT_TRUE(b.OpenApptBook(1, kJan2, p));
        const QString typed(c.typed, u'a');
        b.SetBoxText(typed);
        // True even when the text is refused: the day still changes, and the refusal shows only in
        // the message and on the clipboard.
        ASSERT_TRUE(b.StoreDay(kJan2 + 1, p, clip));
        ASSERT_TRUE(b.SaveApptBook(p, clip));

        const QByteArray file = TempDataDir::Read(kFile);
        if (!c.refused) {
            EXPECT_EQ(file, ":~34701\r\n" + typed.toLatin1() + "\r\n" + others);
            EXPECT_TRUE(p.shown.empty());
            EXPECT_EQ(clip.sets, 0);
            continue;
        }
        EXPECT_EQ(file, ":~34701\r\n" + others);  // the day keeps a bare header
        // The clipboard gets the text with its CR LF, the form in which it would have been stored.
        EXPECT_EQ(clip.text, typed + u"\r\n"_s);
        ASSERT_EQ(p.Texts().size(), 1);
        EXPECT_EQ(p.Texts()[0],
                  u"You have exceeded the size limit of the Appointment Book.  All data for "_s +
                      Long(kJan2) +
                      u" has been deleted and placed on the Clipboard.  You may recover the "
                      u"data by Edit-Pasting to the Notepad or other Editor."_s);
    }
}

TEST_F(BookTest, BookOverTheLimitKeepsUnchangedAndShorterDays) {
    // With 40000 characters in the other entry the book is past the store limit before anything is
    // typed. Only growth may be refused then, or such a book could never be cut down.
    const QByteArray big = Filler(kJan5, 40000);
    TempDataDir::Write(kFile, ":~34701\r\nkeep me\r\n" + big);
    Open(kJan2);
    // Going away and back stores the day unchanged, which must not count as a refused store.
    Store(kJan2 + 1);
    Store(kJan2);
    book.SetBoxText(u"keep"_s);  // shorter: allowed
    Save();
    EXPECT_EQ(TempDataDir::Read(kFile), ":~34701\r\nkeep\r\n" + big);
    EXPECT_EQ(clipboard.sets, 0);

    book.SetBoxText(u"keep it longer"_s);  // longer: refused
    Save();
    // After the refusal the day keeps only its header, and the text is on the clipboard.
    EXPECT_EQ(TempDataDir::Read(kFile), ":~34701\r\n" + big);
    EXPECT_EQ(clipboard.text, u"keep it longer\r\n"_s);
}

TEST_F(BookTest, RefusedStoreNeverMakesTheFileTooLargeToRead) {
    // A refused day normally leaves its bare header of 9 characters. With the limit less 9 in the
    // file the header just fills it; with the limit less 8 it would be one too many, so the header
    // is left out and the file stays as it was.
    for (int size : {kBookSizeLimit - 9, kBookSizeLimit - 8}) {
        SCOPED_TRACE(size);
        TempDataDir caseDir;
        const QByteArray big = Filler(kJan5, size);
        TempDataDir::Write(kFile, big);
        ScriptedPrompter p;
        MemoryClipboard clip;
        AppointmentBook b;
        ASSERT_TRUE(b.OpenApptBook(1, kJan2, p));
        b.SetBoxText(u"x"_s);
        ASSERT_TRUE(b.SaveApptBook(p, clip));
        EXPECT_EQ(clip.text, u"x\r\n"_s);
        // ":~34701" CR LF is 9 characters: it fits exactly once.
        EXPECT_EQ(TempDataDir::Read(kFile), size == kBookSizeLimit - 9 ? ":~34701\r\n" + big : big);
        EXPECT_EQ(p.shown.size(), 1u);
        // Loading again proves that the written file is still within the size that can be read; no
        // second message may appear.
        ASSERT_TRUE(b.LoadApptBook(kJan2, p));
        EXPECT_EQ(p.shown.size(), 1u);
    }
}

TEST_F(BookTest, TypingWarnsAboveTheWarningLevel) {
    TempDataDir::Write(kFile, Filler(kJan5, 30000));
    Open(kJan2);
    // The other entry has 30000 characters, so 1000 more are accepted and 1001 are not. The
    // warning level is 31000 characters, counted without the shown day's header.
    for (int length : {999, 1000, 1001, 1002}) {
        SCOPED_TRACE(length);
        const int before = static_cast<int>(prompter.shown.size());
        const QString typed(length, u'z');
        const bool ok = book.CheckTyping(typed, prompter);
        EXPECT_EQ(ok, length <= 1000);
        EXPECT_EQ(book.BoxText(), typed);  // the text is kept either way
        EXPECT_EQ(static_cast<int>(prompter.shown.size()) - before, ok ? 0 : 1);
    }
    // One beep each for 1001 and 1002 characters.
    EXPECT_EQ(prompter.beeps, 2);
    EXPECT_EQ(prompter.Texts().value(0),
              u"Your appointment book is full.  Please delete some of your entries."_s);
    // A line break counts as CR LF, as it is stored.
    EXPECT_FALSE(book.CheckTyping(QString(999, u'z') + u'\n', prompter));
}

TEST_F(BookTest, FileTooLargeIsRefusedAndLeftAlone) {
    for (int size : {kBookSizeLimit, kBookSizeLimit + 1}) {
        SCOPED_TRACE(size);
        const QByteArray bytes = Filler(kJan5, size);
        TempDataDir::Write(kFile, bytes);
        ScriptedPrompter p;
        AppointmentBook b;
        const bool loaded = b.OpenApptBook(1, kJan5, p);
        // The limit itself can still be loaded; one byte more cannot.
        EXPECT_EQ(loaded, size == kBookSizeLimit);
        EXPECT_EQ(b.IsLoaded(), loaded);
        if (loaded) {
            EXPECT_TRUE(p.shown.empty());
            // The box holds the entry without its header of 9 characters but with the closing CR
            // LF.
            EXPECT_EQ(b.BoxText().size(), size - 9);
            continue;
        }
        EXPECT_EQ(p.Texts(), QStringList{AppointmentBook::SizeLimitMessage()});
        EXPECT_EQ(AppointmentBook::SizeLimitMessage(),
                  u"The size limit of the appointment book has been exeeded.  Please see "
                  u"'Calendar' under Help for more information."_s);
        EXPECT_TRUE(b.Text().isEmpty());
        // From here the book is not loaded. Storing and deleting must then do nothing, and the
        // save answers true without writing, so the large file keeps its bytes.
        b.SetBoxText(u"typed"_s);
        EXPECT_FALSE(b.StoreDay(kJan2, p, clipboard));
        EXPECT_TRUE(b.SaveApptBook(p, clipboard));
        b.DeleteDay(p);
        EXPECT_FALSE(b.DeleteAll(p));
        EXPECT_EQ(TempDataDir::Read(kFile), bytes);
    }
}

// While it is active no file can be opened, as when the system runs out of
// file handles: the save fails before anything is written.
class NoFreeFileHandles {
public:
    NoFreeFileHandles() {
        getrlimit(RLIMIT_NOFILE, &previous_);
        // The system hands out the lowest free descriptor, so opening and closing one tells where
        // the free ones begin. If 0 to 6 are in use this gives 7, and a limit of 7 leaves no
        // number for another file.
        const int lowestFree = ::open("/dev/null", O_RDONLY);
        ::close(lowestFree);
        // Starts from the old limits so that only the soft one changes. A process without
        // privileges could not raise a lowered hard limit again.
        rlimit lower = previous_;
        lower.rlim_cur = static_cast<rlim_t>(lowestFree);
        setrlimit(RLIMIT_NOFILE, &lower);
    }
    // The limit holds for the whole process, so it has to be put back before anything else needs a
    // file.
    ~NoFreeFileHandles() { setrlimit(RLIMIT_NOFILE, &previous_); }

private:
    rlimit previous_{};
};

TEST_F(BookTest, FailedSaveKeepsTheOldFileAndSaysSo) {
#ifdef __SANITIZE_ADDRESS__
    // The sanitizer runtime checks an object's type through a pipe it opens;
    // with no file handle left it reports a sound object as broken.
    GTEST_SKIP() << "needs free file handles under the sanitizers";
#endif
    const QByteArray old = ":~34701\r\nold\r\n";
    TempDataDir::Write(kFile, old);
    Open(kJan2);
    const QString longText(5000, u'n');
    book.SetBoxText(longText);
    {
        // The inner block gives the handles back before the test itself opens the file to read it.
        NoFreeFileHandles limit;
        EXPECT_FALSE(book.SaveApptBook(prompter, clipboard));
    }
    EXPECT_EQ(TempDataDir::Read(kFile), old);
    ASSERT_EQ(prompter.shown.size(), 1u);
    EXPECT_TRUE(prompter.shown[0].text.startsWith(u"Unable to save ApptDat1.dat: "_s));
    EXPECT_TRUE(prompter.shown[0].text.endsWith(
        u"\rThe file still holds the appointments as last saved."_s));
    EXPECT_EQ(prompter.shown[0].title, u"Error"_s);
    // The text is still in memory and goes out with the next save.
    Save();
    EXPECT_EQ(TempDataDir::Read(kFile), ":~34701\r\n" + longText.toLatin1() + "\r\n");
}

TEST_F(BookTest, CountDaysIncludesTheShownDay) {
    TempDataDir::Write(kFile, ":~1\r\na\r\n:~3\r\nb\r\n");
    Open(2);
    // Day 2 is shown but empty, so only days 1 and 3 count. Typed text counts without a store by
    // the caller, and a lone blank counts as no entry.
    EXPECT_EQ(book.CountDays(prompter, clipboard), 2);
    book.SetBoxText(u"c"_s);
    EXPECT_EQ(book.CountDays(prompter, clipboard), 3);
    book.SetBoxText(u" "_s);
    EXPECT_EQ(book.CountDays(prompter, clipboard), 2);
}

TEST_F(BookTest, FindTextGivesThePositionAndItsDay) {
    const QString text = u":~-4\r\nBob\r\n:~34701\r\ncall bob\r\n:~34704\r\nBob twice Bob\r\n"_s;
    TempDataDir::Write(kFile, text.toLatin1());
    Open(0);
    // The day of a hit is that of the entry it lies in, and a header belongs to its own entry:
    // "~34704" starts inside a header and gives that day, not the one before. The search does not
    // go round to the start, so past the last "Bob" there is no hit. An empty needle finds
    // nothing.
    struct {
        const char* needle;
        qsizetype from;
        std::optional<int> day;
    } cases[] = {
        {"Bob", 0, -4},
        {"Bob", text.indexOf(u"Bob") + 1, kJan5},  // case-sensitive: "bob" is no hit
        {"bob", 0, kJan2},
        {"3470", 0, kJan2},    // inside a header
        {"~34704", 0, kJan5},  // on the "~" of a header
        {":~34704", 0, kJan5},
        {"-4", 0, -4},
        {"Bob", text.lastIndexOf(u"Bob") + 1, std::nullopt},
        {"Alice", 0, std::nullopt},
        {"", 0, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.needle << " from " << c.from);
        const auto hit = book.FindText(QString::fromLatin1(c.needle), c.from);
        ASSERT_EQ(hit.has_value(), c.day.has_value());
        if (!hit) continue;
        EXPECT_EQ(hit->day, *c.day);
        // The position counts from the start of the whole text, headers included, not from the
        // start of the day.
        EXPECT_EQ(hit->position, text.indexOf(QString::fromLatin1(c.needle), c.from));
    }
}

TEST_F(BookTest, DeleteRangeRemovesTheDaysOfTheRange) {
    const QByteArray file = ":~-5\r\nm\r\n:~10\r\na\r\n:~20\r\nb\r\nb2\r\n:~30\r\nc\r\n";
    // Both ends belong to the range: 20..20 removes day 20, and -100..10 removes day 10. The first
    // day may be negative, and days compare as numbers.
    struct Case {
        int first, last;
        QByteArray expected;  // null: no file
    } cases[] = {
        {40, 50, file},                                             // wholly after the last entry
        {21, 29, file},                                             // between entries
        {25, 40, ":~-5\r\nm\r\n:~10\r\na\r\n:~20\r\nb\r\nb2\r\n"},  // to the end
        {15, 25, ":~-5\r\nm\r\n:~10\r\na\r\n:~30\r\nc\r\n"},
        {20, 20, ":~-5\r\nm\r\n:~10\r\na\r\n:~30\r\nc\r\n"},
        {-10, -1, ":~10\r\na\r\n:~20\r\nb\r\nb2\r\n:~30\r\nc\r\n"},
        {-100, 10, ":~20\r\nb\r\nb2\r\n:~30\r\nc\r\n"},
        {-100, 100, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.first << ".." << c.last);
        TempDataDir caseDir;
        TempDataDir::Write(kFile, file);
        AppointmentBook b;
        ASSERT_TRUE(b.OpenApptBook(1, 20, prompter));
        // True even when no entry lies in the range, as with 40..50; the text is then unchanged.
        EXPECT_TRUE(b.DeleteRange(c.first, c.last, prompter, clipboard));
        // Day 20 is the shown one. Its box must be emptied when the range covers it and left alone
        // when only other days go.
        const bool shownGone = c.first <= 20 && 20 <= c.last;
        EXPECT_EQ(b.BoxText(), shownGone ? QString() : u"b\r\nb2\r\n"_s);
        ASSERT_TRUE(b.SaveApptBook(prompter, clipboard));
        if (c.expected.isNull())
            EXPECT_FALSE(TempDataDir::Exists(kFile));
        else
            EXPECT_EQ(TempDataDir::Read(kFile), c.expected);
    }
    EXPECT_TRUE(prompter.shown.empty());
}

TEST_F(BookTest, DeleteRangeOfAnEmptyBookSaysSo) {
    TempDataDir::Write(kFile, "");
    Open(5, 1);
    // False, since there was nothing to delete from; the message names the book by its number.
    EXPECT_FALSE(book.DeleteRange(1, 10, prompter, clipboard));
    EXPECT_EQ(prompter.Texts(), QStringList{u"Book1 is empty"_s});
    EXPECT_FALSE(TempDataDir::Exists(kFile));  // the save removed the empty file
}

TEST_F(BookTest, DeleteDayAndDeleteAll) {
    TempDataDir::Write(kFile, ":~1\r\na\r\n:~2\r\nb\r\n:~3\r\nc\r\n");
    Open(2);
    book.DeleteDay(prompter);
    EXPECT_EQ(book.BoxText(), QString());
    EXPECT_EQ(book.Text(), u":~1\r\na\r\n:~3\r\nc\r\n"_s);
    EXPECT_EQ(TempDataDir::Read(kFile), ":~1\r\na\r\n:~2\r\nb\r\n:~3\r\nc\r\n");  // not yet saved
    Save();
    EXPECT_EQ(TempDataDir::Read(kFile), ":~1\r\na\r\n:~3\r\nc\r\n");

    // Unlike DeleteDay, this takes the file away at once, without waiting for a save. The book
    // stays loaded, and the save that follows makes no new file.
    ASSERT_TRUE(book.DeleteAll(prompter));
    EXPECT_FALSE(TempDataDir::Exists(kFile));
    EXPECT_TRUE(book.Text().isEmpty());
    EXPECT_TRUE(book.IsLoaded());
    Save();
    EXPECT_FALSE(TempDataDir::Exists(kFile));
    EXPECT_TRUE(prompter.shown.empty());
}

// Damaged files: text before the first header, days out of order or twice.
// Whatever the cut, the three parts add up to the text and nothing is lost.
TEST_F(BookTest, UnsortedOrDamagedFilesLoseNothing) {
    const QString text =
        u"stray\r\n:~5\r\nfive\r\n:~3\r\nthree\r\n:~5\r\nagain\r\n:~9\r\nnine\r\n"_s;
    TempDataDir::Write(kFile, text.toLatin1());
    Open(0);
    // Tries days before all entries, on them, between them and after them, so the cut is made at
    // each kind of place in the disordered text.
    for (int day : {0, 3, 4, 5, 6, 9, 10}) {
        SCOPED_TRACE(day);
        ASSERT_TRUE(book.SplitAtDay(day, prompter));
        EXPECT_EQ(book.Text(), text);
        ExpectParts();
    }
    ASSERT_TRUE(book.SplitAtDay(5, prompter));
    EXPECT_EQ(book.BoxText(), u"again\r\n"_s);  // the last entry of a day is the one shown
    // The days are not put in order by the save: the shown day was not changed, so the file keeps
    // its bytes.
    Save();
    EXPECT_EQ(TempDataDir::Read(kFile), text.toLatin1());
}

// A full book: some 1500 short days up to the store limit. Every step is one
// pass over the text, so a thousand of them take well under a second.
TEST_F(BookTest, AFullBookTakesAThousandStoresAndSearchesWithinItsLimit) {
    QByteArray file;
    // An entry here has at most 25 characters, so stopping 40 short of the limit keeps the book
    // under it even after the last one is added.
    for (int day = 30000; file.size() < kStoreLimit - 40; ++day)
        file += ":~" + QByteArray::number(day) + "\r\nappointment " + QByteArray::number(day % 97) +
                "\r\n";
    TempDataDir::Write(kFile, file);
    Open(30000);
    const int last = book.EntryDays().back();
    int hits = 0;
    for (int i = 0; i < 1000; ++i) {
        // Jumps about the book instead of going from day to day. The remainder keeps the day from
        // 30000 to just before the last, and the product stays under eight million, well within an
        // int.
        const int day = 30000 + (i * 7919) % (last - 30000);
        book.SetBoxText(QStringLiteral("appointment %1").arg(i % 97));
        Store(day);
        if (book.FindText(u"appointment 96"_s, static_cast<qsizetype>(i) * 29)) ++hits;
    }
    EXPECT_GT(hits, 0);
    EXPECT_TRUE(prompter.shown.empty());
    // The store limit leaves out the header of the day being stored, so the whole text may run a
    // little past it.
    EXPECT_LE(book.Text().size(), kStoreLimit + 40);
    ExpectParts();
}

}  // namespace
