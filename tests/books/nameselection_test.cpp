/*
 * Checks how the names of a book are sorted, searched and chosen, from the bare list up to a whole
 * session. The first tests sort and search lists directly, some under named locales, and compare
 * results as positions. The next ones drive the two window models without a window, feeding them
 * edits, keys and clicks in the order a user would make them, because the model judges an edit by
 * the text before it. The fixture tests write a book file, queue a scripted answer, call the
 * session and then look at the shared context. The answer must be queued first, since the window
 * is answered inside the call.
 */
#include "books/nameselection.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>
#include <random>
#include <string>
#include <vector>

#include "books/selectedentry.h"
#include "booksfixture.h"
#include "platform/files.h"
#include "scopedlocale.h"

namespace {

// The three spellings of Smith compare as equal when sorting, so they keep the order 0, 2, 4 of
// the input. Looking a name up is stricter than sorting: Find needs the exact spelling, which is
// how it tells SMITH at position 4 from smith at 2.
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
    // Comparing source indexes proves more than comparing texts, because two equal names that had
    // changed places would show up here.
    EXPECT_EQ(source, (std::vector<int>{1, 3, 0, 2, 4, 5}));
    EXPECT_EQ(list.Find(QStringLiteral("Smith, al")), -1);
}

// The sorted list is Adams, sMall, Smith, Snow, so "s" and "sm" both stop at position 1 and "smi"
// moves on to 2. A text longer than the name it begins with, such as "Adamsx", matches nothing and
// gives -1.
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

// The alphabet of the locale: accents and umlauts among their letters
// (after them where the language has letters of its own), case ignored,
// equal names in file order.
TEST(SortedNameList, NamesSortInTheAlphabetOfTheLocale) {
    // German order reads Adams, Ärger, emile, Émile, Émile, Muller, Müller, MÜLLER, Mutter, zoë,
    // Zorro. In Swedish Mutter comes before Müller, because ü sorts as y, and Ärger goes to the
    // end. Émile is in the list twice, at 1 and 9, to show that equal names stay in file order.
    const QStringList names{
        QStringLiteral("Zorro"),       QStringLiteral("\u00c9mile"), QStringLiteral("Mutter"),
        QStringLiteral("M\u00fcller"), QStringLiteral("emile"),      QStringLiteral("M\u00dcLLER"),
        QStringLiteral("Adams"),       QStringLiteral("Muller"),     QStringLiteral("\u00c4rger"),
        QStringLiteral("\u00c9mile"),  QStringLiteral("zo\u00eb")};
    struct Case {
        const char* locale;
        std::vector<int> order;  // positions in `names`
    } cases[] = {
        {"de_DE", {6, 8, 4, 1, 9, 7, 3, 5, 2, 10, 0}},
        // Swedish sorts Ä after Z and ü as a y.
        {"sv_SE", {6, 4, 1, 9, 7, 2, 3, 5, 10, 0, 8}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.locale);
        // The locale has to be in force before the list is built, since Assign is called here
        // without a collator and the order depends on the locale.
        ScopedLocale locale(c.locale);
        // GTEST_SKIP returns from the whole test and not just from this round, so the locales
        // after this one are not tried either.
        if (!ScopedLocale::Collates())
            GTEST_SKIP() << "Qt does not collate " << c.locale << " here";
        SortedNameList list;
        list.Assign(names);
        std::vector<int> order;
        for (int p = 0; p < list.Count(); ++p) {
            order.push_back(list.SourceIndex(p));
            EXPECT_EQ(list.Text(p), names[list.SourceIndex(p)]);
        }
        EXPECT_EQ(order, c.order);
        // Müller and MÜLLER stand side by side as equals in the sort, so the search must go on to
        // compare the spelling and not stop at the first equal name.
        EXPECT_EQ(list.Text(list.Find(QStringLiteral("M\u00dcLLER"))),
                  QStringLiteral("M\u00dcLLER"));
        EXPECT_EQ(list.Find(QStringLiteral("mutter")), -1) << "look-up by text is exact";
    }
}

