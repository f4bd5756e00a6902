/*
 * Exercises the 24-entry speed dial table through sorting and saving, through the editor that
 * shows twelve rows at a time, and through the dial buttons. A test puts entries into ctx.speed,
 * queues the prompter's answers and opens the editor on a scripted view, whose Exec runs a lambda
 * in place of the user; afterwards it compares memory, ini keys and messages. Answers must be
 * queued before the editor opens, because the questions come up inside Exec. Table indexes start
 * at 0 and ini keys at 1, so dialer 2 covers indexes 12 to 23 and keys 13 to 24.
 */
#include "base/speedtable.h"

#include <gtest/gtest.h>

#include <QDir>
#include <functional>
#include <vector>

#include "base/inisettings.h"
#include "contextfixture.h"
#include "dialer/speeddial.h"
#include "dialer/speededitor.h"
#include "scopedlocale.h"

namespace {

using Answer = Prompter::Answer;

const QString kWriteFailed = QStringLiteral("Unable to write Speed Data to file");
const QString kScopeQuestion2 = QStringLiteral(
    "Select YES to sort all 24 entries as one Dialer\rSelect NO to sort only Dialer 2");
const QString kInterchange =
    QStringLiteral("This mode will interchange names from both dialers permanently");

// The editor window: Fill records what it was given, Exec runs the script
// that stands for the user's actions while the window is open.
class ScriptedEditorView : public SpeedEditorView {
public:
    // Has to run before Exec, which dereferences the editor pointer kept here. The rows are
    // copied, so what a script types reaches the table when it passes them to Sort or Ok.
    void Fill(const SpeedRows& r, SpeedEditor& e) override {
        rows = r;
        editor = &e;
        caption = e.Caption();
        busyWhileFilled = prompter->busyDepth;
    }
    void Exec() override {
        ++shown;
        busyWhileOpen = prompter->busyDepth;
        if (script) script(*editor, rows);
    }

    ScriptedPrompter* prompter = nullptr;
    std::function<void(SpeedEditor&, SpeedRows&)> script;
    SpeedEditor* editor = nullptr;
    SpeedRows rows;
    QString caption;
    int shown = 0;
    // -1 marks a step that did not run, since 0 is a valid depth meaning no hourglass.
    int busyWhileFilled = -1;
    int busyWhileOpen = -1;
};

class SpeedTest : public ContextFixture {
protected:
    void SetUp() override {
        // The view reads busyDepth through this pointer in both Fill and Exec, so it must be set
        // before an editor opens.
        view.prompter = &prompter;
        ctx.onRefresh = [this] { ++refreshes; };
        ctx.onFocusNumber = [this] { ++numberFocused; };
    }

    // Entry i as stored: its name, number, log book and job flag.
    void Put(int i, const char* name, const char* number = "", const char* log = "", int job = 0) {
        ctx.speed[static_cast<size_t>(i)] = {QString::fromLatin1(name), QString::fromLatin1(number),
                                             QString::fromLatin1(log), static_cast<qint16>(job)};
    }
    void Store() { ASSERT_TRUE(SaveIniSettings(ctx)); }
    // k is the key number, one above the table index: the entry at index 12 is read with k = 13.
    QString Key(const char* prefix, int k) const {
        return ctx.ini.Read(u"SpeedData", QLatin1String(prefix) + QString::number(k), 64);
    }
    // Returns an optional so that a key present with an empty value can be told from a key that is
    // absent, which the plain string from Key does not show.
    std::optional<QString> RawKey(const char* prefix, int k) const {
        return ctx.ini.Lookup(u"SpeedData", QLatin1String(prefix) + QString::number(k), 64);
    }
    QStringList Names() const {
        QStringList out;
        for (const SpeedEntry& e : ctx.speed) out << e.name;
        return out;
    }
    // Opens the editor for `dialer` and presses "Sort" with the rows as filled.
    bool SortFrom(int dialer) {
        bool closed = false;
        // The lambda refers to the local above and stays in view.script afterwards, so it must not
        // run again once this function has returned.
        view.script = [&](SpeedEditor& e, SpeedRows& rows) { closed = e.Sort(rows); };
        OpenSpeedEditor(ctx, dialer, view);
        return closed;
    }

