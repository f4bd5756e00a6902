/*
 * Builds the real MainWindow over the context of ContextFixture and checks what a user or a screen
 * reader would find in it. The usual path is to set fields in ctx, call Refresh, then look the
 * controls up by object name or accessible name and compare. Menu commands are reached through
 * w.menu(), and the tests give a command a handler before they expect it to be enabled or to fire.
 * Tests of focus and shortcuts must also show and activate the window first, because keys go by
 * the focused widget.
 */
#include "mainwin/mainwindow.h"

#include <QAction>
#include <QCheckBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTest>
#include <map>

#include "base/bookfiles.h"
#include "contextfixture.h"
#include "mainwin/controls/monthcalendar.h"
#include "qtapp.h"

namespace {

// The whole tree: two blanks of indent a level, "--" a separator, a tab
// before a shortcut.
const char* const kMenuTree = R"(&File
  Addr &Book Utils
    &View/Edit Books
      Book&1
      Book&2
      Book&3
      Book&4
    &Add Names
      Book&1
      Book&2
      Book&3
      Book&4
    &Delete Names
      Book&1
      Book&2
      Book&3
      Book&4
    S&earch Books
      Book&1
      Book&2
      Book&3
      Book&4
    --
    &Print Book
      Book&1
      Book&2
      Book&3
      Book&4
    &Save to File
      Book&1
      Book&2
      Book&3
      Book&4
    &Label/Export File
      Book&1
      Book&2
      Book&3
      Book&4
    --
    &Import to Book
      Book&1
      Book&2
      Book&3
      Book&4
    &Copy Book
    Save &Book
      Book&1
      Book&2
      Book&3
      Book&4
    &Restore to --------->
      Book&1
      Book&2
      Book&3
      Book&4
  Phone Log &Utils
    &View Logs
      Book&1
      Book&2
      Book&3
      Book&4
    &Print Logs
      Log&1
      Log&2
      Log&3
      Log&4
    &Save Logs
      Log&1
      Log&2
      Log&3
      Log&4
    &Delete Logs
      Log&1
      Log&2
      Log&3
      Log&4
  &Job Code Utils
    &View
    &Add
    &Delete
  --
  &Com Port Setup	Ctrl+P
  Change Sys &Time	Ctrl+T
  Alar&m
    Set (&File)	Ctrl+F
    &Set (Message)	Ctrl+S
    &Clear	Ctrl+C
  --
  Pass&word
    &Set
    &Clear
  --
  Vokari &Options
  Chan&ge Colors
  --
  Ca&lendar	Ctrl+D
  World Cloc&k	Ctrl+W
  --
  E&xit Vokari
B&1
B&2
B&3
B&4
&N
&A
&Lg
&Rm
&Vw
&Help
  More &Help
  --
  Speed &Keys
  &Overview
  &Getting Started
  &Disclaimer
  --
  &MyHelp
  --
  &Calendar
  Change Co&lors
  Search &Books
  &World Clock
  &VendInfo
  Version Change&s
  --
  &Import Addr Book
  --
  &About Vokari ....)";

// Walks the actions depth first and adds one line for each, so a submenu's items follow their own
// caption. At depth 2 a line starts with four blanks.
void Dump(const QList<QAction*>& actions, int depth, QStringList& out) {
    for (QAction* a : actions) {
        const QString indent(2 * depth, u' ');
        // Separators are written before the text is looked at and never descend, so "--" carries
        // only the indent.
        if (a->isSeparator()) {
            out << indent + "--";
            continue;
        }
        QString line = indent + a->text();
        // The shortcut goes after a tab in its portable form, such as "Ctrl+P"; actions without
        // one get no tab, or the comparison would fail.
        if (!a->shortcut().isEmpty()) line += "\t" + a->shortcut().toString();
        out << line;
        if (a->menu()) Dump(a->menu()->actions(), depth + 1, out);
    }
}

// Adds the one-time application set-up and a lookup on the menu bar to the shared context.
class MainWindowTest : public ContextFixture {
protected:
    // Widgets cannot be made before a QApplication exists, so it is ensured once, ahead of the
    // first test of the suite.
    static void SetUpTestSuite() { EnsureApplication(); }

