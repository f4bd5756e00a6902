/*
 * Checks how the Start/Stop key times a call, ends it and writes its line to the log file of a
 * book. Fixture helpers put the shared context in the state left by a chosen entry, a typed number
 * or a connected dial, and step a test clock one second at a time. The key then ends the call, and
 * the tests compare the log file, the prompter's record and the idle state. Where a call lacks a
 * name or a target, a scripted logging window supplies the answers. Ending a call resets the state
 * whether or not a line was written, so one test can run several calls in a row.
 */
#include "dialer/calllog.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <deque>
#include <vector>

#include "base/constants.h"
#include "contextfixture.h"
#include "dialer/loglines.h"
#include "mainwin/clocktick.h"
#include "platform/codec.h"

// Failures show the text rather than its bytes.
[[maybe_unused]] static void PrintTo(const QString& s, std::ostream* os) {
    *os << '"' << s.toStdString() << '"';
}

namespace {

// Answers the manual logging window in order; nullopt is "Do not log". When
// "OK" is refused the next answer is taken, as the window stays open.
class ScriptedManualLog : public ManualLogView {
public:
    // Goes through the queued answers until one is accepted or declines. With the queue empty it
    // returns as "Do not log", so an unplanned window ends the call instead of looping forever.
    std::optional<ManualLogChoice> Run(
        const ManualLogSetup& setup,
        const std::function<bool(const ManualLogChoice&)>& accept) override {
        // Recorded before anything is answered, so a test can see what the window offered even
        // when nothing gets logged.
        setups.push_back(setup);
        if (whileOpen) whileOpen();
        while (!answers.empty()) {
            // Taken as a copy, because pop_front destroys the element that front() refers to.
            const std::optional<ManualLogChoice> a = answers.front();
            answers.pop_front();
            if (!a) return std::nullopt;
            // Counts refused answers too; a "Do not log" leaves before this point and is not
            // counted.
            ++accepts;
            if (accept(*a)) return a;
        }
        return std::nullopt;
    }

    std::deque<std::optional<ManualLogChoice>> answers;
    std::vector<ManualLogSetup> setups;
    // Runs while the window counts as open, which lets a test look at the call flags at that
    // moment.
    std::function<void()> whileOpen;
    int accepts = 0;
};

ManualLogChoice Typed(int target, const QString& name, const QString& number) {
    return {kTypedNameSource, target, name, number, false};
}

const QString kHeadings = QStringLiteral(
    "Date      Time      Name                    Number           Minutes  Job Code");
// Built from kHeadings, which has to stay above it: within one source file such constants are
// initialised from top to bottom.
const QString kExtendedHeadings =
    kHeadings + QStringLiteral("      Company                  City           State   Purpose");

// Adds a line end after the last line as well, so a byte comparison also proves that the log ends
// with one.
QByteArray Lines(const QStringList& lines) {
    return Ansi::Encode(lines.join(kCrLf) + kCrLf);
}

// Six lines stand above the first call. The title has 24 characters on a width of 84, hence (84 -
// 24) / 2 = 30 blanks. A log with one call therefore has seven lines, a number the tests below
// rely on.
QStringList NormalHeading(int book) {
    return {QString(30, u' ') + kLogTitleBase + QString::number(book),
            QString(),
            QString(84, u'='),
            kHeadings,
            QString(84, u'='),
            QString()};
}

// The log object is given a fixed US locale, so the expected dates do not depend on the machine.
// It is declared after the scripted window, which it is constructed with.
class CallLogTest : public ContextFixture {
protected:
    CallLogTest() {
        // Books count from one, the title array from zero.
        for (int b = 1; b <= 4; ++b)
            ctx.settings.LogTitle[b - 1] = kLogTitleBase + QString::number(b);
        // Switched off for all four books, so a command found enabled later must have been enabled
        // by writing a log.
        for (int b = 1; b <= 4; ++b)
            for (BookCommand c : CommandState::kLogFileCommands)
                ctx.commands.SetEnabled(c, b, false);
        ctx.onFocusNumber = [this] { ++focusCount; };
    }