    ScriptedEditorView view;
    int refreshes = 0;
    int numberFocused = 0;
};

TEST_F(SpeedTest, SortOrdersTheNamedEntriesIgnoringCaseAndKeepsEqualNamesInOrder) {
    SpeedTable t;
    const char* names[] = {"delta", "Bravo", "", "alpha", "  ", "bravo", "Charlie", "BRAVO"};
    // Each number is the position in names, so the numbers of the sorted result show where every
    // entry came from.
    for (int i = 0; i < 8; ++i)
        t[static_cast<size_t>(12 + i)] = {QString::fromLatin1(names[i]), QString::number(i), {}, 0};
    // Replaces the "2" set by the loop. Neither value may turn up in the result, because a blank
    // name drops the entry even when it has a number.
    t[14].number = QStringLiteral("555-0100");           // a number under a blank name
    t[15].name += QChar(u'\0') + QStringLiteral("zzz");  // counts up to the NUL only
    // The NUL comes first, so this name counts as empty and its number 8 has to be missing from
    // the result.
    t[20] = {QChar(u'\0') + QStringLiteral("hidden"), QStringLiteral("8"), {}, 0};

    // The arguments are the first index and the count: indexes 12 to 23, of which six hold a
    // usable name.
    const std::vector<SpeedEntry> sorted = SortedSpeedRange(t, 12, 12);
    QStringList order;
    for (const SpeedEntry& e : sorted) order << e.number;
    // alpha, then the three Bravos in their former order, Charlie, delta.
    EXPECT_EQ(order, (QStringList{"3", "1", "5", "7", "6", "0"}));
    EXPECT_EQ(SpeedName(t[15].name), QStringLiteral("alpha"));
    EXPECT_EQ(SpeedName(t[20].name), QString());
}

TEST_F(SpeedTest, SortFollowsTheAlphabetOfTheLocale) {
    ScopedLocale locale("de_DE");
    // Without real collation the expected order cannot come out, so the test is skipped there
    // instead of failing.
    if (!ScopedLocale::Collates()) GTEST_SKIP() << "Qt does not collate de_DE here";
    SpeedTable t;
    // Chosen so that plain code point order gives another result: it would put émile behind Zorro
    // and Müller behind Mutter. Müller and MÜLLER differ in case alone and must keep their order,
    // 3 before 5.
    const char16_t* names[] = {u"Zorro", u"\u00e9mile",  u"Mutter", u"M\u00fcller",
                               u"Adams", u"M\u00dcLLER", u"Emil"};
    for (int i = 0; i < 7; ++i)
        t[static_cast<size_t>(i)] = {QString::fromUtf16(names[i]), QString::number(i), {}, 0};
    QStringList order;
    for (const SpeedEntry& e : SortedSpeedRange(t, 0, 12)) order << e.number;
    // Adams, Emil, émile, the two Müllers as they stood, Mutter, Zorro.
    EXPECT_EQ(order, (QStringList{"4", "6", "1", "3", "5", "2", "0"}));
}

TEST_F(SpeedTest, SortingDialerTwoRewritesOnlyItsTwelveEntriesAndDropsBlankNames) {
    // Zed stands before Able on purpose: if the sort reached dialer 1, these two would change
    // places.
    Put(0, "Zed", "1000");
    Put(5, "Able", "1005", "1", 1);
    Put(12, "Mike", "2012", "2", 1);
    Put(13, "", "2013", "3", 1);  // a number without a name
    Put(14, "alice", "2014");
    Put(20, "Alice", "2020", "4");
    Store();
    prompter.Next(Answer::No);  // only this dialer

    EXPECT_TRUE(SortFrom(2));

    ASSERT_EQ(prompter.shown.size(), 1u);
    EXPECT_EQ(prompter.shown[0].text, kScopeQuestion2);
    EXPECT_EQ(prompter.shown[0].buttons, Prompter::Buttons::YesNoCancel);
    // Dialer 1 untouched, in memory and in the file.
    EXPECT_EQ(ctx.speed[0].name, QStringLiteral("Zed"));
    EXPECT_EQ(ctx.speed[5].name, QStringLiteral("Able"));
    // Index 0 is key 1, and Able at index 5 is key 6 below.
    EXPECT_EQ(Key("Name", 1), QStringLiteral("Zed"));
    EXPECT_EQ(Key("Job", 6), QStringLiteral("1"));
    // Dialer 2: alice, Alice (equal names in their former order), Mike.
    EXPECT_EQ(Names().mid(12, 4), (QStringList{"alice", "Alice", "Mike", ""}));
    EXPECT_EQ(ctx.speed[13].number, QStringLiteral("2020"));
    EXPECT_EQ(ctx.speed[13].logBook, QStringLiteral("4"));
    EXPECT_EQ(ctx.speed[14].askJobCode, 1);
    // Mike moved from index 12 to 14, so his number, log book and job flag must have moved from
    // keys 13 to keys 15 together with the name.
    EXPECT_EQ(Key("Num", 15), QStringLiteral("2012"));
    EXPECT_EQ(Key("Log", 15), QStringLiteral("2"));
    EXPECT_EQ(Key("Job", 15), QStringLiteral("1"));
    // An entry whose flag is off stores "0". That differs from the cleared positions checked
    // below, where even the job key is empty.
    EXPECT_EQ(Key("Job", 13), QStringLiteral("0"));
    // Positions behind the last sorted entry hold empty keys, job value too:
    // the nameless entry's number and settings are gone.
    for (int k = 16; k <= 24; ++k) {
        SCOPED_TRACE(k);
        // An absent key would give nullopt and fail here, so this asks for keys that exist and are
        // empty.
        for (const char* p : {"Name", "Num", "Log", "Job"}) EXPECT_EQ(RawKey(p, k), QString());
    }
    for (const SpeedEntry& e : ctx.speed) EXPECT_NE(e.number, QStringLiteral("2013"));
    EXPECT_GE(refreshes, 1);  // the button captions follow the table
    EXPECT_EQ(view.shown, 1);
}

TEST_F(SpeedTest, SortingAllTwentyFourMovesEntriesAcrossTheDialers) {
    for (int i = 0; i < 12; ++i) Put(i, "Zulu", "100");
    // Overwrites one of the twelve Zulus, leaving eleven.
    Put(3, "Yankee");
    Put(12, "Alpha", "555-0199", "2", 1);
    Store();
    prompter.Next(Answer::Yes);
    // Answers the interchange warning, which follows once YES has chosen all 24 entries.
    prompter.Next(Answer::Ok);

    EXPECT_TRUE(SortFrom(2));

    ASSERT_EQ(prompter.shown.size(), 2u);
    EXPECT_EQ(prompter.shown[1].text, kInterchange);
    EXPECT_EQ(prompter.shown[1].buttons, Prompter::Buttons::OkCancel);
    EXPECT_EQ(ctx.speed[0].name, QStringLiteral("Alpha"));
    EXPECT_EQ(ctx.speed[0].number, QStringLiteral("555-0199"));
    EXPECT_EQ(ctx.speed[1].name, QStringLiteral("Yankee"));
    // Thirteen entries have names: Alpha at 0, Yankee at 1 and the eleven Zulus at 2 to 12. The
    // first free position is therefore 13.
    EXPECT_EQ(Names().mid(2, 11), QStringList(11, QStringLiteral("Zulu")));
    EXPECT_EQ(ctx.speed[13].name, QString());
    EXPECT_EQ(Key("Name", 1), QStringLiteral("Alpha"));
    EXPECT_EQ(Key("Log", 1), QStringLiteral("2"));
}

TEST_F(SpeedTest, SortWorksOnTheRowsOnScreenAndReadsTheFileBack) {
    Store();
    prompter.Next(Answer::No);
    view.script = [this](SpeedEditor& e, SpeedRows& rows) {
        // Typed on screen and not yet in the table. The trailing blanks are lost when the file is
        // read back.
        rows[0] = {QStringLiteral("Xray  "), QStringLiteral("1"), QStringLiteral("3"), true};
        rows[1] = {QString(70, u'b'), QStringLiteral("2"), {}, false};
        EXPECT_TRUE(e.Sort(rows));
    };
    OpenSpeedEditor(ctx, 1, view);
    // Committed, sorted and reread: names come back through the 64-character buffer.
    EXPECT_EQ(ctx.speed[0].name, QString(63, u'b'));
    EXPECT_EQ(ctx.speed[1].name, QStringLiteral("Xray"));
    EXPECT_EQ(ctx.speed[1].logBook, QStringLiteral("3"));
    EXPECT_EQ(ctx.speed[1].askJobCode, 1);
}

TEST_F(SpeedTest, BackingOutOfTheSortQuestionsChangesNothing) {
    struct Case {
        const char* name;
        std::vector<Answer> answers;
    };
    const Case cases[] = {{"cancel the scope", {Answer::Cancel}},
                          {"cancel the interchange", {Answer::Yes, Answer::Cancel}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The entries are out of order, so a sort that ran in spite of the cancel would change
        // both the table and the file.
        Put(12, "Mike");
        Put(13, "Alpha");
        Store();
        // Taken after Store and compared byte for byte, so even a rewrite of unrelated keys would
        // show.
        const QByteArray before = TempDataDir::Read("Vokari.ini");
        for (Answer a : c.answers) prompter.Next(a);
        view.script = [](SpeedEditor& e, SpeedRows& rows) {
            rows[0].name = QStringLiteral("Typed but not committed");
            EXPECT_FALSE(e.Sort(rows));
        };
        OpenSpeedEditor(ctx, 2, view);
        EXPECT_EQ(TempDataDir::Read("Vokari.ini"), before);
        EXPECT_EQ(ctx.speed[12].name, QStringLiteral("Mike"));
        // No answer left over means that each question of the case was really put; without this,
        // the second case could pass without reaching the interchange warning.
        EXPECT_TRUE(prompter.replies.empty());
    }
}

TEST_F(SpeedTest, AnUnwritableFileStopsTheSortWithOneMessageAndTheEditorStaysOpen) {
    // A directory takes the file's name, so the settings cannot be written there.
    QDir().mkdir(QStringLiteral("Vokari.ini"));
    prompter.Next(Answer::No);
    EXPECT_FALSE(SortFrom(1));
    // mid(1) skips the scope question; what remains must be the write failure, reported once.
    EXPECT_EQ(prompter.Texts().mid(1), QStringList{kWriteFailed});
}

TEST_F(SpeedTest, OkCommitsTheRowsAsTypedAndSavesThem) {
    Store();
    view.script = [](SpeedEditor& e, SpeedRows& rows) {
        // Row 11 of dialer 2 is table index 12 + 11 = 23, stored under the keys ending in 24.
        rows[11] = {QStringLiteral("Pizza "), QStringLiteral(" 555 0123 "), QStringLiteral("2"),
                    true};
        e.Ok(rows);
    };
    OpenSpeedEditor(ctx, 2, view);
    EXPECT_EQ(view.caption, QStringLiteral("Speed Dialer 2"));
    // Memory keeps the blanks exactly as typed, whereas the name read from the file below has lost
    // its trailing one.
    EXPECT_EQ(ctx.speed[23].name, QStringLiteral("Pizza "));
    EXPECT_EQ(ctx.speed[23].number, QStringLiteral(" 555 0123 "));
    EXPECT_EQ(ctx.speed[23].askJobCode, 1);
    EXPECT_EQ(Key("Name", 24), QStringLiteral("Pizza"));
    EXPECT_EQ(Key("Job", 24), QStringLiteral("1"));
    EXPECT_GE(refreshes, 1);
    // The hourglass while the window is filled, the normal pointer while it is open.
    EXPECT_EQ(view.busyWhileFilled, 1);
    EXPECT_EQ(view.busyWhileOpen, 0);
}

TEST_F(SpeedTest, NamesAndNumbersHoldWhatReadsBackAndLostCharactersAreNamed) {
    Store();
    view.script = [](SpeedEditor& e, SpeedRows& rows) {
        // A text of exactly the maximum length needs no correction: EditText returns nothing and
        // shows no message. The 70 characters on the next line are cut to 63, with one message and
        // one beep.
        EXPECT_FALSE(e.EditText(QString(kSpeedValueLength, u'n')));
        EXPECT_EQ(e.EditText(QString(70, u'n')), QString(kSpeedValueLength, u'n'));
        // Ł, ź and the telephone sign have no place in the file's character set and become
        // question marks, while ó survives.
        rows[2] = {QString::fromUtf8("\u0141\u00F3d\u017A taxi"),
                   QString::fromUtf8("555 \u260E 0100"), QString(), false};
        rows[5].name = QString::fromUtf8("Zo\u00EB");  // fits
        e.Ok(rows);
    };
    OpenSpeedEditor(ctx, 2, view);
    // Messages count the rows on screen and keys count the whole table: rows[2] is called Name 3
    // here, but its key is 12 + 2 + 1 = 15.
    EXPECT_EQ(prompter.Texts(),
              (QStringList{QStringLiteral(" 70 characters entered.\rmax =  63"),
                           QStringLiteral("Some characters of Name 3 and Phone Number 3 cannot be "
                                          "stored and were saved as \"?\".")}));
    EXPECT_EQ(prompter.beeps, 1);
    EXPECT_EQ(Key("Name", 15), QString::fromUtf8("?\u00F3d? taxi"));
    EXPECT_EQ(Key("Num", 15), QStringLiteral("555 ? 0100"));
    EXPECT_EQ(Key("Name", 18), QString::fromUtf8("Zo\u00EB"));
}

TEST_F(SpeedTest, TheEditorOpensWithItsDialersEntries) {
    Put(0, "One", "1", "1", 1);
    Put(12, "Thirteen", "13", "", 0);
    OpenSpeedEditor(ctx, 1, view);
    EXPECT_EQ(view.caption, QStringLiteral("Speed Dialer 1"));
    EXPECT_EQ(view.rows[0].name, QStringLiteral("One"));
    EXPECT_TRUE(view.rows[0].askJobCode);
    // The same view is filled again, so row 0 must now hold index 12 and not what was left from
    // dialer 1.
    OpenSpeedEditor(ctx, 2, view);
    EXPECT_EQ(view.rows[0].name, QStringLiteral("Thirteen"));
    EXPECT_FALSE(view.rows[0].askJobCode);
}

TEST_F(SpeedTest, ClearAllAsksWithNoAsTheDefault) {
    SpeedEditor editor(ctx, 1);
    prompter.Next(Answer::No);
    EXPECT_FALSE(editor.ConfirmClearAll());
    prompter.Next(Answer::Yes);
    EXPECT_TRUE(editor.ConfirmClearAll());
    // Both calls asked, and the first message is examined for its wording and default button. With
    // No as the default, pressing Enter in haste clears nothing.
    ASSERT_EQ(prompter.shown.size(), 2u);
    const Prompter::Message& m = prompter.shown[0];
    EXPECT_EQ(m.text, QStringLiteral("Clear All Entries?"));
    EXPECT_EQ(m.buttons, Prompter::Buttons::YesNo);
    EXPECT_EQ(m.icon, Prompter::Icon::Exclamation);
    EXPECT_EQ(m.defaultButton, Answer::No);
}

TEST_F(SpeedTest, TheLogFieldTakesABlankOrOneToFourAndABlankForAnythingElse) {
    struct Case {
        char16_t typed;
        char16_t put;
        bool refused;
    };
    // A zero turns into a blank without complaint, while 5, 7 and letters turn into a blank with a
    // message. 0x16 is the character that Ctrl+V produces, so pasting is judged like any other
    // key.
    const Case cases[] = {{u' ', u' ', false}, {u'1', u'1', false}, {u'4', u'4', false},
                          {u'0', u' ', false}, {u'7', u' ', true},  {u'5', u' ', true},
                          {u'a', u' ', true},  {0x16, u' ', true}};
    SpeedEditor editor(ctx, 1);
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.typed));
        // Messages from the case before would otherwise be counted against this one.
        prompter.shown.clear();
        EXPECT_EQ(editor.LogKey(QChar(c.typed)), QChar(c.put));
        EXPECT_EQ(prompter.Texts(),
                  c.refused ? QStringList{"Must be 1 to 4 or blank"} : QStringList());
    }
}