    // The caption must match with its ampersand, as in "B&1". Null comes back when nothing
    // matches, and the callers use the result at once, so pass only captions that the tree above
    // has.
    QAction* BarItem(MainWindow& w, const QString& caption) {
        for (QAction* a : w.menuBar()->actions())
            if (a->text() == caption) return a;
        return nullptr;
    }
};

TEST_F(MainWindowTest, TheMenuTreeHasEveryCaptionSeparatorAndShortcut) {
    MainWindow w(ctx);
    QStringList tree;
    Dump(w.menuBar()->actions(), 0, tree);
    // One comparison of the joined text covers order, nesting, captions and shortcuts together.
    // The literal ends without a line break, as join puts none after the last line.
    EXPECT_EQ(tree.join(u'\n'), QString::fromUtf8(kMenuTree));
}

TEST_F(MainWindowTest, EveryControlIsThereUnderItsAccessibleName) {
    MainWindow w(ctx);
    ctx.main.calendarVisible = true;  // the calendar page is made on its first showing
    w.Refresh();
    // Both names of each widget go into one list, so an entry below is met by either. Empty names
    // get in too and do no harm.
    QStringList names;
    // A control that shows a value is found by what it is (its object name).
    for (QWidget* child : w.findChildren<QWidget*>())
        names << child->accessibleName() << child->objectName();
    for (const char* n : {"Name",
                          "Number",
                          "Phone list",
                          "Book",
                          "0",
                          "1",
                          "9",
                          "*",
                          "#",
                          "CLR",
                          "Dial",
                          "Start/Stop",
                          "Call status",
                          "Modem status",
                          "Elapsed Time",
                          "Date",
                          "Time",
                          "Password",
                          "Call Timer Off",
                          "Calling Card",
                          "Active",
                          "Prev/Next",
                          "Calendar",
                          "reset",
                          "Speed Dialer 1",
                          "Speed Dialer 2",
                          "Edit 1",
                          "Edit 2",
                          "More",
                          "Speed dial 1",
                          "Speed dial 24",
                          "Select more digits or press done",
                          "Done",
                          "Alarm",
                          "Remarks"}) {
        // The list is searched for whole strings, so "1" is not met by "Speed dial 1".
        EXPECT_TRUE(names.contains(QString::fromLatin1(n))) << n;
    }
}

// No handlers are set here, so what can be enabled is only what the window provides for itself,
// which Exit shows.
TEST_F(MainWindowTest, CommandsWithoutAnActionYetAreDisabledNotDead) {
    MainWindow w(ctx);
    w.Refresh();
    EXPECT_TRUE(w.menu().Action(MenuCommand::Exit)->isEnabled());
    EXPECT_FALSE(w.menu().Action(MenuCommand::Options)->isEnabled());
    EXPECT_FALSE(w.menu().Action(MenuCommand::BookButton, 1)->isEnabled());
    for (QPushButton* b : w.findChildren<QPushButton*>()) {
        // Start/Stop and the speed dial buttons are matched by object name because their
        // accessible names follow the caption or the stored name.
        if (b->accessibleName() == "Dial" || b->objectName() == "Start/Stop" ||
            b->accessibleName() == "Edit 1" || b->objectName().startsWith("Speed dial")) {
            EXPECT_FALSE(b->isEnabled()) << b->accessibleName().toStdString();
        }
    }
}

