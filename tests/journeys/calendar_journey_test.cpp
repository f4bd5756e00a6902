// The appointment calendar as a person uses it: opened from the File menu,
// a day's text typed, the window closed with E&xit, or the whole program
// closed while the calendar is still open. Either way the day is in the file.
#include <QApplication>
#include <QPlainTextEdit>
#include <QtTest/QTest>

#include "appointments/calendarwindow.h"
#include "base/appcontext.h"
#include "journey.h"
#include "mainwin/mainwindow.h"
#include "mainwin/menucommand.h"

namespace {

CalendarWindow* ShownCalendar() {
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* calendar = qobject_cast<CalendarWindow*>(w); calendar && calendar->isVisible())
            return calendar;
    return nullptr;
}

// The day the fake clock starts on, as the appointment file numbers it.
QByteArray TodaysHeader() {
    return ":~" + QByteArray::number(QDate(1899, 12, 30).daysTo(QDate(2026, 12, 21))) + "\r\n";
}

class CalendarJourney : public Journey {
protected:
    void TypeDay(CalendarWindow* calendar, const QStringList& lines) {
        auto* day = Person::Find<QPlainTextEdit>(calendar, "Day text");
        ASSERT_NE(day, nullptr);
        EXPECT_EQ(day->toPlainText(), "");
        day->setFocus();
        for (qsizetype i = 0; i < lines.size(); ++i) {
            if (i > 0) QTest::keyClick(day, Qt::Key_Return);
            QTest::keyClicks(day, lines[i]);
        }
    }
};

TEST_F(CalendarJourney, ADayTypedThenTheCalendarClosedIsInTheAppointmentFile) {
    Choose("File > Calendar", MenuCommand::Calendar);
    QString caption;
    person.When(
        "the calendar is open", [] { return ShownCalendar() != nullptr; },
        [&, this] {
            CalendarWindow* calendar = ShownCalendar();
            caption = calendar->windowTitle();
            TypeDay(calendar, {"Dentist at 10"});
            Person::Click(calendar, "Stat&us");
        });
    person.Answers(
        "Vokari", [](QWidget* box) { Person::Answer(box, QMessageBox::Ok); },
        "1 day(s) in Book1 have entries");
    person.When(
        "E&xit", [] { return ShownCalendar() && !QApplication::activeModalWidget(); },
        [] { Person::Click(ShownCalendar(), "E&xit"); });
    CloseWhen("close", [this] { return Idle() && !ShownCalendar(); });

    ASSERT_EQ(Run(), StartResult::Running);
    EXPECT_EQ(caption, "Vokari Appointment Book1");
    EXPECT_EQ(TempDataDir::Read("ApptDat1.dat"), TodaysHeader() + "Dentist at 10\r\n");
    EXPECT_EQ(OpenWindows().join(", "), "");
}

// The main window's close box with the calendar still open: the calendar
// saves its day and closes with the program.
TEST_F(CalendarJourney, ClosingTheProgramWithTheCalendarOpenKeepsTheTypedDay) {
    Choose("File > Calendar", MenuCommand::Calendar);
    person.When(
        "the calendar is open", [] { return ShownCalendar() != nullptr; },
        [this] {
            TypeDay(ShownCalendar(), {"Dentist at 10", "Bring the X-rays"});
        });
    CloseWhen("close with the calendar open", [this] { return Idle() && ShownCalendar(); });

    ASSERT_EQ(Run(), StartResult::Running);
    EXPECT_EQ(TempDataDir::Read("ApptDat1.dat"),
              TodaysHeader() + "Dentist at 10\r\nBring the X-rays\r\n");
    EXPECT_EQ(OpenWindows().join(", "), "");
}

}  // namespace
