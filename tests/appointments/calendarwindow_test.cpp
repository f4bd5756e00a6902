/*
 * Runs the calendar and range windows as real Qt widgets and checks what the user sees against
 * what ends up on disk. A CalendarController built on a MainWindow opens the calendar window, and
 * the tests then click buttons, trigger menu actions and send key events, reading results from the
 * widgets, the data files and the recording prompter. The range window tests need no controller:
 * they wrap a RangeSelection in a RangeWindow directly. A QApplication has to exist before the
 * first widget, so the suite creates it up front.
 */
#include "appointments/calendarwindow.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>

#include "appointments/calendarcontroller.h"
#include "appointments/rangewindow.h"
#include "calendarfixture.h"
#include "mainwin/controls/monthcalendar.h"
#include "mainwin/controls/panel3d.h"
#include "mainwin/controls/timeofdaydisplay.h"
#include "mainwin/mainwindow.h"
#include "qtapp.h"

using namespace Qt::StringLiterals;
using namespace calendartest;

namespace {

// Keys typed into a widget one by one, as the keyboard sends them.
void TypeKeys(QWidget* widget, const QString& text) {
    for (QChar c : text) {
        // The key code is 0 because the edit box inserts what the event's text holds. Delivery is
        // immediate, so the text is in the box when the function returns.
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
        QCoreApplication::sendEvent(widget, &press);
    }
}

class CalendarWindowTest : public CalendarFixture {
protected:
    // Runs once before the first test of the suite; constructing a QWidget without an application
    // object aborts the program.
    static void SetUpTestSuite() { EnsureApplication(); }
    void SetUp() override {
        CalendarFixture::SetUp();
        // Written after the base SetUp has opened book 1 and before a test opens the calendar. A
        // day is stored as a header of \":~\" and its day number, then its lines, all ending in CR
        // LF.
        TempDataDir::Write(u"ApptDat1.dat"_s,
                           ":~" + QByteArray::number(dec24) + "\r\nBob's party\r\n");
        // The digits that the phone button is expected to insert into the day text.
        ctx.main.numberText = u"555"_s;
    }
    const int dec24 = Day(2026, 12, 24);
};

TEST_F(CalendarWindowTest, TheMainWindowOpensOneCalendarThatSavesOnClosing) {
    // The controller takes the main window by reference, so the window is declared first and
    // outlives it.
    MainWindow main(ctx);
    CalendarController controller(ctx, main, messages, clipboard, launcher);
    main.Refresh();
    QAction* item = main.menu().Action(MenuCommand::Calendar);
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->shortcut(), QKeySequence(u"Ctrl+D"_s));
    // Asserted because the callback is called further down, and calling an empty std::function
    // throws.
    ASSERT_TRUE(main.onDatePanel);

    item->trigger();
    CalendarWindow* window = controller.Window();
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(window->isVisible());
    EXPECT_FALSE(window->isModal());
    EXPECT_EQ(window->windowTitle(), u"Vokari Appointment Book1"_s);
    EXPECT_EQ(window->datePanel()->Caption(), LongDate(today) + u"    (Bk1)"_s);
    EXPECT_EQ(window->clock()->TimeMode(), 1);
    EXPECT_EQ(window->clock()->AM_PM_label(), 0);
    // The time comes from the fake clock, so it can be compared exactly.
    EXPECT_EQ(window->clock()->DisplayedTime(), QTime(10, 0));
    // SetUp supplied a number and no name, and the two buttons are expected to differ accordingly.
    EXPECT_FALSE(window->insertButton(AppointmentCalendar::kPrintName)->isEnabled());
    EXPECT_TRUE(window->insertButton(AppointmentCalendar::kPrintPhone)->isEnabled());
    // The date panel is a second way to open the calendar. It must lead to the window that is
    // already open, not to another one working on the same book.
    main.onDatePanel();
    EXPECT_EQ(controller.Window(), window);  // one instance