TEST_F(MainWindowTest, BookAndLogItemsFollowTheFilesPresent) {
    MainWindow w(ctx);
    // An empty handler is enough: it lifts the "no action yet" state, so what stays disabled below
    // is due to the files.
    for (MenuCommand c : {MenuCommand::BookButton, MenuCommand::ViewEdit, MenuCommand::SearchBooks,
                          MenuCommand::SaveBook, MenuCommand::RestoreBook, MenuCommand::ViewLog,
                          MenuCommand::DeleteLog, MenuCommand::AddNames}) {
        w.menu().SetHandler(c, [](int) {});
    }
    BookFiles files(ctx);
    // The order matters: the book file has to exist before RefreshBookCommands looks at which
    // books are present.
    ASSERT_TRUE(files.OpenBook(1));  // the first start: book 1 only
    files.CloseBook();
    files.RefreshBookCommands();
    EXPECT_TRUE(BarItem(w, "B&1")->isEnabled());
    for (int b = 2; b <= 4; ++b) {
        EXPECT_FALSE(BarItem(w, QStringLiteral("B&%1").arg(b))->isEnabled());
        EXPECT_FALSE(w.menu().Action(MenuCommand::ViewEdit, b)->isEnabled());
        EXPECT_FALSE(w.menu().Action(MenuCommand::SaveBook, b)->isEnabled());
        // Adding names is offered for a book that has no file yet, unlike viewing or saving it.
        EXPECT_TRUE(w.menu().Action(MenuCommand::AddNames, b)->isEnabled());
    }
    // No log and no saved book exists so far, so these stay off even for book 1, whose own file is
    // there.
    for (int b = 1; b <= 4; ++b) {
        EXPECT_FALSE(w.menu().Action(MenuCommand::ViewLog, b)->isEnabled());
        EXPECT_FALSE(w.menu().Action(MenuCommand::RestoreBook, b)->isEnabled());
    }

    ASSERT_TRUE(files.OpenBook(3));  // a book appears
    // No RefreshBookCommands call stands between opening book 3 and this check: opening has to
    // update the commands by itself.
    EXPECT_TRUE(BarItem(w, "B&3")->isEnabled());
    EXPECT_TRUE(w.menu().Action(MenuCommand::SearchBooks, 3)->isEnabled());
    files.CloseBook();
    TempDataDir::Write("Vokatel2.txt", "log");
    files.EnableBookCommands(5);  // a saved book appears
    // The log command is switched on in the shared command state, and the refresh below has to
    // carry it to the menu item.
    ctx.commands.SetEnabled(BookCommand::ViewLog, 2, true);
    ctx.Refresh();
    EXPECT_TRUE(w.menu().Action(MenuCommand::ViewLog, 2)->isEnabled());
    EXPECT_TRUE(w.menu().Action(MenuCommand::RestoreBook, 4)->isEnabled());
}

TEST_F(MainWindowTest, TheWindowShowsTheCoreStateAndTypingGoesThroughTheKeypad) {
    MainWindow w(ctx);
    ctx.main.callStatus = "No Call in Progress";
    ctx.main.passwordLabel = "Password active";
    ctx.main.callTimerOffVisible = true;
    ctx.main.cardBoxVisible = false;
    w.show();
    // The refresh is asked of the context, not of the window, so this also shows that the window
    // has hooked itself to it.
    ctx.Refresh();
    QLineEdit* numberBox = nullptr;
    for (QLineEdit* e : w.findChildren<QLineEdit*>())
        if (e->accessibleName() == "Number") numberBox = e;
    // Fatal, since the rest of the test works through this pointer.
    ASSERT_NE(numberBox, nullptr);
    numberBox->setFocus();
    // Three presses of 5 make "555", and the backspace leaves "55".
    for (QChar c : QString("555")) {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_5, Qt::NoModifier, QString(c));
        QApplication::sendEvent(numberBox, &press);
    }
    QKeyEvent back(QEvent::KeyPress, Qt::Key_Backspace, Qt::NoModifier);
    QApplication::sendEvent(numberBox, &back);
    EXPECT_EQ(numberBox->text(), "55");
    // The core's number must agree with the box: text that only the line edit knew about would not
    // be the number in the call state.
    EXPECT_EQ(ctx.call.NumberText, "55");
    for (QLabel* l : w.findChildren<QLabel*>()) {
        // The timer label is found by its accessible name, while the password label needs its
        // object name, as its accessible name is the caption it shows.
        if (l->accessibleName() == "Call Timer Off") {
            EXPECT_TRUE(l->isVisible());
        }
        if (l->objectName() == "Password") {
            EXPECT_EQ(l->text(), "Password active");
        }
    }
    // With cardBoxVisible off no check box at all may be showing.
    for (QCheckBox* c : w.findChildren<QCheckBox*>()) EXPECT_FALSE(c->isVisible());
}