    // An entry handed to the main window from book `book`, with logging on.
    void ChooseEntry(int book, const QString& name, const QString& number,
                     const QString& company = {}, const QString& city = {},
                     const QString& state = {}) {
        // Pads each field with blanks to its record width. leftJustified does not shorten, so a
        // longer text goes in whole and any cutting seen in a log line is done by the log code.
        BookRecord& r = ctx.selection.DialRecord;
        r.Name = name.leftJustified(BookRecord::kNameWidth);
        r.Company = company.leftJustified(BookRecord::kCompanyWidth);
        r.City = city.leftJustified(BookRecord::kCityWidth);
        r.State = state.leftJustified(BookRecord::kStateWidth);
        // Both books are set alike; the test on a missing book clears them one after the other to
        // tell their roles apart.
        ctx.selection.ChosenBook = ctx.selection.SelectedBook = book;
        ctx.main.nameText = name;
        ctx.main.numberText = number;
        ctx.main.EntryShown = true;
        ctx.call.LogThisCall = true;
    }
    // A number typed by hand into the number box.
    void TypeNumber(const QString& number) {
        // Undoes what a chosen entry sets for the display and the logging, so the log code has no
        // name to use. The chosen book and the record stay as they were.
        ctx.main.nameText.clear();
        ctx.main.numberText = number;
        ctx.main.EntryShown = false;
        ctx.call.LogThisCall = false;
    }
    // A call as the dial sequence leaves it after "C&onnected", then timed.
    void ConnectedCall(int seconds) {
        // Dialing marks the call as running and TimerRunning is left alone; a call timed by hand
        // sets that other flag. The start is taken from the clock before the seconds pass, so the
        // log line shows when the call began.
        ctx.call.Elapsed = 0;
        ctx.call.Dialing = true;
        ctx.call.TimerDisplay = true;
        ctx.call.BeepCounter = 0;
        ctx.call.CallStart = clock.Now();
        ctx.main.startStopCaption = QStringLiteral("&Stop");
        Tick(seconds);
    }
    // Moves the clock first and then ticks, so every tick sees a new second, as with a timer that
    // fires once a second.
    void Tick(int seconds) {
        for (int s = 0; s < seconds; ++s) {
            clock.Advance(1000);
            ClockTick(ctx);
        }
    }
    // Splitting leaves an empty piece behind the final line end, which is dropped. Blank heading
    // lines stay and count, and an empty file gives an empty list.
    QStringList LogLines(int book) {
        QStringList lines = Ansi::Decode(TempDataDir::Read(LogFileNameOf(book))).split(kCrLf);
        if (!lines.isEmpty() && lines.last().isEmpty()) lines.removeLast();
        return lines;
    }
    // The state that a finished call must leave, used after logged, declined and failed calls
    // alike.
    void ExpectIdle() {
        EXPECT_FALSE(ctx.call.Dialing);
        EXPECT_FALSE(ctx.call.TimerRunning);
        EXPECT_FALSE(ctx.call.TimerDisplay);
        EXPECT_EQ(ctx.call.BeepCounter, 0);
        EXPECT_EQ(ctx.main.callStatus, "No Call in Progress");
        EXPECT_EQ(ctx.main.startStopCaption, "&Start");
        EXPECT_FALSE(ctx.main.timerColours);
    }

