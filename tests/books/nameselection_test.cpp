#include "books/nameselection.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>

#include "books/selectedentry.h"
#include "booksfixture.h"
#include "platform/files.h"

namespace {

TEST(SortedNameList, SortsWithoutRegardToCaseAndKeepsEqualNamesInTheirOrder) {
    SortedNameList list;
    list.Assign({QStringLiteral("smith"), QStringLiteral("Adams"), QStringLiteral("Smith"),
                 QStringLiteral("baker"), QStringLiteral("SMITH"), QStringLiteral("Smith, Al")});
    EXPECT_EQ(list.Texts(), (QStringList{QStringLiteral("Adams"), QStringLiteral("baker"),
                                         QStringLiteral("smith"), QStringLiteral("Smith"),
                                         QStringLiteral("SMITH"), QStringLiteral("Smith, Al")}));
    EXPECT_EQ(list.Find(QStringLiteral("SMITH")), 4);
    // Each list item leads back to its own name, equal ones in file order.
    std::vector<int> source;
    for (int p = 0; p < list.Count(); ++p) source.push_back(list.SourceIndex(p));
    EXPECT_EQ(source, (std::vector<int>{1, 3, 0, 2, 4, 5}));
    EXPECT_EQ(list.Find(QStringLiteral("Smith, al")), -1);
}

TEST(SortedNameList, PrefixSearchFindsTheFirstNameBeginningWithTheTextInAnyCase) {
    SortedNameList list;
    list.Assign({QStringLiteral("Snow"), QStringLiteral("sMall"), QStringLiteral("Smith"),
                 QStringLiteral("Adams")});
    struct Case {
        const char* typed;
        int position;
    } cases[] = {{"sm", 1}, {"SM", 1}, {"Smi", 2}, {"s", 1}, {"sn", 3}, {"x", -1}, {"Adamsx", -1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        EXPECT_EQ(list.FindPrefix(QString::fromLatin1(c.typed)), c.position);
    }
}

// Names with and without letters beyond ASCII sort together as their
// case-folded texts do, whichever way each is folded.
TEST(SortedNameList, AccentedNamesSortAndAreFoundAsTheirCaseFoldedText) {
    const QStringList names{QStringLiteral("\u00c9mile"), QStringLiteral("emile"),
                            QStringLiteral("M\u00fcller"), QStringLiteral("MULLER"),
                            QStringLiteral("m\u00dcller"), QStringLiteral("Zo\u00eb"),
                            QStringLiteral("[bracket]"), QStringLiteral("_under"),
                            QStringLiteral("\u00e9mile"), QStringLiteral("Muller")};
    std::vector<int> expected(static_cast<size_t>(names.size()));
    std::iota(expected.begin(), expected.end(), 0);
    std::stable_sort(expected.begin(), expected.end(), [&](int a, int b) {
        return names[a].toCaseFolded() < names[b].toCaseFolded();
    });
    SortedNameList list;
    list.Assign(names);
    for (int p = 0; p < list.Count(); ++p) {
        EXPECT_EQ(list.SourceIndex(p), expected[static_cast<size_t>(p)]) << p;
        EXPECT_EQ(list.Text(p), names[expected[static_cast<size_t>(p)]]);
    }
    EXPECT_EQ(list.Text(list.FindPrefix(QStringLiteral("M\u00dc"))), QStringLiteral("M\u00fcller"));
    EXPECT_EQ(list.Text(list.Find(QStringLiteral("m\u00dcller"))), QStringLiteral("m\u00dcller"));
    EXPECT_EQ(list.Text(list.FindPrefix(QStringLiteral("MU"))), QStringLiteral("MULLER"));
    EXPECT_EQ(list.FindPrefix(QStringLiteral("\u00c9mile!")), -1);
}

TEST(SelectNameModel, TypeAheadSelectsAndCompletesWithTheTailSelected) {
    SelectNameModel model;
    model.Load({QStringLiteral("Smith, Al"), QStringLiteral("Adams"), QStringLiteral("smart")},
               QStringLiteral("Book 2"), 2);
    for (const char* typed : {"sm", "SM", "sM", "Sm"}) {
        SCOPED_TRACE(typed);
        model.TextEdited(QString::fromLatin1(typed));
        EXPECT_EQ(model.CurrentText(), QStringLiteral("smart"));
        EXPECT_EQ(model.text(), QStringLiteral("smart"));
        EXPECT_EQ(model.selectionStart(), 2);
        EXPECT_EQ(model.selectionLength(), 3);
    }
    // Typing over the selected tail goes on from what was typed.
    model.TextEdited(QStringLiteral("smi"));
    EXPECT_EQ(model.CurrentText(), QStringLiteral("Smith, Al"));
    EXPECT_EQ(model.selectionStart(), 3);

    model.TextEdited(QString());
    EXPECT_EQ(model.position(), -1);
    EXPECT_FALSE(model.Accept()) << "nothing selected keeps the window open";

    model.TextEdited(QStringLiteral("q"));
    EXPECT_EQ(model.position(), -1);

    // A click puts the whole name in the box, selected, when it does not go
    // on from the typed text.
    model.ItemClicked(0);
    EXPECT_EQ(model.text(), QStringLiteral("Adams"));
    EXPECT_EQ(model.selectionStart(), 0);
    EXPECT_EQ(model.selectionLength(), 5);
    EXPECT_TRUE(model.Accept());
    EXPECT_EQ(model.result(), SelectNameModel::Result::Chosen);
}

TEST(SelectNamesModel, SelectAllTogglesAndCancelLeavesNothing) {
    SelectNamesModel model;
    model.Load({QStringLiteral("b"), QStringLiteral("A"), QStringLiteral("c")});
    EXPECT_EQ(model.selectAllCaption(), QStringLiteral("&Select All"));
    model.ToggleSelectAll();
    EXPECT_EQ(model.SelectedCount(), 3);
    EXPECT_EQ(model.selectAllCaption(), QStringLiteral("Select None"));
    model.ToggleSelectAll();
    EXPECT_EQ(model.SelectedCount(), 0);
    EXPECT_EQ(model.selectAllCaption(), QStringLiteral("Select All"));

    model.SetSelection({2, 0});
    EXPECT_EQ(model.SelectedTexts(), (QStringList{QStringLiteral("A"), QStringLiteral("c")}));
    model.Cancel();
    EXPECT_EQ(model.SelectedCount(), 0);
    EXPECT_FALSE(model.accepted());
}

class NameSelectionTest : public BooksTest {};

TEST_F(NameSelectionTest, ChoosingANameThatOccursTwiceReadsTheFirstRecordInFileOrder) {
    BookRecord first = Entry(QStringLiteral("Smith"), QStringLiteral("Boston"));
    BookRecord second = Entry(QStringLiteral("Smith"), QStringLiteral("Denver"));
    WriteBook(2, {Entry(QStringLiteral("Young")), first, second});

    // The second of the two list items is clicked.
    selectName.script.Then(ScriptedSelectName::Pick(QStringLiteral("Smith"), 1));
    ASSERT_TRUE(session.names().SelectName(2, SelectMode::View, QStringLiteral("Book 2")));
    EXPECT_EQ(ctx.book.Buffer.City.trimmed(), QStringLiteral("Boston"));
    EXPECT_EQ(ctx.book.Buffer.RecNo, 2);
    EXPECT_EQ(ctx.selection.ChosenBook, 2);
    EXPECT_EQ(ctx.selection.ChosenPosition, 1);
    EXPECT_EQ(selectName.captions, QStringList{QStringLiteral("Book 2")});
    EXPECT_EQ(
        selectName.lists.back(),
        (QStringList{QStringLiteral("Smith"), QStringLiteral("Smith"), QStringLiteral("Young")}));
}

TEST_F(NameSelectionTest, BookOneListsOnlyItsNamesAndTypeAheadPicksOne) {
    WriteBook(1, {Entry(QStringLiteral("Zed")), Entry(QStringLiteral("Smythe")),
                  Entry(QStringLiteral("smith"))});
    selectName.script.Then([](SelectNameModel& m) {
        m.TextEdited(QStringLiteral("SM"));
        EXPECT_TRUE(m.Accept());
    });
    ASSERT_TRUE(session.names().SelectName(1, SelectMode::View, QStringLiteral("Book 1")));
    EXPECT_EQ(selectName.lists.back().size(), 3);
    EXPECT_EQ(ctx.book.Buffer.Name.trimmed(), QStringLiteral("smith"));
    EXPECT_EQ(ctx.book.Buffer.RecNo, 5);
}

TEST_F(NameSelectionTest, CancelChoosesNothingAndKeepsThePendingChoice) {
    WriteBook(2, {Entry(QStringLiteral("Ann"))});
    ctx.selection.ChosenBook = 3;
    EXPECT_FALSE(session.names().SelectName(2, SelectMode::View, QStringLiteral("Book 2")));
    EXPECT_EQ(session.names().selectName().position(), -1);
    EXPECT_EQ(ctx.selection.ChosenBook, 3);
}

TEST_F(NameSelectionTest, AnEmptyBookIsReportedAndBooksTwoToFourLoseTheirFile) {
    for (int book : {1, 3}) {
        SCOPED_TRACE(book);
        prompter.shown.clear();
        WriteBook(book, {});
        EXPECT_FALSE(session.names().SelectName(book, SelectMode::Dial, QStringLiteral("Book")));
        EXPECT_EQ(prompter.Texts(),
                  QStringList{QStringLiteral("There are no records in this file.\r\rSelect 'File' "
                                             "and 'Addr Book Utils' from menu.")});
        EXPECT_EQ(TempDataDir::Exists(BookFileNameOf(book)), book == 1);
        EXPECT_EQ(ctx.book.OpenBookNo, 0);
        EXPECT_TRUE(selectName.captions.isEmpty()) << "the window is not shown";
    }
    EXPECT_FALSE(ctx.commands.IsEnabled(BookCommand::BookButton, 3));
}

TEST_F(NameSelectionTest, DialingTakesTheFollowOnTextAndPauseOfTheEntry) {
    struct Case {
        const char* special;
        const char* remarks;
        bool specialOn;
        const char* specialText;
        int pause;
    } cases[] = {
        {"  ,,123#  ", "call Tilde=4 late", true, ",,123#", 4},
        {"", "Tilde=7", false, "", 7},
        {":,,123#", "Tilde=4", false, "", 0},
        {"99", "Tilde=x", true, "99", 0},
        {"99", "tilde=5", true, "99", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.special);
        BookRecord entry = Entry(QStringLiteral("Ann"));
        entry.Special = QString::fromLatin1(c.special);
        entry.Remarks = QString::fromLatin1(c.remarks);
        WriteBook(2, {entry});
        ctx.call.SpecialOn = true;
        ctx.call.SpecialText.clear();
        ctx.call.PauseDigit = 9;
        selectName.script.Then(ScriptedSelectName::Pick(QStringLiteral("Ann")));
        ASSERT_TRUE(session.names().SelectName(2, SelectMode::Dial, QStringLiteral("Book 2")));
        EXPECT_EQ(ctx.call.SpecialOn, c.specialOn);
        if (c.specialOn) {
            EXPECT_EQ(ctx.call.SpecialText, QString::fromLatin1(c.specialText));
        }
        EXPECT_EQ(ctx.call.PauseDigit, c.pause);
    }
}

TEST_F(NameSelectionTest, ListNamesForChoiceFillsTheSelectNamesListAndTheIndex) {
    WriteBook(3, {Entry(QStringLiteral("  Bob ")), Entry(QStringLiteral("al"))});
    const std::optional<NameRange> range = session.names().ListNamesForChoice(3);
    ASSERT_TRUE(range);
    EXPECT_EQ(range->first, 1);
    EXPECT_EQ(range->n, 2);
    EXPECT_EQ(session.names().selectNames().list().Texts(),
              (QStringList{QStringLiteral("al"), QStringLiteral("Bob")}));
    EXPECT_EQ(ctx.book.nameIndex.Find(QStringLiteral("Bob")), std::optional<qint16>(1));

    WriteBook(1, {});
    const std::optional<NameRange> none = session.names().ListNamesForChoice(1);
    ASSERT_TRUE(none);
    EXPECT_EQ(none->n, 0);
    EXPECT_EQ(prompter.Texts().back(), QStringLiteral("There are no records in this file."));
}

TEST_F(NameSelectionTest, RefreshSelectionReadsTheEntryAgainOrClearsIt) {
    WriteBook(2, {Entry(QStringLiteral("Carl")), Entry(QStringLiteral("Dora"))});
    SelectForDialing(2, QStringLiteral("Dora"));
    EXPECT_EQ(ctx.selection.ChosenPosition, 1);

    // A name sorted before Dora moves her one place down the list.
    WriteBook(2, {Entry(QStringLiteral("Carl")), Entry(QStringLiteral("Dora")),
                  Entry(QStringLiteral("Anna"))});
    ctx.book.Buffer = BookRecord();
    session.names().RefreshSelection();
    EXPECT_TRUE(ctx.main.EntryShown);
    EXPECT_EQ(ctx.book.Buffer.Name.trimmed(), QStringLiteral("Dora"));
    EXPECT_EQ(session.names().selectName().position(), 2);
    EXPECT_EQ(ctx.selection.ChosenPosition, 2);
    EXPECT_EQ(ctx.main.bookLabel, QStringLiteral("book 2"));

    WriteBook(2, {Entry(QStringLiteral("Carl"))});
    session.names().RefreshSelection();
    EXPECT_FALSE(ctx.main.EntryShown);
    EXPECT_TRUE(ctx.main.nameText.isEmpty());
    EXPECT_EQ(ctx.selection.ChosenBook, 0);
}

TEST_F(NameSelectionTest, RefreshSelectionMakesNoFileForABookThatHasGone) {
    WriteBook(3, {Entry(QStringLiteral("Carl"))});
    SelectForDialing(3, QStringLiteral("Carl"));
    RemoveFile(BookFileNameOf(3));
    session.names().RefreshSelection();
    EXPECT_FALSE(ctx.main.EntryShown);
    EXPECT_FALSE(TempDataDir::Exists(BookFileNameOf(3)));
}

TEST_F(NameSelectionTest, ChooseBookGivesTheCheckedBookOrMinusOne) {
    bookSelector.answers = {3};
    EXPECT_EQ(session.names().ChooseBook(), 3);
    EXPECT_EQ(session.names().ChooseBook(), -1);
}

}  // namespace