TEST_F(MainWindowTest, TheCalendarIsMadeOnItsFirstShowingAndTheWindowFitsThePageShown) {
    // Counts the onCalendarBuilt calls; it is declared before the window, so it outlives the
    // callback that refers to it.
    int built = 0;
    MainWindow w(ctx);
    w.onCalendarBuilt = [&built] { ++built; };
    w.show();
    w.ApplyWidth();
    // Measured while no calendar exists yet, as the height to come back to when the calendar is
    // hidden again.
    const int keypadHeight = w.height();
    EXPECT_TRUE(w.findChildren<MonthCalendar*>().isEmpty());

    ctx.main.calendarVisible = true;
    // Set before the calendar is made, so a new calendar has to pick it up at creation and not
    // only on a later change.
    ctx.main.firstDayOfWeek = 2;
    w.Refresh();
    const QList<MonthCalendar*> calendars = w.findChildren<MonthCalendar*>();
    ASSERT_EQ(calendars.size(), 1);
    MonthCalendar* calendar = calendars.front();
    EXPECT_TRUE(calendar->isVisible());
    // The selected day comes from the fixture's clock, which keeps the check independent of the
    // day the test runs.
    EXPECT_EQ(calendar->SelectedDate(), clock.Now().date());
    EXPECT_EQ(calendar->FirstDayOfWeek(), 2);
    EXPECT_EQ(built, 1);
    // The window must have grown to its new size hint within Refresh itself; no events are
    // processed in between.
    EXPECT_EQ(w.height(), w.sizeHint().height());

    ctx.main.calendarVisible = false;
    w.Refresh();
    EXPECT_FALSE(calendar->isVisible());
    EXPECT_EQ(w.height(), keypadHeight);  // no room kept for the hidden calendar
    ctx.main.calendarVisible = true;
    w.Refresh();
    // Showing it again must reuse the first calendar: still one object, and the built callback has
    // not run a second time.
    EXPECT_EQ(w.findChildren<MonthCalendar*>().size(), 1);
    EXPECT_EQ(built, 1);
}

TEST_F(MainWindowTest, StayOnTopIsDroppedWhileMinimizedAndTakenBackOnRestore) {
    // The setting is in place before the window is made, so the flag is expected without any later
    // call to apply it.
    ctx.settings.StayOnTop = true;
    MainWindow w(ctx);
    w.show();
    // The second pass gives work that was queued while the first one ran its turn before the flags
    // are read.
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    EXPECT_TRUE(w.windowFlags() & Qt::WindowStaysOnTopHint);
    w.showMinimized();
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    // The setting itself is still true here; only the window flag is taken off while the window is
    // minimized.
    EXPECT_FALSE(w.windowFlags() & Qt::WindowStaysOnTopHint);
    w.showNormal();
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    EXPECT_TRUE(w.windowFlags() & Qt::WindowStaysOnTopHint);
}

}  // namespace