    ScriptedManualLog manual;
    CallLog log{ctx, manual, QLocale(QLocale::English, QLocale::UnitedStates)};
    int focusCount = 0;
};

TEST_F(CallLogTest, TheFirstCallCreatesTheLogWithItsHeadingLaterCallsAppend) {
    ChooseEntry(3, QStringLiteral("Smith, Al"), QStringLiteral("555-0123"));
    ConnectedCall(65);
    log.StartStopKey();
    ConnectedCall(40);
    log.StartStopKey();

    // The first call starts at 10:00:00 and its 65 seconds make two started minutes. The second
    // begins at 10:01:05 and its 40 seconds make one. The heading appears once, as the file
    // already exists by then.
    QStringList expected = NormalHeading(3);
    expected
        << QStringLiteral("12/21/26  10:00     Smith, Al                         555-0123       2")
        << QStringLiteral("12/21/26  10:01     Smith, Al                         555-0123       1");
    EXPECT_EQ(TempDataDir::Read(QStringLiteral("Vokatel3.txt")), Lines(expected));
    EXPECT_TRUE(manual.setups.empty());
    EXPECT_TRUE(prompter.shown.empty());
    ExpectIdle();
    // Writing to book 3 makes its log commands available and leaves those of book 1 off.
    for (BookCommand c : CommandState::kLogFileCommands) {
        EXPECT_TRUE(ctx.commands.IsEnabled(c, 3));
        EXPECT_FALSE(ctx.commands.IsEnabled(c, 1));
    }
    EXPECT_EQ(ctx.main.nameText, "Smith, Al");  // the entry stays shown
    EXPECT_GT(focusCount, 0);
}

TEST_F(CallLogTest, AnExtendedLogCarriesTheEntrysFieldsAndThePurpose) {
    ctx.settings.LogModeBits = 2;  // log 2 extended
    ChooseEntry(2, QStringLiteral("Miller, Jo"), QStringLiteral("1-617-555-0188"),
                QStringLiteral("Acme Roofing and Siding Company"), QStringLiteral("Boston"),
                QStringLiteral("MA"));
    prompter.Type(QStringLiteral("Quote for the new roof"));
    ConnectedCall(65);
    log.StartStopKey();
    // Cancelling the purpose must not cancel the logging: the line is written and ends after the
    // state.
    prompter.Type(std::nullopt);  // purpose cancelled
    ConnectedCall(40);
    log.StartStopKey();
    // A name typed in over the shown entry is not that entry: no company.
    clock.Advance(20000);
    // The two calls before took 65 and 40 seconds, so with 20 more the clock stands at 10:02:05
    // and the line reads 10:02.
    manual.answers = {Typed(2, QStringLiteral("Walk-in caller"), QStringLiteral("555-9000"))};
    prompter.Type(QStringLiteral(""));
    // With no call running this press starts timing by hand; the one after the ticks ends it and
    // opens the window.
    log.StartStopKey();
    Tick(40);
    log.StartStopKey();

    // One question for each of the three calls, each with an empty default, so no purpose is
    // carried over from the call before.
    EXPECT_EQ(prompter.inputPrompts, QStringList(3, QStringLiteral("Enter purpose of call")));
    EXPECT_EQ(prompter.inputDefaults, QStringList(3, QString()));
    // (155 - 24) / 2 = 65.5 blanks: the half goes to the even neighbour.
    const QStringList expected = {
        QString(66, u' ') + QStringLiteral("Telephone Log for Book 2"),
        QString(),
        QString(155, u'='),
        kExtendedHeadings,
        QString(155, u'='),
        QString(),
        QStringLiteral(
            "12/21/26  10:00     Miller, Jo                  1-617-555-0188       2         "
            "       Acme Roofing and Siding  Boston           MA    Quote for the new r"),
        QStringLiteral(
            "12/21/26  10:01     Miller, Jo                  1-617-555-0188       1         "
            "       Acme Roofing and Siding  Boston           MA"),
        QStringLiteral("12/21/26  10:02     Walk-in caller                    555-9000       1") +
            QString(60, u' ')};
    EXPECT_EQ(TempDataDir::Read(QStringLiteral("Vokatel2.txt")), Lines(expected));
    // Ties the heading to the data: names begin at index 20 in both.
    EXPECT_EQ(LogLines(2).at(3).indexOf(QStringLiteral("Name")), 20);
}

TEST_F(CallLogTest, ATypedPurposeOrNameThatLosesCharactersIsLoggedAndNamed) {
    ctx.settings.LogModeBits = 2;
    ChooseEntry(2, QStringLiteral("Miller, Jo"), QStringLiteral("555-0188"));
    prompter.Type(QString::fromUtf8("Wycena \u0142ad"));  // Polish
    ConnectedCall(65);
    log.StartStopKey();
    // A walk-in caller whose name is typed; the purpose fits.
    clock.Advance(20000);
    // The name comes from the window this time and not from an entry, and its first letter cannot
    // be stored.
    manual.answers = {Typed(2, QString::fromUtf8("\u0141ukasz"), QStringLiteral("555-9000"))};
    prompter.Type(QString::fromUtf8("Caf\u00E9"));
    log.StartStopKey();
    Tick(40);
    log.StartStopKey();

    // One message for each call. The accented letter in the second purpose can be stored, so that
    // purpose is not mentioned.
    EXPECT_EQ(prompter.Texts(),
              (QStringList{QStringLiteral("Some characters of Purpose cannot be stored and were "
                                          "saved as \"?\"."),
                           QStringLiteral("Some characters of Name cannot be stored and were "
                                          "saved as \"?\".")}));
    const QStringList lines = LogLines(2);
    // Six heading lines and two calls; both lines are written in spite of the lost characters.
    ASSERT_EQ(lines.size(), 8);
    EXPECT_TRUE(lines[6].endsWith(QStringLiteral("Wycena ?ad"))) << lines[6].toStdString();
    EXPECT_TRUE(lines[7].contains(QStringLiteral("?ukasz"))) << lines[7].toStdString();
}

TEST_F(CallLogTest, MinutesAreWholeStartedMinutesOrMinutesAndSeconds) {
    struct Case {
        int seconds;
        bool logSeconds;
        const char* minutes;  // columns 63-70, right-aligned
    };
    // Without seconds a started minute counts in full: 307 seconds are 5:07 and give 6, 3720 are
    // exactly 62, and 7141 are 119:01 and give 120. A call of zero seconds leaves the column
    // blank. With seconds the time is shown as it is, but anything under a minute is raised to
    // 1:00, even zero.
    const Case cases[] = {
        {40, false, "       1"},  {40, true, "    1:00"},  {3720, false, "      62"},
        {3720, true, "   62:00"}, {0, false, "        "},  {0, true, "    1:00"},
        {307, false, "       6"}, {307, true, "    5:07"}, {7141, false, "     120"},
    };
    const QString start =
        QStringLiteral("12/21/26  10:00     Smith, Al                         555-0123");
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.seconds << " s, log seconds " << c.logSeconds);
        ctx.settings.LogSeconds = c.logSeconds;
        // Set back on each pass, so every line starts with the same 10:00 and differs in the
        // minutes alone.
        clock.Set(QDateTime(QDate(2026, 12, 21), QTime(10, 0, 0)));
        ChooseEntry(1, QStringLiteral("Smith, Al"), QStringLiteral("555-0123"));
        ConnectedCall(c.seconds);
        log.StartStopKey();
        // A normal line loses its trailing blanks, an empty minutes column too.
        EXPECT_EQ(LogLines(1).last(), (start + QString::fromLatin1(c.minutes)).trimmed());
    }
    // All passes append to one log, so nine cases give 6 + 9 = 15 lines; a skipped or doubled line
    // would show here.
    EXPECT_EQ(LogLines(1).size(), 6 + static_cast<int>(std::size(cases)));
}