// A large, varied book: letters of several alphabets in both cases, digits,
// punctuation, blanks, ignorable characters, empty names and names that
// differ only in case. Sorting by keys made once gives the order of a stable
// sort by the collation itself, in every locale.
TEST(SortedNameList, KeyedSortKeepsTheOrderOfTheCollation) {
    static const char16_t* const kPieces[] = {
        u"a",      u"b",      u"e",      u"m",      u"o",      u"s",      u"z",
        u"A",      u"B",      u"E",      u"M",      u"O",      u"S",      u"Z",
        u"\u00e9", u"\u00c9", u"\u00e4", u"\u00c4", u"\u00f6", u"\u00fc", u"\u00df",
        u"\u00f1", u"\u00e7", u"\u00f8", u"\u00e5", u"\u00e6", u"\u0141", u"ch",
        u" ",      u",",      u".",      u"-",      u"'",      u"0",      u"7",
        u"10",     u"\u00ad", u"\u200b", u"&",      u"(",      u"\u00a0"};
    // The fixed seed gives the same names in each run, so a failure can be repeated. The standard
    // fixes the output of mt19937, and taking the remainder avoids std::uniform_int_distribution,
    // whose results may differ between libraries.
    std::mt19937 random(20240611);
    // n must be above zero, as a remainder by zero is undefined. That is why an earlier name is
    // picked only when the list is not empty.
    auto pick = [&](int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); };
    QStringList names;
    constexpr int kNames = 6000;
    while (names.size() < kNames) {
        // Of the 20 values, 0 gives an empty name, 1 to 3 repeat an earlier name, and 4 to 19
        // build a new one. While the list is still empty, 1 to 3 build a new name too.
        const int kind = pick(20);
        if (kind == 0) {
            names.append(QString());
        } else if (kind < 4 && !names.isEmpty()) {
            // An earlier name again, in another case or exactly.
            const QString earlier = names[pick(static_cast<int>(names.size()))];
            // Kind 1 is upper case, kind 2 lower case and kind 3 the same text again. These
            // repeats supply the ties that make a stable order differ from an unstable one.
            names.append(kind == 1 ? earlier.toUpper() : kind == 2 ? earlier.toLower() : earlier);
        } else {
            QString name;
            const int pieces = 1 + pick(8);
            for (int i = 0; i < pieces; ++i)
                name += QString::fromUtf16(kPieces[pick(std::size(kPieces))]);
            // A name made of blanks alone becomes empty here, which adds to the empty names.
            names.append(name.trimmed());
        }
    }
    for (const char* locale : {"C", "en_US", "de_DE", "sv_SE", "es_ES", "pl_PL"}) {
        SCOPED_TRACE(locale);
        ScopedLocale scoped(locale);
        // One collator, made after the locale is set, serves both the reference order and the
        // list, so the two sorts cannot differ through their settings.
        const NameCollator collator;
        std::vector<int> expected(static_cast<size_t>(kNames));
        // Starting from 0, 1, 2 and so on makes the stable sort leave equal names in file order,
        // which is the rule the list has to match.
        std::iota(expected.begin(), expected.end(), 0);
        std::stable_sort(expected.begin(), expected.end(),
                         [&](int a, int b) { return collator.Less(names[a], names[b]); });
        SortedNameList list;
        list.Assign(names, collator);
        ASSERT_EQ(list.Count(), kNames);
        std::vector<int> order;
        for (int p = 0; p < list.Count(); ++p) order.push_back(list.SourceIndex(p));
        EXPECT_EQ(order, expected);
        // The order above is checked through indexes alone. This samples one name from the middle
        // to see that the texts moved along with their indexes.
        EXPECT_EQ(list.Text(kNames / 2), names[expected[kNames / 2]]);
    }
}

