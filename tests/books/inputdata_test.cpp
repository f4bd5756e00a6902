/*
 * Plays the window for adding names to an address book and checks what reaches the book file. A
 * test first queues a script on the fixture's inputData, then calls AddNames, which runs the
 * script against the editor: it types into fields, opens list windows and presses More, Done or
 * Cancel. Scripts for the list windows go into a queue of their own and must be there before the
 * window opens. After AddNames returns, the test reads the book back from disk and looks at the
 * messages, the focus moves and the shared context.
 */
#include <gtest/gtest.h>

#include <QFile>

#include "books/inputdataeditor.h"
#include "booksfixture.h"

namespace {

class InputDataTest : public BooksTest {
protected:
    // This is the editor under test, while the fixture's inputData is the scripted window that it
    // talks to.
    InputDataEditor& editor() { return session.inputData(); }

    // Drops the result of Edit, which carries the shortened text when the input was too long. A
    // test that needs it calls Edit itself.
    static void Type(InputDataEditor& e, EntryField field, const QString& text) {
        e.Edit(field, text);
    }
};

// The Polish and Greek letters have no place in the stored character set and become question
// marks, one for each letter, while the u with umlaut survives. Both damaged fields of the first
// entry share one message.
TEST_F(InputDataTest, AnEntryThatLosesCharactersIsStoredAndTheFieldsAreNamedOnce) {
    WriteBook(2, {Entry(QStringLiteral("Old"))});
    inputData.script.Then([this](InputDataEditor& e) {
        Type(e, EntryField::Name, QString::fromUtf8("\u0141ukasz"));
        Type(e, EntryField::City, QStringLiteral("Warsaw"));
        lists.script.Then([](EntryLists& l) {
            // Row 1, column 1 is the identifier of the second phone, so it is reported as
            // Identifier 2 and stored in PhoneLabel[1].
            l.Edit(ListKind::Phone, 1, 1, QString::fromUtf8("\u03B3\u03C1"));  // Greek
            return true;
        });
        e.OpenList(ListKind::Phone);
        e.More();
        // The next entry fits: nothing more is said.
        Type(e, EntryField::Name, QString::fromUtf8("M\u00FCller"));
        e.Done();
    });
    editor().AddNames(2);
    EXPECT_EQ(prompter.Texts(),
              QStringList{QStringLiteral("Some characters of Name and Identifier 2 cannot be "
                                         "stored and were saved as \"?\".")});
    // Index 0 is the entry written at the start, so the two new ones are at 1 and 2.
    const std::vector<BookRecord> records = ReadBook(2);
    ASSERT_EQ(records.size(), 3u);
    EXPECT_EQ(records[1].Name.trimmed(), QStringLiteral("?ukasz"));
    EXPECT_EQ(records[1].City.trimmed(), QStringLiteral("Warsaw"));
    EXPECT_EQ(records[1].PhoneLabel[1].trimmed(), QStringLiteral("??"));
    EXPECT_EQ(records[2].Name.trimmed(), QString::fromUtf8("M\u00FCller"));
}

// More writes the entry at once, so a later Cancel can only drop what was typed since. The book
// starts with one record, which gives the two stored entries the numbers 2 and 3.
TEST_F(InputDataTest, MoreMoreCancelKeepsTheTwoStoredEntriesAndNothingOfTheThird) {
    WriteBook(2, {Entry(QStringLiteral("Old"))});
    inputData.script.Then([this](InputDataEditor& e) {
        EXPECT_TRUE(e.form().logging);
        EXPECT_FALSE(e.form().jobCode);
        Type(e, EntryField::Name, QStringLiteral("  Anna  "));
        Type(e, EntryField::Company, QStringLiteral(" Acme "));
        Type(e, EntryField::City, QStringLiteral(" Oslo "));
        e.SetJobCode(true);
        // The list script has to be queued before OpenList, which runs it before returning.
        lists.script.Then([](EntryLists& l) {
            l.Edit(ListKind::Phone, 0, 0, QStringLiteral("555-0100"));
            l.Edit(ListKind::Phone, 0, 1, QStringLiteral("home"));
            return true;
        });
        e.OpenList(ListKind::Phone);
        e.More();
        // The fields start afresh for the next entry.
        EXPECT_TRUE(e.form().Text(EntryField::Name).isEmpty());
        EXPECT_TRUE(e.form().logging);
        EXPECT_FALSE(e.form().jobCode);
        // An empty queue proves that the list window was really opened and its script played.
        EXPECT_TRUE(lists.script.Empty());
        Type(e, EntryField::Name, QStringLiteral("Bert"));
        e.SetLogging(false);
        e.More();
        Type(e, EntryField::Name, QStringLiteral("Half typed"));
        e.Cancel();
        EXPECT_TRUE(inputData.closed);
    });
    editor().AddNames(2);

    EXPECT_EQ(inputData.captions, QStringList{QStringLiteral("Book 2 Input")});
    const std::vector<BookRecord> records = ReadBook(2);
    ASSERT_EQ(records.size(), 3u);
    const BookRecord& anna = records[1];
    EXPECT_EQ(anna.Name, QStringLiteral("Anna").leftJustified(25));
    EXPECT_EQ(anna.Company.trimmed(), QStringLiteral("Acme"));
    EXPECT_TRUE(anna.Company.startsWith(u'A')) << "name and company are stored trimmed";
    // The leading blank survives in the city. The trailing one cannot be told from the padding up
    // to 20 characters.
    EXPECT_EQ(anna.City, QStringLiteral(" Oslo").leftJustified(20)) << "others as typed";
    EXPECT_EQ(anna.RecNo, 2);
    EXPECT_EQ(anna.LogCalls, 1);
    EXPECT_EQ(anna.AskJobCode, 1);
    EXPECT_EQ(anna.PhoneNumber[0].trimmed(), QStringLiteral("555-0100"));
    EXPECT_EQ(anna.PhoneLabel[0].trimmed(), QStringLiteral("home"));
    const BookRecord& bert = records[2];
    EXPECT_EQ(bert.Name.trimmed(), QStringLiteral("Bert"));
    EXPECT_EQ(bert.RecNo, 3);
    EXPECT_EQ(bert.LogCalls, 0);
    EXPECT_EQ(bert.AskJobCode, 0);
    EXPECT_TRUE(bert.PhoneNumber[0].trimmed().isEmpty())
        << "the entry before's numbers do not carry over";
    // The count is kept by book number and includes the record that was there before. OpenBookNo
    // is 0 once no book is open.
    EXPECT_EQ(ctx.book.RecordCount[2], 3);
    EXPECT_EQ(ctx.book.OpenBookNo, 0);
}

TEST_F(InputDataTest, DoneStoresTheEntryAndClosesTheBook) {
    WriteBook(1, {Entry(QStringLiteral("First"))});
    inputData.script.Then([](InputDataEditor& e) {
        Type(e, EntryField::Name, QStringLiteral("Second"));
        e.Done();
        // Unlike More, Done leaves the typed text in the form.
        EXPECT_TRUE(e.form().Text(EntryField::Name) == QStringLiteral("Second"));
    });
    editor().AddNames(1);
    EXPECT_TRUE(inputData.closed);
    EXPECT_EQ(NamesOf(1), (QStringList{QStringLiteral("First"), QStringLiteral("Second")}));
    // Book 1 has two records ahead of its entries, which NamesOf leaves out. "First" is therefore
    // at index 2 and "Second" at index 3, with record number 4.
    EXPECT_EQ(ReadBook(1)[3].RecNo, 4);
    EXPECT_EQ(ctx.book.OpenBookNo, 0);
}

// Book 3 starts without a file and must end without one, its button disabled. Book 1 keeps its
// file because that still holds the two leading records.
TEST_F(InputDataTest, CancelInAnEmptyBookDeletesItsFileExceptForBookOne) {
    for (int book : {3, 1}) {
        SCOPED_TRACE(book);
        inputData.script.Then([](InputDataEditor& e) {
            Type(e, EntryField::Name, QStringLiteral("Never stored"));
            e.Cancel();
        });
        if (book == 1) WriteBook(1, {});
        editor().AddNames(book);
        EXPECT_EQ(TempDataDir::Exists(BookFileNameOf(book)), book == 1);
    }
    EXPECT_FALSE(ctx.commands.IsEnabled(BookCommand::BookButton, 3));
    EXPECT_EQ(ReadBook(1).size(), 2u);
}

// A name of blanks counts as empty. More and Done each show the message and put the focus back on
// the name, so both lists hold the same item twice.
TEST_F(InputDataTest, MoreAndDoneRefuseAnEmptyName) {
    inputData.script.Then([this](InputDataEditor& e) {
        Type(e, EntryField::Name, QStringLiteral("   "));
        e.More();
        e.Done();
        EXPECT_FALSE(inputData.closed);
        EXPECT_EQ(inputData.focus,
                  (std::vector<EntryControl>{EntryControl::Name, EntryControl::Name}));
        e.Cancel();
    });
    editor().AddNames(2);
    EXPECT_EQ(prompter.Texts(), QStringList(2, QStringLiteral("No Name entered")));
    // Nothing was stored in book 2, so Cancel leaves no file behind.
    EXPECT_FALSE(TempDataDir::Exists(BookFileNameOf(2)));
}

// The typed name is trimmed and then compared as a whole and with regard to case. "smith" and
// "Smith, Al" are therefore new names next to "Smith", while "Last One" shows that the final
// record is compared too.
TEST_F(InputDataTest, DuplicateNamesAreRefusedExactlyAfterTrimming) {
    WriteBook(1, {Entry(QStringLiteral("Smith")), Entry(QStringLiteral("Last One"))});
    struct Case {
        const char* typed;
        bool accepted;
    } cases[] = {{" Smith  ", false},
                 {"smith", true},
                 {"SMITH", true},
                 {"Last One", false},
                 {"Smith, Al", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        inputData.script.Then([&c](InputDataEditor& e) {
            Type(e, EntryField::Name, QString::fromLatin1(c.typed));
            // True means the name is free. When it is taken, the name field is emptied as well.
            EXPECT_EQ(e.CheckDuplicateName(), c.accepted);
            EXPECT_EQ(e.form().Text(EntryField::Name).isEmpty(), !c.accepted);
            // Cancelling keeps accepted names out of the file, so each case meets the same two
            // entries.
            e.Cancel();
        });
        prompter.shown.clear();
        editor().AddNames(1);
        if (!c.accepted) {
            ASSERT_EQ(prompter.Texts().size(), 1);
            // The message quotes the name as trimmed, not as typed.
            EXPECT_EQ(prompter.Texts()[0], QStringLiteral("'") +
                                               QString::fromLatin1(c.typed).trimmed() +
                                               QStringLiteral("' already exists in address "
                                                              "book1.\r\r(Use 'View Addr Book' "
                                                              "to change.)"));
        }
    }
}

// The comparison must see entries added in the same run, not only those present when the window
// opened.
TEST_F(InputDataTest, AnEntryStoredWithMoreCountsForTheDuplicateCheck) {
    inputData.script.Then([](InputDataEditor& e) {
        Type(e, EntryField::Name, QStringLiteral("Anna"));
        e.More();
        Type(e, EntryField::Name, QStringLiteral("Anna"));
        e.Done();  // refused: the name is emptied and the window stays
        EXPECT_TRUE(e.form().Text(EntryField::Name).isEmpty());
        e.Cancel();
    });
    editor().AddNames(2);
    EXPECT_EQ(NamesOf(2), QStringList{QStringLiteral("Anna")});
}

// Enter in the country field opens the BBS list and then goes on to Special. Enter in the name
// field opens the phone list and then goes on to Company. The other fields only move the focus.
TEST_F(InputDataTest, EnterMovesThroughTheFieldsAndOpensTheListWindows) {
    WriteBook(2, {Entry(QStringLiteral("Anna"))});
    inputData.script.Then([this](InputDataEditor& e) {
        e.Enter(EntryControl::Company);
        e.Enter(EntryControl::State);
        e.Enter(EntryControl::Remarks);
        e.Enter(EntryControl::Country);
        Type(e, EntryField::Name, QStringLiteral("Bert"));
        e.Enter(EntryControl::Name);
        // A duplicate stays in the name field; no list window opens.
        Type(e, EntryField::Name, QStringLiteral("Anna"));
        e.Enter(EntryControl::Name);
        e.Cancel();
    });
    editor().AddNames(2);
    EXPECT_EQ(inputData.focus,
              (std::vector<EntryControl>{EntryControl::Addr1, EntryControl::Zip,
                                         EntryControl::Logging, EntryControl::Special,
                                         EntryControl::Company, EntryControl::Name}));
    EXPECT_EQ(lists.opened, (std::vector<ListKind>{ListKind::Bbs, ListKind::Phone}));
}

// The first window puts a number in row 2, and the second, reached through Enter, must find that
// cell empty. An empty name does not keep the list from opening.
TEST_F(InputDataTest, EnterInTheNameFieldEmptiesThePhoneListFirst) {
    inputData.script.Then([this](InputDataEditor& e) {
        lists.script.Then([](EntryLists& l) {
            l.Edit(ListKind::Phone, 2, 0, QStringLiteral("555"));
            return false;
        });
        e.OpenList(ListKind::Phone);
        lists.script.Then([](EntryLists& l) {
            EXPECT_TRUE(l.Cell(ListKind::Phone, 2, 0).isEmpty());
            return false;
        });
        e.Enter(EntryControl::Name);
        e.Cancel();
    });
    editor().AddNames(2);
    // Without this count, a second window that never opened would skip the check inside its script
    // unnoticed.
    EXPECT_EQ(lists.opened.size(), 2u);
}

// The message gives the length as typed, 11 or 13, next to the limit, 10 for the zip code and 12
// for this list cell. Edit returns the shortened text so that the window can show it.
TEST_F(InputDataTest, TooLongTextIsCutWithTheLengthMessage) {
    inputData.script.Then([this](InputDataEditor& e) {
        const std::optional<QString> cut = e.Edit(EntryField::Zip, QStringLiteral("12345678901"));
        ASSERT_TRUE(cut);
        EXPECT_EQ(*cut, QStringLiteral("1234567890"));
        EXPECT_EQ(prompter.beeps, 1);
        lists.script.Then([](EntryLists& l) {
            // This script returns a bool, so it needs EXPECT: a failing ASSERT would return
            // without a value, which does not compile here.
            EXPECT_EQ(l.Edit(ListKind::Bbs, 3, 1, QStringLiteral("abcdefghijklm")),
                      std::optional<QString>(QStringLiteral("abcdefghijkl")));
            return true;
        });
        e.OpenList(ListKind::Bbs);
        e.Cancel();
    });
    editor().AddNames(2);
    EXPECT_EQ(prompter.Texts(),
              (QStringList{QStringLiteral(" 11 characters entered.\rmax =  10"),
                           QStringLiteral(" 13 characters entered.\rmax =  12")}));
}

// No script is queued for either call, so the selection is lost by opening its own book, not by an
// entry that the test types.
TEST_F(InputDataTest, AddingToTheSelectedEntrysBookClearsTheSelection) {
    WriteBook(2, {Entry(QStringLiteral("Anna"))});
    WriteBook(3, {Entry(QStringLiteral("Carl"))});
    SelectForDialing(2, QStringLiteral("Anna"));
    editor().AddNames(3);  // another book: the selection is read again
    EXPECT_TRUE(ctx.main.EntryShown);
    EXPECT_EQ(session.names().selectName().listBook(), 2);
    editor().AddNames(2);
    EXPECT_FALSE(ctx.main.EntryShown);
    EXPECT_EQ(ctx.selection.ChosenBook, 0);
}

TEST_F(InputDataTest, ABookThatIsFullRefusesTheNextEntry) {
    // A sparse file of 32767 zeroed records: the last one, with RecNo 0, is
    // taken for the first new entry, and then the book is full.
    {
        QFile file(BookFileNameOf(2));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        // Growing the file by resize fills it with zeros, which gives every record the number 0
        // without writing them one by one.
        ASSERT_TRUE(file.resize(qint64(kMaxRecords) * BookRecord::kSize));
    }
    inputData.script.Then([this](InputDataEditor& e) {
        Type(e, EntryField::Name, QStringLiteral("Last"));
        e.More();
        Type(e, EntryField::Name, QStringLiteral("One too many"));
        e.Done();
        // A refused entry must not be lost: the window stays open and the text stays in its field.
        EXPECT_FALSE(inputData.closed);
        EXPECT_EQ(e.form().Text(EntryField::Name), QStringLiteral("One too many"));
        e.Cancel();
    });
    editor().AddNames(2);
    ASSERT_FALSE(prompter.shown.empty());
    EXPECT_EQ(prompter.shown.back().text,
              QStringLiteral("Book 2 is full: a book holds at most 32767 records."));
    QFile file(BookFileNameOf(2));
    // The first entry went into the existing last record, so the file has not grown. That record
    // has number 32767 and starts after 32766 others.
    EXPECT_EQ(file.size(), qint64(kMaxRecords) * BookRecord::kSize);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    ASSERT_TRUE(file.seek(qint64(kMaxRecords - 1) * BookRecord::kSize));
    const BookRecord last = BookRecord::FromBytes(file.read(BookRecord::kSize));
    EXPECT_EQ(last.Name.trimmed(), QStringLiteral("Last"));
    EXPECT_EQ(last.RecNo, kMaxRecords);
}

}  // namespace
