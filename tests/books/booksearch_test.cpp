/*
 * Exercises the book search at two levels. The table-driven tests match patterns against records
 * directly, first through decoded values and then also through the stored bytes, which must give
 * the same answers. The fixture tests run a whole search with a scripted form and prompts:
 * questions about data already in Book4 come first, then the form, then the match count and the
 * transfer. Hooks installed by the fixture record what the search asks for, and the tests assert
 * on those records. Form scripts and prompt answers must be queued before the search starts,
 * because it consumes them as it runs.
 */
#include "books/booksearch.h"

#include <gtest/gtest.h>

#include "base/constants.h"
#include "booksfixture.h"
#include "platform/codec.h"
#include "platform/files.h"

namespace {

// Fields not listed keep their default empty pattern, which places no condition on a record. Each
// byte becomes the character with the same code, so "\x80" gives U+0080 here and not the euro
// sign; a test that means Windows-1252 text has to convert the result afterwards.
SearchFields Patterns(std::initializer_list<std::pair<int, const char*>> set) {
    SearchFields p;
    for (const auto& [i, text] : set) p[static_cast<size_t>(i)] = QString::fromLatin1(text);
    return p;
}

// Positions in SearchFields. Repeated fields take consecutive positions: 11 is tested against
// PhoneNumber[1] and 26 against BbsName[0], so BbsName[3] is at 29.
constexpr int kName = 0, kCity = 4, kZip = 6, kPhone2 = 11, kBbsName1 = 26;

// Plain text matches as a case-sensitive substring, "~=" matches an empty field and "~*" a
// non-empty one. With several patterns all must hold: "Smith" with zip "~*" accepts the Boston
// record but rejects the other Smith, who has no zip.
TEST(SearchPatterns, EachNonEmptyPatternMustMatchItsField) {
    BookRecord boston = Entry(QStringLiteral("Smith, Al"), QStringLiteral("Boston"));
    boston.Zip = QStringLiteral("02101");
    BookRecord lower = Entry(QStringLiteral("Smith, Bo"), QStringLiteral("boston"));
    BookRecord none = Entry(QStringLiteral("Jones"));
    BookRecord zeroed = Entry(QStringLiteral("Zero"));
    // Twenty NUL characters make a string of length 20, yet the search has to treat it as empty:
    // "~=" matches this record and "~*" does not.
    zeroed.City = QString(20, QChar(0));  // a field never written
    zeroed.PhoneNumber[1] = QStringLiteral("555");
    zeroed.BbsName[0] = QStringLiteral("FidoNet");

    struct Case {
        const char* what;
        SearchFields patterns;
        std::vector<bool> matches;  // boston, lower, none, zeroed
    } cases[] = {
        {"city Bo", Patterns({{kCity, "Bo"}}), {true, false, false, false}},
        {"city ~=", Patterns({{kCity, "~="}}), {false, false, true, true}},
        {"city ~*", Patterns({{kCity, "~*"}}), {true, true, false, false}},
        {"name and zip ~*",
         Patterns({{kName, "Smith"}, {kZip, "~*"}}),
         {true, false, false, false}},
        {"second phone", Patterns({{kPhone2, "55"}}), {false, false, false, true}},
        {"first BBS name", Patterns({{kBbsName1, "Fido"}}), {false, false, false, true}},
        {"nothing", SearchFields{}, {true, true, true, true}},
    };
    // Must stay in the order of the matches columns, since the index r selects both the record and
    // its expected result.
    const BookRecord* records[] = {&boston, &lower, &none, &zeroed};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        for (size_t r = 0; r < 4; ++r)
            EXPECT_EQ(BookSearch::Matches(c.patterns, BookSearch::ValuesOf(*records[r])),
                      c.matches[r])
                << r;
    }
}