// Type-ahead matches as the alphabet's first level does: without case, and
// without the accents the language does not count as letters of their own.
TEST(SortedNameList, PrefixSearchMatchesAtTheFirstLevelOfTheAlphabet) {
    const QStringList names{QStringLiteral("Zorro"),    QStringLiteral("\u00c9mile"),
                            QStringLiteral("Mutter"),   QStringLiteral("M\u00fcller"),
                            QStringLiteral("Adams"),    QStringLiteral("\u00c4rger"),
                            QStringLiteral("Smith, Al")};
    // In German "mu" stops at Müller, because ü counts as u and l comes before t, so it takes
    // "mut" to reach Mutter. In Swedish ü and ä are apart from u and a: "mu" finds Mutter, "mü"
    // finds Müller, and "ar" finds nothing. The accent may also be typed as a separate combining
    // character, as in the fourth case. Punctuation counts as text, so "Émile!" has no match.
    struct Case {
        const char* locale;
        const char16_t* typed;
        const char16_t* found;  // nullptr: none
    } cases[] = {
        {"de_DE", u"e", u"\u00c9mile"},     {"de_DE", u"\u00c9M", u"\u00c9mile"},
        {"de_DE", u"EMILE", u"\u00c9mile"}, {"de_DE", u"E\u0301m", u"\u00c9mile"},
        {"de_DE", u"mu", u"M\u00fcller"},   {"de_DE", u"M\u00dc", u"M\u00fcller"},
        {"de_DE", u"mut", u"Mutter"},       {"de_DE", u"ar", u"\u00c4rger"},
        {"de_DE", u"smith,", u"Smith, Al"}, {"de_DE", u"x", nullptr},
        {"de_DE", u"\u00c9mile!", nullptr}, {"sv_SE", u"e", u"\u00c9mile"},
        {"sv_SE", u"ar", nullptr},          {"sv_SE", u"\u00e4", u"\u00c4rger"},
        {"sv_SE", u"mu", u"Mutter"},        {"sv_SE", u"m\u00fc", u"M\u00fcller"},
    };
    for (const Case& c : cases) {
        const QString typed = QString::fromUtf16(c.typed);
        SCOPED_TRACE(std::string(c.locale) + " " + typed.toStdString());
        ScopedLocale locale(c.locale);
        if (!ScopedLocale::Collates())
            GTEST_SKIP() << "Qt does not collate " << c.locale << " here";
        SortedNameList list;
        list.Assign(names);
        const int p = list.FindPrefix(typed);
        // A miss turns into a null string on both sides, so an expected miss and a wrong hit are
        // told apart by one comparison, and Text is never called with -1.
        EXPECT_EQ(p < 0 ? QString() : list.Text(p),
                  c.found ? QString::fromUtf16(c.found) : QString());
    }
}

// Load sorts the names to Adams, smart, "Smith, Al". Typing "sm" fills the box with "smart" in the
// name's own spelling and selects from 2 for 3 characters, so the next key replaces the tail
// "art".
TEST(SelectNameModel, TypeAheadSelectsAndCompletesWithTheTailSelected) {
    SelectNameModel model;
    model.Load({QStringLiteral("Smith, Al"), QStringLiteral("Adams"), QStringLiteral("smart")},
               QStringLiteral("Book 2"), 2);
    // Each text differs from the one before in case, so it counts as typing and is completed
    // again. Reporting exactly the same text twice would mean something else: that the completion
    // was deleted.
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

    // An empty box must not match the first name, although any name begins with an empty text. The
    // selection is cleared and Accept refuses.
    model.TextEdited(QString());
    EXPECT_EQ(model.position(), -1);
    EXPECT_FALSE(model.Accept()) << "nothing selected keeps the window open";

    model.TextEdited(QStringLiteral("q"));
    EXPECT_EQ(model.position(), -1);

    // A click puts the whole name in the box, selected, when it does not go
    // on from the typed text.
    model.ItemClicked(0);
    EXPECT_EQ(model.text(), QStringLiteral("Adams"));
    // The typed "q" is no beginning of Adams, so there is no typed part to keep and the selection
    // covers the name from 0 for its 5 characters.
    EXPECT_EQ(model.selectionStart(), 0);
    EXPECT_EQ(model.selectionLength(), 5);
    EXPECT_TRUE(model.Accept());
    EXPECT_EQ(model.result(), SelectNameModel::Result::Chosen);
}

