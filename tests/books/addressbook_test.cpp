/*
 * Plays scripted actions in the address book window of book 2 and checks what reaches the book on
 * disk, the messages and the main window. SetUp writes three records; View queues the name to
 * choose and the actions to play, and both run inside its single call to ViewEditBook. Hooks and
 * answers must therefore be in place before the step that uses them, while results on disk are
 * read after View has returned. Two tests without the fixture check on their own how a notes file
 * name is taken out of a remarks text.
 */
#include <gtest/gtest.h>

#include "base/constants.h"
#include "books/addressbookeditor.h"
#include "books/entrynotes.h"
#include "booksfixture.h"

namespace {

// Compared as a whole, so the \r is part of the expected text. Tests that expect one question
// compare the full list of messages with this single string, which also catches a second question.
const QString kSaveQuestion =
    QStringLiteral("You made changes to this record.\rDo you wish to save them?");

class AddressBookTest : public BooksTest {
protected:
    // The order on disk differs from the order in the list: Anna is record 2, at index 1 of
    // ReadBook(2), yet comes first in the list Anna, Bert, Carl. Code that mixes up record number
    // and list position therefore fails these tests.
    void SetUp() override {
        BookRecord anna = Entry(QStringLiteral("Anna"), QStringLiteral("Oslo"));
        anna.Company = QStringLiteral("Acme");
        anna.PhoneNumber[0] = QStringLiteral("555-0100");
        WriteBook(2, {Entry(QStringLiteral("Carl")), anna, Entry(QStringLiteral("Bert"))});
    }

    // View/Edit of book 2 with `name` chosen and `script` played in the window.
    void View(const QString& name, std::function<void(AddressBookEditor&)> script) {
        // Both scripts are queued first, because the choice and the window run to their end inside
        // ViewEditBook.
        selectName.script.Then(ScriptedSelectName::Pick(name));
        addressBook.script.Then(std::move(script));
        session.browser().ViewEditBook(2);
        // Proves that the window opened; expectations inside a script that never ran would
        // otherwise go unnoticed. A failed ASSERT leaves only this helper, so the calling test
        // still goes on.
        ASSERT_EQ(addressBook.captions.size(), 1);
    }