// The search reads the stored bytes; it must answer as the decoded values do,
// also where bytes and characters part: accented letters, characters no byte
// stands for, blanks other than spaces, NULs, a value that fills its field.
TEST(SearchPatterns, TheStoredBytesAnswerAsTheDecodedValues) {
    using R = BookRecord;
    // Starts from the bytes of a default record and overwrites exactly value.size() bytes at each
    // offset, so the record keeps its length and later fields stay in place. A value longer than
    // its field would run into the next one. Values with embedded NULs need an explicit length, as
    // the zip of record 3 has, because a QByteArray made from a bare literal ends at the first
    // NUL.
    auto stored = [](std::initializer_list<std::pair<int, QByteArray>> fields) {
        QByteArray bytes = R().ToBytes();
        for (const auto& [at, value] : fields) bytes.replace(at, value.size(), value);
        return bytes;
    };
    // The position in this array is the column in each case's matches. Record 1 puts "st" directly
    // after a city ending in "Bo", so a matcher that ignored the field boundary would wrongly find
    // "Bost".
    const QByteArray records[] = {
        // 0: accented letters and the euro sign in the name, "?" in the remarks
        stored({{R::kNameAt, "Mu\xf1oz, Jos\xe9 \x80"}, {R::kRemarksAt, "why?"}}),
        // 1: a city that fills its field, the next field right after it
        stored({{R::kCityAt, "AAAAAAAAAAAAAAAAAABo"}, {R::kSpare2At, "st"}}),
        // 2: a city of NULs, a zip of blanks, a state of no-break spaces
        stored({{R::kCityAt, QByteArray(R::kCityWidth, '\0')},
                {R::kStateAt, QByteArray(R::kStateWidth, '\xa0')}}),
        // 3: a tab and no-break spaces round a value; a NUL after blanks
        stored({{R::kCityAt, "\t\xa0Oslo\xa0"},
                {R::kZipAt, QByteArray("  \0"
                                       "12",
                                       5)},
                {R::kBbsNameAt + 3 * R::kBbsNameWidth, "LastBBS12345"}}),
        // 4: a byte that Windows-1252 leaves undefined
        stored({{R::kNameAt, "A\x81Z"}}),
    };
    constexpr int kName = 0, kCity = 4, kState = 5, kZip = 6, kRemarks = 9, kBbsName4 = 29;
    struct Case {
        const char* what;
        SearchFields patterns;
        std::vector<bool> matches;  // one per record
    } cases[] = {
        {"accented letter, exact case", Patterns({{kName, "Jos\xe9"}}), {1, 0, 0, 0, 0}},
        {"other case of the letter", Patterns({{kName, "JOS\xc9"}}), {0, 0, 0, 0, 0}},
        {"unaccented letter", Patterns({{kName, "Jose"}}), {0, 0, 0, 0, 0}},
        {"pattern at the field's end", Patterns({{kCity, "ABo"}}), {0, 1, 0, 0, 0}},
        {"no match across fields", Patterns({{kCity, "Bost"}}), {0, 0, 0, 0, 0}},
        {"whole field", Patterns({{kCity, "AAAAAAAAAAAAAAAAAABo"}}), {0, 1, 0, 0, 0}},
        {"last field of a record", Patterns({{kBbsName4, "BBS12345"}}), {0, 0, 0, 1, 0}},
        {"trimmed of tab and no-break space", Patterns({{kCity, "\t"}}), {0, 0, 0, 0, 0}},
        {"city ~* (NULs, blanks)", Patterns({{kCity, "~*"}}), {0, 1, 0, 1, 0}},
        {"city ~= (NULs, blanks)", Patterns({{kCity, "~="}}), {1, 0, 1, 0, 1}},
        {"state of no-break spaces is empty", Patterns({{kState, "~="}}), {1, 1, 1, 1, 1}},
        {"NUL after blanks is not there", Patterns({{kZip, "~*"}}), {0, 0, 0, 0, 0}},
        {"literal ? in the remarks", Patterns({{kRemarks, "?"}}), {1, 0, 0, 0, 0}},
        {"undefined byte", Patterns({{kName, "A\x81Z"}}), {0, 0, 0, 0, 1}},
    };
    // Works because Latin-1 maps bytes and characters one to one: toLatin1 gives back the bytes
    // written in the table, and Decode then reads them as the stored records are read. It edits
    // the cases in place, so it has to run before they are copied into the combined list.
    for (Case& c : cases) {
        // Patterns are typed text: Latin-1 above reads as the characters meant.
        for (QString& p : c.patterns) p = Ansi::Decode(p.toLatin1());
    }
    // Characters that no byte stands for: never found, not even as "?".
    SearchFields omega;
    // Record 0 has "why?" in its remarks. If the omega were replaced by "?" on conversion to
    // bytes, this pattern would become "why?" and match by mistake.
    omega[kRemarks] = QStringLiteral("why\u03a9");
    SearchFields euro;
    // Built from the real character, so it needs no conversion. It must find the byte 0x80 in the
    // name of record 0.
    euro[kName] = QStringLiteral("\u20ac");
    SearchFields surrogate;
    // One character here, but two UTF-16 units in a QString. Replacing it with "?" would give
    // "y?", which the remarks "why?" of record 0 contain.
    surrogate[kRemarks] = QString::fromUcs4(U"y\U0001F600");
    std::vector<Case> all(std::begin(cases), std::end(cases));
    all.push_back({"character with no byte", omega, {0, 0, 0, 0, 0}});
    all.push_back({"euro sign", euro, {1, 0, 0, 0, 0}});
    all.push_back({"character outside the BMP", surrogate, {0, 0, 0, 0, 0}});

    for (const Case& c : all) {
        SCOPED_TRACE(c.what);
        // One matcher is built per pattern set and reused for all records, so a match must not
        // leave state behind that changes the next answer.
        const RecordMatcher matcher(c.patterns);
        for (size_t r = 0; r < std::size(records); ++r) {
            // Both routes are checked against the table and not just against each other; a shared
            // mistake would otherwise pass, and a failure message shows which route is wrong.
            const bool decoded =
                BookSearch::Matches(c.patterns, BookSearch::ValuesOf(R::FromBytes(records[r])));
            EXPECT_EQ(decoded, c.matches[r]) << "decoded, record " << r;
            EXPECT_EQ(matcher.Matches(records[r]), c.matches[r]) << "stored bytes, record " << r;
        }
    }
}