// What Backspace and Delete do to a completed box, in the order the window
// reports the user's keys: the typed text shrinks, the list follows it, and
// what was deleted is not filled in again.
TEST(SelectNameModel, BackspaceAndDeleteEditWhatWasTyped) {
    SelectNameModel model;
    model.Load({QStringLiteral("Smith, Al"), QStringLiteral("Adams"), QStringLiteral("smart"),
                QStringLiteral("Sanders")},
               QStringLiteral("Book 2"), 2);
    // Shows the box as its text, a bar and the selected part. "smart|art" is "smart" with "art"
    // selected, and nothing after the bar means no completion is left.
    auto box = [&] {
        return model.text() + u'|' +
               model.text().mid(model.selectionStart(), model.selectionLength());
    };
    // The list is Adams, Sanders, smart, "Smith, Al", so "s" completes to Sanders.
    model.TextEdited(QStringLiteral("s"));
    EXPECT_EQ(box(), QStringLiteral("Sanders|anders"));
    // Backspace takes the completion and the typed letter: the box empties
    // and nothing is selected.
    EXPECT_TRUE(model.EraseBack());
    EXPECT_EQ(box(), QStringLiteral("|"));
    EXPECT_EQ(model.position(), -1);

    // The edits come one letter at a time because the model compares each with what was typed
    // before: a longer text is completed and a shorter one is not.
    model.TextEdited(QStringLiteral("s"));
    model.TextEdited(QStringLiteral("sm"));
    model.TextEdited(QStringLiteral("smi"));
    EXPECT_EQ(box(), QStringLiteral("Smith, Al|th, Al"));
    // The result true says the model has dealt with the key. From "smi" both the tail "th, Al" and
    // the letter i go, leaving "sm".
    EXPECT_TRUE(model.EraseBack());
    EXPECT_EQ(box(), QStringLiteral("sm|"));
    EXPECT_EQ(model.CurrentText(), QStringLiteral("smart")) << "the list follows the shorter text";
    // Without a completion Backspace is the box's own; the shorter text is
    // searched for, not completed.
    EXPECT_FALSE(model.EraseBack());
    // The box erases the m itself and then reports "s". That is shorter than "sm", so Sanders is
    // selected in the list but not written into the box.
    model.TextEdited(QStringLiteral("s"));
    EXPECT_EQ(box(), QStringLiteral("s|"));
    EXPECT_EQ(model.CurrentText(), QStringLiteral("Sanders"));

    // Delete takes only the completion; the list stays on the name.
    model.TextEdited(QStringLiteral("sm"));
    EXPECT_EQ(box(), QStringLiteral("smart|art"));
    // The same text as typed before means the selected tail was deleted. Completing it again would
    // make Delete appear to do nothing.
    model.TextEdited(QStringLiteral("sm"));
    EXPECT_EQ(box(), QStringLiteral("sm|"));
    EXPECT_EQ(model.CurrentText(), QStringLiteral("smart"));

    // A completion the user has clicked away from is text like any other.
    model.TextEdited(QStringLiteral("smi"));
    // "Smith, Al" has 9 characters, so this is the cursor at the end with nothing selected. From
    // then on the whole name counts as typed.
    model.BoxSelectionChanged(9, 0);
    EXPECT_FALSE(model.EraseBack());
    // One letter erased from the full name. It is longer than the typed "smi" but must not be
    // completed, so the model has to compare it with the whole name it has taken over as typed.
    model.TextEdited(QStringLiteral("Smith, A"));
    EXPECT_EQ(box(), QStringLiteral("Smith, A|"));
    EXPECT_EQ(model.CurrentText(), QStringLiteral("Smith, Al"));
    EXPECT_TRUE(model.Accept());
}