TEST_F(CallLogTest, DateAndTimeFollowTheLocaleAndTheClockFormat) {
    struct Case {
        QLocale locale;
        bool clock24h;
        QDateTime start;
        const char* columns;  // 1-20
    };
    const QDate day(2026, 12, 21);
    // Date order and separators come from the locale, while Clock24h decides the time format. In
    // the last case the call starts at 23:59:50 and ends 40 seconds later at 00:00:30, so the line
    // carries the new day beside the old day's time.
    const Case cases[] = {
        {QLocale(QLocale::English, QLocale::UnitedStates), false, QDateTime(day, QTime(14, 5)),
         "12/21/26  02:05 PM  "},
        {QLocale(QLocale::English, QLocale::UnitedStates), false, QDateTime(day, QTime(0, 30)),
         "12/21/26  12:30 AM  "},
        {QLocale(QLocale::German, QLocale::Germany), true, QDateTime(day, QTime(14, 5)),
         "21.12.26  14:05     "},
        // A 10-character short date keeps a two-digit year.
        {QLocale(QLocale::English, QLocale::UnitedKingdom), true, QDateTime(day, QTime(9, 5)),
         "21/12/26  09:05     "},
        {QLocale(QLocale::English, QLocale::Canada), true, QDateTime(day, QTime(9, 5)),
         "26-12-21  09:05     "},
        // The date is the day the line is written, the time the call's start.
        {QLocale(QLocale::English, QLocale::UnitedStates), false, QDateTime(day, QTime(23, 59, 50)),
         "12/22/26  11:59 PM  "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.columns);
        // A separate log object for each case, since the locale is handed over at construction. It
        // works on the same context and the same log file as the fixture's own.
        CallLog localLog(ctx, manual, c.locale);
        ctx.Clock24h = c.clock24h;
        clock.Set(c.start);
        ChooseEntry(1, QStringLiteral("Smith, Al"), QStringLiteral("555-0123"));
        ConnectedCall(40);
        localLog.StartStopKey();
        // Takes one character more than the 20 columns: the S of Smith proves that the name starts
        // right behind them, whatever the length of the date and time.
        EXPECT_EQ(LogLines(1).last().left(21), QString::fromLatin1(c.columns) + u'S');
    }
}

TEST_F(CallLogTest, TheNameKeepsItsFirst24AndTheNumberItsLast18Characters) {
    ctx.settings.LogModeBits = 1;  // untrimmed columns
    // An extended log asks for a purpose, and this cancels the question.
    prompter.Type(std::nullopt);
    ChooseEntry(1, QStringLiteral("Featherstonehaugh-Cholmondeley"),
                QStringLiteral("+1 (617) 555-0199 x7"));
    ConnectedCall(40);
    log.StartStopKey();
    const QString line = LogLines(1).last();
    // The columns follow each other without a gap: 20 + 24 = 44 for the number, 44 + 18 = 62 for
    // the minutes. The number has 20 characters and loses its leading "+1", as the end of a number
    // tells more than its start.
    EXPECT_EQ(line.mid(20, 24), "Featherstonehaugh-Cholmo");
    EXPECT_EQ(line.mid(44, 18), " (617) 555-0199 x7");
    // Eight columns for the minutes and fourteen for a job code that was not asked for, which
    // reaches the normal line width of 84.
    EXPECT_EQ(line.mid(62, 22), QStringLiteral("       1") + QString(14, u' '));
}