namespace {

// The number box has bindings of its own for some of these keys (Ctrl+C is
// copy there): the menu's shortcut must win while the box has the focus.
TEST_F(MainWindowTest, MenuShortcutsReachTheirHandlersFromTheNumberBox) {
    MainWindow w(ctx);
    struct Case {
        Qt::Key key;
        MenuCommand command;
    };
    // The seven letters are those of the Ctrl shortcuts in the menu tree above; a shortcut added
    // there needs a row here to be covered.
    const Case cases[] = {
        {Qt::Key_P, MenuCommand::ComPortSetup}, {Qt::Key_T, MenuCommand::ChangeSysTime},
        {Qt::Key_F, MenuCommand::AlarmSetFile}, {Qt::Key_S, MenuCommand::AlarmSetMessage},
        {Qt::Key_C, MenuCommand::AlarmClear},   {Qt::Key_D, MenuCommand::Calendar},
        {Qt::Key_W, MenuCommand::WorldClock}};
    std::map<MenuCommand, int> reached;
    // Each handler counts under its own command, so a key that reaches the wrong one leaves its
    // own count at 0.
    for (const Case& c : cases)
        w.menu().SetHandler(c.command, [&reached, c](int) { ++reached[c.command]; });
    w.show();
    ctx.Refresh();
    // Qt matches a window's shortcuts only while that window is active, and FocusNumber needs the
    // same to give the box the real focus.
    QApplication::setActiveWindow(&w);
    w.FocusNumber();
    auto* box = qobject_cast<QLineEdit*>(QApplication::focusWidget());
    ASSERT_NE(box, nullptr);
    box->setText("5550123");
    // With everything selected, a key that the box took as typing would replace the number, and
    // the last check would notice.
    box->selectAll();
    for (const Case& c : cases) {
        SCOPED_TRACE(QKeySequence(c.key | Qt::ControlModifier).toString().toStdString());
        // The text a keyboard gives with Ctrl held is the control character: for C that is 67 - 65
        // + 1 = 3.
        const QString text(QChar(c.key - Qt::Key_A + 1));
        QKeyEvent press(QEvent::KeyPress, c.key, Qt::ControlModifier, text);
        QKeyEvent release(QEvent::KeyRelease, c.key, Qt::ControlModifier, text);
        // Both events go straight to the box, as the focused widget, and not to the window.
        QApplication::sendEvent(box, &press);
        QApplication::sendEvent(box, &release);
        // Exactly one: neither a press handled twice nor a release taken for a second press may
        // pass.
        EXPECT_EQ(reached[c.command], 1);
    }
    EXPECT_EQ(box->text(), "5550123");
}

}  // namespace

namespace {

// Searches the children at any depth. A missing name is recorded as a failure that does not stop
// the test, and null is returned, so the caller decides whether to go on.
QWidget* ByObjectName(QWidget& w, const QString& name) {
    QWidget* found = w.findChild<QWidget*>(name);
    EXPECT_NE(found, nullptr) << name.toStdString();
    return found;
}

}  // namespace

// Object names stay fixed while accessible names carry the value. Blanks around a value are
// dropped and a caption loses its ampersand, so "&Stop" is read as "Stop".
TEST_F(MainWindowTest, ControlsThatShowAValueReadItInTheirNames) {
    MainWindow w(ctx);
    ctx.main.callStatus = QStringLiteral(" Call in Progress ");
    ctx.main.modemStatus = QStringLiteral("No Modem");
    ctx.main.passwordLabel = QStringLiteral("No Password Protection");
    ctx.main.startStopCaption = QStringLiteral("&Stop");
    ctx.main.cardBoxCaption = QStringLiteral("Telco Card");
    ctx.main.dateText = QStringLiteral("Mon 01 Jan 2024");
    ctx.main.timeText = QStringLiteral("10:15:32");
    ctx.main.alarmTimeText = QStringLiteral("06:30");
    ctx.main.bookLabel = QStringLiteral("book 2");
    ctx.speed[0].name = QStringLiteral(" Alice ");
    // A person's name is not a caption: its ampersand is part of the text and must still be read.
    ctx.speed[1].name = QStringLiteral("A&B");
    w.Refresh();
    const struct {
        const char* what;
        const char* name;
    } cases[] = {
        {"Call status", "Call status: Call in Progress"},
        {"Modem status", "Modem status: No Modem"},
        {"Password", "No Password Protection"},
        {"Start/Stop", "Stop"},
        {"Calling Card", "Telco Card"},
        {"Date", "Date: Mon 01 Jan 2024"},
        {"Time", "Time: 10:15"},  // to the minute: the clock would talk every second
        {"Elapsed Time", "Elapsed Time: 00:00:00"},
        {"Alarm time", "Alarm time: 06:30"},
        {"Alarm", "Alarm: 06:30"},
        {"Book", "book 2"},
        {"Speed dial 1", "Alice"},
        {"Speed dial 2", "A&B"},
        {"Speed dial 3", "Speed dial 3, empty"},
        {"Speed dial 24", "Speed dial 24, empty"},
    };
    for (const auto& c : cases) {
        QWidget* control = ByObjectName(w, QString::fromLatin1(c.what));
        // ByObjectName has already recorded the failure, so the loop goes on and the remaining
        // controls are still checked.
        if (control == nullptr) continue;
        EXPECT_EQ(control->accessibleName(), QString::fromLatin1(c.name)) << c.what;
        EXPECT_FALSE(control->accessibleDescription().isEmpty()) << c.what;
    }
    // Values shown later are read too: the name follows the caption.
    ctx.main.callStatus = QStringLiteral("No Call in Progress");
    // A name that is cleared must bring back the "empty" wording and not leave the old one to be
    // read.
    ctx.speed[0].name.clear();
    w.Refresh();
    EXPECT_EQ(ByObjectName(w, "Call status")->accessibleName(),
              QStringLiteral("Call status: No Call in Progress"));
    EXPECT_EQ(ByObjectName(w, "Speed dial 1")->accessibleName(),
              QStringLiteral("Speed dial 1, empty"));
}

