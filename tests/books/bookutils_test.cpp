/*
 * Drives the address book utilities (copy, transfer, save, restore, delete, and the search that
 * uses them) against real book files in the test's data directory. Scripts stand in for the
 * windows and queued answers for the message boxes, so both must be queued before the command that
 * consumes them. Checks then read the files back from disk and look at the messages shown, the
 * main window report and the enabled commands. Saving and restoring go through one shared slot,
 * the file of book 5, which a completed restore removes.
 */
#include "books/bookutils.h"

#include <gtest/gtest.h>

#include "base/constants.h"
#include "booksfixture.h"
#include "platform/files.h"

namespace {

using Answer = Prompter::Answer;

// Plays the copy window without showing it. A pair that `accept` turns down leaves the window open
// for the next one; when the pairs run out, the empty result stands for a cancelled window.
struct ScriptedCopyBook : CopyBookView {
    std::optional<CopyChoice> Choose(const std::array<bool, 5>& s,
                                     const std::function<bool(CopyChoice)>& accept) override {
        sources = s;
        ++runs;
        // "&OK" is pressed for each pair in turn until one is accepted.
        for (const CopyChoice& c : presses)
            if (accept(c)) return c;
        return std::nullopt;
    }
    // Source and target book, in that order. The list is not used up by a run, so a second command
    // would press the same pairs again unless a test replaces them.
    std::vector<CopyChoice> presses;
    // Indexed by book number: with a file for book 2 alone, element 2 is the one that is true.
    std::array<bool, 5> sources{};
    int runs = 0;
};

// Selects every list item with one of these texts and presses "&OK".
std::function<void(SelectNamesModel&)> Choose(const QStringList& names) {
    // The names are captured by value because the script runs later, inside the command, when the
    // caller's temporary list is already gone.
    return [names](SelectNamesModel& m) {
        // Matching is by text, so two entries of the same name are both selected. A test that
        // wants one of them has to select by position instead.
        for (int p = 0; p < m.list().Count(); ++p)
            if (names.contains(m.list().Text(p))) m.SetSelected(p, true);
        m.Ok();
    };
}

std::function<void(SelectNamesModel&)> ChooseAll() {
    // Works without knowing the names, which also makes it usable for books of many thousand
    // records.
    return [](SelectNamesModel& m) {
        m.ToggleSelectAll();
        m.Ok();
    };
}

// Cities stay empty and record numbers are not set here; use `Entry` directly where a test must
// tell records of equal name apart.
std::vector<BookRecord> Names(std::initializer_list<const char*> names) {
    std::vector<BookRecord> records;
    for (const char* n : names) records.push_back(Entry(QString::fromLatin1(n)));
    return records;
}

// Puts the utilities over the same session and program state that the base fixture's scripted
// windows serve, so a name choice made by a command is answered by `selectNames`.
class BookUtilsTest : public BooksTest {
protected:
    // Reads from the first record on, unlike `NamesOf`, so for book 1 the two settings records are
    // part of the result.
    QStringList Cities(int book) {
        QStringList cities;
        for (const BookRecord& r : ReadBook(book)) cities << r.City.trimmed();
        return cities;
    }
    // Includes the settings records of book 1 as well: a book 1 with two names gives 1, 2, 3, 4.
    std::vector<int> RecNos(int book) {
        std::vector<int> recNos;
        for (const BookRecord& r : ReadBook(book)) recNos.push_back(r.RecNo);
        return recNos;
    }