TEST_F(CallLogTest, TheJobCodeColumnTakesTheChosenCode) {
    struct Case {
        bool wanted;
        bool hookSet;
        std::optional<QString> chosen;
        const char* tail;  // what follows the minutes
        int asked;
    };
    // The code stands behind two blanks and is cut to 12 characters, so "ACME-0042-EXTRA" becomes
    // "ACME-0042-EX". The chooser is asked just when a code is wanted and the hook is set; a
    // cancelled chooser still leaves a logged line.
    const Case cases[] = {
        {true, true, QStringLiteral("ACME-0042"), "  ACME-0042", 1},
        {true, true, QStringLiteral("ACME-0042-EXTRA"), "  ACME-0042-EX", 1},
        {true, true, std::nullopt, "", 1},  // chooser cancelled
        {true, false, std::nullopt, "", 0},
        {false, true, QStringLiteral("ACME-0042"), "", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.wanted << c.hookSet << c.tail);
        int asked = 0;
        // Cleared on each pass, because the hook of the pass before refers to that pass's own
        // counter, which no longer exists.
        log.chooseJobCode = nullptr;
        if (c.hookSet)
            log.chooseJobCode = [&] {
                ++asked;
                return c.chosen;
            };
        ChooseEntry(1, QStringLiteral("Smith, Al"), QStringLiteral("555-0123"));
        ctx.call.JobCodeWanted = c.wanted;
        clock.Set(QDateTime(QDate(2026, 12, 21), QTime(10, 0, 0)));
        ConnectedCall(65);
        log.StartStopKey();
        EXPECT_EQ(asked, c.asked);
        EXPECT_EQ(LogLines(1).last(),
                  QStringLiteral(
                      "12/21/26  10:00     Smith, Al                         555-0123       2") +
                      QString::fromLatin1(c.tail));
    }
}

TEST_F(CallLogTest, ACallTimedByHandBeepsAndIsLoggedAsTheWindowSays) {
    ctx.settings.TimerBeep = true;
    ctx.settings.BeepInterval = 30;
    // No call is running, so this press starts the timer, and the display must say so without any
    // modem.
    log.StartStopKey();
    EXPECT_TRUE(ctx.call.TimerRunning);
    EXPECT_TRUE(ctx.call.TimerDisplay);
    EXPECT_EQ(ctx.main.callStatus, " Timer running ");
    EXPECT_EQ(ctx.main.modemStatus, "No Modem");
    EXPECT_EQ(ctx.main.startStopCaption, "&Stop");
    EXPECT_TRUE(ctx.main.timerColours);

    Tick(65);
    // With an interval of 30 seconds the beeps fall at 30 and 60 within the 65 seconds.
    EXPECT_EQ(prompter.beeps, 2);
    EXPECT_EQ(ctx.main.elapsedText, "00:01:05");

    bool runningWhileOpen = true;
    // Starts out true and is overwritten while the window is open, so the check also fails if the
    // window does not open.
    manual.whileOpen = [&] { runningWhileOpen = ctx.call.Dialing || ctx.call.TimerRunning; };
    manual.answers = {Typed(4, QStringLiteral("Jones"), QStringLiteral("555-7788"))};
    log.StartStopKey();

    ASSERT_EQ(manual.setups.size(), 1u);
    // With no stored options the window falls back to source 1 and target 1.
    EXPECT_EQ(manual.setups[0].source, 1);  // nothing stored yet
    EXPECT_EQ(manual.setups[0].target, 1);
    EXPECT_TRUE(manual.setups[0].typedName);
    EXPECT_FALSE(runningWhileOpen);
    QStringList expected = NormalHeading(4);
    expected << QStringLiteral(
        "12/21/26  10:00     Jones                             555-7788       2");
    EXPECT_EQ(TempDataDir::Read(QStringLiteral("Vokatel4.txt")), Lines(expected));
    // An accepted answer is stored right away. InBook keeps the typed-name source as 5 and OutBook
    // the target log, and the next window opens with both.
    EXPECT_EQ(ctx.ini.Read(u"InLogOptions", u"InBook", 2), "5");
    EXPECT_EQ(ctx.ini.Read(u"InLogOptions", u"OutBook", 2), "4");
    EXPECT_EQ(ctx.main.nameText, "Jones");
    ExpectIdle();

    // The next window opens with those choices; "Do not log" writes nothing.
    log.StartStopKey();
    Tick(10);
    manual.answers = {std::nullopt};
    log.StartStopKey();
    ASSERT_EQ(manual.setups.size(), 2u);
    // The window also offers the name again, which is still in the name box from the first call.
    EXPECT_EQ(manual.setups[1].source, kTypedNameSource);
    EXPECT_EQ(manual.setups[1].target, 4);
    EXPECT_EQ(manual.setups[1].name, "Jones");
    // Still the heading and one call, so the declined call added nothing.
    EXPECT_EQ(LogLines(4).size(), 7);
    EXPECT_FALSE(ctx.call.LogThisCall);
    EXPECT_FALSE(ctx.call.JobCodeWanted);
    ExpectIdle();
}

