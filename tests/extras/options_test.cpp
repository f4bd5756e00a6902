/*
 * Checks how choices made in the options window travel to record 2 of the book file, to the
 * settings in memory and to the main window. Open returns the current choices, the edit and log
 * mode calls react while the window is up, and Set stores the result. A log file is deleted as
 * soon as the user agrees, without waiting for Set. If the record cannot be written, settings and
 * main window must stay as they were. Several tests read the record back from disk, since memory
 * alone would not show a field stored in the wrong place.
 */
#include "extras/options.h"

#include <gtest/gtest.h>

#include <QDir>

#include "extrasfixture.h"

namespace {

using Answer = Prompter::Answer;

// Set needs an existing book file to write record 2 into, so book 1 is created before each test.
// The callback merely counts how often the window width is applied.
class OptionsTest : public ExtrasFixture {
protected:
    OptionsTest() {
        CreateBookOne();
        options.applyWidth = [this] { ++widthApplied; };
    }

    Options options{ctx, messages};
    int widthApplied = 0;
};

// Every field differs from its first-start default, so one that is not stored or not loaded shows
// up. The exception is the second log's mode, which stays false to reveal bits in the wrong place.
// The last title is exactly 25 characters long, the most a title box holds.
OptionsChoice EveryFieldChanged() {
    OptionsChoice c;
    c.logTitle = {QStringLiteral("Home calls"), QStringLiteral("Office"), QStringLiteral("Club"),
                  QStringLiteral("Family and friends abroad")};
    c.extended = {true, false, true, true};
    c.timerBeep = false;
    c.beepSeconds = QStringLiteral("45");
    c.redialDelay = QStringLiteral("2.5");
    c.apptBook = 3;
    c.maximize = false;
    c.stayOnTop = true;
    c.logSeconds = true;
    c.callTimerOff = true;
    c.sortLogsByName = true;
    c.noKeypad = true;
    c.callingCard = true;
    c.bothSpeedDialers = true;
    return c;
}

TEST_F(OptionsTest, OpeningShowsTheDefaultsOfAFirstStart) {
    const OptionsChoice c = options.Open();
    EXPECT_EQ(c.logTitle[0], QStringLiteral("Telephone Log for Book 1"));
    EXPECT_EQ(c.logTitle[3], QStringLiteral("Telephone Log for Book 4"));
    EXPECT_EQ(c.extended, (std::array<bool, 4>{}));
    EXPECT_TRUE(c.timerBeep);
    EXPECT_EQ(c.beepSeconds, QStringLiteral("30"));
    EXPECT_EQ(c.redialDelay, QStringLiteral("0"));
    EXPECT_EQ(c.apptBook, 1);
    EXPECT_TRUE(c.maximize);
    EXPECT_FALSE(c.stayOnTop || c.logSeconds || c.callTimerOff || c.sortLogsByName || c.noKeypad ||
                 c.callingCard || c.bothSpeedDialers);
}

TEST_F(OptionsTest, SetStoresEveryFieldOfRecordTwo) {
    // These world clock values are not part of OptionsChoice but share record 2, so Set has to
    // write them from the settings in memory along with the choices.
    ctx.settings.WorldHome = QStringLiteral("5.5");
    ctx.settings.WorldCity[0] = QStringLiteral("Paris");
    ctx.settings.WorldOffsets = QStringLiteral("01.009.020.518.016.0");
    const QByteArray before = TempDataDir::Read(QStringLiteral("VokaLst1.dat"));
    options.Open();

    ASSERT_TRUE(options.Set(EveryFieldChanged()));

    const BookRecord r = StoredRecord(2);
    EXPECT_EQ(r.RecNo, 2);
    EXPECT_EQ(r.Name.trimmed(), QStringLiteral("Home calls"));
    EXPECT_EQ(r.Addr1.trimmed(), QStringLiteral("Office"));
    EXPECT_EQ(r.PhoneNumber[1].trimmed(), QStringLiteral("Club"));
    EXPECT_EQ(r.PhoneNumber[2].trimmed(), QStringLiteral("Family and friends abroad"));
    // One bit for each book in extended mode: books 1, 3 and 4 give 1 + 4 + 8 = 13, and the 2 of
    // book 2 stays clear.
    EXPECT_EQ(r.Spare5, 1 + 4 + 8);
    EXPECT_EQ(r.LogCalls, 0);
    EXPECT_EQ(r.AskJobCode, 45);
    EXPECT_EQ(r.Spare1.trimmed(), QStringLiteral("2.5"));
    EXPECT_EQ(r.Zip.trimmed(), QStringLiteral("3"));
    EXPECT_EQ(r.Spare4.trimmed(), QStringLiteral("0"));
    // A choice that is on is stored as -1, here as text and in Spare6 as a number; one that is off
    // is stored as 0.
    EXPECT_EQ(r.Special.trimmed(), QStringLiteral("-1"));
    EXPECT_EQ(r.Spare6, -1);
    EXPECT_EQ(r.BbsName[0].trimmed(), QStringLiteral("0")) << "stored inverted: timer off";
    EXPECT_EQ(r.BbsName[1].trimmed(), QStringLiteral("-1"));
    EXPECT_EQ(r.BbsName[2].trimmed(), QStringLiteral("-1"));
    EXPECT_EQ(r.BbsName[3].trimmed(), QStringLiteral("-1"));
    EXPECT_EQ(r.Addr2.trimmed(), QStringLiteral("-1"));
    // The world clock's places as they stand in memory.
    EXPECT_EQ(r.PhoneLabel[0].trimmed(), QStringLiteral("5.5"));
    // The home offset takes label 0, so each city sits one place further on than its index: city 0
    // is in label 1.
    EXPECT_EQ(r.PhoneLabel[1].trimmed(), QStringLiteral("Paris"));
    EXPECT_EQ(r.PhoneLabel[2].trimmed(), QStringLiteral("Tokyo"));
    EXPECT_EQ(r.BbsUserId[0].trimmed(), QStringLiteral("01.009.020.518.016.0"));
    // What the options do not own stays.
    EXPECT_EQ(r.Spare2.trimmed(), QStringLiteral("1"));
    EXPECT_EQ(r.State.trimmed(), QStringLiteral("1287"));
    const QByteArray after = TempDataDir::Read(QStringLiteral("VokaLst1.dat"));
    // Record 2 starts kSize bytes into the file. Equal first bytes and an equal size show that it
    // was overwritten in place, with nothing appended.
    EXPECT_EQ(after.left(BookRecord::kSize), before.left(BookRecord::kSize))
        << "record 1 untouched";
    EXPECT_EQ(after.size(), before.size());

    // Shown on the main window at once.
    EXPECT_TRUE(ctx.main.callTimerOffVisible);
    EXPECT_TRUE(ctx.main.wide);
    EXPECT_TRUE(ctx.main.calendarVisible);
    EXPECT_TRUE(ctx.main.cardBoxVisible);
    EXPECT_EQ(widthApplied, 1);
    EXPECT_GT(refreshes, 0);
    EXPECT_EQ(ctx.settings.RedialDelay, 2.5);
    EXPECT_EQ(ctx.book.OpenBookNo, 0) << "book 1 is closed again";
    EXPECT_TRUE(prompter.shown.empty());
}

TEST_F(OptionsTest, ChoicesComeBackAfterARestart) {
    options.Open();
    ASSERT_TRUE(options.Set(EveryFieldChanged()));

    // A second context shares only the prompter and the clock with the first, so whatever it knows
    // of the choices must have come from the files. Book 1 has to be open while the settings
    // records are loaded.
    AppContext restarted(prompter, clock);
    BookFiles files(restarted);
    ASSERT_TRUE(files.OpenBook(1));
    ASSERT_TRUE(LoadSettingsRecords(restarted));
    files.CloseBook();
    Options again(restarted, messages);

    const OptionsChoice shown = again.Open();
    // The titles lie in unrelated fields of the record, Name, Addr1 and two phone numbers, so this
    // separate check makes a mix-up between them easy to spot.
    EXPECT_EQ(shown.logTitle, EveryFieldChanged().logTitle) << "each title in its own box";
    EXPECT_EQ(shown, EveryFieldChanged());
}

// Reading stops at the first character that does not belong to the number: "12 sec" gives 12, "3s"
// gives 3, and text without a leading number gives 0. An interval that is too large is held at
// 32767; wrapping 99999 to 16 bits would give -31073 instead.
TEST_F(OptionsTest, NumbersAreTheLeadingNumbersOfTheText) {
    struct Case {
        const char* beep;
        int interval;
        const char* redial;
        double delay;
    };
    const Case cases[] = {
        {"45", 45, "2.5", 2.5},
        {"12 sec", 12, "3s", 3},
        {"x", 0, "", 0},
        // The interval is a 16-bit number in the record; memory keeps the same.
        {"99999", 32767, "-1", -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.beep);
        OptionsChoice choice = options.Open();
        choice.beepSeconds = QString::fromLatin1(c.beep);
        choice.redialDelay = QString::fromLatin1(c.redial);
        ASSERT_TRUE(options.Set(choice));
        EXPECT_EQ(ctx.settings.BeepInterval, c.interval);
        EXPECT_EQ(StoredRecord(2).AskJobCode, c.interval);
        EXPECT_EQ(ctx.settings.RedialDelay, c.delay);
        // The text is kept as typed beside the number, so "3s" stays "3s" although the delay used
        // is 3.
        EXPECT_EQ(ctx.settings.RedialDelayText, QString::fromLatin1(c.redial));
    }
}

TEST_F(OptionsTest, LogModeChangeAsksToDeleteAnExistingLog) {
    struct Case {
        const char* log;  // the log file of book 2 on disk, or nullptr
        Answer answer;
        bool stands;  // the mode after clicking "&Extended"
        bool logRemains;
    };
    const Case cases[] = {
        {nullptr, Answer::Yes, true, false},
        {"Vokatel2.txt", Answer::No, false, true},
        {"Vokatel2.txt", Answer::Yes, true, false},
        {"VOKATEL2.TXT", Answer::Yes, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << (c.log ? c.log : "(no log)") << " " << static_cast<int>(c.answer));
        prompter.shown.clear();
        prompter.beeps = 0;
        if (c.log) TempDataDir::Write(QString::fromLatin1(c.log), "Telephone Log for Book 2\r\n");
        // The log is written behind the program's back, so the menu state has to be set to match
        // it by hand.
        ctx.commands.SetEnabled(BookCommand::ViewLog, 2, c.log != nullptr);
        // Opening again without a Set returns to the stored mode. Otherwise a mode changed in the
        // previous case would already be set, and the click would ask nothing.
        options.Open();
        prompter.Next(c.answer);

        // The result is the mode that stands after the click, not whether it succeeded: after No
        // the log is kept and the old mode, false, comes back.
        EXPECT_EQ(options.ChooseLogMode(2, true), c.stands);

        if (!c.log) {
            EXPECT_TRUE(prompter.shown.empty()) << "no log: the mode changes silently";
            // The queued reply was not used and would otherwise answer the question of the next
            // case.
            prompter.replies.clear();
            continue;
        }
        ASSERT_EQ(prompter.shown.size(), 1u);
        const Prompter::Message& m = prompter.shown[0];
        EXPECT_EQ(m.text, QStringLiteral("In order to change logging modes you must first delete "
                                         "the present logging file.\r\rOK to delete file ") +
                              QString::fromLatin1(c.log) + u'?');
        EXPECT_EQ(m.buttons, Prompter::Buttons::YesNo);
        // No is the default, so confirming without reading does not delete the log.
        EXPECT_EQ(m.defaultButton, Answer::No);
        EXPECT_EQ(prompter.beeps, 1);
        EXPECT_EQ(TempDataDir::Exists(QString::fromLatin1(c.log)), c.logRemains);
        EXPECT_EQ(ctx.commands.IsEnabled(BookCommand::ViewLog, 2), c.logRemains)
            << "a deleted log's menu items go at once";
        QFile::remove(QString::fromLatin1(c.log));
    }
}

TEST_F(OptionsTest, ClickingTheModeThatIsSetAsksNothing) {
    TempDataDir::Write(QStringLiteral("Vokatel1.txt"), "log\r\n");
    options.Open();
    // The log exists, but the mode is not changing, so there is no reason to delete it. No reply
    // is queued at this point because no question may come.
    EXPECT_FALSE(options.ChooseLogMode(1, false));
    // Back and forth: the second click finds the log already gone.
    prompter.Next(Answer::Yes);
    EXPECT_TRUE(options.ChooseLogMode(1, true));
    EXPECT_FALSE(options.ChooseLogMode(1, false));
    // One question for three clicks: the first sets nothing new, the second deletes the log after
    // Yes, and the third has no log left to ask about.
    EXPECT_EQ(prompter.shown.size(), 1u);
}

TEST_F(OptionsTest, DeletedLogStaysDeletedWhenTheWindowIsCancelled) {
    TempDataDir::Write(QStringLiteral("Vokatel4.txt"), "log\r\n");
    options.Open();
    prompter.Next(Answer::Yes);
    // The log goes during this call. Leaving out Set only keeps the mode from being stored, so
    // neither the setting nor bit 8, which stands for book 4, changes.
    options.ChooseLogMode(4, true);
    // Cancel: no Set.
    EXPECT_FALSE(TempDataDir::Exists(QStringLiteral("Vokatel4.txt")));
    EXPECT_FALSE(ctx.settings.ExtendedLog(4));
    EXPECT_FALSE(StoredRecord(2).Spare5 & 8);
}

TEST_F(OptionsTest, TitleBoxesHoldTwentyFiveCharacters) {
    struct Case {
        QString text;
        bool filling;
        bool cut;
    };
    const Case cases[] = {
        {QString(25, u'a'), false, false},
        {QString(27, u'b'), false, true},
        {QString(27, u'c'), true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(qPrintable(c.text));
        prompter.shown.clear();
        // A value comes back only when the text had to be shortened: 27 characters become 25.
        // Exactly 25 pass, and text put in while the window is being filled is not cut, even when
        // too long.
        const std::optional<QString> cut = options.EditTitle(c.text, c.filling);
        EXPECT_EQ(cut.has_value(), c.cut);
        if (!c.cut) continue;
        EXPECT_EQ(*cut, c.text.left(25));
        ASSERT_EQ(prompter.shown.size(), 1u);
        EXPECT_EQ(prompter.shown[0].text, QStringLiteral(" 27 characters entered.\rmax =  25"));
    }
}

TEST_F(OptionsTest, TheRedialDelayBoxHoldsTwentyCharacters) {
    EXPECT_FALSE(options.EditRedialDelay(QString(20, u'5'), false));
    EXPECT_FALSE(options.EditRedialDelay(QString(22, u'5'), true));  // filling the window
    EXPECT_TRUE(prompter.shown.empty());
    // Comparing the optional with a string also proves that a value came back, since an empty
    // optional equals no string.
    EXPECT_EQ(options.EditRedialDelay(QString(22, u'5'), false), QString(20, u'5'));
    EXPECT_EQ(prompter.Texts(), QStringList{QStringLiteral(" 22 characters entered.\rmax =  20")});
}

TEST_F(OptionsTest, SetNamesTheTitlesAndPlacesThatLoseCharacters) {
    OptionsChoice c = options.Open();
    // The message counts from one, so index 1 is "Log 2 title" and city index 4 is "Location 5". ó
    // can be stored and stays; ł, ż, Ł and ź each become "?".
    c.logTitle[1] = QString::fromUtf8("Rozmowy s\u0142u\u017Cbowe");
    ctx.settings.WorldCity[4] = QString::fromUtf8("\u0141\u00F3d\u017A");  // set by the world clock
    ASSERT_TRUE(options.Set(c));
    EXPECT_EQ(prompter.Texts(),
              QStringList{QStringLiteral("Some characters of Log 2 title and Location 5 cannot "
                                         "be stored and were saved as \"?\".")});
    const BookRecord r = BookRecord::FromBytes(
        TempDataDir::Read(QStringLiteral("VokaLst1.dat")).mid(BookRecord::kSize));
    EXPECT_EQ(r.Addr1.trimmed(), QStringLiteral("Rozmowy s?u?bowe"));
    // City 4 is in label 5, because label 0 holds the home offset.
    EXPECT_EQ(r.PhoneLabel[5].trimmed(), QString::fromUtf8("?\u00F3d?"));
}

TEST_F(OptionsTest, WorldClockRequestOpensTheSetupOnceWhenActive) {
    std::vector<int> rows;
    options.worldClockSetup = [&rows](int row) {
        rows.push_back(row);
        return true;
    };
    options.Open(3);
    EXPECT_TRUE(rows.empty()) << "not before the window is active";
    options.Activated();
    // The first activation uses up the request for row 3, so coming back to the window later must
    // not open the setup again.
    options.Activated();
    EXPECT_EQ(rows, std::vector<int>{3});

    options.Open();
    options.Activated();
    // Opened without a row, activation starts nothing. The call made directly passes row 0, which
    // is the second entry in the list.
    options.WorldClockSetup();
    EXPECT_EQ(rows, (std::vector<int>{3, 0}));
}

// A card is in use when the feature is turned off. Set must hide and uncheck its box, restore the
// standard caption and end the active state both in memory and in the ini file.
TEST_F(OptionsTest, TurningTheCardFeatureOffPutsTheCardAway) {
    ctx.settings.CardsEnabled = true;
    ctx.main.cardBoxVisible = ctx.main.cardBoxChecked = ctx.main.cardActiveVisible = true;
    ctx.main.cardBoxCaption = QStringLiteral("My Card");
    ctx.call.activeCard.cardActive = true;
    OptionsChoice choice = options.Open();
    choice.callingCard = false;

    ASSERT_TRUE(options.Set(choice));

    EXPECT_FALSE(ctx.main.cardBoxVisible);
    EXPECT_FALSE(ctx.main.cardBoxChecked);
    EXPECT_FALSE(ctx.main.cardActiveVisible);
    EXPECT_EQ(ctx.main.cardBoxCaption, QStringLiteral("Calling Card"));
    EXPECT_FALSE(ctx.call.activeCard.cardActive);
    EXPECT_EQ(ctx.ini.Lookup(u"CallingCard", u"Active", 64), QStringLiteral("0"));
}

TEST_F(OptionsTest, UnwritableRecordLeavesTheSettingsAsTheyWere) {
    // The file has to go first, as a directory cannot be made over it. The directory then makes
    // writing the record fail.
    QFile::remove(QStringLiteral("VokaLst1.dat"));
    ASSERT_TRUE(QDir().mkdir(QStringLiteral("VokaLst1.dat")));
    const Settings before = ctx.settings;
    options.Open();

    EXPECT_FALSE(options.Set(EveryFieldChanged()));

    EXPECT_FALSE(prompter.shown.empty()) << "the failure is reported";
    // Set may touch memory and the main window only once the record is written. The title and the
    // call timer both differ in the choices passed, so a change applied too early would show here.
    EXPECT_EQ(ctx.settings.LogTitle, before.LogTitle);
    EXPECT_EQ(ctx.settings.CallTimerOn, before.CallTimerOn);
    EXPECT_FALSE(ctx.main.callTimerOffVisible);
    EXPECT_EQ(widthApplied, 0);
}

}  // namespace
