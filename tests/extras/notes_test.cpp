/*
 * Drives Notes against a scripted view, a recording launcher and a fake clock, then checks the
 * window text, the questions asked and the exact bytes left on disk. Opening a book loads its file
 * and adds a stamp, while opening an entry shows its file as it stands. Editing marks the text as
 * changed, saving writes or deletes the file, and closing asks about changes not yet saved. The
 * clock, prompter and context come from the shared fixture. Files are written before the opening
 * that reads them, and replies are queued before the call that asks for them.
 */
#include "extras/notes.h"

#include <gtest/gtest.h>

#include <QDir>

#include "extrasfixture.h"
#include "platform/codec.h"
#include "recordinglauncher.h"

namespace {

using Answer = Prompter::Answer;

// Keeps the window's text in a public field, so a test can read it or replace it without a real
// window. The focus counter lets a test see how often the focus was handed back.
class ScriptedNotesView : public NotesView {
public:
    void ShowText(const QString& t) override {
        text = t;
        ++shows;
    }
    QString Text() const override { return text; }
    void FocusText() override { ++focused; }

    QString text;
    int shows = 0;
    int focused = 0;
};

// The fake clock stands at Monday 21 December 2026, 10:00:00.
const QString kStamp = QStringLiteral("Monday, 21 December 2026    10:00:00    Smith, Al\r\n");

// Members are built in the order they are declared, so launcher and view must stand above notes,
// which is constructed from them and destroyed before them.
class NotesTest : public ExtrasFixture {
protected:
    NotesTest() { ctx.main.nameText = QStringLiteral("Smith, Al"); }

    // The user types: the text changes and the window says so.
    void Type(const QString& text) {
        // Setting the field alone tells notes nothing; the Edited() call after it is what marks
        // the text as changed.
        view.text = text;
        notes.Edited();
    }

