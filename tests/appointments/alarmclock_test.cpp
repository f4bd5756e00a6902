/*
 * Checks when an alarm rings, what it does then, and how its command line and label are formed.
 * The tests put an alarm straight into ctx, set a fake clock and call CheckAlarm, then read the
 * outcome from the recording prompter and launcher, so nothing is really played or started.
 * Ringing disarms the alarm in ctx, so a test has to arm it again before each further ring. The
 * last test goes through ClocksController and the main window's handlers instead.
 */
#include "appointments/alarmclock.h"

#include <QDir>
#include <QFile>

#include "appointments/clockscontroller.h"
#include "clocksfixture.h"
#include "mainwin/mainwindow.h"
#include "qtapp.h"

namespace {

class AlarmTest : public ClocksFixture {
protected:
    // Sets the alarm and the main window's label together, as CheckAlarm is expected to clear
    // both. The label text is fixed and does not follow `at`. The message or the play command is
    // left to the test.
    void Arm(QTime at, int day, bool playFile = false) {
        ctx.alarm.armed = true;
        ctx.alarm.alarmTime = at;
        ctx.alarm.alarmDay = day;
        ctx.alarm.playFile = playFile;
        ctx.main.alarmVisible = true;
        ctx.main.alarmTimeText = QStringLiteral("(07:30)");
    }
    void MakeProgram(const QString& name) { TempDataDir::Write(name, "#!/bin/sh\n"); }
};

// The day must match and the time must be reached. A later time on the day before does not count,
// nor does the right time on another day.
TEST_F(AlarmTest, RingsOnlyOnItsDayOnceItsTimeHasCome) {
    struct {
        const char* what;
        int nowDay, h, m, s;
        bool rings;
    } cases[] = {
        {"a second early", 21, 7, 29, 59, false},
        {"on the second", 21, 7, 30, 0, true},
        {"a tick late", 21, 7, 30, 1, true},
        {"late in the day", 21, 23, 59, 59, true},
        {"the day before, later time", 20, 8, 0, 0, false},
        {"another day of the month", 22, 7, 30, 0, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Armed anew for each case, because a case that rings leaves the alarm off.
        Arm(QTime(7, 30), 21);
        SetNow(2026, 12, c.nowDay, c.h, c.m, c.s);
        EXPECT_EQ(CheckAlarm(ctx, launcher), c.rings);
        EXPECT_EQ(ctx.alarm.armed, !c.rings);
        EXPECT_EQ(ctx.main.alarmVisible, !c.rings);
        prompter.shown.clear();
    }
}

TEST_F(AlarmTest, MessageAlarmBeepsTenTimesApartThenShowsTheMessageOnce) {
    Arm(QTime(7, 30), 21);
    ctx.alarm.AlarmMsg = QStringLiteral("Call the bank");
    SetNow(2026, 12, 21, 7, 30, 0);

    EXPECT_TRUE(CheckAlarm(ctx, launcher));
    EXPECT_EQ(prompter.beeps, 10);
    // Ten waits of 200, one for each beep. The next line makes sure that none of them was of the
    // yielding kind.
    EXPECT_EQ(clock.waits, QList<int>(10, 200));
    EXPECT_TRUE(clock.yieldingWaits.isEmpty());
    ASSERT_EQ(prompter.shown.size(), 1u);
    EXPECT_EQ(prompter.shown[0].text, QStringLiteral("Call the bank\r\r07:30:00"));
    EXPECT_EQ(prompter.shown[0].title, QStringLiteral("Alarm"));
    EXPECT_EQ(prompter.shown[0].buttons, Prompter::Buttons::Ok);
    EXPECT_FALSE(ctx.main.alarmVisible);
    EXPECT_GE(refreshes, 1);
    EXPECT_TRUE(launcher.started.empty());

    // Rung once: the next ticks leave it alone.
    clock.Advance(1000);
    // 07:30:01 on the same day would still ring an armed alarm, so it is the disarming that keeps
    // this tick quiet.
    EXPECT_FALSE(CheckAlarm(ctx, launcher));
    EXPECT_EQ(prompter.beeps, 10);
}

TEST_F(AlarmTest, PlayAlarmStartsTheCheckedFileDirectlyWithItsArguments) {
    MakeProgram(QStringLiteral("Player"));
    Arm(QTime(7, 30), 21, true);
    // The quotes keep "My Songs/list one.m3u" together as one argument and are gone when it
    // reaches the launcher. The program is written in another case than the file on disk.
    ctx.alarm.PlayPath = QStringLiteral("player --shuffle \"My Songs/list one.m3u\"");
    SetNow(2026, 12, 21, 7, 31);

    EXPECT_TRUE(CheckAlarm(ctx, launcher));
    ASSERT_EQ(launcher.started.size(), 1u);
    // The file found whatever its case, by its full path: never a look-up on
    // the search path, never a shell.
    EXPECT_EQ(launcher.started[0].program, QDir(dir.Path()).absoluteFilePath("Player"));
    EXPECT_EQ(launcher.started[0].arguments,
              QStringList({QStringLiteral("--shuffle"), QStringLiteral("My Songs/list one.m3u")}));
    EXPECT_EQ(prompter.beeps, 0);
    EXPECT_TRUE(prompter.shown.empty());
    EXPECT_FALSE(ctx.alarm.armed);
    EXPECT_FALSE(ctx.main.alarmVisible);
}

TEST_F(AlarmTest, PlayAlarmThatCannotStartSaysSo) {
    struct {
        const char* what;
        bool fileThere;
        bool startWorks;
        const char* reason;
    } cases[] = {
        {"program removed since", false, true, "player does not exist."},
        {"start refused", true, false, "Unable to start it: permission denied"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Removes what an earlier case may have left, so that fileThere alone decides whether the
        // program exists.
        QFile::remove(dir.FilePath("player"));
        if (c.fileThere) MakeProgram(QStringLiteral("player"));
        launcher.startWorks = c.startWorks;
        prompter.shown.clear();
        Arm(QTime(7, 30), 21, true);
        ctx.alarm.PlayPath = QStringLiteral("player wake.mp3");
        SetNow(2026, 12, 21, 7, 30);

        // True although nothing was started: the alarm's time had come. It is disarmed too, so the
        // failure is reported once and not at every tick.
        EXPECT_TRUE(CheckAlarm(ctx, launcher));
        ASSERT_EQ(prompter.shown.size(), 1u);
        EXPECT_EQ(prompter.shown[0].text,
                  QStringLiteral("The alarm could not start player wake.mp3\r") +
                      QString::fromLatin1(c.reason));
        EXPECT_EQ(prompter.shown[0].title, QStringLiteral("Alarm"));
        EXPECT_FALSE(ctx.alarm.armed);
    }
}

TEST_F(AlarmTest, PlayCommandNeedsABlankAndAnExistingProgram) {
    MakeProgram(QStringLiteral("mpg123"));
    MakeProgram(QStringLiteral("my player"));
    struct {
        const char* line;
        bool accepted;
        const char* missing;
        const char* program;
        QStringList arguments;
    } cases[] = {
        {"mpg123", false, "", nullptr, {}},
        {"mpg123 song.mp3", true, "", "mpg123", {"song.mp3"}},
        {"MPG123 a b", true, "", "mpg123", {"a", "b"}},
        {"\"my player\" x", true, "", "my player", {"x"}},
        {"nothere song.mp3", false, "nothere", nullptr, {}},
        {"c:\\tpod\\tpod.exe /play shuffle", false, "c:\\tpod\\tpod.exe", nullptr, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        // Starts with a wrong value to prove that the parser always sets it: to the program that
        // was not found, or to nothing. "mpg123" alone is refused with nothing missing, as the
        // file exists and only the blank is lacking.
        QString missing = QStringLiteral("stale");
        const std::optional<PlayCommand> command =
            ParsePlayCommand(QString::fromLatin1(c.line), &missing);
        ASSERT_EQ(command.has_value(), c.accepted);
        EXPECT_EQ(missing, QString::fromLatin1(c.missing));
        if (command) {
            // The path carries the file's own spelling, so "MPG123 a b" gives mpg123.
            EXPECT_EQ(command->program, QDir(dir.Path()).absoluteFilePath(c.program));
            EXPECT_EQ(command->arguments, c.arguments);
        }
    }
}

TEST_F(AlarmTest, LabelShowsShortTimeIn24HourModeAndMediumTimeOtherwise) {
    // Seconds are dropped in both forms: 19:05:30 reads 19:05 or 07:05 PM. A quarter past midnight
    // shows as 12:15 AM, not 00:15.
    EXPECT_EQ(AlarmLabelText(QTime(19, 5, 30), true), QStringLiteral("(19:05)"));
    EXPECT_EQ(AlarmLabelText(QTime(19, 5, 30), false), QStringLiteral("(07:05 PM)"));
    EXPECT_EQ(AlarmLabelText(QTime(0, 15), false), QStringLiteral("(12:15 AM)"));
}

TEST_F(AlarmTest, ControllerWiresTheMenuAndTheAlarmPicture) {
    // Qt needs an application object before the first widget is made.
    EnsureApplication();
    MainWindow main(ctx);
    ClocksController clocks(ctx, main, launcher);
    for (MenuCommand c :
         {MenuCommand::AlarmSetFile, MenuCommand::AlarmSetMessage, MenuCommand::AlarmClear,
          MenuCommand::ChangeSysTime, MenuCommand::WorldClock}) {
        EXPECT_TRUE(main.menu().HasHandler(c));
    }
    ASSERT_TRUE(main.onTimePanel);
    ASSERT_TRUE(main.onAlarmIndicator);

    // A double-click on the picture of an armed alarm disarms it.
    Arm(QTime(7, 30), 21, true);
    main.onAlarmIndicator();
    EXPECT_FALSE(ctx.alarm.armed);
    EXPECT_FALSE(ctx.alarm.playFile);
    EXPECT_FALSE(ctx.main.alarmVisible);
    // The clock now stands at the alarm's time, so an alarm that had only lost its picture would
    // ring here.
    SetNow(2026, 12, 21, 7, 30);
    EXPECT_FALSE(clocks.CheckAlarm());
    EXPECT_TRUE(launcher.started.empty());
}

}  // namespace