// German order is Émile, Erwin, Zorro, so a plain "e" reaches the accented name first. The match
// ignores the accent in both directions: "Ér" leads on to Erwin.
TEST(SelectNameModel, TypeAheadCompletesANameWithAnAccentedFirstLetter) {
    ScopedLocale locale("de_DE");
    if (!ScopedLocale::Collates()) GTEST_SKIP() << "Qt does not collate de_DE here";
    SelectNameModel model;
    model.Load({QStringLiteral("Zorro"), QStringLiteral("\u00c9mile"), QStringLiteral("Erwin")},
               QStringLiteral("Book 2"), 2);
    model.TextEdited(QStringLiteral("e"));
    EXPECT_EQ(model.CurrentText(), QStringLiteral("\u00c9mile"));
    EXPECT_EQ(model.selectionStart(), 1) << "the typed letter is kept, the rest selected";
    EXPECT_EQ(model.selectionLength(), 4);
    model.TextEdited(QStringLiteral("\u00c9r"));
    EXPECT_EQ(model.CurrentText(), QStringLiteral("Erwin"));
}

// The caption names what the next press will do, so it changes with the toggle. The first caption
// has a mnemonic marked by the ampersand, while the ones set by toggling have none.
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

    // The numbers are positions in the sorted list A, b, c and not in the loaded order. The texts
    // come back in list order although 2 was given before 0.
    model.SetSelection({2, 0});
    EXPECT_EQ(model.SelectedTexts(), (QStringList{QStringLiteral("A"), QStringLiteral("c")}));
    // Cancel empties the selection as well as leaving accepted false, so a caller that looks only
    // at the selection also finds nothing.
    model.Cancel();
    EXPECT_EQ(model.SelectedCount(), 0);
    EXPECT_FALSE(model.accepted());
}

// Adds nothing to the fixture; it gives these tests a suite name of their own.
class NameSelectionTest : public BooksTest {};

// Entries are looked up by name, so equal names lead to the first record that has it. Young is
// record 1 and the Smiths are 2 and 3. Clicking the second Smith in the list still reads record 2
// from Boston, while ChosenPosition keeps the clicked position 1.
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

// The third entry written comes back as record 5, so in book 1 two records stand before the
// entries, and the list must leave them out. In book 2 the numbering starts with the first entry.
TEST_F(NameSelectionTest, BookOneListsOnlyItsNamesAndTypeAheadPicksOne) {
    WriteBook(1, {Entry(QStringLiteral("Zed")), Entry(QStringLiteral("Smythe")),
                  Entry(QStringLiteral("smith"))});
    // The function runs in place of the user while the window would be open. The sorted list is
    // smith, Smythe, Zed, so "SM" takes smith.
    selectName.script.Then([](SelectNameModel& m) {
        m.TextEdited(QStringLiteral("SM"));
        EXPECT_TRUE(m.Accept());
    });
    ASSERT_TRUE(session.names().SelectName(1, SelectMode::View, QStringLiteral("Book 1")));
    EXPECT_EQ(selectName.lists.back().size(), 3);
    EXPECT_EQ(ctx.book.Buffer.Name.trimmed(), QStringLiteral("smith"));
    EXPECT_EQ(ctx.book.Buffer.RecNo, 5);
}

// With nothing scripted, the select window is cancelled. The earlier ChosenBook must survive, so
// SelectName may write the choice only after a name has been accepted.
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
        // The prompter gathers messages over both rounds, and the comparison below expects exactly
        // one.
        prompter.shown.clear();
        WriteBook(book, {});
        EXPECT_FALSE(session.names().SelectName(book, SelectMode::Dial, QStringLiteral("Book")));
        EXPECT_EQ(prompter.Texts(),
                  QStringList{QStringLiteral("There are no records in this file.\r\rSelect 'File' "
                                             "and 'Addr Book Utils' from menu.")});
        // Book 1 keeps its file even without entries, while the empty file of book 3 is removed.
        // In both cases no book may be left open.
        EXPECT_EQ(TempDataDir::Exists(BookFileNameOf(book)), book == 1);
        EXPECT_EQ(ctx.book.OpenBookNo, 0);
        EXPECT_TRUE(selectName.captions.isEmpty()) << "the window is not shown";
    }
    // Losing the file must also disable the button of book 3, or it would still offer a book that
    // is gone.
    EXPECT_FALSE(ctx.commands.IsEnabled(BookCommand::BookButton, 3));
}

