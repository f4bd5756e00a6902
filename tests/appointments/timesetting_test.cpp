/*
 * Runs the dialogue for setting the computer's time or an alarm against a controlled clock and
 * scripted answers, first through TimeSetting alone and then through the clicks of TimeSetWindow.
 * A test sets the current time, opens the setting under a tag, presses spins and calls Set, then
 * looks at the fields, the prompts shown and what reached the clock, the alarm state or the ini
 * file. The order counts: the 12 or 24 hour flag and the time come before opening, because the
 * fields are filled at that moment. Answers are queued before Set, which asks its questions while
 * it runs.
 */
#include "appointments/timesetting.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>

#include "appointments/timesetwindow.h"
#include "clocksfixture.h"
#include "mainwin/controls/spinbutton.h"
#include "platform/profilefile.h"
#include "qtapp.h"

namespace {

using Answer = Prompter::Answer;

// GoogleTest builds a new fixture for each test, but a table loop inside one test keeps the same
// setting, context and prompter. Such a loop has to open the setting again in each row and clear
// the prompts it counts.
class TimeSettingTest : public ClocksFixture {
protected:
    // The base fixture is built before this member, so ctx exists when the setting binds to it.
    TimeSetting setting{ctx};

    // Forces the 24-hour form, so that no marker appears and hour presses count straight through
    // the day.
    void Open24(const QString& tag = TimeSetting::kSystemTimeTag) {
        ctx.Clock24h = true;
        setting.Open(tag);
    }
    // The sign gives the direction and zero presses nothing. With -2 the first loop ends at once
    // and the second runs for i = 0 and i = -1, which is two presses down.
    void Spin(int field, int presses) {
        for (int i = 0; i < presses; ++i) setting.SpinUp(field);
        for (int i = 0; i > presses; --i) setting.SpinDown(field);
    }
    // The hours field with its marker: "12PM".
    QString Hours() const { return setting.Field(TimeSetting::kHours) + setting.AmPm(); }
    // Puts a small script under this name in the test's data directory, so that a play command
    // starting with the name finds a program.
    void MakeProgram(const QString& name) { TempDataDir::Write(name, "#!/bin/sh\n"); }
};

// In 12-hour form noon opens as 12 PM but midnight opens as 00 AM, not 12 AM. The hour 12 with AM
// appears only after spinning, as the next test shows.
TEST_F(TimeSettingTest, OpeningReadsTheClockIntoTwoDigitFields) {
    struct {
        bool clock24h;
        int h, m, s;
        const char* tag;
        const char* hours;
        const char* minutes;
        const char* seconds;
        const char* amPm;
    } cases[] = {
        {true, 15, 4, 7, "Set System Time", "15", "04", "07", ""},
        {false, 15, 4, 7, "Set System Time", "03", "04", "07", "PM"},
        {false, 12, 30, 0, "Set System Time", "12", "30", "00", "PM"},
        {false, 0, 5, 9, "Set System Time", "00", "05", "09", "AM"},
        {false, 11, 59, 59, "Set System Time", "11", "59", "59", "AM"},
        {true, 0, 5, 9, "Set System Time", "00", "05", "09", ""},
        // The alarm starts on a whole minute.
        {true, 6, 45, 33, "Set Alarm", "06", "45", "00", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.tag) + " " + std::to_string(c.h));
        ctx.Clock24h = c.clock24h;
        SetNow(2026, 12, 21, c.h, c.m, c.s);
        setting.Open(QString::fromLatin1(c.tag));
        EXPECT_EQ(setting.Caption(), QString::fromLatin1(c.tag));
        // The plain indexes 0, 1 and 2 are the fields that kHours, kMinutes and kSeconds name; a
        // new order of those constants would break these checks.
        EXPECT_EQ(setting.Field(0), QString::fromLatin1(c.hours));
        EXPECT_EQ(setting.Field(1), QString::fromLatin1(c.minutes));
        EXPECT_EQ(setting.Field(2), QString::fromLatin1(c.seconds));
        EXPECT_EQ(setting.AmPm(), QString::fromLatin1(c.amPm));
    }
}

