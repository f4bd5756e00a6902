/*
 * Checks how books of 744-byte records are opened, read, extended, compacted and tied to the
 * commands that need them. The tests put real files in the working directory, call BookFiles, then
 * compare the bytes on disk, the shared state in ctx and the messages collected by prompter.
 * BookFiles works on one shared open book, held in ctx.book, while OpenBookFile hands out a
 * separate handle. Compaction follows a fixed order: records are first marked with RecNo -1
 * through the shared handle, then CompactBook drops them and renumbers the rest.
 */
#include "base/bookfiles.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <vector>

#include "bookfile.h"
#include "contextfixture.h"

namespace {

// Each text is derived from the name, so a record that lands in the wrong slot shows in a byte
// comparison. Addr2 fills the last 25 bytes of the stored record, which makes a lost or shifted
// tail visible too.
BookRecord NameRecord(const QString& name, int recNo) {
    BookRecord r;
    r.Name = name;
    r.Company = name + QStringLiteral(" Ltd");
    r.PhoneNumber[0] = QStringLiteral("555-0100 ") + name;
    r.Addr2 = QStringLiteral("end of ") + name;
    r.LogCalls = 1;
    r.RecNo = static_cast<qint16>(recNo);
    return r;
}

// Builds one of the two records that book 1 keeps ahead of its names. Only record 2 gets a Name,
// and spare5 is left to the caller because the compaction tests check whether that field is
// cleared.
BookRecord SettingsRecord(int recNo, qint16 spare5) {
    BookRecord r;
    r.Name = recNo == 2 ? QStringLiteral("Telephone Log for Book 1") : QString();
    r.Spare2 = QStringLiteral("DT");
    r.Zip = QStringLiteral("COM2:");
    r.Spare3 = QStringLiteral("3.4.9");
    r.LogCalls = -1;
    r.Spare5 = spare5;
    r.Spare6 = 205;
    r.RecNo = static_cast<qint16>(recNo);
    return r;
}

// Takes the record by value, so the caller's copy keeps its old number. Used to state what a
// surviving record must look like after compaction has moved it.
BookRecord WithRecNo(BookRecord r, int recNo) {
    r.RecNo = static_cast<qint16>(recNo);
    return r;
}

// Each test gets its own BookFiles working on the fixture's ctx, and a count of the refresh
// callbacks it caused.
class BookFilesTest : public ContextFixture {
protected:
    void SetUp() override {
        ctx.onRefresh = [this] { ++refreshes; };
    }

    // Marks records for deletion the way "Delete Names" does, on the shared handle.
    void Mark(int book, std::initializer_list<int> records) {
        // The book stays open when this returns, so the CompactBook call that follows starts with
        // the shared handle in use. Marking rewrites the record in place: the file keeps its
        // length until compaction.
        ASSERT_TRUE(files.OpenBook(book));
        for (int r : records) {
            BookRecord record;
            ASSERT_TRUE(files.Read(r, record));
            record.RecNo = -1;
            ASSERT_TRUE(files.Write(r, record));
        }
    }

    void ExpectOneRefusal(const QString& textStart) {
        // Exactly one message may be waiting, so a test that provokes several refusals has to
        // clear prompter.shown between them. The ASSERT also leaves the helper before shown[0] is
        // read from an empty list.
        ASSERT_EQ(prompter.shown.size(), 1u) << prompter.Texts().join(u'|').toStdString();
        const Prompter::Message& m = prompter.shown[0];
        EXPECT_TRUE(m.text.startsWith(textStart)) << m.text.toStdString();
        EXPECT_EQ(m.title, QStringLiteral("Error"));
        EXPECT_EQ(m.icon, Prompter::Icon::Exclamation);
    }

    // AllEnabled and NoneEnabled are not opposites: a half-enabled set fails both. To show that a
    // whole set is off, use NoneEnabled rather than a negated AllEnabled.
    bool AllEnabled(const auto& commands, int book) const {
        for (BookCommand c : commands)
            if (!ctx.commands.IsEnabled(c, book)) return false;
        return true;
    }
    bool NoneEnabled(const auto& commands, int book) const {
        for (BookCommand c : commands)
            if (ctx.commands.IsEnabled(c, book)) return false;
        return true;
    }