    // File names passed to the openEntryNotes hook, in the order of the calls. It stays empty
    // unless a test installs the hook.
    std::vector<QString> notesOpened;
};

TEST_F(AddressBookTest, AChangeIsSavedOnOkAfterMessageFive) {
    // Gives the main window a selection to lose. Without it the last two checks would hold even if
    // saving cleared nothing.
    SelectForDialing(2, QStringLiteral("Bert"));
    View(QStringLiteral("Anna"), [this](AddressBookEditor& e) {
        e.Edit(EntryField::Company, QStringLiteral("Acme Inc"));
        // Leaving the phone list with Cancel does not undo the change.
        e.OpenList(ListKind::Phone);
        e.Done();
        EXPECT_TRUE(addressBook.closed);
    });
    EXPECT_EQ(messageView.texts, QStringList{kSaveQuestion});
    // Index 1 is the second record on disk, so RecNo must still be 2: the entry is rewritten in
    // its place. Fields read back are trimmed because the book pads them with blanks.
    const BookRecord saved = ReadBook(2)[1];
    EXPECT_EQ(saved.Company.trimmed(), QStringLiteral("Acme Inc"));
    EXPECT_EQ(saved.RecNo, 2);
    EXPECT_EQ(saved.PhoneNumber[0].trimmed(), QStringLiteral("555-0100"));
    // Saving cleared the main window's selection, so nothing is handed over.
    EXPECT_FALSE(ctx.main.EntryShown);
    EXPECT_EQ(ctx.selection.ChosenBook, 0);
}

TEST_F(AddressBookTest, ASaveThatLosesCharactersKeepsTheRestAndSaysWhichFields) {
    View(QStringLiteral("Anna"), [this](AddressBookEditor& e) {
        // The L with stroke and the z with acute are not in Windows-1252, the o with acute is, so
        // four letters come back as "?", o acute, d, "?".
        e.Edit(EntryField::City, QString::fromUtf8("\u0141\u00F3d\u017A"));
        e.Edit(EntryField::Company, QString::fromUtf8("Caf\u00E9 \u20AC"));  // fits
        // The telephone sign takes two UTF-16 units in a QString, yet must become one "?" and not
        // two.
        e.Edit(EntryField::Remarks, QString::fromUtf8("call \U0001F4DE"));
        e.Done();
    });
    // One message names both fields that lost something, and Company, whose accent and euro sign
    // fit, is not among them.
    EXPECT_EQ(prompter.Texts(),
              QStringList{QStringLiteral("Some characters of City and Remarks cannot be stored "
                                         "and were saved as \"?\".")});
    const BookRecord saved = ReadBook(2)[1];
    EXPECT_EQ(saved.City.trimmed(), QString::fromUtf8("?\u00F3d?"));
    EXPECT_EQ(saved.Company.trimmed(), QString::fromUtf8("Caf\u00E9 \u20AC"));
    EXPECT_EQ(saved.Remarks.trimmed(), QStringLiteral("call ?"));
    EXPECT_EQ(saved.PhoneNumber[0].trimmed(), QStringLiteral("555-0100"));
}

TEST_F(AddressBookTest, CancelOnMessageFiveWritesNothingAndDoneHandsTheEntryOver) {
    View(QStringLiteral("Anna"), [this](AddressBookEditor& e) {
        e.Edit(EntryField::City, QStringLiteral("Bergen"));
        // The answer must be queued before Done, which asks the question. This one turns the save
        // down, so Oslo stays on disk.
        messageView.answers.push_back({true, false});
        e.Done();
    });
    EXPECT_EQ(messageView.texts, QStringList{kSaveQuestion});
    EXPECT_EQ(ReadBook(2)[1].City.trimmed(), QStringLiteral("Oslo"));
    // Unlike after a save, the selection is not cleared here, so Done can hand Anna and her first
    // number to the main window.
    EXPECT_TRUE(ctx.main.EntryShown);
    EXPECT_EQ(ctx.main.nameText, QStringLiteral("Anna"));
    EXPECT_EQ(ctx.main.numberText, QStringLiteral("555-0100"));
}

TEST_F(AddressBookTest, WithMessageFiveTurnedOffChangesAreSavedWithoutAsking) {
    // The setting is written before the window opens, and the change must then reach the book with
    // no question at all.
    ctx.ini.Write(QStringLiteral("MsgOptions"), QStringLiteral("MS5"), QStringLiteral("0"));
    View(QStringLiteral("Anna"), [this](AddressBookEditor& e) {
        lists.script.Then([](EntryLists& l) {
            // Row 1 counts from zero and column 0 is the user id, so the text ends up in
            // BbsUserId[1]. Returning true accepts the edit; the script has to be queued before
            // OpenList runs it.
            l.Edit(ListKind::Bbs, 1, 0, QStringLiteral("anna@board"));
            return true;
        });
        e.OpenList(ListKind::Bbs);
        e.SetJobCode(true);
        e.Done();
    });
    EXPECT_TRUE(messageView.texts.isEmpty());
    const BookRecord saved = ReadBook(2)[1];
    EXPECT_EQ(saved.BbsUserId[1].trimmed(), QStringLiteral("anna@board"));
    EXPECT_EQ(saved.AskJobCode, 1);
}

TEST_F(AddressBookTest, AnUnchangedEntryIsNotAskedAbout) {
    View(QStringLiteral("Anna"), [](AddressBookEditor& e) {
        // The form gives the text without padding, so no trimmed() is needed here, and the blanks
        // in the stored record do not count as a change when Done compares.
        EXPECT_EQ(e.form().Text(EntryField::Company), QStringLiteral("Acme"));
        e.Done();
    });
    EXPECT_TRUE(messageView.texts.isEmpty());
    EXPECT_EQ(ctx.main.nameText, QStringLiteral("Anna"));
}

TEST_F(AddressBookTest, PrevNextStepsInListOrderAndBeepsAtTheEnds) {
    QStringList shown;
    View(QStringLiteral("Bert"), [&](AddressBookEditor& e) {
        // The list is Anna, Bert, Carl. From Bert the steps give Carl, then a beep at the end with
        // Carl still shown, then Bert and Anna, then a second beep with Anna still shown. On disk
        // Bert is the last record, so stepping by record number would beep at once.
        e.Step(1);
        shown << e.form().Text(EntryField::Name);
        e.Step(1);
        shown << e.form().Text(EntryField::Name);
        EXPECT_EQ(prompter.beeps, 1);
        e.Step(-1);
        e.Step(-1);
        shown << e.form().Text(EntryField::Name);
        e.Step(-1);
        shown << e.form().Text(EntryField::Name);
        EXPECT_EQ(prompter.beeps, 2);
        e.Done();
    });
    EXPECT_EQ(shown, (QStringList{QStringLiteral("Carl"), QStringLiteral("Carl"),
                                  QStringLiteral("Anna"), QStringLiteral("Anna")}));
    // The entry the window was left on is the one handed over.
    EXPECT_EQ(ctx.main.nameText, QStringLiteral("Anna"));
}

TEST_F(AddressBookTest, PrevNextAsksToSaveFirstAndIsRefusedWithoutANameOrDuringACall) {
    View(QStringLiteral("Anna"), [this](AddressBookEditor& e) {
        e.Edit(EntryField::Name, QStringLiteral("Anne"));
        // The list must be sorted again after the save and the position found anew: it is now
        // Anne, Bert, Carl, so the next entry is Bert and one step back finds Anne.
        e.Step(1);  // saves Anne and moves on in the list as it now is
        EXPECT_EQ(e.form().Text(EntryField::Name), QStringLiteral("Bert"));
        e.Step(-1);
        EXPECT_EQ(e.form().Text(EntryField::Name), QStringLiteral("Anne"));

        // An empty name blocks the step with a message. Putting back the saved name leaves nothing
        // to save, so the next refusal comes from the call alone.
        e.Edit(EntryField::Name, QString());
        e.Step(1);
        EXPECT_EQ(prompter.Texts().back(), QStringLiteral("No Name entered"));
        e.Edit(EntryField::Name, QStringLiteral("Anne"));
        ctx.call.Dialing = true;
        e.Step(1);
        EXPECT_EQ(prompter.Texts().back(), kStopMessageText);
        ctx.call.Dialing = false;
        EXPECT_EQ(e.form().Text(EntryField::Name), QStringLiteral("Anne"));
        e.CloseRequested();
    });
    // In file order: the renamed entry kept its place as record 2, although the list was sorted
    // again.
    EXPECT_EQ(NamesOf(2), (QStringList{QStringLiteral("Carl"), QStringLiteral("Anne"),
                                       QStringLiteral("Bert")}));
}

TEST_F(AddressBookTest, MoreTellsHowToNameANotesFile) {
    View(QStringLiteral("Anna"), [](AddressBookEditor& e) {
        e.MoreHint();
        e.Done();
    });
    EXPECT_EQ(prompter.Texts().front(),
              QStringLiteral("If you need more than 40 characters, enter a filename preceded by "
                             "a tilde (~) character (~filename) into the Remarks field.  Then "
                             "press Enter or click on the field."));
    // The first focus change is the one checked, as the hint sends the user to the field it talks
    // about.
    EXPECT_EQ(addressBook.focus.front(), EntryControl::Remarks);
}

TEST(EntryNotesName, TheNameAfterTheTildeMustBeABareShortName) {
    using Kind = EntryNotesName::Kind;
    // The name is the word right after the tilde; an extension is replaced by .txt, so
    // "~smith.doc" gives smith.txt. Eight characters still pass, twelve are refused, and so are
    // path separators, a leading dot or dash and a wildcard. A tilde followed by a blank or by
    // nothing counts as no name, and fileName stays empty unless the name is accepted.
    struct Case {
        const char* remarks;
        Kind kind;
        const char* file;
    } cases[] = {
        {"see the ~smith notes", Kind::Name, "smith.txt"},
        {"~smith.doc", Kind::Name, "smith.txt"},
        {"~12345678", Kind::Name, "12345678.txt"},
        {"no tilde here", Kind::None, ""},
        {"ends in ~", Kind::None, ""},
        {"~ spaced", Kind::None, ""},
        {"~abcdefghijkl", Kind::Refused, ""},
        {"~../etc", Kind::Refused, ""},
        {"~a/b", Kind::Refused, ""},
        {"~a\\b", Kind::Refused, ""},
        {"~.hidden", Kind::Refused, ""},
        {"~-rf", Kind::Refused, ""},
        {"~no*", Kind::Refused, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.remarks);
        const EntryNotesName n = EntryNotesNameOf(QString::fromLatin1(c.remarks));
        EXPECT_EQ(n.kind, c.kind);
        EXPECT_EQ(n.fileName, QString::fromLatin1(c.file));
    }
}

// The notes name is always a ".txt" name, so these are the program's files it
// can meet: the work file that every start deletes and the call logs.
TEST(EntryNotesName, NamesOfTheProgramsOwnFilesAreRefusedInEveryLetterCase) {
    using Kind = EntryNotesName::Kind;
    const char* reserved[] = {"temp", "Vokatel1", "Vokatel2", "Vokatel3", "Vokatel4"};
    for (const char* base : reserved) {
        const QString name = QString::fromLatin1(base);
        QString alternating = name;
        // Flips every second letter from the first on: "temp" becomes "TeMp" and "Vokatel1"
        // becomes "voKaTeL1". Digits have no case and stay.
        for (qsizetype i = 0; i < alternating.size(); i += 2)
            alternating[i] =
                alternating[i].isUpper() ? alternating[i].toLower() : alternating[i].toUpper();
        for (const QString& spelled : {name, name.toLower(), name.toUpper(), alternating}) {
            for (const QString& remarks :
                 {u'~' + spelled, QStringLiteral("see ~") + spelled + QStringLiteral(".doc now")}) {
                SCOPED_TRACE(remarks.toStdString());
                const EntryNotesName n = EntryNotesNameOf(remarks);
                EXPECT_EQ(n.kind, Kind::Reserved);
                // The spelling of the remarks is kept in fileName, so a message can quote what was
                // typed. With ".doc" typed the result is still the .txt name, and that is what has
                // to be compared with the reserved ones.
                EXPECT_EQ(n.fileName, spelled + QStringLiteral(".txt"));
            }
        }
    }
    // Names next to them stay free, and so do the other notes files.
    for (const char* free : {"tempo", "temp1", "Vokatel0", "Vokatel5", "Vokatel", "Vokanote",
                             "VOKANTE2", "VokaLst1", "Vokari", "AddrBk2"}) {
        SCOPED_TRACE(free);
        // The whole name has to match: "tempo" only begins like a reserved name, and 0 and 5 lie
        // just outside the numbers 1 to 4. None is longer than eight characters, so length cannot
        // be the cause of a failure here.
        EXPECT_EQ(EntryNotesNameOf(u'~' + QString::fromLatin1(free)).kind, Kind::Name);
    }
}

TEST_F(AddressBookTest, ANotesNameOfTheProgramsOwnFilesIsRefusedAndNoFileIsTouched) {
    // Takes the place of opening the notes, so a name that slips through is recorded.
    session.addressBook().openEntryNotes = [this](const QString& f) { notesOpened.push_back(f); };
    TempDataDir::Write(QStringLiteral("Vokatel2.txt"), "the log");
    View(QStringLiteral("Anna"), [&](AddressBookEditor& e) {
        e.Edit(EntryField::Remarks, QStringLiteral("~TEMP"));
        // One name goes through RemarksActivated and the other through Enter, since both ways lead
        // to the notes and both must refuse.
        e.RemarksActivated();
        e.Edit(EntryField::Remarks, QStringLiteral("calls in ~vokatel2"));
        e.Enter(EntryControl::Remarks);
        // The edited remarks make Done ask about saving; this answer declines.
        messageView.answers.push_back({true, false});
        e.Done();
    });
    EXPECT_TRUE(notesOpened.empty());
    EXPECT_FALSE(TempDataDir::Exists(QStringLiteral("TEMP.txt")));
    EXPECT_EQ(TempDataDir::Read(QStringLiteral("Vokatel2.txt")), QByteArray("the log"));
    EXPECT_EQ(prompter.Texts(),
              (QStringList{QStringLiteral("TEMP.txt is one of Vokari's own files; choose another "
                                          "name for the notes."),
                           QStringLiteral("vokatel2.txt is one of Vokari's own files; choose "
                                          "another name for the notes.")}));
}

TEST_F(AddressBookTest, TheRemarksOpenTheNamedNotesFileCreatedWhenMissing) {
    bool inUse = false;
    session.addressBook().openEntryNotes = [this](const QString& f) { notesOpened.push_back(f); };
    // The hook reads the local by reference, so the script can switch it to true halfway.
    session.addressBook().entryNotesInUse = [&inUse] { return inUse; };
    TempDataDir::Write(QStringLiteral("Jones.TXT"), "kept");
    View(QStringLiteral("Anna"), [&](AddressBookEditor& e) {
        e.Edit(EntryField::Remarks, QStringLiteral("some words ~smith "));
        e.RemarksActivated();
        // Typed in small letters, the name must find Jones.TXT, hand over the spelling on disk and
        // leave the content alone.
        e.Edit(EntryField::Remarks, QStringLiteral("~jones"));
        e.Enter(EntryControl::Remarks);
        e.Edit(EntryField::Remarks, QStringLiteral("~abcdefghijkl"));
        e.RemarksActivated();
        e.Edit(EntryField::Remarks, QStringLiteral("~../x"));
        e.RemarksActivated();
        e.Edit(EntryField::Remarks, QStringLiteral("nothing"));
        e.RemarksActivated();
        e.Edit(EntryField::Remarks, QStringLiteral("~smith"));
        // Set only now, so that the two openings before it succeed and the third, of a file that
        // exists by then, is refused.
        inUse = true;
        e.RemarksActivated();
        messageView.answers.push_back({true, false});
        e.Done();
    });
    EXPECT_EQ(notesOpened,
              (std::vector<QString>{QStringLiteral("smith.txt"), QStringLiteral("Jones.TXT")}));
    EXPECT_TRUE(TempDataDir::Exists(QStringLiteral("smith.txt")));
    // An empty result alone would not prove that the file was made, hence the check for its
    // existence before it.
    EXPECT_EQ(TempDataDir::Read(QStringLiteral("smith.txt")), QByteArray());
    EXPECT_EQ(TempDataDir::Read(QStringLiteral("Jones.TXT")), QByteArray("kept"));
    EXPECT_FALSE(TempDataDir::Exists(QStringLiteral("x.txt")));
    EXPECT_EQ(prompter.Texts(),
              (QStringList{QStringLiteral("Currently only 8 characters are permitted"),
                           QStringLiteral("Currently only 8 characters are permitted"),
                           QStringLiteral("Notepad is currently in use")}));
}

TEST_F(AddressBookTest, EnvelopeSavesFirstAndKeepsTheShownEntry) {
    int printed = 0;
    session.addressBook().printEnvelope = [&](int book, const BookRecord& entry) {
        ++printed;
        EXPECT_EQ(book, 2);
        EXPECT_EQ(entry.City.trimmed(), QStringLiteral("Lima"));
        // A return address chosen meanwhile goes through the same buffer and list.
        selectName.script.Then(ScriptedSelectName::Pick(QStringLiteral("Carl")));
        // Choosing Carl and listing book 3 during printing replace both the entry and the list the
        // window works with. The window has to restore them: the step after Envelope must lead
        // from Anna to Bert, not on from Carl or into the list that holds Zed.
        session.names().SelectName(2, SelectMode::View, QStringLiteral("Book 2"));
        WriteBook(3, {Entry(QStringLiteral("Zed"))});
        session.names().ListBook(3);
    };
    View(QStringLiteral("Anna"), [](AddressBookEditor& e) {
        EXPECT_TRUE(e.EnvelopeAvailable());
        e.Edit(EntryField::City, QStringLiteral("Lima"));
        e.Envelope();
        e.Step(1);
        EXPECT_EQ(e.form().Text(EntryField::Name), QStringLiteral("Bert"));
        e.Done();
    });
    EXPECT_EQ(printed, 1);
    // Saving cleared the pending choice; the return address chosen for the
    // envelope does not become one.
    EXPECT_FALSE(ctx.main.EntryShown);
    // Envelope asked and saved, so Done finds no change left and does not ask again.
    EXPECT_EQ(messageView.texts, QStringList{kSaveQuestion});
    EXPECT_EQ(ReadBook(2)[1].City.trimmed(), QStringLiteral("Lima"));
}

TEST_F(AddressBookTest, EnterMovesOnAndOpensTheListWindows) {
    View(QStringLiteral("Anna"), [this](AddressBookEditor& e) {
        lists.script.Then([](EntryLists& l) {
            EXPECT_EQ(l.Cell(ListKind::Phone, 0, 0), QStringLiteral("555-0100"));
            return false;
        });
        // The focus goes to Company, Special, Remarks and the buttons in turn, and on the way the
        // phone list opens before the BBS list. The queued script serves the first of the two
        // windows.
        e.Enter(EntryControl::Name);
        e.Enter(EntryControl::Country);
        e.Enter(EntryControl::Special);
        e.Enter(EntryControl::JobCode);
        e.Done();
    });
    EXPECT_EQ(addressBook.focus,
              (std::vector<EntryControl>{EntryControl::Company, EntryControl::Special,
                                         EntryControl::Remarks, EntryControl::Buttons}));
    EXPECT_EQ(lists.opened, (std::vector<ListKind>{ListKind::Phone, ListKind::Bbs}));
}

}  // namespace