// Fixture for complete searches. It replaces the save, restore and transfer operations with
// recorders and supplies Book 2, whose four entries separate the cases: two cities start with
// "Bo", one is "boston" and one is empty.
class BookSearchTest : public BooksTest {
protected:
    void SetUp() override {
        session.search().SetTransfers(BookTransferHooks{
            [this](int book) {
                // Recorded before the success check, so a refused save counts as an attempt too.
                saves.push_back(book);
                if (!saveSucceeds) return false;
                // The saved-book area gets the names, as "Save Book" does.
                TempDataDir::Write(BookFileNameOf(5), TempDataDir::Read(BookFileNameOf(book)));
                return true;
            },
            [this](int book) {
                // Only notes the request; the book file is not put back, so tests can check that a
                // restore was asked for but not its contents.
                restores.push_back(book);
                return true;
            },
            [this](int target, int first, int n) {
                EXPECT_EQ(ctx.book.OpenBookNo, searchedBook) << "the source book is open";
                // The names are copied while the transfer is running, when the searched book is
                // still open and its matches are selected. By the end of the search the book is
                // closed again.
                transferred = session.names().selectNames().SelectedTexts();
                transfer = {target, first, n};
            }});
        WriteBook(2, {Entry(QStringLiteral("Carl"), QStringLiteral("Bozeman")),
                      Entry(QStringLiteral("Anna"), QStringLiteral("Boston")),
                      Entry(QStringLiteral("Bert"), QStringLiteral("boston")),
                      Entry(QStringLiteral("Dora"))});
    }

    // The search form is left with "&Done" after `typing`.
    void FillForm(std::function<void(InputDataEditor&)> typing) {
        // The script runs later, inside SearchBooks, so typing is captured by value; a reference
        // to the parameter would dangle by then.
        inputData.script.Then([typing](InputDataEditor& e) {
            EXPECT_TRUE(e.searchMode());
            EXPECT_EQ(e.topLabel(), QStringLiteral("Enter search parameters"));
            typing(e);
            e.More();  // not offered in the search form
            e.Done();
        });
    }

    void Search(int book) {
        // Set before the search because the transfer hook compares it with the open book while
        // SearchBooks is still running.
        searchedBook = book;
        session.search().SearchBooks(book);
    }

    std::vector<int> saves, restores;
    bool saveSucceeds = true;
    QStringList transferred;
    // Target book, first and n as passed to the transfer hook. All zeros mean that no transfer
    // took place.
    std::array<int, 3> transfer{};
    int searchedBook = 0;
};