// The name may change only when the hour or minute part differs from the one last named, so
// 00:00:59 keeps 00:00:01. 01:00:02 is named although its seconds are not zero, since the minute
// has moved on.
TEST_F(MainWindowTest, TheRunningElapsedTimeIsNamedOnTheMinuteAndExactlyOnceStopped) {
    MainWindow w(ctx);
    QWidget* elapsed = ByObjectName(w, "Elapsed Time");
    ASSERT_NE(elapsed, nullptr);
    ctx.call.TimerDisplay = true;
    const struct {
        const char* shown;
        const char* name;
    } running[] = {
        {"00:00:01", "Elapsed Time: 00:00:01"},  // a new call: the first second is heard
        {"00:00:59", "Elapsed Time: 00:00:01"}, {"00:01:00", "Elapsed Time: 00:01:00"},
        {"00:01:30", "Elapsed Time: 00:01:00"}, {"01:00:02", "Elapsed Time: 01:00:02"},
    };
    // This leaves 00:03:27 as the last name, so the first running row must replace a finished
    // call's time and not just an empty one.
    ctx.main.elapsedText = QStringLiteral("00:03:27");  // the last call's time
    ctx.call.TimerDisplay = false;
    w.Refresh();
    ctx.call.TimerDisplay = true;
    for (const auto& c : running) {
        ctx.main.elapsedText = QString::fromLatin1(c.shown);
        w.Refresh();
        EXPECT_EQ(elapsed->accessibleName(), QString::fromLatin1(c.name)) << c.shown;
    }
    // 01:00:09 lies in the same minute as 01:00:02, so only the stopped timer can account for the
    // new name.
    ctx.main.elapsedText = QStringLiteral("01:00:09");
    ctx.call.TimerDisplay = false;
    w.Refresh();
    EXPECT_EQ(elapsed->accessibleName(), QStringLiteral("Elapsed Time: 01:00:09"));
}