    // A click on a day shows its text; typing goes into the book.
    window->calendar()->SetSelectedDate(QDate(2026, 12, 24));
    // The file's CR LF shows up as a single newline in the box, and the final line break stays
    // visible.
    EXPECT_EQ(window->dayText()->toPlainText(), u"Bob's party\n"_s);
    EXPECT_EQ(window->calendar()->DayMarking(24), MonthCalendar::kEntry);
    // 26 December 2026 is the Saturday after Monday the 21st.
    EXPECT_EQ(window->calendar()->DayMarking(26), MonthCalendar::kWeekend);
    // Keys go in at the caret. The end lies behind the last newline, so the typed words form a
    // line of their own.
    window->dayText()->moveCursor(QTextCursor::End);
    TypeKeys(window->dayText(), u"at 8"_s);
    // Leaving the 24th is what takes the typed text out of the box. The 21st has no entry, so the
    // box must come up empty; the check of the file below proves that the text was kept.
    window->todayButton()->click();
    EXPECT_EQ(window->calendar()->SelectedDate(), QDate(2026, 12, 21));
    EXPECT_EQ(window->dayText()->toPlainText(), QString());

    window->MenuAction(u"Start week on &Monday"_s)->trigger();
    EXPECT_EQ(window->calendar()->FirstDayOfWeek(), 2);
    // The choice has to reach the shared settings as well as the widget; Monday is day 2.
    EXPECT_EQ(ctx.main.firstDayOfWeek, 2);

    window->exitButton()->click();
    // After closing, the controller no longer hands out the window, so the old pointer is not used
    // from here on.
    EXPECT_EQ(controller.Window(), nullptr);
    // The last line was typed without a line break and is saved with one, which keeps a following
    // day header at the start of a line.
    EXPECT_EQ(TempDataDir::Read(u"ApptDat1.dat"_s),
              ":~" + QByteArray::number(dec24) + "\r\nBob's party\r\nat 8\r\n");
    // The first day of the week is kept as text in the second settings record, and the field is
    // trimmed before comparing.
    EXPECT_EQ(OptionsRecord().Spare2.trimmed(), u"2"_s);

    // Opened again, it is a new window on the saved book.
    item->trigger();
    ASSERT_NE(controller.Window(), nullptr);
    EXPECT_TRUE(controller.Window()->isVisible());
    EXPECT_TRUE(controller.CloseCalendar());
    // Opening, switching days, saving and reopening must pass without a single question or
    // message.
    EXPECT_TRUE(prompter.shown.empty());
}

TEST_F(CalendarWindowTest, MenusCarryTheirCaptionsAndHelpNeedsTheViewer) {
    struct Case {
        bool helpSet;
    } cases[] = {{false}, {true}};
    for (const Case& c : cases) {
        QStringList topics;
        // Set before the controller opens the window, whose Help entry is enabled or not depending
        // on it.
        if (c.helpSet) ctx.showHelp = [&topics](const QString& t) { topics << t; };
        MainWindow main(ctx);
        CalendarController controller(ctx, main, messages, clipboard, launcher);
        controller.OpenCalendar();
        CalendarWindow* window = controller.Window();
        ASSERT_NE(window, nullptr);
        QStringList bar;
        for (QAction* a : window->menuBar()->actions()) bar << a->text();
        EXPECT_EQ(bar, (QStringList{u"&File"_s, u"&Search"_s, u"&Options"_s, u"Stat&us"_s,
                                    u"         &Help"_s}));
        QStringList items;
        for (QAction* a : window->menuBar()->actions()) {
            // Status and Help sit on the bar as plain actions without a menu, so they have no
            // items to collect.
            if (!a->menu()) continue;
            for (QAction* i : a->menu()->actions()) {
                if (!i->isSeparator()) items << i->text();
            }
        }
        EXPECT_EQ(items, (QStringList{u"Open Appointment Bk&1"_s, u"Open Appointment Bk&2"_s,
                                      u"Open Appointment Bk&3"_s, u"Delete single Day &Entries"_s,
                                      u"Delete &Range of Dates"_s, u"&Delete all Entries"_s,
                                      u"&Output Book Entries"_s, u"&Import iCalendar File"_s,
                                      u"E&xit"_s, u"&Find"_s, u"&Again"_s,
                                      u"Start week on &Sunday"_s, u"Start week on &Monday"_s}));
        QAction* help = window->MenuAction(u"         &Help"_s);
        EXPECT_EQ(help->isEnabled(), c.helpSet);
        // Triggering a disabled action does nothing, so without a viewer the list of topics stays
        // empty.
        help->trigger();
        EXPECT_EQ(topics, c.helpSet ? QStringList{u"Calendar"_s} : QStringList{});

        window->MenuAction(u"Stat&us"_s)->trigger();
        // The prompter is shared by both rounds, so the latest text is the one to look at. Book 1
        // holds just the entry of 24 December.
        EXPECT_EQ(prompter.Texts().back(), u"1 day(s) in Book1 have entries"_s);
        // Switching books changes the title of the same window. The next round starts with a new
        // controller and is back on book 1.
        window->MenuAction(u"Open Appointment Bk&3"_s)->trigger();
        EXPECT_EQ(window->windowTitle(), u"Vokari Appointment Book3"_s);
        window->MenuAction(u"E&xit"_s)->trigger();
        EXPECT_EQ(controller.Window(), nullptr);
        // The callback refers to the topics list of this round, which is destroyed at the closing
        // brace, so it must not stay in the context.
        ctx.showHelp = nullptr;
    }
}