    RecordingLauncher launcher;
    ScriptedNotesView view;
    Notes notes{ctx, messages, launcher, view};
};

TEST_F(NotesTest, TimeStampCarriesDateTimeAndTheMainWindowsName) {
    EXPECT_EQ(notes.TimeStamp(), kStamp);
    // With no name, the four spaces in front of it and the line break remain, so the layout of the
    // stamp does not depend on the name.
    ctx.main.nameText.clear();
    EXPECT_EQ(notes.TimeStamp(), QStringLiteral("Monday, 21 December 2026    10:00:00    \r\n"));
}

TEST_F(NotesTest, FileAndCaptionFollowTheBook) {
    struct Case {
        QString bookLabel;
        QString file;
        QString caption;
    };
    const Case cases[] = {
        {QString(), QStringLiteral("Vokanote.txt"), QStringLiteral("General Notes")},
        {QStringLiteral("book 1"), QStringLiteral("VokaNte1.txt"), QStringLiteral("Book1 Notes")},
        {QStringLiteral("book 3"), QStringLiteral("VokaNte3.txt"), QStringLiteral("Book3 Notes")},
        {QStringLiteral("book 5"), QStringLiteral("Vokanote.txt"), QStringLiteral("General Notes")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(qPrintable(c.bookLabel));
        // A label without notes of its own, such as "book 5", falls back to the general notes just
        // as the empty label does.
        ASSERT_TRUE(notes.OpenBook(NotesBookOf(c.bookLabel)));
        EXPECT_EQ(notes.fileName(), c.file);
        EXPECT_EQ(notes.caption(), c.caption);
        EXPECT_EQ(notes.mode(), NotesMode::Stamped);
        ASSERT_TRUE(notes.Close());
        EXPECT_EQ(notes.mode(), NotesMode::None);
    }
}

// The limit counts the stored characters, line break included: "abcd" has four and is dropped,
// while "abc\r\n" has five and stays. Kept text gains a closing line break only if it lacks one,
// bare \n becomes \r\n, and the byte E9 is read as é.
TEST_F(NotesTest, StampedOpeningKeepsOnlyNotesLongerThanFourCharacters) {
    struct Case {
        QByteArray stored;
        QString shown;  // before the stamp
    };
    const Case cases[] = {
        {"abc", QString()},
        {"abcd", QString()},
        {"abcde", QStringLiteral("abcde\r\n")},
        {"abc\r\n", QStringLiteral("abc\r\n")},
        {"one\ntwo\n", QStringLiteral("one\r\ntwo\r\n")},
        {"caf\xE9 notes\r\n", QStringLiteral("caf\u00E9 notes\r\n")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored.constData());
        TempDataDir::Write(QStringLiteral("VokaNte2.txt"), c.stored);
        ASSERT_TRUE(notes.OpenBook(2));
        // A dropped note leaves the stamp alone in the window; a kept one ends in a line break, so
        // the stamp starts on its own line.
        EXPECT_EQ(view.text, c.shown + kStamp);
        EXPECT_FALSE(notes.changed()) << "filling the window is no edit";
        notes.Close();
    }
}

TEST_F(NotesTest, SecondOpeningOnTheSameDayAddsAStampBelowTheSavedOne) {
    ASSERT_TRUE(notes.OpenBook(0));
    Type(view.text + QStringLiteral("Called about the invoice"));
    ASSERT_TRUE(notes.Save());
    ASSERT_TRUE(notes.Close());
    EXPECT_EQ(TempDataDir::Read(QStringLiteral("Vokanote.txt")),
              Ansi::Encode(kStamp + QStringLiteral("Called about the invoice\r\n")));

    // The clock advances in milliseconds: 60 * 60 * 1000 is one hour, which moves the second stamp
    // from 10:00:00 to 11:00:00.
    clock.Advance(60 * 60 * 1000);
    ASSERT_TRUE(notes.OpenBook(0));
    EXPECT_EQ(view.text,
              kStamp + QStringLiteral("Called about the invoice\r\n") +
                  QStringLiteral("Monday, 21 December 2026    11:00:00    Smith, Al\r\n"));
}

TEST_F(NotesTest, SaveWritesTheTrimmedTextWithOneLineBreak) {
    ASSERT_TRUE(notes.OpenEntry(QStringLiteral("smith.txt")));
    // The outer spaces, three in front and two behind, are trimmed; the line break inside the text
    // has to survive.
    Type(QStringLiteral("   Birthday 3 May \u00E9t\u00E9\r\nsecond line  "));
    ASSERT_TRUE(notes.Save());
    EXPECT_EQ(TempDataDir::Read(QStringLiteral("smith.txt")),
              QByteArray("Birthday 3 May \xE9t\xE9\r\nsecond line\r\n"));
    EXPECT_FALSE(notes.changed());
    // The count covers the whole test, so neither opening nor typing may have moved the focus;
    // only the save did.
    EXPECT_EQ(view.focused, 1) << "the focus goes back to the text";
}

TEST_F(NotesTest, NotesThatLoseCharactersAreSavedAndTheWindowIsNamed) {
    ASSERT_TRUE(notes.OpenBook(3));
    // Ł has no code in the single-byte encoding and turns into "?", while the long dash is stored
    // as byte 97. The loss is reported, yet Save still succeeds and the text counts as saved.
    Type(kStamp + QString::fromUtf8("Called \u0141ukasz \u2014 fine"));  // the dash fits
    ASSERT_TRUE(notes.Save());
    EXPECT_EQ(prompter.Texts(),
              QStringList{QStringLiteral("Some characters of Book3 Notes cannot be stored and "
                                         "were saved as \"?\".")});
    EXPECT_TRUE(
        TempDataDir::Read(QStringLiteral("VokaNte3.txt")).endsWith("Called ?ukasz \x97 fine\r\n"));
    EXPECT_FALSE(notes.changed());
}

// Clear puts a fresh stamp in place of the old notes. A text that is still nothing but that stamp
// holds no note, so saving it removes the file instead of writing the stamp.
TEST_F(NotesTest, ClearThenSaveDeletesTheFile) {
    TempDataDir::Write(QStringLiteral("VokaNte1.txt"), "old notes\r\n");
    ASSERT_TRUE(notes.OpenBook(1));
    notes.Clear();
    EXPECT_EQ(view.text, kStamp);
    // Clear counts as an edit even though the program fills the window, unlike the filling done on
    // opening.
    EXPECT_TRUE(notes.changed());
    ASSERT_TRUE(notes.Save());
    EXPECT_FALSE(TempDataDir::Exists(QStringLiteral("VokaNte1.txt")));
}

TEST_F(NotesTest, NoteAsLongAsTheClearedStampIsKept) {
    ASSERT_TRUE(notes.OpenBook(1));
    notes.Clear();
    // Two characters fewer plus \r\n gives exactly the stamp's length. Save must therefore compare
    // the content with the cleared stamp; a check of the length alone would delete this note.
    const QString note = QString(kStamp.size() - 2, u'x') + QStringLiteral("\r\n");
    ASSERT_EQ(note.size(), kStamp.size());
    Type(note);
    ASSERT_TRUE(notes.Save());
    // Trimming takes no line breaks: the note keeps its own and Save appends another, so the file
    // ends in two.
    EXPECT_EQ(TempDataDir::Read(QStringLiteral("VokaNte1.txt")),
              Ansi::Encode(note + QStringLiteral("\r\n")));
}

TEST_F(NotesTest, EmptyTextDeletesTheFileAndThenNothingIsPrinted) {
    TempDataDir::Write(QStringLiteral("Vokanote.txt"), "general notes\r\n");
    ASSERT_TRUE(notes.OpenBook(0));
    // Four spaces are trimmed to nothing, and an empty text is saved by deleting the file.
    Type(QStringLiteral("    "));
    ASSERT_TRUE(notes.Save());
    EXPECT_FALSE(TempDataDir::Exists(QStringLiteral("Vokanote.txt")));

    // Print works from the file on disk. With none there, it stops at this message before showing
    // its notice or calling the launcher.
    notes.Print();
    EXPECT_EQ(prompter.Texts(),
              QStringList{QStringLiteral("The file is empty or has not been saved.")});
    EXPECT_TRUE(messageView.texts.isEmpty());
    EXPECT_TRUE(launcher.opened.empty());
}

// The three characters of "abc" would be dropped in a book's notes, but entries have no such
// limit. As there is no stamp either, Clear leaves an empty text, and saving that deletes the
// file.
TEST_F(NotesTest, EntryNotesHaveNoStampAndClearEmptiesThem) {
    TempDataDir::Write(QStringLiteral("smith.txt"), "abc");
    ASSERT_TRUE(notes.OpenEntry(QStringLiteral("smith.txt")));
    EXPECT_EQ(view.text, QStringLiteral("abc")) << "entry notes are shown as they stand";
    EXPECT_EQ(notes.caption(), QStringLiteral("smith.txt"));
    notes.Clear();
    EXPECT_EQ(view.text, QString());
    ASSERT_TRUE(notes.Save());
    EXPECT_FALSE(TempDataDir::Exists(QStringLiteral("smith.txt")));
}

TEST_F(NotesTest, PrintHandsTheSavedFileToTheWordProcessor) {
    const QString notice = QStringLiteral(
        "The text will be placed into the Windows Write program.  From here it may be printed, "
        "saved to another file, or otherwise manipulated.");
    struct Case {
        const char* ini;  // [MsgOptions]
        bool cancel;
        bool asked;
        bool started;
    };
    const Case cases[] = {
        {"", false, true, true},
        {"", true, true, false},
        {"[MsgOptions]\r\nMS4=0\r\n", true, false, true},  // turned off: straight to Write
    };
    // The name on disk is in capitals, while the book's own name is VokaNte2.txt. The file is
    // found regardless of case, and the launcher receives the spelling on disk.
    TempDataDir::Write(QStringLiteral("VOKANTE2.TXT"), "saved notes\r\n");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.ini);
        TempDataDir::Write(QStringLiteral("Vokari.ini"), c.ini);
        messageView.texts.clear();
        messageView.answers = {{c.cancel, false}};
        launcher.opened.clear();
        ASSERT_TRUE(notes.OpenBook(2));
        // The unsaved edit makes window and file differ, so the checks below can tell which of the
        // two was printed.
        Type(view.text + QStringLiteral("unsaved"));

        notes.Print();

        EXPECT_EQ(messageView.texts, c.asked ? QStringList{notice} : QStringList{});
        ASSERT_EQ(launcher.opened.size(), c.started ? 1u : 0u);
        if (c.started) {
            EXPECT_EQ(launcher.opened[0].opener, RecordingLauncher::Opener::WordProcessor);
            EXPECT_EQ(launcher.opened[0].fileName, QStringLiteral("VOKANTE2.TXT"));
        }
        EXPECT_EQ(TempDataDir::Read(QStringLiteral("VOKANTE2.TXT")), QByteArray("saved notes\r\n"))
            << "the saved file is printed, not the edits";
        // The edit is still pending, so Close asks. Answering No keeps it out of the file, which
        // the next case needs unchanged.
        prompter.Next(Answer::No);
        notes.Close();
    }
    // An empty queue proves that Close asked in each round, so printing, whether cancelled or not,
    // had not cleared the changed state.
    EXPECT_TRUE(prompter.replies.empty());
}