// The follow-on text is trimmed, and the pause is the digit after "Tilde=" in the remarks. The
// pause is taken even when there is no follow-on text, as in the second case. A colon at the start
// switches off both, so "Tilde=4" then gives 0. The key is matched with its capital T, and a value
// that is no digit gives 0.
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
        // The call data starts with values left from an earlier call, so a case that expects false
        // or 0 passes only if the fields are really reset.
        ctx.call.SpecialOn = true;
        ctx.call.SpecialText.clear();
        ctx.call.PauseDigit = 9;
        selectName.script.Then(ScriptedSelectName::Pick(QStringLiteral("Ann")));
        ASSERT_TRUE(session.names().SelectName(2, SelectMode::Dial, QStringLiteral("Book 2")));
        EXPECT_EQ(ctx.call.SpecialOn, c.specialOn);
        // When the follow-on text is off its content does not matter, so it is compared only when
        // on.
        if (c.specialOn) {
            EXPECT_EQ(ctx.call.SpecialText, QString::fromLatin1(c.specialText));
        }
        EXPECT_EQ(ctx.call.PauseDigit, c.pause);
    }
}

// The names are trimmed before sorting, or the leading blanks of Bob would go into the list. Bob
// is second in the list but first in the file, and the index gives his place in the file.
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
    // An empty book is not a failure here: the range is present with a count of 0. Callers have to
    // test the count as well as the optional. The message is also shorter than the one SelectName
    // shows.
    ASSERT_TRUE(none);
    EXPECT_EQ(none->n, 0);
    EXPECT_EQ(prompter.Texts().back(), QStringLiteral("There are no records in this file."));
}

// The entry is found again by its name and not by its old position, because the file may have
// changed in between. When the name is gone, the shown entry and the chosen book are both cleared.
TEST_F(NameSelectionTest, RefreshSelectionReadsTheEntryAgainOrClearsIt) {
    WriteBook(2, {Entry(QStringLiteral("Carl")), Entry(QStringLiteral("Dora"))});
    SelectForDialing(2, QStringLiteral("Dora"));
    EXPECT_EQ(ctx.selection.ChosenPosition, 1);

    // A name sorted before Dora moves her one place down the list.
    WriteBook(2, {Entry(QStringLiteral("Carl")), Entry(QStringLiteral("Dora")),
                  Entry(QStringLiteral("Anna"))});
    // Emptying the buffer proves that the entry is read from the file again. Without this the old
    // Dora would still be there and the check would pass by itself.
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

// Opening a missing book could create an empty file for it. A refresh has to clear the entry and
// leave the disk as it is.
TEST_F(NameSelectionTest, RefreshSelectionMakesNoFileForABookThatHasGone) {
    WriteBook(3, {Entry(QStringLiteral("Carl"))});
    SelectForDialing(3, QStringLiteral("Carl"));
    RemoveFile(BookFileNameOf(3));
    session.names().RefreshSelection();
    EXPECT_FALSE(ctx.main.EntryShown);
    EXPECT_FALSE(TempDataDir::Exists(BookFileNameOf(3)));
}

// One answer is queued for two calls, so the second finds none and stands for a closed window.
TEST_F(NameSelectionTest, ChooseBookGivesTheCheckedBookOrMinusOne) {
    bookSelector.answers = {3};
    EXPECT_EQ(session.names().ChooseBook(), 3);
    EXPECT_EQ(session.names().ChooseBook(), -1);
}

}  // namespace