class SpeedButtonTest : public SpeedTest {
protected:
    void SetUp() override {
        // Must come first: it installs the focus callback that increments numberFocused, which the
        // dial callback below samples.
        SpeedTest::SetUp();
        dial.reset(new SpeedDial(
            ctx,
            [this] {
                // Runs at the moment Dial is pressed and copies the boxes then, so a test can tell
                // that they were filled before dialing and not after.
                ++dials;
                dialedName = ctx.main.nameText;
                dialedNumber = ctx.main.numberText;
                focusedBeforeDial = numberFocused;
            },
            [this] { widths << ctx.main.wide; }));
    }
    std::unique_ptr<SpeedDial> dial;
    int dials = 0;
    int focusedBeforeDial = 0;
    QString dialedName, dialedNumber;
    QList<bool> widths;
};

TEST_F(SpeedButtonTest, AButtonFillsTheBoxesAndCallFlagsThenPressesDial) {
    struct Case {
        const char* log;
        int job;
        int targetLog;
        bool logged;
    };
    // A blank log book gives target 0 and no logging. A 7 is passed on as the target but is
    // outside 1 to 4, so the call is not logged. The job flag is independent of both.
    const Case cases[] = {{"2", 1, 2, true},
                          {"", 0, 0, false},
                          {" ", 0, 0, false},
                          {"4", 0, 4, true},
                          {"7", 1, 7, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.log);
        Put(17, "  Pizza Place  ", " 555-0123 ", c.log, c.job);
        // This and the next lines leave state behind as an earlier call or book entry would; the
        // press has to clear or replace it.
        ctx.main.EntryShown = true;
        ctx.main.bookLabel = QStringLiteral("book 3");
        ctx.call.SpecialOn = true;  // left from an entry chosen before
        ctx.call.SpeedDialCall = false;
        dials = 0;
        dial->SpeedButtonClicked(17);
        EXPECT_EQ(dials, 1);
        // Blanks at both ends are gone from the name and the number, although the table holds
        // them.
        EXPECT_EQ(dialedName, QStringLiteral("Pizza Place"));
        EXPECT_EQ(dialedNumber, QStringLiteral("555-0123"));
        EXPECT_EQ(ctx.call.NumberText, QStringLiteral("555-0123"));
        EXPECT_TRUE(ctx.call.SpeedDialCall);
        EXPECT_FALSE(ctx.call.SpecialOn);
        EXPECT_EQ(ctx.call.TargetLog, c.targetLog);
        EXPECT_EQ(ctx.call.LogThisCall, c.logged);
        EXPECT_EQ(ctx.call.JobCodeWanted, c.job == 1);
        EXPECT_FALSE(ctx.main.EntryShown);
        EXPECT_EQ(ctx.main.bookLabel, QString());
        EXPECT_TRUE(ctx.main.dialEnabled);
        EXPECT_GE(focusedBeforeDial, 1);
    }
}