TEST_F(NotesTest, PrintSaysWhyTheWordProcessorDidNotStart) {
    TempDataDir::Write(QStringLiteral("Vokanote.txt"), "notes\r\n");
    // Turning the notice off lets Print go straight to the launcher, whose failure is then the one
    // message the prompter shows.
    TempDataDir::Write(QStringLiteral("Vokari.ini"), "[MsgOptions]\r\nMS4=0\r\n");
    launcher.startWorks = false;
    ASSERT_TRUE(notes.OpenBook(0));
    notes.Print();
    ASSERT_EQ(prompter.shown.size(), 1u);
    EXPECT_EQ(prompter.shown[0].text, launcher.failure);
    EXPECT_EQ(prompter.shown[0].title, QStringLiteral("Error"));
}

TEST_F(NotesTest, ClosingAChangedTextAsksToSaveIt) {
    struct Case {
        bool edit;
        Answer answer;
        bool asked;
        bool saved;
    };
    const Case cases[] = {
        {false, Answer::Yes, false, false},
        {true, Answer::No, true, false},
        {true, Answer::Yes, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.edit << static_cast<int>(c.answer));
        // Each case must start without the file, or the check for its existence would say nothing
        // about this round's Close.
        QFile::remove(QStringLiteral("VokaNte4.txt"));
        prompter.shown.clear();
        prompter.replies.clear();
        ASSERT_TRUE(notes.OpenBook(4));
        if (c.edit) Type(view.text + QStringLiteral("note"));
        if (c.asked) prompter.Next(c.answer);

        // Close succeeds after No as well: the answer decides whether the text is written, not
        // whether the window closes.
        EXPECT_TRUE(notes.Close());

        ASSERT_EQ(prompter.shown.size(), c.asked ? 1u : 0u);
        if (c.asked) {
            EXPECT_EQ(prompter.shown[0].text, QStringLiteral("Text has changed.  Save it first?"));
            EXPECT_EQ(prompter.shown[0].title, QStringLiteral("Book4 Notes"));
            EXPECT_EQ(prompter.shown[0].buttons, Prompter::Buttons::YesNo);
        }
        EXPECT_EQ(TempDataDir::Exists(QStringLiteral("VokaNte4.txt")), c.saved);
        EXPECT_EQ(view.text, QString());
        EXPECT_FALSE(notes.changed());
        EXPECT_EQ(notes.mode(), NotesMode::None);
    }
}

TEST_F(NotesTest, FailedSaveOnClosingKeepsTheWindowOpen) {
    // A directory of the same name cannot be opened for writing as a file, which makes the save
    // fail while opening the notes still works.
    ASSERT_TRUE(QDir().mkdir(QStringLiteral("jones.txt")));
    ASSERT_TRUE(notes.OpenEntry(QStringLiteral("jones.txt")));
    Type(QStringLiteral("must not be lost"));
    prompter.Next(Answer::Yes);

    EXPECT_FALSE(notes.Close());

    // The first message is the question whether to save, the second the failure. Text, open state
    // and changed mark all remain, so the user can try again.
    ASSERT_EQ(prompter.shown.size(), 2u);
    EXPECT_TRUE(prompter.shown[1].text.startsWith(QStringLiteral("Unable to save jones.txt")));
    EXPECT_EQ(view.text, QStringLiteral("must not be lost"));
    EXPECT_TRUE(notes.IsOpen());
    EXPECT_TRUE(notes.changed());
}

}  // namespace