    // Declared before `utils`, which is handed this object in its initializer: members are built
    // in declaration order and destroyed in reverse.
    ScriptedCopyBook copyView;
    BookUtils utils{ctx, session.names(), copyView};
};

// --- transfers -------------------------------------------------------------

TEST_F(BookUtilsTest, CopyingAskOnceForANameTheTargetHoldsAndOverwritesItsFirstRecord) {
    // The names of book 3 come out the same for both answers, since "Bert" is appended either way.
    // The city of the first "Anna" is what shows whether it was overwritten.
    struct Case {
        Answer answer;
        QStringList cities;  // book 3 afterwards
    } cases[] = {
        {Answer::Yes, {"New", "", "Old 2", ""}},
        {Answer::No, {"Old 1", "", "Old 2", ""}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.answer == Answer::Yes ? "Yes" : "No");
        WriteBook(2, {Entry(QStringLiteral("Anna"), QStringLiteral("New")),
                      Entry(QStringLiteral("Bert"))});
        WriteBook(3, {Entry(QStringLiteral("Anna"), QStringLiteral("Old 1")),
                      Entry(QStringLiteral("Carl")),
                      Entry(QStringLiteral("Anna"), QStringLiteral("Old 2"))});
        // Both cases run in one fixture, so the messages of the first would otherwise be counted
        // in the second.
        prompter.shown.clear();
        prompter.Next(c.answer);
        selectNames.script.Then(Choose({"Anna", "Bert"}));
        copyView.presses = {{2, 3}};
        utils.CopyBook();

        ASSERT_EQ(prompter.shown.size(), 1u);
        const Prompter::Message& q = prompter.shown[0];
        EXPECT_EQ(q.text, QStringLiteral("'Anna' already exists in address book3.\r\rO.K. to "
                                         "overwrite?"));
        EXPECT_EQ(q.buttons, Prompter::Buttons::YesNoCancel);
        EXPECT_EQ(q.icon, Prompter::Icon::Exclamation);
        EXPECT_EQ(q.defaultButton, std::optional(Answer::No));
        // Position matters: the overwritten "Anna" stays record 1, the second "Anna" is untouched,
        // and the new name goes to the end as record 4.
        EXPECT_EQ(NamesOf(3), (QStringList{"Anna", "Carl", "Anna", "Bert"}));
        EXPECT_EQ(Cities(3), c.cities);
        EXPECT_EQ(RecNos(3), (std::vector<int>{1, 2, 3, 4}));
        // The busy state has to be balanced and the book number reset on this path, or the next
        // command would start from leftovers of this one.
        EXPECT_EQ(prompter.busyDepth, 0);
        EXPECT_EQ(ctx.book.OpenBookNo, 0);
    }
}

// Books of older releases hold zero bytes in the fields they never wrote:
// their names still meet the same names, and what is copied arrives blank
// padded, while the source is left as it was.
TEST_F(BookUtilsTest, ZeroFilledNamesAreFoundAsDuplicatesAndCopiedBlankPadded) {
    // Sets just the name and the record number; the other bytes, the text fields among them,
    // remain zero.
    auto zeroFilled = [](const QByteArray& name, qint16 recNo) {
        QByteArray r(BookRecord::kSize, '\0');
        r.replace(BookRecord::kNameAt, name.size(), name);
        BookRecord::SetIntAt(r.data(), BookRecord::kRecNoAt, recNo);
        return r;
    };
    const QByteArray source = zeroFilled("Anna", 1) + zeroFilled("Bert", 2);
    TempDataDir::Write(BookFileNameOf(2), source);
    TempDataDir::Write(BookFileNameOf(3), zeroFilled("Anna", 1));
    prompter.Next(Answer::Yes);
    selectNames.script.Then(Choose({"Anna", "Bert"}));
    copyView.presses = {{2, 3}};
    utils.CopyBook();

    EXPECT_EQ(prompter.Texts(),
              QStringList{
                  QStringLiteral("'Anna' already exists in address book3.\r\rO.K. to overwrite?")});
    EXPECT_EQ(NamesOf(3), (QStringList{"Anna", "Bert"}));
    const QByteArray target = TempDataDir::Read(BookFileNameOf(3));
    ASSERT_EQ(target.size(), 2 * BookRecord::kSize);
    BookRecord anna = Entry(QStringLiteral("Anna"));
    // `Entry` sets one logged call, while the raw source record holds zero there. The expected
    // record must carry the zero, because the copy keeps the number and changes only the padding
    // of the text.
    anna.LogCalls = 0;
    anna.RecNo = 1;
    EXPECT_EQ(target.left(BookRecord::kSize), anna.ToBytes());
    // The second record is "Bert", which was appended, so padding is covered for an added record
    // as well as for the overwritten one.
    EXPECT_FALSE(BookRecord::HasZeroInText(QByteArrayView(target).sliced(BookRecord::kSize)));
    EXPECT_EQ(TempDataDir::Read(BookFileNameOf(2)), source);
}

// Cancelling does not roll back. What was overwritten or appended before the question stays in the
// target, which is why the user is told the count; with nothing handled yet there is no report.
TEST_F(BookUtilsTest, CancelAtADuplicateStopsAndCountsTheNamesHandledBefore) {
    struct Case {
        QStringList chosen;
        std::vector<Answer> answers;
        QString report;  // empty: no report
        QStringList book3;
    } cases[] = {
        // N0 new, N1 overwritten, N2 new, N3 skipped: four handled at N4.
        {{"N0", "N1", "N2", "N3", "N4", "N5", "N6", "N7", "N8", "N9"},
         {Answer::Yes, Answer::No, Answer::Cancel},
         QStringLiteral("4 records have already been processed.  You may have to modify them."),
         {"N1", "N3", "N4", "N0", "N2"}},
        {{"N1", "N2"}, {Answer::Cancel}, QString(), {"N1", "N3", "N4"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.answers.size());
        WriteBook(2, Names({"N0", "N1", "N2", "N3", "N4", "N5", "N6", "N7", "N8", "N9"}));
        WriteBook(3, Names({"N1", "N3", "N4"}));
        prompter.shown.clear();
        // One answer per name that book 3 already holds: N1, N3 and N4 in the first case. N0 and
        // N2 are new and use up no answer.
        for (Answer a : c.answers) prompter.Next(a);
        selectNames.script.Then(Choose(c.chosen));
        EXPECT_EQ(utils.transfer().TransferBook(2, 3), TransferResult::Cancelled);
        QStringList texts = prompter.Texts();
        if (!c.report.isEmpty()) {
            // The report follows the last question, so taking it off the end leaves the questions
            // alone to be counted against the answers.
            EXPECT_EQ(texts.takeLast(), c.report);
        }
        EXPECT_EQ(texts.size(), static_cast<qsizetype>(c.answers.size())) << "only the questions";
        EXPECT_EQ(NamesOf(3), c.book3);
        EXPECT_EQ(prompter.busyDepth, 0);
    }
}

// A duplicate is a name the target held before the transfer began. If names just added counted
// too, the second "Smith" would raise a question, and Yes would replace Boston with Denver and
// lose a record.
TEST_F(BookUtilsTest, EqualNamesInTheSourceAreEachCopiedWithoutAskingAboutEachOther) {
    WriteBook(
        2, {Entry(QStringLiteral("Smith"), QStringLiteral("Boston")), Entry(QStringLiteral("Anna")),
            Entry(QStringLiteral("Smith"), QStringLiteral("Denver"))});
    selectNames.script.Then(ChooseAll());
    EXPECT_EQ(utils.transfer().TransferBook(2, 3), TransferResult::Done);
    EXPECT_TRUE(prompter.shown.empty());
    EXPECT_EQ(NamesOf(3), (QStringList{"Anna", "Smith", "Smith"}));
    // The list is sorted by name, but the two equal names keep their file order, Boston before
    // Denver.
    EXPECT_EQ(Cities(3), (QStringList{"", "Boston", "Denver"}));
}

// The search for duplicates in book 1 has to begin behind its two settings records. A match on
// record 2 would offer to overwrite the program's settings with an address.
TEST_F(BookUtilsTest, TheSettingsRecordsOfBook1AreNeverOfferedForOverwriting) {
    // Settings record 2 holds the title of log 1 in its Name field.
    BookRecord modem, options;
    modem.RecNo = 1;
    options.Name = QStringLiteral("Telephone Log for Book 1");
    options.RecNo = 2;
    TempDataDir::Write(BookFileNameOf(1), modem.ToBytes() + options.ToBytes());
    const QByteArray settings = TempDataDir::Read(BookFileNameOf(1));
    WriteBook(2, {Entry(QStringLiteral("Telephone Log for Book 1"), QStringLiteral("Oslo"))});

    selectNames.script.Then(ChooseAll());
    EXPECT_EQ(utils.transfer().TransferBook(2, 1), TransferResult::Done);
    EXPECT_TRUE(prompter.shown.empty());
    const QByteArray after = TempDataDir::Read(BookFileNameOf(1));
    // Compared byte for byte, since a change to any settings field would matter, not just to the
    // name.
    EXPECT_EQ(after.left(2 * BookRecord::kSize), settings);
    // Stops the test here if the record was not appended, before index 2 is used below.
    ASSERT_EQ(ReadBook(1).size(), 3u);
    EXPECT_EQ(ReadBook(1)[2].City.trimmed(), QStringLiteral("Oslo"));
    EXPECT_EQ(ReadBook(1)[2].RecNo, 3);
}

// Room is counted in new names, not in chosen ones: three are chosen, "Name 7" is already there,
// so two would be added to a book with one free record.
TEST_F(BookUtilsTest, ATransferThatWouldOverfillTheTargetIsRefusedBeforeAnyChange) {
    QByteArray full;
    // Fills the book to 32766 records, one below the limit.
    for (int r = 1; r <= kMaxRecords - 1; ++r) {
        BookRecord record = Entry(QStringLiteral("Name %1").arg(r));
        record.RecNo = static_cast<qint16>(r);
        full += record.ToBytes();
    }
    TempDataDir::Write(BookFileNameOf(3), full);
    WriteBook(2, Names({"Name 7", "New 1", "New 2"}));

    selectNames.script.Then(ChooseAll());
    EXPECT_EQ(utils.transfer().TransferBook(2, 3), TransferResult::Failed);
    // This is the sole message: the refusal comes before the question about "Name 7", so no answer
    // is queued for it.
    EXPECT_EQ(prompter.Texts(),
              QStringList{QStringLiteral("Book 3 has room for 1 more names, not for the 2 to be "
                                         "added: a book holds at most 32767 records.")});
    EXPECT_EQ(TempDataDir::Read(BookFileNameOf(3)), full);

    // One new name and one already there fit exactly.
    prompter.shown.clear();
    // Answers the question about "Name 7", which is overwritten in place and takes no room. "New
    // 1" then becomes record 32767.
    prompter.Next(Answer::Yes);
    selectNames.script.Then(Choose({"Name 7", "New 1"}));
    EXPECT_EQ(utils.transfer().TransferBook(2, 3), TransferResult::Done);
    EXPECT_EQ(ReadBook(3).size(), static_cast<size_t>(kMaxRecords));
    EXPECT_EQ(ReadBook(3).back().Name.trimmed(), QStringLiteral("New 1"));
}

TEST_F(BookUtilsTest, CopyBookRefusesTheSameBookAndOffersOnlyBooksThatExist) {
    WriteBook(2, Names({"Anna"}));
    // The first pair is refused with a message and the second is accepted within the same run of
    // the window.
    copyView.presses = {{2, 2}, {2, 4}};
    selectNames.script.Then(ChooseAll());
    utils.CopyBook();
    EXPECT_EQ((std::array<bool, 5>{false, false, true, false, false}), copyView.sources);
    EXPECT_EQ(prompter.Texts(),
              QStringList{QStringLiteral("You cannot copy from/to the same book.")});
    EXPECT_EQ(prompter.shown[0].title, QStringLiteral("Error"));
    EXPECT_EQ(NamesOf(4), QStringList{"Anna"}) << "a target without a file is made";

    prompter.shown.clear();
    // While the call timer runs, the command must stop before opening its window; the run count
    // staying at 1 shows that.
    ctx.call.TimerRunning = true;
    utils.CopyBook();
    EXPECT_EQ(prompter.Texts(), QStringList{kStopMessageText});
    EXPECT_EQ(copyView.runs, 1);
}

// With no script queued, the window of names counts as cancelled. The target file must not be
// created before names are chosen, or an empty book 3 would be left behind.
TEST_F(BookUtilsTest, CancellingTheChoiceOfNamesCopiesNothing) {
    WriteBook(2, Names({"Anna"}));
    copyView.presses = {{2, 3}};
    utils.CopyBook();  // the Select Names window is cancelled
    EXPECT_EQ(selectNames.runs, 1);
    EXPECT_FALSE(TempDataDir::Exists(BookFileNameOf(3)));
}

// --- save and restore ------------------------------------------------------

TEST_F(BookUtilsTest, SavingBook1TakesItsNamesAndRestoringPutsThemFromRecord1) {
    // Written in the order Bert, Anna so that the sorted order of the saved book can be told from
    // the file order.
    WriteBook(1, Names({"Bert", "Anna"}));
    SelectForDialing(1, QStringLiteral("Anna"));
    utils.SaveBookCommand(1);
    EXPECT_EQ(ctx.main.bookReport, QStringLiteral("Book1 saved"));
    EXPECT_FALSE(ctx.main.EntryShown) << "the selection is cleared first";
    EXPECT_EQ(NamesOf(5), (QStringList{"Anna", "Bert"})) << "in list order, without settings";
    // Numbering starts at 1 again, because the settings records are left out of the saved book.
    EXPECT_EQ(RecNos(5), (std::vector<int>{1, 2}));
    // The saved book is not tied to the book it came from, so it can be restored to book 3
    // although book 1 was saved.
    EXPECT_TRUE(ctx.commands.IsEnabled(BookCommand::Restore, 3));
    EXPECT_EQ(selectNames.runs, 0) << "every name, without the window";

    utils.RestoreBookCommand(3);
    EXPECT_EQ(ctx.main.bookReport, QStringLiteral(" Restored to Book3"));
    EXPECT_EQ(NamesOf(3), (QStringList{"Anna", "Bert"}));
    EXPECT_EQ(RecNos(3), (std::vector<int>{1, 2}));
    EXPECT_FALSE(TempDataDir::Exists(BookFileNameOf(5)));
    // The slot is empty again, so restoring must be disabled for other books too, not just for the
    // one restored to.
    EXPECT_FALSE(ctx.commands.IsEnabled(BookCommand::Restore, 1));
    EXPECT_TRUE(ctx.commands.IsEnabled(BookCommand::SaveBook, 3));
    EXPECT_TRUE(prompter.shown.empty()) << prompter.Texts().join(u'|').toStdString();
}

// The old saved book has to survive a No byte for byte, as it may be the user's only copy.
TEST_F(BookUtilsTest, AnExistingSavedBookIsReplacedOnlyAfterYes) {
    WriteBook(2, Names({"Anna"}));
    WriteBook(5, Names({"Old"}));
    const QByteArray old = TempDataDir::Read(BookFileNameOf(5));

    prompter.Next(Answer::No);
    utils.SaveBookCommand(2);
    EXPECT_EQ(ctx.main.bookReport, QStringLiteral("Book2 NOT saved"));
    ASSERT_EQ(prompter.shown.size(), 1u);
    EXPECT_EQ(prompter.shown[0].text,
              QStringLiteral("A saved Book already exists.  OK to delete it?"));
    EXPECT_EQ(prompter.shown[0].icon, Prompter::Icon::Critical);
    EXPECT_EQ(prompter.shown[0].defaultButton, std::optional(Answer::No));
    EXPECT_EQ(TempDataDir::Read(BookFileNameOf(5)), old);

    prompter.Next(Answer::Yes);
    utils.SaveBookCommand(2);
    EXPECT_EQ(ctx.main.bookReport, QStringLiteral("Book2 saved"));
    EXPECT_EQ(NamesOf(5), QStringList{"Anna"});
}

// Covers both ways a restore can end early: no saved book, and a target with names that the user
// does not want to add to.
TEST_F(BookUtilsTest, RestoreRefusals) {
    utils.RestoreBookCommand(3);
    EXPECT_EQ(prompter.Texts(), QStringList{QStringLiteral("No saved data exists.")});
    EXPECT_EQ(ctx.main.bookReport, QStringLiteral("Book3 NOT restored"));

    WriteBook(5, Names({"Saved"}));
    WriteBook(3, Names({"Kept"}));
    prompter.shown.clear();
    prompter.Next(Answer::No);
    utils.RestoreBookCommand(3);
    EXPECT_EQ(prompter.Texts(),
              (QStringList{QStringLiteral("Book3 already has data.  Do you wish to add to it?"),
                           QStringLiteral("You must delete all records in the book before you "
                                          "can restore to it.")}));
    EXPECT_EQ(ctx.main.bookReport, QStringLiteral("Book3 NOT restored"));
    // The saved book must outlast a refused restore so that it can be tried again later.
    EXPECT_TRUE(TempDataDir::Exists(BookFileNameOf(5)));
    EXPECT_EQ(NamesOf(3), QStringList{"Kept"});
}

TEST_F(BookUtilsTest, RestoringIntoABookWithNamesAddsBehindThem) {
    WriteBook(5, Names({"Saved"}));
    WriteBook(3, Names({"Kept"}));
    prompter.Next(Answer::Yes);
    EXPECT_TRUE(utils.RestoreBook(3));
    EXPECT_EQ(NamesOf(3), (QStringList{"Kept", "Saved"}));
    // The restored record is renumbered to follow "Kept", so record numbers go on matching
    // positions in the file.
    EXPECT_EQ(RecNos(3), (std::vector<int>{1, 2}));
    EXPECT_FALSE(TempDataDir::Exists(BookFileNameOf(5)));
}

TEST_F(BookUtilsTest, ARestoreCancelledAtADuplicateKeepsTheSavedBook) {
    WriteBook(5, Names({"Anna", "Bert"}));
    WriteBook(3, Names({"Anna"}));
    // Answers are taken in the order queued: the first belongs to the question about the whole
    // book, the second to the duplicate.
    prompter.Next(Answer::Yes);     // add to it
    prompter.Next(Answer::Cancel);  // at 'Anna'
    utils.RestoreBookCommand(3);
    EXPECT_EQ(ctx.main.bookReport, QStringLiteral("Book3 NOT restored"));
    // Removing the saved book is tied to a completed transfer. "Bert" was never reached, so
    // dropping book 5 here would lose that name.
    EXPECT_EQ(NamesOf(5), (QStringList{"Anna", "Bert"}));
    EXPECT_TRUE(ctx.commands.IsEnabled(BookCommand::Restore, 3));
}

TEST_F(BookUtilsTest, SavingABookWithoutNamesSavesNothing) {
    // The file exists but has no bytes, a different case from a book without a file.
    TempDataDir::Write(BookFileNameOf(2), QByteArray());
    utils.SaveBookCommand(2);
    EXPECT_EQ(prompter.Texts(), QStringList{QStringLiteral("There are no records in this file.")});
    EXPECT_EQ(ctx.main.bookReport, QStringLiteral("Book2 NOT saved"));
    EXPECT_FALSE(TempDataDir::Exists(BookFileNameOf(5)));
}

TEST_F(BookUtilsTest, AFullBookIsSavedWholeAndDeletedWhole) {
    QByteArray full;
    // The counter is an `int` because 32767 is the largest `qint16`: a counter of that type could
    // not step past the limit to end the loop.
    for (int r = 1; r <= kMaxRecords; ++r) {
        BookRecord record = Entry(QStringLiteral("Name %1").arg(r));
        record.RecNo = static_cast<qint16>(r);
        full += record.ToBytes();
    }
    TempDataDir::Write(BookFileNameOf(2), full);
    utils.SaveBookCommand(2);
    EXPECT_EQ(ctx.main.bookReport, QStringLiteral("Book2 saved"));
    const std::vector<BookRecord> saved = ReadBook(5);
    ASSERT_EQ(saved.size(), static_cast<size_t>(kMaxRecords));
    // The last record carries the highest number the field can hold, so an overflow while
    // numbering would show here.
    EXPECT_EQ(saved.back().RecNo, kMaxRecords);

    selectNames.script.Then(ChooseAll());
    prompter.Next(Answer::Yes);
    utils.DeleteNames(2);
    EXPECT_FALSE(TempDataDir::Exists(BookFileNameOf(2)));
}

// --- delete names ----------------------------------------------------------

TEST_F(BookUtilsTest, DeletingEveryNameOfBook2RemovesTheBookAndItsCommands) {
    WriteBook(2, Names({"Carl", "Anna", "Bert"}));
    selectNames.script.Then([](SelectNamesModel& m) {
        // These checks run while the command has the window open, the one time its captions and
        // count can be seen.
        EXPECT_EQ(m.caption, QStringLiteral("Delete Names"));
        EXPECT_EQ(m.okCaption, QStringLiteral("Delete"));
        EXPECT_EQ(m.countText(), QStringLiteral("3"));
        m.ToggleSelectAll();
        m.Ok();
    });
    prompter.Next(Answer::Yes);
    utils.DeleteNames(2);
    ASSERT_EQ(prompter.shown.size(), 1u);
    EXPECT_EQ(prompter.shown[0].text,
              QStringLiteral("Are you sure you want to delete 3 selected name(s)?"));
    EXPECT_EQ(prompter.shown[0].defaultButton, std::optional(Answer::No));
    EXPECT_EQ(prompter.shown[0].icon, Prompter::Icon::Exclamation);
    EXPECT_FALSE(TempDataDir::Exists(BookFileNameOf(2)));
    // A removed book must also lose its commands, or the menus would still offer a file that is
    // gone.
    for (BookCommand c : CommandState::kBookFileCommands)
        EXPECT_FALSE(ctx.commands.IsEnabled(c, 2)) << static_cast<int>(c);
    EXPECT_EQ(prompter.busyDepth, 0);
}

TEST_F(BookUtilsTest, DeletingKeepsTheSettingsRecordsAndDeletesEachChosenRecord) {
    WriteBook(
        1, {Entry(QStringLiteral("Smith"), QStringLiteral("Boston")), Entry(QStringLiteral("Anna")),
            Entry(QStringLiteral("Smith"), QStringLiteral("Denver"))});
    const QByteArray settings = TempDataDir::Read(BookFileNameOf(1)).left(2 * BookRecord::kSize);
    // The second "Smith" of the sorted list is the second in the file.
    selectNames.script.Then([](SelectNamesModel& m) {
        // Positions count from 0 in the sorted list without the settings records: 0 is "Anna", 1
        // the "Smith" of Boston, 2 the one of Denver. Deleting by name instead of by record could
        // take the wrong one.
        m.SetSelected(2, true);
        m.Ok();
    });
    prompter.Next(Answer::Yes);
    utils.DeleteNames(1);
    EXPECT_EQ(NamesOf(1), (QStringList{"Smith", "Anna"}));
    EXPECT_EQ(ReadBook(1)[2].City.trimmed(), QStringLiteral("Boston"));
    // Five records less one leave four, numbered without a gap after "Anna" closes up behind the
    // Boston "Smith".
    EXPECT_EQ(RecNos(1), (std::vector<int>{1, 2, 3, 4}));
    EXPECT_EQ(TempDataDir::Read(BookFileNameOf(1)).left(2 * BookRecord::kSize), settings);
}

TEST_F(BookUtilsTest, NoOrCancelDeletesNothing) {
    WriteBook(2, Names({"Anna", "Bert"}));
    const QByteArray before = TempDataDir::Read(BookFileNameOf(2));
    selectNames.script.Then(ChooseAll());
    prompter.Next(Answer::No);
    utils.DeleteNames(2);
    // The single script was used by the first call, so the message count stays at one.
    utils.DeleteNames(2);  // the Select Names window is cancelled: no question
    EXPECT_EQ(prompter.shown.size(), 1u);
    EXPECT_EQ(TempDataDir::Read(BookFileNameOf(2)), before);
}

// Even without a deletion the empty file is cleared away, and the window of names is never opened.
TEST_F(BookUtilsTest, DeletingFromAnEmptyBookSaysSoAndLeavesNoFile) {
    TempDataDir::Write(BookFileNameOf(3), QByteArray());
    utils.DeleteNames(3);
    EXPECT_EQ(prompter.Texts(),
              QStringList{QStringLiteral("There are no records in this file.\r\rSelect 'File' "
                                         "and 'Addr Book Utils' from menu.")});
    EXPECT_EQ(selectNames.runs, 0);
    EXPECT_FALSE(TempDataDir::Exists(BookFileNameOf(3)));
}

TEST_F(BookUtilsTest, TheSelectedEntryIsClearedOnlyWhenItsBookChanged) {
    WriteBook(2, Names({"Anna", "Bert"}));
    WriteBook(3, Names({"Carl", "Dora"}));
    // Ties the main window and the name index to book 2, so that the deletion in book 3 has a
    // state to disturb.
    SelectForDialing(2, QStringLiteral("Bert"));

    selectNames.script.Then(Choose({"Carl"}));
    prompter.Next(Answer::Yes);
    utils.DeleteNames(3);
    EXPECT_TRUE(ctx.main.EntryShown);
    EXPECT_EQ(ctx.main.nameText, QStringLiteral("Bert"));
    // "Bert" is record 2 of book 2; an index left on book 3 would not find the name.
    EXPECT_EQ(ctx.book.nameIndex.Find(QStringLiteral("Bert")), std::optional<qint16>(2))
        << "the index is the selected entry's book again";

    selectNames.script.Then(Choose({"Anna"}));
    prompter.Next(Answer::Yes);
    utils.DeleteNames(2);
    // "Bert" itself was not deleted but moved from record 2 to record 1, so a selection kept by
    // record number would point at the wrong place.
    EXPECT_FALSE(ctx.main.EntryShown);
    EXPECT_EQ(NamesOf(2), QStringList{"Bert"});
}

// --- the search through these transfers ---------------------------------------

class SearchTransferTest : public BookUtilsTest {
protected:
    // The fixture's members are already built when this runs, so `utils` can supply the hooks
    // before a test starts a search.
    void SetUp() override { session.search().SetTransfers(utils.TransferHooks()); }
};

TEST_F(SearchTransferTest, Book4IsSavedAsideAndRestoredWhenTheFormIsCancelled) {
    WriteBook(4, Names({"Kept"}));
    // Kept as raw bytes, so that the round trip through the saved book is checked for whole
    // records and not just for names.
    const QByteArray book4 = TempDataDir::Read(BookFileNameOf(4));
    WriteBook(2, Names({"Anna"}));
    prompter.Next(Answer::No);        // do not add to book 4
    prompter.Next(Answer::Yes);       // save it for the while
    session.search().SearchBooks(2);  // the form is cancelled
    EXPECT_EQ(TempDataDir::Read(BookFileNameOf(4)), book4);
    // The slot was borrowed for the search and has to be free again afterwards.
    EXPECT_FALSE(TempDataDir::Exists(BookFileNameOf(5)));
}

TEST_F(SearchTransferTest, MatchesGoIntoBook4) {
    WriteBook(2, {Entry(QStringLiteral("Anna"), QStringLiteral("Boston")),
                  Entry(QStringLiteral("Bert"), QStringLiteral("Rome")),
                  Entry(QStringLiteral("Carl"), QStringLiteral("Bozeman"))});
    inputData.script.Then([](InputDataEditor& e) {
        // "Bo" fits Boston and Bozeman but not Rome, so two of the three records go over, in name
        // order.
        e.Edit(EntryField::City, QStringLiteral("Bo"));
        e.Done();
    });
    prompter.Next(Answer::Ok);
    session.search().SearchBooks(2);
    EXPECT_EQ(NamesOf(4), (QStringList{"Anna", "Carl"}));
    EXPECT_EQ(Cities(4), (QStringList{"Boston", "Bozeman"}));
    EXPECT_TRUE(ctx.commands.IsEnabled(BookCommand::BookButton, 4));
}

}  // namespace