TEST_F(CalendarWindowTest, InsertButtonsWorkAtTheCaretOfTheTextBox) {
    MainWindow main(ctx);
    CalendarController controller(ctx, main, messages, clipboard, launcher);
    controller.OpenCalendar();
    CalendarWindow* window = controller.Window();
    window->dayText()->setPlainText(u"call\nnow"_s);
    // textCursor() returns a copy; moving it changes nothing in the box until it is set again.
    // Position 5 is just behind the newline of \"call\".
    QTextCursor cursor = window->dayText()->textCursor();
    cursor.setPosition(5);
    window->dayText()->setTextCursor(cursor);
    window->insertButton(AppointmentCalendar::kPrintPhone)->click();
    EXPECT_EQ(window->dayText()->toPlainText(), u"call\n555now"_s);
    // Three digits inserted at 5 leave the caret at 8, so a second insertion continues behind the
    // first.
    EXPECT_EQ(window->dayText()->textCursor().position(), 8);
    // From the keyboard: the button takes Tab, never a click, and Space on it
    // inserts at the caret and hands the focus back to the text.
    QPushButton* phone = window->insertButton(AppointmentCalendar::kPrintPhone);
    EXPECT_EQ(phone->focusPolicy(), Qt::TabFocus);
    phone->setFocus();
    // A push button clicks when Space is released, so the press alone would insert nothing.
    QKeyEvent press(QEvent::KeyPress, Qt::Key_Space, Qt::NoModifier, u" "_s);
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_Space, Qt::NoModifier, u" "_s);
    QCoreApplication::sendEvent(phone, &press);
    QCoreApplication::sendEvent(phone, &release);
    EXPECT_EQ(window->dayText()->toPlainText(), u"call\n555555now"_s);
    // Non-breaking blanks stay what they are.
    window->dayText()->setPlainText(u"a\u00A0b"_s);
    // Read through the window's own DayText, because Qt's toPlainText turns non-breaking blanks
    // into ordinary ones.
    EXPECT_EQ(window->DayText(), u"a\u00A0b"_s);
    EXPECT_TRUE(controller.CloseCalendar());
}