TEST_F(CallLogTest, WithTheCallTimerOffACallTimedByHandIsNotLogged) {
    ctx.settings.CallTimerOn = false;
    // The entry asks for logging, so the missing window and file can be put down to the
    // switched-off timer option.
    ChooseEntry(1, QStringLiteral("Smith, Al"), QStringLiteral("555-0123"));
    log.StartStopKey();
    Tick(30);
    log.StartStopKey();
    EXPECT_TRUE(manual.setups.empty());
    EXPECT_FALSE(TempDataDir::Exists(QStringLiteral("Vokatel1.txt")));
    EXPECT_FALSE(ctx.settings.CallTimerOn);  // ending a call leaves the option alone
    ExpectIdle();
}

TEST_F(CallLogTest, ADialledNumberWithoutANameGetsItFromTheWindow) {
    TypeNumber(QStringLiteral("555-0188"));
    ConnectedCall(120);
    bool dialingWhileOpen = true;
    // Dialing must be off before the window opens; otherwise the call would go on counting while
    // the user types.
    manual.whileOpen = [&] { dialingWhileOpen = ctx.call.Dialing; };
    manual.answers = {Typed(2, QStringLiteral("Baker"), QStringLiteral("555-0188"))};
    log.StartStopKey();
    ASSERT_EQ(manual.setups.size(), 1u);
    EXPECT_TRUE(manual.setups[0].typedName);
    EXPECT_EQ(manual.setups[0].number, "555-0188");
    EXPECT_FALSE(dialingWhileOpen);
    // Exactly 120 seconds are two minutes and do not start a third. The line goes to log 2, the
    // target picked in the window.
    EXPECT_EQ(LogLines(2).last(),
              "12/21/26  10:00     Baker                             555-0188       2");
    ExpectIdle();
}

TEST_F(CallLogTest, NoNameSuppliedLogsNothing) {
    TypeNumber(QStringLiteral("555-0188"));
    ConnectedCall(30);
    // The window accepts an empty name, so the refusal has to come afterwards, before a log file
    // is created.
    manual.answers = {Typed(1, QString(), QStringLiteral("555-0188"))};
    log.StartStopKey();
    EXPECT_EQ(prompter.Texts(), QStringList{QStringLiteral("No Name supplied - Call not logged")});
    EXPECT_FALSE(TempDataDir::Exists(QStringLiteral("Vokatel1.txt")));
    EXPECT_TRUE(ctx.main.numberText.isEmpty());  // keys and boxes reset
    EXPECT_FALSE(ctx.main.EntryShown);
    EXPECT_FALSE(ctx.call.LogThisCall);
    ExpectIdle();
}

TEST_F(CallLogTest, AFailedOptionsWriteKeepsTheWindowOpen) {
    // A directory in place of the ini file makes storing the options fail.
    ASSERT_TRUE(QDir().mkdir(QStringLiteral("Vokari.ini")));
    TypeNumber(QStringLiteral("555-0188"));
    ConnectedCall(30);
    // The first answer is refused because its options cannot be written. The window then takes the
    // second answer, which declines, and the call ends without a line.
    manual.answers = {Typed(1, QStringLiteral("Baker"), QStringLiteral("555-0188")), std::nullopt};
    log.StartStopKey();
    EXPECT_EQ(manual.accepts, 1);
    EXPECT_TRUE(manual.answers.empty());  // asked again, then "Do not log"
    ASSERT_EQ(prompter.shown.size(), 1u);
    EXPECT_EQ(prompter.shown[0].text, "Unable to write Log Options to file");
    EXPECT_EQ(prompter.shown[0].icon, Prompter::Icon::None);
    EXPECT_FALSE(TempDataDir::Exists(QStringLiteral("Vokatel1.txt")));
    ExpectIdle();
}

TEST_F(CallLogTest, ABookSourcePicksTheEntryThroughTheNameSelection) {
    struct Seen {
        int book;
        bool running;
    };
    std::vector<Seen> seen;
    // Stands for the user picking an entry, which fills the record and the boxes. It asks for a
    // job code at this late point, so the code in the line proves that the chooser runs after the
    // selection.
    log.selectForDialing = [&](int book) {
        seen.push_back({book, ctx.call.Dialing || ctx.call.TimerRunning});
        ChooseEntry(book, QStringLiteral("Miller, Jo"), QStringLiteral("555-0199"));
        ctx.call.JobCodeWanted = true;
        return true;
    };
    log.chooseJobCode = [] { return std::optional<QString>(QStringLiteral("ROOF-01")); };
    TypeNumber(QStringLiteral("555-0199"));
    ConnectedCall(65);
    // Source book 2 and target log 3, with no name or number, as both are to come from the picked
    // entry.
    manual.answers = {ManualLogChoice{2, 3, QString(), QString(), false}};
    log.StartStopKey();

    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].book, 2);
    // The call has already ended by the time the selection opens.
    EXPECT_FALSE(seen[0].running);
    EXPECT_TRUE(manual.setups[0].booksPickEntries);
    // Logged to the window's target, not to the book the entry came from.
    EXPECT_FALSE(TempDataDir::Exists(QStringLiteral("Vokatel2.txt")));
    EXPECT_EQ(LogLines(3).last(),
              "12/21/26  10:00     Miller, Jo                        555-0199       2  ROOF-01");
    ExpectIdle();
}

