/*
 * Checks how an entry gets from a book into the main window and how the user moves on from there.
 * Books are written to disk, an entry is chosen through SelectForDialing or ViewEditBook, and the
 * tests compare ctx.main, ctx.call and ctx.selection with the record. Stepping and editing start
 * from the selection in ctx, not from what the list window last showed, and read the book again.
 * Several tests also check OpenBookNo, because books 2 to 4 have to be closed after use while book
 * 1 stays open.
 */
#include "books/bookbrowser.h"

#include <gtest/gtest.h>

#include "base/constants.h"
#include "books/selectedentry.h"
#include "booksfixture.h"
#include "scopedlocale.h"

namespace {

class BookBrowserTest : public BooksTest {
protected:
    // Returns the session's own browser, so it shares the context and the name list with the other
    // calls a test makes.
    BookBrowser& browser() { return session.browser(); }
};

TEST_F(BookBrowserTest, HandOverFillsTheMainWindowAndCallsTheFirstUnlabelledNumberPrimary) {
    BookRecord entry = Entry(QStringLiteral("  Smith, Anna "));
    entry.PhoneNumber[0] = QStringLiteral(" 555-0100");
    entry.PhoneNumber[1] = QStringLiteral("555-0199");
    entry.PhoneLabel[1] = QStringLiteral(" office ");
    entry.Remarks = QStringLiteral("gate code 12  ");
    entry.LogCalls = 0;
    entry.AskJobCode = 1;
    WriteBook(3, {Entry(QStringLiteral("Other")), entry});
    // Preset to the opposite of what the entry asks for, so the later check proves that LogCalls 0
    // was carried over.
    ctx.call.LogThisCall = true;

    SelectForDialing(3, QStringLiteral("Smith, Anna"));
    const MainWindowState& m = ctx.main;
    EXPECT_EQ(m.nameText, QStringLiteral("Smith, Anna"));
    EXPECT_EQ(m.numberText, QStringLiteral("555-0100"));
    EXPECT_EQ(ctx.call.NumberText, QStringLiteral("555-0100"));
    // The labels are trimmed, and a blank first label becomes "primary" because there is a number
    // to go with it. The four unused places stay empty.
    EXPECT_EQ(m.phoneLabels, (QStringList{QStringLiteral("primary"), QStringLiteral("office"),
                                          QString(), QString(), QString(), QString()}));
    EXPECT_EQ(m.phoneIndex, 0);
    EXPECT_EQ(m.bookLabel, QStringLiteral("book 3"));
    EXPECT_EQ(m.remarksText, QStringLiteral("gate code 12"));
    EXPECT_TRUE(m.dialEnabled && m.prevNextVisible && m.aMenuEnabled && m.rmMenuEnabled);
    EXPECT_FALSE(ctx.call.LogThisCall);
    EXPECT_TRUE(ctx.call.JobCodeWanted);
    EXPECT_EQ(ctx.selection.SelectedBook, 3);
    // The copy kept for dialling carries the added word too, which is why the file is read again
    // below to show that it was not written back.
    EXPECT_EQ(ctx.selection.DialRecord.PhoneLabel[0], QStringLiteral("primary"));
    EXPECT_EQ(ctx.book.OpenBookNo, 0) << "the book is closed after the choice";
    // The word is the main window's; the stored record keeps its blank label.
    EXPECT_TRUE(ReadBook(3)[1].PhoneLabel[0].trimmed().isEmpty());
}

TEST_F(BookBrowserTest, AnEntryWithoutANumberGetsNoPrimaryLabel) {
    WriteBook(2, {Entry(QStringLiteral("Quiet"))});
    SelectForDialing(2, QStringLiteral("Quiet"));
    // The word depends on the number, not just on the blank label; otherwise the list would offer
    // a "primary" with nothing to dial.
    EXPECT_TRUE(ctx.main.phoneLabels.at(0).isEmpty());
}

TEST_F(BookBrowserTest, PrevNextStepsThroughTheSortedBookAndBeepsAtTheEnds) {
    WriteBook(2, {Entry(QStringLiteral("carl")), Entry(QStringLiteral("Anna")),
                  Entry(QStringLiteral("Bert"))});
    SelectForDialing(2, QStringLiteral("Anna"));
    // Sorted, the book reads Anna, Bert, carl. The step back from Anna beeps and changes nothing,
    // two steps forward reach carl, and the third beeps again.
    browser().StepSelected(-1);
    EXPECT_EQ(prompter.beeps, 1);
    EXPECT_EQ(ctx.main.nameText, QStringLiteral("Anna"));

    browser().StepSelected(1);
    EXPECT_EQ(ctx.main.nameText, QStringLiteral("Bert"));
    browser().StepSelected(1);
    EXPECT_EQ(ctx.main.nameText, QStringLiteral("carl"));
    // The last name in the list is the first record on disk, so list position 3 must be turned
    // into record 1.
    EXPECT_EQ(ctx.selection.DialRecord.RecNo, 1);
    browser().StepSelected(1);
    EXPECT_EQ(prompter.beeps, 2);
    EXPECT_EQ(ctx.main.nameText, QStringLiteral("carl"));
    EXPECT_EQ(ctx.book.OpenBookNo, 0);
}

TEST_F(BookBrowserTest, PrevNextStepsInTheAlphabetOfTheLocale) {
    // Has to be in force before the book is listed, as the list is sorted at that time.
    ScopedLocale locale("de_DE");
    if (!ScopedLocale::Collates()) GTEST_SKIP() << "Qt does not collate de_DE here";
    WriteBook(2, {Entry(QStringLiteral("Zorro")), Entry(QStringLiteral("\u00c9mile")),
                  Entry(QStringLiteral("Mutter")), Entry(QStringLiteral("M\u00fcller")),
                  Entry(QStringLiteral("Adams")), Entry(QStringLiteral("m\u00fcller"))});
    SelectForDialing(2, QStringLiteral("Adams"));
    QStringList walked{ctx.main.nameText};
    // Five steps visit the other five of six entries. By plain character codes the order would be
    // Adams, Mutter, Müller, Zorro, müller, Émile, so the walk shows that accents sort with their
    // base letters.
    for (int i = 0; i < 5; ++i) {
        browser().StepSelected(1);
        walked << ctx.main.nameText;
    }
    EXPECT_EQ(walked, (QStringList{QStringLiteral("Adams"), QStringLiteral("\u00c9mile"),
                                   QStringLiteral("M\u00fcller"), QStringLiteral("m\u00fcller"),
                                   QStringLiteral("Mutter"), QStringLiteral("Zorro")}));
    EXPECT_EQ(prompter.beeps, 0);
    browser().StepSelected(-1);
    EXPECT_EQ(ctx.main.nameText, QStringLiteral("Mutter"));
}

TEST_F(BookBrowserTest, PrevNextWalksTheSelectedBookEvenAfterAnotherBookWasListed) {
    WriteBook(2, {Entry(QStringLiteral("Anna")), Entry(QStringLiteral("Bert"))});
    WriteBook(3, {Entry(QStringLiteral("Xena")), Entry(QStringLiteral("Yuri"))});
    SelectForDialing(2, QStringLiteral("Anna"));
    // Book 3 is listed for viewing and the choice cancelled.
    browser().ViewEditBook(3);
    // Makes sure the trap is set: the list now holds book 3. A step that used it as it stands
    // would show a name from there instead of Bert.
    EXPECT_EQ(session.names().selectName().listBook(), 3);

    browser().StepSelected(1);
    EXPECT_EQ(ctx.main.nameText, QStringLiteral("Bert"));
    EXPECT_EQ(ctx.selection.SelectedBook, 2);
}

TEST_F(BookBrowserTest, BookActionsAreRefusedDuringACall) {
    WriteBook(2, {Entry(QStringLiteral("Anna"))});
    ctx.call.TimerRunning = true;
    browser().SelectForDialing(2);
    browser().ViewEditBook(2);
    // Two copies of the text, one for each refused action. The refusal comes before the list of
    // names opens, as the empty captions show.
    EXPECT_EQ(prompter.Texts(), QStringList(2, kStopMessageText));
    EXPECT_EQ(prompter.shown[0].title, QStringLiteral("Error"));
    EXPECT_TRUE(selectName.captions.isEmpty());
}

TEST_F(BookBrowserTest, ViewingABookWithoutAFileSaysHowToCreateIt) {
    browser().ViewEditBook(4);
    EXPECT_EQ(prompter.Texts(),
              QStringList{QStringLiteral("No Book4 File exists.\r\rYou must create it first with "
                                         "'Addr Book Utils' under 'Addr Book Utils'.")});
    // Looking at a book must not create it as a side effect of opening the file.
    EXPECT_FALSE(TempDataDir::Exists(BookFileNameOf(4)));
}

TEST_F(BookBrowserTest, ViewingOpensTheChosenEntryAndClosesBooksTwoToFourAfterwards) {
    for (int book : {1, 2}) {
        SCOPED_TRACE(book);
        WriteBook(book, {Entry(QStringLiteral("Anna"), QStringLiteral("Oslo"))});
        // Queued anew on each pass, since each script is played once.
        selectName.script.Then(ScriptedSelectName::Pick(QStringLiteral("Anna")));
        addressBook.script.Then([](AddressBookEditor& e) {
            EXPECT_EQ(e.form().Text(EntryField::City), QStringLiteral("Oslo"));
        });
        browser().ViewEditBook(book);
        EXPECT_EQ(addressBook.captions.back(), QStringLiteral("Address Book %1").arg(book));
        // Book 1 is still open after the window closes, so 1 is expected for it and 0 for book 2.
        EXPECT_EQ(ctx.book.OpenBookNo, book == 1 ? 1 : 0);
    }
}

TEST_F(BookBrowserTest, EntryAOpensTheSelectedEntryReadAfresh) {
    WriteBook(2, {Entry(QStringLiteral("Anna"), QStringLiteral("Oslo"))});
    SelectForDialing(2, QStringLiteral("Anna"));
    // The file changes behind the selection. Showing the copy kept for dialling would give Oslo;
    // Bergen proves a fresh read.
    WriteBook(2, {Entry(QStringLiteral("Anna"), QStringLiteral("Bergen"))});
    addressBook.script.Then([](AddressBookEditor& e) {
        EXPECT_EQ(e.form().Text(EntryField::City), QStringLiteral("Bergen"));
    });
    browser().EditSelectedEntry();
    EXPECT_EQ(addressBook.captions, QStringList{QStringLiteral("Address Book 2")});
    EXPECT_EQ(prompter.busyDepth, 0);

    // Without a selection nothing opens.
    ClearSelection(ctx);
    browser().EditSelectedEntry();
    // Still one caption, the one from the first call.
    EXPECT_EQ(addressBook.captions.size(), 1);
}

TEST_F(BookBrowserTest, ViewingThenDoneHandsOverWithTheEntrysOwnFollowOnText) {
    BookRecord plain = Entry(QStringLiteral("Plain"));
    BookRecord special = Entry(QStringLiteral("Special"));
    special.Special = QStringLiteral(",,42#");
    WriteBook(2, {plain, special});
    SelectForDialing(2, QStringLiteral("Special"));
    // ASSERT, because the final check means something only if the flag was on before the second
    // entry came in.
    ASSERT_TRUE(ctx.call.SpecialOn);

    selectName.script.Then(ScriptedSelectName::Pick(QStringLiteral("Plain")));
    addressBook.script.Then([](AddressBookEditor& e) { e.Done(); });
    browser().ViewEditBook(2);
    EXPECT_EQ(ctx.main.nameText, QStringLiteral("Plain"));
    EXPECT_FALSE(ctx.call.SpecialOn)
        << "the follow-on text of the entry before must not be dialled";
}

TEST_F(BookBrowserTest, RemarksToggleShowsTheShownEntrysRemarks) {
    BookRecord entry = Entry(QStringLiteral("Anna"));
    entry.Remarks = QStringLiteral(" back door ");
    WriteBook(2, {entry});
    SelectForDialing(2, QStringLiteral("Anna"));
    // The first call shows the remarks, trimmed, and the second hides them again, so one function
    // serves both ways.
    ToggleRemarks(ctx);
    EXPECT_TRUE(ctx.main.RemarksVisible);
    EXPECT_EQ(ctx.main.remarksText, QStringLiteral("back door"));
    ToggleRemarks(ctx);
    EXPECT_FALSE(ctx.main.RemarksVisible);
}

}  // namespace