TEST_F(SpeedButtonTest, ABlankButtonOnlyFocusesTheNumberBox) {
    // It is the name that decides: a number under a blank name is not dialed.
    Put(3, "   ", "555-0100");
    // The name ends at the NUL, so this one counts as blank as well.
    ctx.speed[4].name = QChar(u'\0') + QStringLiteral("x");
    ctx.main.numberText = QStringLiteral("123");
    for (int i : {3, 4}) dial->SpeedButtonClicked(i);
    EXPECT_EQ(dials, 0);
    EXPECT_EQ(numberFocused, 2);
    EXPECT_EQ(ctx.main.numberText, QStringLiteral("123"));
    EXPECT_FALSE(ctx.call.SpeedDialCall);
}

TEST_F(SpeedButtonTest, DuringACallAButtonIsRefusedAndLeavesTheCallsBoxesAlone) {
    Put(0, "Pizza", "555-0123", "1");
    // The two passes set one flag each, first Dialing and then TimerRunning, to show that either
    // is enough to refuse the button.
    for (bool timer : {false, true}) {
        SCOPED_TRACE(timer);
        ctx.call.Dialing = !timer;
        ctx.call.TimerRunning = timer;
        // Belongs to the call in progress. The stored entry would set it too, so the name box and
        // SpeedDialCall below are the clearer sign that nothing was overwritten.
        ctx.call.LogThisCall = true;
        ctx.main.nameText = QStringLiteral("Smith, Al");
        prompter.shown.clear();
        dial->SpeedButtonClicked(0);
        EXPECT_EQ(dials, 0);
        EXPECT_EQ(prompter.Texts(),
                  QStringList{"Timer running or Redial in progress - Stop it first"});
        EXPECT_EQ(ctx.main.nameText, QStringLiteral("Smith, Al"));
        EXPECT_FALSE(ctx.call.SpeedDialCall);
        EXPECT_TRUE(ctx.call.LogThisCall);
    }
}

TEST_F(SpeedButtonTest, MoreAlternatesTheWidthWhateverTheStartingWidth) {
    for (bool both : {false, true}) {
        SCOPED_TRACE(both);
        // A new object for each pass, because the alternation starts from its own state and not
        // from ctx.main.wide. No dial callback is needed, since toggling does not dial.
        SpeedDial fresh(ctx, nullptr, [this] { widths << ctx.main.wide; });
        ctx.main.wide = both;  // "Both speed dialers" at start-up
        widths.clear();
        // Three presses give wide, narrow, wide from either starting width.
        for (int press = 0; press < 3; ++press) fresh.ToggleSecondDialer();
        // The first press always shows both, so with the option on it stays wide.
        EXPECT_EQ(widths, (QList<bool>{true, false, true}));
    }
}

}  // namespace