TEST_F(BookSearchTest, MatchesAreTransferredToBook4AfterTheQuestion) {
    FillForm([](InputDataEditor& e) { e.Edit(EntryField::City, QStringLiteral("Bo")); });
    Search(2);
    EXPECT_EQ(prompter.Texts(),
              QStringList{QStringLiteral("2 matching record(s) found.\r\rThey will be "
                                         "transferred to Book4.")});
    EXPECT_EQ(prompter.shown[0].buttons, Prompter::Buttons::OkCancel);
    // The names arrive sorted, although Carl was written before Anna. Bert's "boston" is left out
    // because of its lower-case b.
    EXPECT_EQ(transferred, (QStringList{QStringLiteral("Anna"), QStringLiteral("Carl")}));
    EXPECT_EQ(transfer, (std::array<int, 3>{4, 1, 2}));
    EXPECT_EQ(ctx.book.nameIndex.Find(QStringLiteral("Carl")), std::optional<qint16>(1));
    EXPECT_EQ(ctx.book.OpenBookNo, 0);
    EXPECT_TRUE(saves.empty());
    EXPECT_EQ(inputData.captions, QStringList{QStringLiteral("Book 2 Search")});
}

TEST_F(BookSearchTest, CancellingTheQuestionTransfersNothing) {
    // Dora is the one entry without a city, hence the count of 1 in the question.
    FillForm([](InputDataEditor& e) { e.Edit(EntryField::City, QStringLiteral("~=")); });
    prompter.Next(Prompter::Answer::Cancel);
    Search(2);
    EXPECT_EQ(prompter.Texts().front().left(27), QStringLiteral("1 matching record(s) found."));
    EXPECT_TRUE(transferred.isEmpty());
}

TEST_F(BookSearchTest, NoMatchesAndEmptyPatternsAreReported) {
    FillForm([](InputDataEditor& e) { e.Edit(EntryField::Name, QStringLiteral("Zed")); });
    Search(2);
    EXPECT_EQ(prompter.Texts(), QStringList{QStringLiteral("There are no matching records")});

    // Drops the message of the first search, so that the check below sees only what the second one
    // shows.
    prompter.shown.clear();
    FillForm([](InputDataEditor&) {});
    Search(2);
    EXPECT_TRUE(prompter.shown.empty()) << "every pattern empty: the search stops";
    EXPECT_TRUE(transferred.isEmpty());
}

TEST_F(BookSearchTest, PatternsTypedIntoTheListWindowsCount) {
    FillForm([this](InputDataEditor& e) {
        // Queued before OpenList, which runs the script. The row and cell 3, 1 stand for
        // BbsName[3], so the "~*" typed there selects Eve and passes over Fay, whose BBS names are
        // empty.
        lists.script.Then([](EntryLists& l) {
            l.Edit(ListKind::Bbs, 3, 1, QStringLiteral("~*"));
            return false;  // Cancel keeps what was typed in the rows
        });
        e.OpenList(ListKind::Bbs);
        e.Enter(EntryControl::Name);  // Enter moves nowhere in the search form
    });
    BookRecord board = Entry(QStringLiteral("Eve"));
    board.BbsName[3] = QStringLiteral("Exec");
    WriteBook(3, {Entry(QStringLiteral("Fay")), board});
    Search(3);
    EXPECT_EQ(lists.opened, (std::vector<ListKind>{ListKind::Bbs}));
    EXPECT_EQ(transferred, QStringList{QStringLiteral("Eve")});
    // A pattern left in the row would still be there for whatever uses the lists next.
    EXPECT_EQ(session.lists().Cell(ListKind::Bbs, 3, 1), QString()) << "the rows are emptied";
}

TEST_F(BookSearchTest, AddingToBook4WhenItHasData) {
    WriteBook(4, {Entry(QStringLiteral("Kept"))});
    // Answers the question about adding to Book4. Yes means no save is needed and the existing
    // file stays, with the matches going to the same target, 4.
    prompter.Next(Prompter::Answer::Yes);
    FillForm([](InputDataEditor& e) { e.Edit(EntryField::City, QStringLiteral("Bo")); });
    Search(2);
    EXPECT_EQ(prompter.shown[0].text, QStringLiteral("Book4 already contains data.  Do you wish to "
                                                     "add any names found to Book4?"));
    EXPECT_EQ(prompter.shown[0].defaultButton, std::optional(Prompter::Answer::No));
    EXPECT_TRUE(saves.empty());
    EXPECT_EQ(transfer[0], 4);
    EXPECT_TRUE(TempDataDir::Exists(BookFileNameOf(4)));
}