TEST_F(MainWindowTest, TabFollowsTheLayoutAndReachesTheCalendarAndBothSpeedDialers) {
    // Does nothing when a key is pressed. It is declared before the window, so it is destroyed
    // after it and the pointer given to the keypad stays valid.
    struct NoActions : KeypadActions {
        void DialKey() override {}
        void StartStopKey() override {}
        void SendTone(QChar) override {}
    } actions;
    ctx.main.wide = true;
    MainWindow w(ctx);
    w.keypad().SetActions(&actions);
    // Tab skips disabled controls, and a speed dial button without an action is disabled, so each
    // hook gets an empty function to bring its controls into the chain.
    w.onSpeedButton = [](int) {};
    w.onSpeedEdit = [](int) {};
    w.onMoreDialers = [] {};
    w.onCardBox = [](bool) {};
    ctx.main.clrEnabled = ctx.main.dialEnabled = ctx.main.phoneListEnabled = true;
    ctx.main.toneKeypadVisible = ctx.main.cardBoxVisible = ctx.main.prevNextVisible = true;
    // Presses the key until the focus is back where it began and returns the stops on the way,
    // without the start. The limit of 80 ends the loop if the start is never reached; the longest
    // round here has 47 stops and the start.
    const auto walk = [&w](Qt::Key key) {
        QStringList walked;
        QWidget* start = QApplication::focusWidget();
        for (int i = 0; i < 80; ++i) {
            QTest::keyClick(QApplication::focusWidget(), key);
            QWidget* at = QApplication::focusWidget();
            if (at == start) break;
            // Widgets without a name of their own, or with one that Qt gave, go by the accessible
            // name up to the colon: "Date: Mon 01 Jan 2024" would give "Date".
            const QString what = at->objectName().isEmpty() || at->objectName().startsWith("qt_")
                                     ? at->accessibleName().section(QLatin1Char(':'), 0, 0)
                                     : at->objectName();
            walked << what;
        }
        return walked;
    };
    // The order in which the keys stand, row by row, so 0 comes between the star and the hash.
    QStringList keypad{"1", "2", "3", "4", "5", "6", "7", "8", "9", "*", "0", "#"};
    for (bool calendar : {false, true}) {
        ctx.main.calendarVisible = calendar;
        w.Refresh();
        w.show();
        QApplication::setActiveWindow(&w);
        ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
        // Speed dial 24 closes the chain, so the first Tab from it wraps round to the top, and it
        // is missing from the expected list.
        ByObjectName(w, "Speed dial 24")->setFocus();
        QStringList expected{"Edit 2", "Name", "Phone list", "Number"};
        // The calendar stands in for the twelve keys of the keypad, and the stops before and after
        // it stay the same.
        expected << (calendar ? QStringList{"Calendar", "reset"} : keypad);
        expected << "CLR"
                 << "Dial"
                 << "Start/Stop"
                 << "Done"
                 << "Calling Card"
                 << "Prev/Next";
        for (int i = 1; i <= 12; ++i) expected << QStringLiteral("Speed dial %1").arg(i);
        expected << "Edit 1"
                 << "More";
        for (int i = 13; i <= 23; ++i) expected << QStringLiteral("Speed dial %1").arg(i);
        EXPECT_EQ(walk(Qt::Key_Tab).join(u','), expected.join(u',')) << calendar;
        ByObjectName(w, "Speed dial 24")->setFocus();
        // Going backwards must visit the same stops in exact reverse, which finds a control that
        // only one direction reaches.
        QStringList back(expected.rbegin(), expected.rend());
        EXPECT_EQ(walk(Qt::Key_Backtab).join(u','), back.join(u',')) << calendar;
    }
}

TEST_F(MainWindowTest, TheArrowKeysMoveBetweenTheSpeedDialButtonsAsTheyStand) {
    ctx.main.wide = true;
    MainWindow w(ctx);
    w.onSpeedButton = [](int) {};
    w.Refresh();
    w.show();
    QApplication::setActiveWindow(&w);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    // Buttons 1-6 stand in the first column, 7-12 in the second; the second
    // panel holds 13-24 the same way. Moves wrap within the panel.
    const struct {
        int from;
        Qt::Key key;
        int to;
    } moves[] = {
        {1, Qt::Key_Down, 2},   {6, Qt::Key_Down, 1}, {1, Qt::Key_Up, 6},
        {3, Qt::Key_Right, 9},  {9, Qt::Key_Left, 3}, {9, Qt::Key_Right, 3},
        {13, Qt::Key_Down, 14}, {19, Qt::Key_Up, 24}, {24, Qt::Key_Left, 18},
    };
    for (const auto& m : moves) {
        QWidget* from = ByObjectName(w, QStringLiteral("Speed dial %1").arg(m.from));
        // Every move starts from its own button, so one wrong move does not spoil the rows after
        // it.
        from->setFocus();
        QTest::keyClick(from, m.key);
        EXPECT_EQ(QApplication::focusWidget()->objectName(),
                  QStringLiteral("Speed dial %1").arg(m.to))
            << m.from << " " << m.key;
    }
}