    BookFiles files{ctx};
    int refreshes = 0;
};

constexpr auto& kBookCommands = CommandState::kBookFileCommands;
constexpr auto& kLogCommands = CommandState::kLogFileCommands;

TEST(BookFileNames, NameOfEachBook) {
    EXPECT_EQ(BookFileNameOf(1), QStringLiteral("VokaLst1.dat"));
    EXPECT_EQ(BookFileNameOf(5), QStringLiteral("VokaLst5.dat"));
}

// The count is the length divided by 744, rounded half up: 371 bytes give 0, 372 give 1, 1115
// still 1 and 1116 give 2. It is capped at 32767, the largest number a qint16 RecNo can hold, so a
// file of 40000 records also counts as 32767.
TEST(BookFileNames, RecordCountRoundsToTheNearestRecord) {
    struct Case {
        qint64 length;
        int count;
    } cases[] = {
        {0, 0},
        {371, 0},
        {372, 1},
        {743, 1},
        {744, 1},
        {1115, 1},
        {1116, 2},
        {1488, 2},
        {2604, 4},  // three and a half records
        {32767LL * 744, 32767},
        {40000LL * 744, 32767},
    };
    for (const Case& c : cases) EXPECT_EQ(RecordCountForLength(c.length), c.count) << c.length;
}

TEST_F(BookFilesTest, OpenBookCreatesCountsAndEnables) {
    // Switched off first, so that finding them enabled afterwards proves OpenBook did it. The book
    // has no file yet either: opening creates an empty one.
    for (BookCommand c : kBookCommands) ctx.commands.SetEnabled(c, 2, false);
    ASSERT_TRUE(files.OpenBook(2));
    EXPECT_TRUE(TempDataDir::Exists(QStringLiteral("VokaLst2.dat")));
    EXPECT_EQ(TempDataDir::Read(QStringLiteral("VokaLst2.dat")).size(), 0);
    EXPECT_EQ(ctx.book.OpenBookNo, 2);
    EXPECT_EQ(ctx.book.BookFileName, QStringLiteral("VokaLst2.dat"));
    EXPECT_EQ(ctx.book.RecordCount[2], 0);
    EXPECT_TRUE(AllEnabled(kBookCommands, 2));
    EXPECT_GE(refreshes, 1);

    // A partial last record of 400 bytes counts; opening closes book 2.
    TempDataDir::Write(QStringLiteral("VokaLst3.dat"),
                       BookBytes({NameRecord("A", 1), NameRecord("B", 2), NameRecord("C", 3)}) +
                           QByteArray(400, ' '));
    // The file has 3 * 744 + 400 = 2632 bytes. The 400 left over are more than half a record, so
    // the count is 4 and not 3.
    ASSERT_TRUE(files.OpenBook(3));
    EXPECT_EQ(ctx.book.OpenBookNo, 3);
    EXPECT_EQ(ctx.book.RecordCount[3], 4);
    EXPECT_EQ(ctx.book.BookFileName, QStringLiteral("VokaLst3.dat"));
    EXPECT_TRUE(prompter.shown.empty());
}

TEST_F(BookFilesTest, OpenBookFindsTheFileWhateverItsCase) {
    TempDataDir::Write(QStringLiteral("VOKALST4.DAT"),
                       BookBytes({NameRecord("A", 1), NameRecord("B", 2)}));
    ASSERT_TRUE(files.OpenBook(4));
    EXPECT_EQ(ctx.book.RecordCount[4], 2);
    EXPECT_EQ(ctx.book.BookFileName, QStringLiteral("VOKALST4.DAT"));
    // Exactly one file may remain. On a case-sensitive file system, opening by the literal name
    // VokaLst4.dat would have created a second, empty book beside the real one.
    EXPECT_EQ(QDir().entryList(QDir::Files), QStringList{QStringLiteral("VOKALST4.DAT")});
}

TEST_F(BookFilesTest, OpenFailureIsReportedAndLeavesNoBookOpen) {
    ASSERT_TRUE(files.OpenBook(1));
    // A directory under the book's name makes the open fail. Book 1 was opened before, so the
    // checks below also show that a failed open does not fall back to the earlier book: the number
    // is 0 and the handle is null.
    ASSERT_TRUE(QDir().mkdir(QStringLiteral("VokaLst2.dat")));

    EXPECT_FALSE(files.OpenBook(2));
    EXPECT_EQ(ctx.book.OpenBookNo, 0);
    EXPECT_EQ(ctx.book.handle, nullptr);
    ExpectOneRefusal(QStringLiteral("Unable to open VokaLst2.dat: "));

    prompter.shown.clear();
    EXPECT_FALSE(files.OpenBookFile(2));
    ExpectOneRefusal(QStringLiteral("Unable to open VokaLst2.dat: "));
}

// A book that is a link (also one to nothing yet) is refused, never opened
// or created through the link, which would write outside the directory.
TEST_F(BookFilesTest, ABookThatIsALinkIsRefusedAndNothingOutsideIsWritten) {
    QTemporaryDir outside;
    const QString existing = outside.filePath(QStringLiteral("their.dat"));
    TempDataDir::Write(existing, BookBytes({NameRecord("A", 1)}));
    ASSERT_TRUE(QFile::link(existing, QStringLiteral("VokaLst2.dat")));
    // This link points at a file that does not exist. An existence test that follows links would
    // call the book absent, and creating it would then make new.dat in the other directory.
    ASSERT_TRUE(
        QFile::link(outside.filePath(QStringLiteral("new.dat")), QStringLiteral("VokaLst3.dat")));
    for (int book : {2, 3}) {
        prompter.shown.clear();
        EXPECT_FALSE(files.OpenBook(book));
        ExpectOneRefusal(
            QStringLiteral("Unable to open VokaLst%1.dat: It is a symbolic link, not a "
                           "regular file")
                .arg(book));
        EXPECT_EQ(ctx.book.handle, nullptr);
    }
    EXPECT_EQ(TempDataDir::Read(existing), BookBytes({NameRecord("A", 1)}));
    EXPECT_FALSE(QFileInfo::exists(outside.filePath(QStringLiteral("new.dat"))));
}

TEST_F(BookFilesTest, RecordsOnTheSharedHandle) {
    ASSERT_TRUE(files.OpenBook(2));
    const BookRecord a = NameRecord("Adams", 1), b = NameRecord("Baker", 2);
    ASSERT_TRUE(files.Write(1, a));
    // Nothing waits in a buffer: another reader sees the record at once.
    EXPECT_EQ(TempDataDir::Read(QStringLiteral("VokaLst2.dat")), a.ToBytes());
    ASSERT_TRUE(files.Write(2, b));  // count + 1 extends the file
    EXPECT_EQ(TempDataDir::Read(QStringLiteral("VokaLst2.dat")), BookBytes({a, b}));

    BookRecord read;
    ASSERT_TRUE(files.Read(2, read));
    EXPECT_EQ(read.ToBytes(), b.ToBytes());
    // Reading past the end succeeds and overwrites the whole record. The variable still holds
    // Baker from the read before, so leftovers would show. Text comes back at its full stored
    // width, hence 25 blanks rather than an empty Name.
    ASSERT_TRUE(files.Read(5, read));  // past the end: blanks and zeros
    EXPECT_EQ(read.ToBytes(), BookRecord().ToBytes());
    EXPECT_EQ(read.Name, QString(25, u' '));
    EXPECT_TRUE(prompter.shown.empty());

    // Valid record numbers run from 1 to kMaxRecords. The values just outside both ends are
    // refused with a message, and the byte check further down shows that the file did not change.
    for (int r : {0, -1, kMaxRecords + 1}) {
        prompter.shown.clear();
        EXPECT_FALSE(files.Write(r, a)) << r;
        ExpectOneRefusal(QStringLiteral("Unable to write VokaLst2.dat: "));
    }
    QString error;
    // The free function reports through the error string, whereas files.Write reports through the
    // prompter.
    EXPECT_FALSE(WriteRecord(*ctx.book.handle, kMaxRecords + 1, a, &error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_EQ(TempDataDir::Read(QStringLiteral("VokaLst2.dat")), BookBytes({a, b}));

    files.CloseBook();
    EXPECT_EQ(ctx.book.OpenBookNo, 0);
    prompter.shown.clear();
    // With no book open, Read fails and says so once.
    EXPECT_FALSE(files.Read(1, read));
    EXPECT_EQ(prompter.shown.size(), 1u);
}

TEST_F(BookFilesTest, SecondHandleLeavesTheSharedBookAndCountAlone) {
    WriteBookFile(1, {SettingsRecord(1, 0), SettingsRecord(2, 0)});
    WriteBookFile(5, {NameRecord("A", 1), NameRecord("B", 2)});
    ASSERT_TRUE(files.OpenBook(1));
    // A deliberately wrong count. Opening book 5 by its own handle finds 2 records, so if it also
    // stored its count in the shared state, the 9 would be gone.
    ctx.book.RecordCount[5] = 9;

    std::optional<BookFileHandle> saved = files.OpenBookFile(5);
    ASSERT_TRUE(saved);
    EXPECT_EQ(saved->count, 2);
    EXPECT_EQ(ctx.book.RecordCount[5], 9);
    EXPECT_EQ(ctx.book.OpenBookNo, 1);

    BookRecord r;
    ASSERT_TRUE(ReadRecord(*saved->file, 2, r));
    EXPECT_EQ(r.Name.trimmed(), QStringLiteral("B"));
    ASSERT_TRUE(WriteRecord(*saved->file, 3, NameRecord("C", 3)));
    EXPECT_EQ(TempDataDir::Read(QStringLiteral("VokaLst5.dat")).size(), 3 * 744);

    EXPECT_FALSE(TempDataDir::Exists(QStringLiteral("VokaLst3.dat")));
    std::optional<BookFileHandle> fresh = files.OpenBookFile(3);
    ASSERT_TRUE(fresh);
    EXPECT_EQ(fresh->count, 0);
    EXPECT_TRUE(TempDataDir::Exists(QStringLiteral("VokaLst3.dat")));
}

// Records 1 and 2 of book 1 hold settings, so its names start at record 3 and a count of 2 means
// no names. In book 2 the same count means two names, starting at record 1.
TEST_F(BookFilesTest, NameCountLeavesOutTheSettingsRecords) {
    ctx.book.RecordCount[1] = 2;
    ctx.book.RecordCount[2] = 2;
    EXPECT_EQ(files.NameCount(1), 0);
    EXPECT_EQ(files.NameCount(2), 2);
    EXPECT_EQ(BookFiles::FirstNameRecord(1), 3);
    EXPECT_EQ(BookFiles::FirstNameRecord(2), 1);
}

// The slot is normally the count plus one. If the last record has RecNo 0 it counts as unused and
// its own number is returned: for RecNos 1, 2, 0 the slot is 3, not 4.
TEST_F(BookFilesTest, AppendSlot) {
    struct Case {
        std::vector<int> recNos;  // of the records in the file
        int slot;
    } cases[] = {
        {{}, 1},
        {{1}, 2},
        {{1, 2}, 3},     // a book of 1488 bytes
        {{1, 2, 0}, 3},  // a last record with RecNo 0 is taken again
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.slot);
        std::vector<BookRecord> records;
        for (int recNo : c.recNos)
            records.push_back(NameRecord(QStringLiteral("N%1").arg(records.size()), recNo));
        // Closed before the file is replaced, so AppendSlot has to open the book itself and count
        // the new content.
        files.CloseBook();
        WriteBookFile(2, records);
        EXPECT_EQ(files.AppendSlot(2), c.slot);  // opens the book when it is not open
        EXPECT_EQ(ctx.book.OpenBookNo, 2);
    }
    EXPECT_TRUE(prompter.shown.empty());

    // The new entry of a two-name book goes to record 3 with RecNo 3.
    WriteBookFile(2, {NameRecord("A", 1), NameRecord("B", 2)});
    ASSERT_TRUE(files.OpenBook(2));
    const std::optional<int> slot = files.AppendSlot(2);
    ASSERT_EQ(slot, 3);
    ASSERT_TRUE(files.Write(*slot, NameRecord("New", *slot)));
    const QByteArray bytes = TempDataDir::Read(QStringLiteral("VokaLst2.dat"));
    ASSERT_EQ(bytes.size(), 3 * 744);
    // RecNo sits at offset 303 of a record, low byte first, and record 3 starts at 2 * 744 = 1488.
    // The explicit length 2 keeps the zero high byte in the expected value.
    EXPECT_EQ(bytes.mid(2 * 744 + 303, 2), QByteArray("\x03\x00", 2));
}

TEST_F(BookFilesTest, AppendSlotRefusesAFullBook) {
    {
        QFile f(QStringLiteral("VokaLst2.dat"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        ASSERT_TRUE(f.resize(qint64(kMaxRecords) * 744));
    }
    ASSERT_TRUE(files.OpenBook(2));
    EXPECT_EQ(ctx.book.RecordCount[2], kMaxRecords);
    EXPECT_EQ(files.AppendSlot(2), kMaxRecords);  // the blank last record is reused
    EXPECT_TRUE(prompter.shown.empty());

    // Once record 32767 carries its number, no slot is left. AppendSlot then returns nullopt with
    // a message, and the file must not grow.
    ASSERT_TRUE(files.Write(kMaxRecords, NameRecord("Last", kMaxRecords)));
    EXPECT_EQ(files.AppendSlot(2), std::nullopt);
    ExpectOneRefusal(QStringLiteral("Book 2 is full: a book holds at most 32767 records."));
    EXPECT_EQ(prompter.shown[0].text,
              QStringLiteral("Book 2 is full: a book holds at most 32767 records."));
    EXPECT_EQ(QFileInfo(QStringLiteral("VokaLst2.dat")).size(), qint64(kMaxRecords) * 744);
}

TEST_F(BookFilesTest, CompactionRemovesMarkedRecordsAndRenumbers) {
    std::vector<BookRecord> names;
    for (int r = 1; r <= 5; ++r) names.push_back(NameRecord(QStringLiteral("Name %1").arg(r), r));
    WriteBookFile(2, names);
    Mark(2, {2, 4});

    // In these tests the second argument is the number of names before compaction, marked ones
    // included. Records 1, 3 and 5 survive here and become 1, 2 and 3. The shared book ends up
    // closed, yet its count is already the new one.
    ASSERT_TRUE(files.CompactBook(2, 5));
    EXPECT_EQ(TempDataDir::Read(QStringLiteral("VokaLst2.dat")),
              BookBytes({WithRecNo(names[0], 1), WithRecNo(names[2], 2), WithRecNo(names[4], 3)}));
    EXPECT_FALSE(TempDataDir::Exists(QStringLiteral("Voka.Tmp")));
    EXPECT_EQ(ctx.book.OpenBookNo, 0);
    EXPECT_EQ(ctx.book.RecordCount[2], 3);
    EXPECT_TRUE(AllEnabled(kBookCommands, 2));
    EXPECT_TRUE(prompter.shown.empty());
    EXPECT_GE(prompter.maxBusyDepth, 1);
    EXPECT_EQ(prompter.busyDepth, 0);
}

// The settings records stay at 1 and 2 whatever is deleted. With 3 and 5 marked, the name in
// record 4 moves to 3. With every name marked, book 1 keeps a file of two records, unlike the
// other books, whose file goes when it becomes empty.
TEST_F(BookFilesTest, BookOneCompactionKeepsTheSettingsRecords) {
    const BookRecord modem = SettingsRecord(1, 0), options = SettingsRecord(2, 0);
    const BookRecord n3 = NameRecord("Three", 3), n4 = NameRecord("Four", 4),
                     n5 = NameRecord("Five", 5);
    struct Case {
        std::initializer_list<int> marked;
        std::vector<BookRecord> after;
    } cases[] = {
        {{3, 5}, {modem, options, WithRecNo(n4, 3)}},
        {{3, 4, 5}, {modem, options}},  // every name deleted: the file stays
    };
    for (const Case& c : cases) {
        WriteBookFile(1, {modem, options, n3, n4, n5});
        Mark(1, c.marked);
        // Book 1 has five records but only three names, so 3 is passed.
        ASSERT_TRUE(files.CompactBook(1, 3));
        EXPECT_EQ(TempDataDir::Read(QStringLiteral("VokaLst1.dat")), BookBytes(c.after));
    }
    EXPECT_TRUE(prompter.shown.empty());
}

TEST_F(BookFilesTest, CompactionThatEmptiesABookDeletesItsFile) {
    // Book 1 gets a file so the test can tell the two apart: the commands of the emptied book 2 go
    // off while those of book 1 stay on.
    WriteBookFile(1, {SettingsRecord(1, 0), SettingsRecord(2, 0)});
    WriteBookFile(2, {NameRecord("Only", 1)});
    Mark(2, {1});

    ASSERT_TRUE(files.CompactBook(2, 1));
    EXPECT_FALSE(TempDataDir::Exists(QStringLiteral("VokaLst2.dat")));
    EXPECT_FALSE(TempDataDir::Exists(QStringLiteral("Voka.Tmp")));
    EXPECT_EQ(ctx.book.RecordCount[2], 0);
    EXPECT_EQ(ctx.book.OpenBookNo, 0);
    EXPECT_TRUE(NoneEnabled(kBookCommands, 2));
    EXPECT_TRUE(AllEnabled(kBookCommands, 1));
    EXPECT_TRUE(prompter.shown.empty());
}

// Compaction renumbers records, so a remembered record number goes stale even if its record
// survives: C moves from record 3 to 2. The return address is therefore cleared when it points
// into the compacted book, and left alone when it points into another.
TEST_F(BookFilesTest, CompactionResetsTheReturnAddressOfThatBook) {
    struct Case {
        int returnBook;
        bool reset;
    } cases[] = {{2, true}, {3, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.returnBook);
        // Spare5 packs the address as record * 8 + book: record 3 of book 2 gives 26, record 3 of
        // book 3 gives 27. The 5 in the options record must survive both cases, as only record 1
        // may be rewritten.
        const BookRecord modem = SettingsRecord(1, static_cast<qint16>(3 * 8 + c.returnBook));
        const BookRecord options = SettingsRecord(2, 5);
        WriteBookFile(1, {modem, options});
        WriteBookFile(2, {NameRecord("A", 1), NameRecord("B", 2), NameRecord("C", 3)});
        ctx.settings.ReturnAddrBook = c.returnBook;
        ctx.settings.ReturnAddrRecord = 3;
        Mark(2, {2});

        ASSERT_TRUE(files.CompactBook(2, 3));
        BookRecord cleared = modem;
        cleared.Spare5 = 0;
        EXPECT_EQ(ctx.settings.ReturnAddrRecord, c.reset ? 0 : 3);
        EXPECT_EQ(TempDataDir::Read(QStringLiteral("VokaLst1.dat")),
                  BookBytes({c.reset ? cleared : modem, options}));
        EXPECT_EQ(ctx.book.OpenBookNo, 0);
    }
    EXPECT_TRUE(prompter.shown.empty());
}

TEST_F(BookFilesTest, CompactionThatCannotBuildTheWorkFileKeepsTheBook) {
    WriteBookFile(2, {NameRecord("A", 1), NameRecord("B", 2), NameRecord("C", 3)});
    Mark(2, {2});
    // Taken after marking, so the comparison expects the marks to be still there: a failed
    // compaction leaves the book exactly as it found it.
    const QByteArray before = TempDataDir::Read(QStringLiteral("VokaLst2.dat"));
    // A directory with something in it cannot be deleted as a leftover work file, so compaction
    // stops before it touches the book.
    ASSERT_TRUE(QDir().mkpath(QStringLiteral("Voka.Tmp/in the way")));

    EXPECT_FALSE(files.CompactBook(2, 3));
    EXPECT_EQ(TempDataDir::Read(QStringLiteral("VokaLst2.dat")), before);
    ExpectOneRefusal(QStringLiteral("Unable to delete Voka.Tmp: "));
    EXPECT_EQ(prompter.busyDepth, 0);
}

TEST_F(BookFilesTest, CompactionThatCannotReplaceTheBookRemovesTheWorkFile) {
    WriteBookFile(2, {NameRecord("A", 1), NameRecord("B", 2)});
    // Marking has to come before the file is removed, because it opens the book and leaves the
    // handle that compaction then reads from.
    Mark(2, {1});
    // The open handle keeps reading the old content while its name now
    // belongs to a directory, which a file cannot be renamed over.
    ASSERT_TRUE(QFile::remove(QStringLiteral("VokaLst2.dat")));
    ASSERT_TRUE(QDir().mkdir(QStringLiteral("VokaLst2.dat")));

    EXPECT_FALSE(files.CompactBook(2, 2));
    // The work file was complete when the replacement failed, so it has to be cleaned up on this
    // path as well.
    EXPECT_FALSE(TempDataDir::Exists(QStringLiteral("Voka.Tmp")));
    EXPECT_TRUE(QFileInfo(QStringLiteral("VokaLst2.dat")).isDir());
    ExpectOneRefusal(QStringLiteral("Unable to replace VokaLst2.dat: "));
}

// With only book 1 on disk, books 2 to 4 lose their book commands. With no log files and no book
// 5, the log commands and Restore are off for all four.
TEST_F(BookFilesTest, RefreshAtAFirstStart) {
    WriteBookFile(1, {SettingsRecord(1, 0), SettingsRecord(2, 0)});
    files.RefreshBookCommands();
    EXPECT_TRUE(AllEnabled(kBookCommands, 1));
    for (int book = 1; book <= 4; ++book) {
        SCOPED_TRACE(book);
        if (book > 1) {
            EXPECT_TRUE(NoneEnabled(kBookCommands, book));
        }
        EXPECT_TRUE(NoneEnabled(kLogCommands, book));
        EXPECT_FALSE(ctx.commands.IsEnabled(BookCommand::Restore, book));
    }
    EXPECT_GE(refreshes, 1);
}

TEST_F(BookFilesTest, RefreshFollowsTheFilesAndNeverEnables) {
    WriteBookFile(1, {SettingsRecord(1, 0), SettingsRecord(2, 0)});
    TempDataDir::Write(QStringLiteral("vokalst3.DAT"), NameRecord("A", 1).ToBytes());
    TempDataDir::Write(QStringLiteral("VokaLst5.dat"), NameRecord("A", 1).ToBytes());
    TempDataDir::Write(QStringLiteral("Vokatel2.txt"), "log\r\n");
    // Book 1 exists, so a refresh that could enable would turn this back on. Refreshing may only
    // switch commands off, which is why the other expectations here depend on commands that start
    // out enabled.
    ctx.commands.SetEnabled(BookCommand::BookButton, 1, false);

    files.RefreshBookCommands();
    EXPECT_FALSE(ctx.commands.IsEnabled(BookCommand::BookButton, 1));  // stays as it was
    EXPECT_TRUE(ctx.commands.IsEnabled(BookCommand::ViewEdit, 1));
    EXPECT_TRUE(NoneEnabled(kBookCommands, 2));
    EXPECT_TRUE(AllEnabled(kBookCommands, 3));
    EXPECT_TRUE(NoneEnabled(kBookCommands, 4));
    for (int book = 1; book <= 4; ++book) {
        SCOPED_TRACE(book);
        // Log commands depend on the log file, not on the book: book 2 has no book file but keeps
        // its log commands because of Vokatel2.txt. Restore follows book 5 and holds for each of
        // the four books.
        EXPECT_EQ(AllEnabled(kLogCommands, book), book == 2);
        EXPECT_TRUE(ctx.commands.IsEnabled(BookCommand::Restore, book));
    }
}

TEST_F(BookFilesTest, EnableBookCommands) {
    for (int book = 1; book <= 4; ++book) {
        for (BookCommand c : kBookCommands) ctx.commands.SetEnabled(c, book, false);
        for (BookCommand c : kLogCommands) ctx.commands.SetEnabled(c, book, false);
        ctx.commands.SetEnabled(BookCommand::Restore, book, false);
    }
    // A book from 1 to 4 gets its own book commands back, but neither its log commands nor
    // Restore.
    files.EnableBookCommands(2);
    EXPECT_TRUE(AllEnabled(kBookCommands, 2));
    EXPECT_TRUE(NoneEnabled(kLogCommands, 2));
    EXPECT_TRUE(NoneEnabled(kBookCommands, 3));
    EXPECT_FALSE(ctx.commands.IsEnabled(BookCommand::Restore, 2));

    // Book 5 has no book commands of its own here: enabling it turns on Restore for books 1 to 4
    // and nothing in their book command sets. Each of the two calls refreshes exactly once.
    files.EnableBookCommands(5);
    for (int book = 1; book <= 4; ++book)
        EXPECT_TRUE(ctx.commands.IsEnabled(BookCommand::Restore, book)) << book;
    EXPECT_TRUE(NoneEnabled(kBookCommands, 1));
    EXPECT_EQ(refreshes, 2);
}

}  // namespace