TEST_F(BookSearchTest, RefusingBothQuestionsAboutBook4StopsTheSearch) {
    WriteBook(4, {Entry(QStringLiteral("Kept"))});
    // The first No declines adding to Book4, the second declines saving it. Both questions come
    // before the form, so no form script is queued and no caption may appear.
    prompter.Next(Prompter::Answer::No);
    prompter.Next(Prompter::Answer::No);
    Search(2);
    EXPECT_EQ(prompter.Texts().back(), QStringLiteral("OK to temporarily save Book4 data?"));
    EXPECT_TRUE(inputData.captions.isEmpty());
    EXPECT_TRUE(saves.empty());
}

TEST_F(BookSearchTest, SearchingBook4ItselfAfterSavingItFindsNoRecords) {
    WriteBook(4, {Entry(QStringLiteral("Kept"), QStringLiteral("Boston"))});
    SelectForDialing(4, QStringLiteral("Kept"));
    // Removes anything shown while the entry was being selected, leaving only the prompts of the
    // search.
    prompter.shown.clear();
    prompter.Next(Prompter::Answer::No);
    prompter.Next(Prompter::Answer::Yes);
    FillForm([](InputDataEditor& e) { e.Edit(EntryField::City, QStringLiteral("Bo")); });
    Search(4);
    EXPECT_EQ(saves, std::vector<int>{4});
    EXPECT_FALSE(ctx.main.EntryShown) << "the selection is cleared before saving";
    // Saving empties Book4 before it is searched, so its one Boston entry can no longer be found
    // there and survives only in Book 5, where the save hook copied it.
    EXPECT_EQ(prompter.Texts().back(), QStringLiteral("There are no records in Book4"));
    EXPECT_FALSE(TempDataDir::Exists(BookFileNameOf(4)));
    EXPECT_FALSE(ctx.commands.IsEnabled(BookCommand::BookButton, 4));
    EXPECT_EQ(ReadBook(5).size(), 1u) << "the saved data stays in the saved-book area";
    // Running out of records does not bring the saved data back, unlike cancelling the form.
    EXPECT_TRUE(restores.empty());
}

TEST_F(BookSearchTest, CancellingTheFormAfterSavingBook4RestoresItAtOnce) {
    WriteBook(4, {Entry(QStringLiteral("Kept"))});
    prompter.Next(Prompter::Answer::No);
    prompter.Next(Prompter::Answer::Yes);
    // A pattern is typed before cancelling to show that Cancel discards the search even when the
    // form is filled in.
    inputData.script.Then([](InputDataEditor& e) {
        e.Edit(EntryField::Name, QStringLiteral("A"));
        e.Cancel();
    });
    Search(2);
    EXPECT_EQ(saves, std::vector<int>{4});
    EXPECT_EQ(restores, std::vector<int>{4});
    EXPECT_TRUE(transferred.isEmpty());

    // Without a save there is nothing to restore.
    restores.clear();
    inputData.script.Then([](InputDataEditor& e) { e.Cancel(); });
    // With no Book4 file the search asks nothing about it and goes straight to the form, so no
    // answers are queued and no save takes place.
    RemoveFile(BookFileNameOf(4));
    Search(2);
    EXPECT_TRUE(restores.empty());
}

TEST_F(BookSearchTest, AFailedSaveStopsTheSearchAndKeepsBook4) {
    WriteBook(4, {Entry(QStringLiteral("Kept"))});
    saveSucceeds = false;
    prompter.Next(Prompter::Answer::No);
    prompter.Next(Prompter::Answer::Yes);
    Search(2);
    EXPECT_TRUE(inputData.captions.isEmpty());
    // The file may be removed only after a successful save; otherwise the sole copy of the data
    // would be lost.
    EXPECT_TRUE(TempDataDir::Exists(BookFileNameOf(4)));
}

TEST_F(BookSearchTest, TheSearchIsRefusedDuringACallAndNeedsTheTransfers) {
    ctx.call.RedialPending = true;
    Search(2);
    EXPECT_EQ(prompter.Texts(), QStringList{kStopMessageText});
    // Lifted again so that the refusal below can come only from the missing hooks.
    ctx.call.RedialPending = false;

    // Empty hooks make the search unavailable, and SearchBooks then returns without opening the
    // form.
    session.search().SetTransfers({});
    EXPECT_FALSE(session.search().Available());
    Search(2);
    EXPECT_TRUE(inputData.captions.isEmpty());
}

}  // namespace