TEST_F(CallLogTest, WithoutTheNameSelectionABookSourceTakesTheTypedName) {
    TypeNumber(QStringLiteral("555-0199"));
    ConnectedCall(65);
    manual.answers = {
        ManualLogChoice{2, 1, QStringLiteral("Typed Name"), QStringLiteral("555-0100"), false}};
    log.StartStopKey();
    ASSERT_EQ(manual.setups.size(), 1u);
    // With no selection hook set, the window is told that books cannot pick entries. A book source
    // then uses the typed name, and the window's number replaces the one in the number box.
    EXPECT_FALSE(manual.setups[0].booksPickEntries);
    EXPECT_EQ(LogLines(1).last(),
              "12/21/26  10:00     Typed Name                        555-0100       2");
}

TEST_F(CallLogTest, ALogThatIsALinkIsNeitherFollowedNorCreatedOutside) {
    QTemporaryDir outside;
    const QString target = outside.filePath(QStringLiteral("elsewhere.txt"));
    // The target does not exist, so a log opened through the link would create it outside the data
    // directory. The check for the file further down would catch that.
    ASSERT_TRUE(QFile::link(target, QStringLiteral("Vokatel1.txt")));
    ctx.settings.LogModeBits = 1;
    ChooseEntry(1, QStringLiteral("Smith, Al"), QStringLiteral("555-0123"));
    ConnectedCall(30);
    log.StartStopKey();
    ASSERT_EQ(prompter.shown.size(), 1u);
    EXPECT_TRUE(prompter.shown[0].text.startsWith(
        "Unable to open the log file Vokatel1.txt.\rIt is a symbolic link, not a regular file"))
        << prompter.shown[0].text.toStdString();
    EXPECT_FALSE(QFileInfo::exists(target));
    ExpectIdle();
}

TEST_F(CallLogTest, ALogThatCannotBeOpenedIsReportedAndTheCallEnds) {
    // A directory under the log's name cannot be opened for writing.
    ASSERT_TRUE(QDir().mkdir(QStringLiteral("Vokatel1.txt")));
    ctx.settings.LogModeBits = 1;
    int asked = 0;
    log.chooseJobCode = [&] {
        ++asked;
        return std::optional<QString>(QStringLiteral("X"));
    };
    ChooseEntry(1, QStringLiteral("Smith, Al"), QStringLiteral("555-0123"));
    ctx.call.JobCodeWanted = true;
    ConnectedCall(30);
    log.StartStopKey();

    ASSERT_EQ(prompter.shown.size(), 1u);
    EXPECT_EQ(prompter.shown[0].title, "Error");
    EXPECT_TRUE(prompter.shown[0].text.startsWith("Unable to open the log file Vokatel1.txt."));
    EXPECT_TRUE(prompter.shown[0].text.endsWith("\r\rThe call was not logged."));
    // Neither the job code nor the purpose is asked for, though this call would have both: the
    // file is opened first, so the user does not answer questions for a line that cannot be
    // written.
    EXPECT_EQ(asked, 0);
    EXPECT_TRUE(prompter.inputPrompts.isEmpty());
    // A failed log must not make its commands available.
    EXPECT_FALSE(ctx.commands.IsEnabled(BookCommand::ViewLog, 1));
    ExpectIdle();
}