// The hour shown and the hour chosen can differ: 24 on display gives 00:00:00. In 12-hour form the
// marker flips between 11 and 12, not between 12 and 1, so 11AM up is 12PM and the next press
// gives 01PM with the marker kept. Minutes wrap without a carry: sixty presses up from 08:00 end
// at 08:00, not 09:00.
TEST_F(TimeSettingTest, SpinsWrapAndToggleTheMarkerAtTwelve) {
    struct {
        const char* what;
        bool clock24h;
        int startHour;
        int field;
        int presses;  // negative: down
        // Hours and marker only, in the minute rows too; there the time column is what proves the
        // minutes.
        const char* shown;
        const char* time;
    } cases[] = {
        {"24 h: down from 1 gives 24, Set makes it 00", true, 1, 0, -1, "24", "00:00:00"},
        {"24 h: up from 24 gives 1", true, 23, 0, 2, "01", "01:00:00"},
        {"24 h: down from 0 gives 24", true, 0, 0, -1, "24", "00:00:00"},
        {"12 h: 11 AM up is 12 PM, noon", false, 11, 0, 1, "12PM", "12:00:00"},
        {"12 h: 12 PM down is 11 AM", false, 12, 0, -1, "11AM", "11:00:00"},
        {"12 h: 12 PM up is 1 PM", false, 12, 0, 1, "01PM", "13:00:00"},
        {"12 h: 1 PM down is 12 PM", false, 13, 0, -1, "12PM", "12:00:00"},
        {"12 h: 11 PM up is 12 AM, midnight", false, 23, 0, 1, "12AM", "00:00:00"},
        {"12 h: 1 AM down is 12 AM", false, 1, 0, -1, "12AM", "00:00:00"},
        {"12 h: twelve presses are twelve hours", false, 9, 0, 12, "09PM", "21:00:00"},
        {"12 h: 12:xx AM opened at midnight", false, 0, 0, 0, "00AM", "00:00:00"},
        {"minutes: 59 up is 00", true, 8, 1, 60, "08", "08:00:00"},
        {"minutes: 00 down is 59", true, 8, 1, -1, "08", "08:59:00"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ctx.Clock24h = c.clock24h;
        // Minutes and seconds start at zero, so one press down on the minutes crosses the wrap at
        // once.
        SetNow(2026, 12, 21, c.startHour, 0, 0);
        setting.Open(TimeSetting::kSystemTimeTag);
        Spin(c.field, c.presses);
        EXPECT_EQ(Hours(), QString::fromLatin1(c.shown));
        // The chosen time is read without calling Set, so the rows need no queued answers.
        EXPECT_EQ(setting.ChosenTime(), QTime::fromString(QString::fromLatin1(c.time)));
    }
}

TEST_F(TimeSettingTest, SecondsWrapAndTheResetButtonsClearTheirField) {
    // Minutes start at 17 to give the reset something to clear. The one second added before that
    // reset must survive it, which shows that a reset touches its own field alone.
    SetNow(2026, 12, 21, 8, 17, 0);
    Open24();
    setting.SpinDown(TimeSetting::kSeconds);
    EXPECT_EQ(setting.Field(2), QStringLiteral("59"));
    setting.SpinUp(TimeSetting::kSeconds);
    EXPECT_EQ(setting.Field(2), QStringLiteral("00"));
    setting.SpinUp(TimeSetting::kSeconds);
    setting.ResetField(TimeSetting::kMinutes);
    EXPECT_EQ(setting.Field(1), QStringLiteral("00"));
    EXPECT_EQ(setting.Field(2), QStringLiteral("01"));
    setting.ResetField(TimeSetting::kSeconds);
    EXPECT_EQ(setting.Field(2), QStringLiteral("00"));
    setting.ResetField(TimeSetting::kHours);  // hours have no reset button
    EXPECT_EQ(setting.Field(0), QStringLiteral("08"));
}

TEST_F(TimeSettingTest, SystemTimeSetsTheClockAndKeepsTheDate) {
    SetNow(2026, 12, 21, 22, 10, 5);
    Open24();
    Spin(TimeSetting::kHours, 3);  // 22 -> 01
    EXPECT_TRUE(setting.Set());
    // The hours went 23, 24, 01 and so passed midnight, yet the day is still the 21st: spinning
    // changes the time of day and never moves the date. The 05 seconds read at opening go back
    // unchanged.
    EXPECT_EQ(clock.Now(), QDateTime(QDate(2026, 12, 21), QTime(1, 10, 5)));
    EXPECT_TRUE(prompter.shown.empty());
    EXPECT_EQ(setting.HelpTopic(), QStringLiteral("Change System Time"));
}

TEST_F(TimeSettingTest, ClockThatCannotBeSetSaysWhyAndKeepsTheWindowOpen) {
    // Makes the clock refuse a new time. Set must then return false, and its message joins a fixed
    // line and the clock's own reason with a carriage return.
    clock.allowSetTime = false;
    SetNow(2026, 12, 21, 22, 10, 5);
    Open24();
    EXPECT_FALSE(setting.Set());
    // ASSERT rather than EXPECT, because the next lines index shown[0], which would be out of
    // range with no prompt.
    ASSERT_EQ(prompter.shown.size(), 1u);
    EXPECT_EQ(prompter.shown[0].text,
              QStringLiteral("The computer's clock was not set.\rnot permitted"));
    EXPECT_EQ(prompter.shown[0].title, QStringLiteral("Error"));
    EXPECT_EQ(clock.Now(), QDateTime(QDate(2026, 12, 21), QTime(22, 10, 5)));
}

// Arming takes two steps in a fixed order: an OK or Cancel question that repeats the time, then an
// input box for the message. Button answers are queued with Next and typed text with Type.
TEST_F(TimeSettingTest, MessageAlarmIsArmedSavedAndShown) {
    SetNow(2026, 12, 21, 6, 0, 0);
    Open24(TimeSetting::kAlarmTag);
    Spin(TimeSetting::kHours, 1);
    // One hour and thirty minutes up from 06:00 give 07:30. That is later than now, so no question
    // about tomorrow comes and the alarm day stays 21.
    for (int i = 0; i < 30; ++i) setting.SpinUp(TimeSetting::kMinutes);
    prompter.Next(Answer::Ok);
    prompter.Type(QStringLiteral("Call the bank"));

    EXPECT_TRUE(setting.Set());
    EXPECT_EQ(prompter.Texts(), QStringList({QStringLiteral("Alarm Time set for   07:30:00")}));
    EXPECT_EQ(prompter.shown[0].buttons, Prompter::Buttons::OkCancel);
    EXPECT_EQ(prompter.inputPrompts, QStringList({QStringLiteral("Enter Alarm Message")}));
    EXPECT_EQ(prompter.inputDefaults, QStringList({QStringLiteral("Wake Up!!!")}));
    EXPECT_TRUE(ctx.alarm.armed);
    EXPECT_FALSE(ctx.alarm.playFile);
    EXPECT_EQ(ctx.alarm.alarmTime, QTime(7, 30));
    EXPECT_EQ(ctx.alarm.alarmDay, 21);
    EXPECT_EQ(ctx.alarm.AlarmMsg, QStringLiteral("Call the bank"));
    EXPECT_TRUE(ctx.main.alarmVisible);
    EXPECT_EQ(ctx.main.alarmTimeText, QStringLiteral("(07:30)"));
    // Asks for at least one refresh and leaves the exact number open, so an extra repaint does not
    // fail the test.
    EXPECT_GE(refreshes, 1);
    EXPECT_EQ(ctx.ini.Read(QStringLiteral("wClock"), QStringLiteral("AlarmMsg"), 64),
              QStringLiteral("Call the bank"));
    EXPECT_EQ(setting.HelpTopic(), QStringLiteral("Alarm"));
}

TEST_F(TimeSettingTest, EarlierTimeOnTheLastDayOfAMonthRingsOnTheFirst) {
    ctx.Clock24h = false;
    // One press down from 12:40 PM crosses noon, so the marker has to change as well. Were it left
    // at PM, the result would be 23:40, later than now, and the case would not be tested.
    SetNow(2026, 1, 31, 12, 40, 0);
    setting.Open(TimeSetting::kAlarmTag);  // 12:40 PM
    Spin(TimeSetting::kHours, -1);         // 11:40 AM, earlier than now
    // Two OKs are needed here: one for the time question and one for the notice that the alarm
    // rings tomorrow. The text box follows both.
    prompter.Next(Answer::Ok);
    prompter.Next(Answer::Ok);
    prompter.Type(QStringLiteral("Wake Up!!!"));

    EXPECT_TRUE(setting.Set());
    EXPECT_EQ(prompter.Texts(),
              QStringList({QStringLiteral("Alarm Time set for   11:40:00"),
                           QStringLiteral("Alarm will not ring until tomorrow!!\r11:40:00")}));
    // The alarm keeps a day of the month, so the day after 31 January has to be 1. A plain 31 + 1
    // would give 32, which no date matches.
    EXPECT_EQ(ctx.alarm.alarmDay, 1);
    EXPECT_EQ(ctx.alarm.alarmTime, QTime(11, 40));
    // The main window text follows the 12-hour flag and leaves out the seconds, while the two
    // prompts show 11:40:00 without a marker.
    EXPECT_EQ(ctx.main.alarmTimeText, QStringLiteral("(11:40 AM)"));
}

TEST_F(TimeSettingTest, EveryCancelLeavesTheWindowOpenAndTheArmedAlarmAsItWas) {
    struct {
        const char* what;
        std::vector<std::optional<Answer>> answers;  // nullopt: the input box cancelled
        // Counts question boxes only. The input box is not recorded in shown, so cancelling there
        // still leaves two.
        int questions;
    } cases[] = {
        {"first question", {Answer::Cancel}, 1},
        {"tomorrow question", {Answer::Ok, Answer::Cancel}, 2},
        {"message box", {Answer::Ok, Answer::Ok, std::nullopt}, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Armed for tonight; a new alarm for the morning is begun and given up.
        ctx.alarm = {true, false, QTime(22, 0), 21, QStringLiteral("x y"), QStringLiteral("Old")};
        ctx.main.alarmTimeText = QStringLiteral("(22:00)");
        SetNow(2026, 12, 21, 9, 0, 0);
        Open24(TimeSetting::kAlarmTag);
        Spin(TimeSetting::kHours, -2);  // 07:00, earlier than now
        // The prompter lives through all the rows, so its record is emptied to let the count below
        // cover one row.
        prompter.shown.clear();
        // Queued in the order in which the questions come; each row gets one step further than the
        // row before it.
        for (const auto& a : c.answers) {
            if (a)
                prompter.Next(*a);
            else
                prompter.Type(std::nullopt);
        }
        EXPECT_FALSE(setting.Set());
        EXPECT_EQ(prompter.shown.size(), static_cast<size_t>(c.questions));
        // Nothing may be stored until the last answer is in. A Set that wrote the new time after
        // the first OK would leave 07:00 here in the later rows.
        EXPECT_TRUE(ctx.alarm.armed);
        EXPECT_EQ(ctx.alarm.alarmTime, QTime(22, 0));
        EXPECT_EQ(ctx.alarm.alarmDay, 21);
        EXPECT_EQ(ctx.alarm.AlarmMsg, QStringLiteral("Old"));
        EXPECT_EQ(ctx.main.alarmTimeText, QStringLiteral("(22:00)"));
    }
}

// A command needs a program that can be found and something after it. The bare program name is
// refused without a further message, and an unknown program is named in one. The third row arms
// although this test creates no wake.mp3, so the check concerns the program and not the file to
// play.
TEST_F(TimeSettingTest, PlayCommandIsCheckedBeforeTheAlarmIsArmed) {
    MakeProgram(QStringLiteral("mpg123"));
    struct {
        const char* typed;
        bool armed;
        QStringList messages;  // after the time question
    } cases[] = {
        {"mpg123", false, {}},
        {"nothere wake.mp3", false, {"nothere does not exist."}},
        {"mpg123 wake.mp3", true, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        ctx.alarm.armed = false;
        prompter.shown.clear();
        SetNow(2026, 12, 21, 6, 0, 0);
        ctx.Clock24h = true;
        // The second argument chooses a play command instead of a message, so Set asks for a path.
        setting.Open(TimeSetting::kAlarmTag, true);
        Spin(TimeSetting::kHours, 1);
        prompter.Next(Answer::Ok);
        prompter.Type(QString::fromLatin1(c.typed));

        EXPECT_EQ(setting.Set(), c.armed);
        // The time question comes first in each row; mid(1) drops it and leaves what the command
        // caused.
        EXPECT_EQ(prompter.Texts().mid(1), c.messages);
        EXPECT_EQ(ctx.alarm.armed, c.armed);
        // The answer is kept as the next default either way.
        EXPECT_EQ(ctx.alarm.PlayPath, QString::fromLatin1(c.typed));
    }
    // These checks see the state left by the last row, the one that armed the alarm.
    EXPECT_TRUE(ctx.alarm.playFile);
    EXPECT_EQ(prompter.inputPrompts.last(), QStringLiteral("Enter File Path"));
    EXPECT_EQ(ctx.ini.Read(QStringLiteral("wClock"), QStringLiteral("PlayPath"), 64),
              QStringLiteral("mpg123 wake.mp3"));
}

TEST_F(TimeSettingTest, AnAnswerLongerThanReadsBackIsAskedForAgain) {
    MakeProgram(QStringLiteral("mpg123"));
    // Seven characters with the space and 56 more make 63, the longest answer accepted.
    const QString command = QStringLiteral("mpg123 ") + QString(56, u'w');  // 63 characters
    struct {
        bool playFile;
        QString answer;
        QString prompt;
    } cases[] = {{true, command, QStringLiteral("Enter File Path")},
                 {false, QString(63, u'm'), QStringLiteral("Enter Alarm Message")}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.prompt.toStdString());
        prompter.shown.clear();
        prompter.inputDefaults.clear();
        SetNow(2026, 12, 21, 6, 0, 0);
        ctx.Clock24h = true;
        setting.Open(TimeSetting::kAlarmTag, c.playFile);
        Spin(TimeSetting::kHours, 1);
        prompter.Next(Answer::Ok);
        // The suffix adds nine characters, so 63 becomes 72.
        prompter.Type(c.answer + QStringLiteral("-too-long"));  // 72 characters
        // This OK closes the notice about the length; the input box then opens a second time.
        prompter.Next(Answer::Ok);
        prompter.Type(c.answer);
        EXPECT_TRUE(setting.Set());
        EXPECT_EQ(prompter.Texts().mid(1),
                  QStringList{QStringLiteral(" 72 characters entered.\rmax =  63")});
        // The second box starts with what was typed, to be shortened.
        EXPECT_EQ(prompter.inputDefaults.last(), c.answer + QStringLiteral("-too-long"));
        const QString key = c.playFile ? QStringLiteral("PlayPath") : QStringLiteral("AlarmMsg");
        // A read with a size of 64 returns all 63 characters, so this size and the limit named in
        // the notice belong together.
        EXPECT_EQ(ctx.ini.Read(QStringLiteral("wClock"), key, 64), c.answer);
    }
    // Cancel on the second box leaves the window open, nothing armed anew.
    ctx.alarm.armed = false;
    setting.Open(TimeSetting::kAlarmTag, false);
    prompter.Next(Answer::Ok);
    // One past the limit, so 64 is the shortest answer that is refused.
    prompter.Type(QString(64, u'x'));
    prompter.Next(Answer::Ok);
    prompter.Type(std::nullopt);
    EXPECT_FALSE(setting.Set());
    EXPECT_FALSE(ctx.alarm.armed);
}

// A letter that cannot be stored does not stop the alarm: the saved text holds a question mark in
// its place and Set still succeeds.
TEST_F(TimeSettingTest, AnAlarmMessageThatLosesCharactersIsSavedAndNamed) {
    SetNow(2026, 12, 21, 6, 0, 0);
    Open24(TimeSetting::kAlarmTag);
    Spin(TimeSetting::kHours, 1);
    prompter.Next(Answer::Ok);
    prompter.Type(QString::fromUtf8("Zadzwo\u0144 do banku"));
    EXPECT_TRUE(setting.Set());
    // The warning names the field and needs no queued answer; the single OK above belongs to the
    // time question.
    EXPECT_EQ(prompter.Texts().mid(1),
              QStringList{QStringLiteral("Some characters of Alarm Message cannot be stored and "
                                         "were saved as \"?\".")});
    EXPECT_EQ(ctx.ini.Read(QStringLiteral("wClock"), QStringLiteral("AlarmMsg"), 64),
              QStringLiteral("Zadzwo? do banku"));
    EXPECT_TRUE(ctx.alarm.armed);
}

TEST_F(TimeSettingTest, WindowShowsTheFieldsAndForwardsSpinsResetsAndSet) {
    // Qt needs a QApplication before the first widget is built.
    EnsureApplication();
    SetNow(2026, 12, 21, 11, 58, 20);
    ctx.Clock24h = false;
    TimeSetWindow window(ctx, nullptr);
    window.Prepare(TimeSetting::kAlarmTag);
    EXPECT_EQ(window.windowTitle(), QStringLiteral("Set Alarm"));
    EXPECT_EQ(window.field(0)->text(), QStringLiteral("11"));
    EXPECT_EQ(window.field(1)->text(), QStringLiteral("58"));
    EXPECT_EQ(window.field(2)->text(), QStringLiteral("00"));
    EXPECT_EQ(window.amPmLabel()->text(), QStringLiteral("AM"));
    // No help handler is set in this test, so the button stays disabled. The help test below sets
    // ctx.showHelp before it builds the window and finds the button enabled.
    EXPECT_FALSE(window.helpButton()->isEnabled());

    window.spin(0)->upButton()->click();
    EXPECT_EQ(window.field(0)->text(), QStringLiteral("12"));
    EXPECT_EQ(window.amPmLabel()->text(), QStringLiteral("PM"));
    window.spin(2)->downButton()->click();
    EXPECT_EQ(window.field(2)->text(), QStringLiteral("59"));
    // After both resets the fields read 12:00:00, which is later than 11:58:20. Set therefore asks
    // only the time question, and one OK is enough.
    window.resetButton(2)->click();
    window.resetButton(1)->click();
    EXPECT_EQ(window.field(1)->text(), QStringLiteral("00"));
    EXPECT_EQ(window.field(2)->text(), QStringLiteral("00"));

    prompter.Next(Answer::Ok);
    prompter.Type(QStringLiteral("Lunch"));
    // click() runs the handler before it returns, so the result and the alarm can be checked right
    // after it.
    window.setButton()->click();
    EXPECT_EQ(window.result(), QDialog::Accepted);
    EXPECT_EQ(ctx.alarm.alarmTime, QTime(12, 0));
    EXPECT_TRUE(ctx.alarm.armed);
}

TEST_F(TimeSettingTest, TheThreeFieldsAreEquallyWideOnceShown) {
    EnsureApplication();
    // The 12-hour form needs room for the marker, which must not be taken from one of the fields,
    // so both forms are measured.
    for (bool clock24h : {true, false}) {
        SCOPED_TRACE(clock24h ? "24-hour" : "12-hour");
        ctx.Clock24h = clock24h;
        TimeSetWindow window(ctx, nullptr);
        window.Prepare(TimeSetting::kAlarmTag);
        window.show();
        // Layouts settle once the window is shown and its pending events are handled; sizes read
        // earlier need not be the final ones.
        QApplication::processEvents();
        for (int i = 0; i < 3; ++i) {
            SCOPED_TRACE(i);
            const QLabel* field = window.field(i);
            EXPECT_EQ(field->width(), window.field(0)->width());
            // Measures the inside of the label, without its frame, so equal fields that are too
            // narrow for two digits fail as well.
            EXPECT_GE(field->contentsRect().width(),
                      field->fontMetrics().horizontalAdvance(QStringLiteral("00")));
            EXPECT_EQ(window.spin(i)->width(), window.spin(0)->width());
            EXPECT_GE(window.spin(i)->width(), window.spin(i)->minimumSizeHint().width());
            // Each spin sits beside its own field, not over it.
            EXPECT_GE(window.spin(i)->geometry().left(), field->geometry().right());
        }
    }
}

TEST_F(TimeSettingTest, WindowHelpOpensTheTopicOfItsMode) {
    EnsureApplication();
    QStringList topics;
    // The list is captured by reference and has to outlive the calls made through the window.
    ctx.showHelp = [&topics](const QString& topic) { topics << topic; };
    TimeSetWindow window(ctx, nullptr);
    window.Prepare(TimeSetting::kSystemTimeTag);
    ASSERT_TRUE(window.helpButton()->isEnabled());
    window.helpButton()->click();
    // The same window is prepared for the other mode, so a topic fixed when the window was built
    // would fail here.
    window.Prepare(TimeSetting::kAlarmTag);
    window.helpButton()->click();
    EXPECT_EQ(topics, QStringList({QStringLiteral("Change System Time"), QStringLiteral("Alarm")}));
}

}  // namespace