TEST_F(CalendarWindowTest, TheRangeWindowPicksDatesForDeleting) {
    RangeSelection selection(RangeMode::Delete, 2, today, prompter, messages, launcher);
    // No help callback is passed, which is why the help button is expected to be disabled below.
    RangeWindow window(selection, nullptr);
    // isVisible() is false for children of a window that has not been shown, so the visibility
    // checks need this call.
    window.show();
    EXPECT_EQ(window.windowTitle(), u"Appointment Book2  Delete"_s);
    EXPECT_EQ(window.actionButton()->text(), u"Delete"_s);
    EXPECT_FALSE(window.outputFrame()->isVisible());
    EXPECT_FALSE(window.icalendarButton()->isVisible());
    EXPECT_TRUE(window.calendar()->isEnabled());
    EXPECT_TRUE(window.startCaption()->isVisible());
    EXPECT_FALSE(window.helpButton()->isEnabled());
    // Showing today is no pick.
    EXPECT_EQ(window.calendar()->SelectedDate(), QDate(2026, 12, 21));
    EXPECT_EQ(window.promptPanel()->Caption(), u"Select start date"_s);
    EXPECT_EQ(window.startPanel()->Caption(), QString());

    // The date equals the one already selected and must still count as the first pick; otherwise a
    // range could not start today.
    window.calendar()->SetSelectedDate(QDate(2026, 12, 21));
    EXPECT_EQ(window.startPanel()->Caption(), ShortDate(today));
    EXPECT_EQ(window.promptPanel()->Caption(), u"Select End Date"_s);
    window.calendar()->SetSelectedDate(QDate(2026, 12, 28));
    EXPECT_EQ(window.endPanel()->Caption(), ShortDate(Day(2026, 12, 28)));
    // The second pick completes the range, and the prompt turns back to the start date for a new
    // one.
    EXPECT_EQ(window.promptPanel()->Caption(), u"Select Start Date"_s);
    window.actionButton()->click();
    // Delete mode accepts the dialog and leaves the range in the selection object, where the
    // caller fetches it.
    EXPECT_EQ(window.result(), QDialog::Accepted);
    ASSERT_TRUE(selection.Chosen());
    EXPECT_EQ(selection.Chosen()->last, Day(2026, 12, 28));
}

TEST_F(CalendarWindowTest, TheRangeWindowInOutputModeEnablesPickingOnSelectedDates) {
    QStringList topics;
    RangeSelection selection(RangeMode::Output, 1, today, prompter, messages, launcher);
    RangeWindow window(selection, [&topics](const QString& t) { topics << t; });
    window.show();
    EXPECT_EQ(window.actionButton()->text(), u"&Output"_s);
    EXPECT_TRUE(window.outputFrame()->isVisible());
    EXPECT_EQ(window.icalendarButton()->text(), u"&iCalendar File"_s);
    EXPECT_TRUE(window.icalendarButton()->isVisible());
    EXPECT_TRUE(window.entireBookButton()->isChecked());
    // With the entire book chosen there is nothing to pick, so the calendar is disabled and the
    // date captions are hidden.
    EXPECT_FALSE(window.calendar()->isEnabled());
    EXPECT_FALSE(window.startCaption()->isVisible());
    window.helpButton()->click();
    EXPECT_EQ(topics, QStringList{u"Calendar"_s});

    window.selectedDatesButton()->click();
    EXPECT_TRUE(window.calendar()->isEnabled());
    EXPECT_TRUE(window.startPanel()->isEnabled());
    EXPECT_TRUE(window.endCaption()->isVisible());
    // The same day picked twice is a range of one day, first as its start and then as its end.
    window.calendar()->SetSelectedDate(QDate(2026, 12, 24));
    window.calendar()->SetSelectedDate(QDate(2026, 12, 24));
    window.actionButton()->click();
    EXPECT_EQ(notices.texts.size(), 1);
    EXPECT_EQ(launcher.opened.size(), 1u);
    EXPECT_TRUE(window.isVisible());  // output leaves the window open at today
    // The calendar returns to today after the output, while the end panel still shows the date
    // that was picked.
    EXPECT_EQ(window.calendar()->SelectedDate(), QDate(2026, 12, 21));
    EXPECT_EQ(window.endPanel()->Caption(), ShortDate(dec24));
    window.exitButton()->click();
    // Output has been done by the action button already, so leaving the window reports Rejected
    // and not a second acceptance.
    EXPECT_EQ(window.result(), QDialog::Rejected);
}

}  // namespace