TEST_F(CallLogTest, ASpeedDialCallLogsToItsButtonsBookAndClearsTheKeys) {
    struct Case {
        int buttonLog;
        int linesInLog2;
    };
    // The first pass writes heading and line, seven in all. The second has no log on its button
    // and adds nothing, so the count stays at seven, and no message or window appears.
    for (const Case c : {Case{2, 7}, Case{0, 7}}) {
        SCOPED_TRACE(c.buttonLog);
        // Book 1 is chosen on purpose: its log must not come into being, as a speed dial call goes
        // by its button's log.
        ctx.selection.ChosenBook = 1;
        ctx.main.EntryShown = false;
        ctx.main.nameText = QStringLiteral("Pizza");
        ctx.main.numberText = QStringLiteral("555-2222");
        ctx.call.SpeedDialCall = true;
        ctx.call.TargetLog = c.buttonLog;
        ctx.call.LogThisCall = true;
        ConnectedCall(30);
        log.StartStopKey();
        EXPECT_TRUE(manual.setups.empty());
        EXPECT_TRUE(prompter.shown.empty());
        EXPECT_FALSE(TempDataDir::Exists(QStringLiteral("Vokatel1.txt")));
        EXPECT_EQ(LogLines(2).size(), c.linesInLog2);
        EXPECT_FALSE(ctx.call.SpeedDialCall);
        EXPECT_TRUE(ctx.main.nameText.isEmpty());
        ExpectIdle();
    }
    EXPECT_EQ(LogLines(2).last(),
              "12/21/26  10:00     Pizza                             555-2222       1");
}

TEST_F(CallLogTest, WithoutAChosenBookTheShownEntrysBookOrNothingIsUsed) {
    ChooseEntry(2, QStringLiteral("Smith, Al"), QStringLiteral("555-0123"));
    // With no chosen book the log of the selected book is used, here book 2.
    ctx.selection.ChosenBook = 0;
    ConnectedCall(30);
    log.StartStopKey();
    EXPECT_EQ(LogLines(2).size(), 7);

    ChooseEntry(2, QStringLiteral("Smith, Al"), QStringLiteral("555-0123"));
    // Now neither book is known. The call is dropped with a message, and log 2 keeps its seven
    // lines.
    ctx.selection.ChosenBook = ctx.selection.SelectedBook = 0;
    ConnectedCall(30);
    log.StartStopKey();
    EXPECT_EQ(prompter.Texts(),
              QStringList{QStringLiteral("No log book chosen - Call not logged")});
    EXPECT_EQ(LogLines(2).size(), 7);
    ExpectIdle();
}

TEST_F(CallLogTest, AnExistingLogIsAppendedToWhateverItsCaseAndAnEmptyOneGetsItsHeading) {
    // A heading that differs from the usual one, to prove that existing content is kept byte for
    // byte and not rewritten.
    const QByteArray old = Lines({QStringLiteral("old heading"), QString(), QStringLiteral("="),
                                  kHeadings, QStringLiteral("="), QString()});
    TempDataDir::Write(QStringLiteral("VOKATEL1.TXT"), old);
    // An existing file of zero length counts as new and gets the heading before its first line.
    TempDataDir::Write(QStringLiteral("Vokatel2.txt"), QByteArray());
    for (int book : {1, 2}) {
        ChooseEntry(book, QStringLiteral("Smith, Al"), QStringLiteral("555-0123"));
        // The clock moves on during the first call, so it is set back to give both logs the same
        // line.
        clock.Set(QDateTime(QDate(2026, 12, 21), QTime(10, 0, 0)));
        ConnectedCall(30);
        log.StartStopKey();
    }
    const QString line =
        QStringLiteral("12/21/26  10:00     Smith, Al                         555-0123       1");
    EXPECT_EQ(TempDataDir::Read(QStringLiteral("VOKATEL1.TXT")), old + Lines({line}));
    // Two files must remain. A search by exact spelling would miss the upper-case name on a
    // case-sensitive file system and create a third.
    EXPECT_EQ(
        QDir().entryList({QStringLiteral("*.txt"), QStringLiteral("*.TXT")}, QDir::Files).size(),
        2);
    EXPECT_EQ(TempDataDir::Read(QStringLiteral("Vokatel2.txt")), Lines(NormalHeading(2) << line));
}

TEST_F(CallLogTest, TheStartKeyRefusesDuringADialAndStopWithoutACallOnlyFocuses) {
    // A dial is in progress, so the press is refused with a message and no timing by hand begins.
    ctx.call.Dialing = true;
    log.StartStopKey();
    ASSERT_EQ(prompter.shown.size(), 1u);
    EXPECT_EQ(prompter.shown[0].text, kStopMessageText);
    EXPECT_EQ(prompter.shown[0].title, "Error");
    EXPECT_FALSE(ctx.call.TimerRunning);
    EXPECT_EQ(ctx.main.startStopCaption, "&Stop");

    // The refusal leaves the caption on "&Stop", so the next press is a stop with no call behind
    // it. It has nothing to log and opens no window, but puts the caption and flags back to idle
    // and moves the focus to the number box.
    ctx.call.Dialing = false;
    ctx.main.callStatus = QStringLiteral("No Call in Progress");
    const int before = focusCount;
    log.StartStopKey();
    EXPECT_EQ(focusCount, before + 1);
    EXPECT_TRUE(manual.setups.empty());
    EXPECT_EQ(prompter.shown.size(), 1u);
    ExpectIdle();
}

}  // namespace
