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
#include "platform/prompter.h"

namespace {

// Walks the top-level windows because the calendar is a window of its own. Only a visible one
// counts, so null covers both "not open yet" and "already closed", and the step conditions below
// rely on both readings.
CalendarWindow* ShownCalendar() {
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* calendar = qobject_cast<CalendarWindow*>(w); calendar && calendar->isVisible())
            return calendar;
    return nullptr;
}

// The day the fake clock starts on, as the appointment file numbers it.
QByteArray TodaysHeader() {
    // The appointment file counts days from 30 December 1899. 21 December 2026 is day 46377, which
    // makes the header ":~46377" followed by CR LF.
    return ":~" + QByteArray::number(QDate(1899, 12, 30).daysTo(QDate(2026, 12, 21))) + "\r\n";
}

// Shares the typing of a day's text between the tests that enter it by hand.
class CalendarJourney : public Journey {
protected:
    // Expects the day to be empty beforehand, so the file checks see only what was typed here. A
    // failed ASSERT leaves this helper only; the calling step carries on.
    void TypeDay(CalendarWindow* calendar, const QStringList& lines) {
        auto* day = Person::Find<QPlainTextEdit>(calendar, "Day text");
        ASSERT_NE(day, nullptr);
        EXPECT_EQ(day->toPlainText(), "");
        day->setFocus();
        for (qsizetype i = 0; i < lines.size(); ++i) {
            // Return goes between lines, not after the last one: two lines give one key press.
            if (i > 0) QTest::keyClick(day, Qt::Key_Return);
            QTest::keyClicks(day, lines[i]);
        }
    }
};

TEST_F(CalendarJourney, ADayTypedThenTheCalendarClosedIsInTheAppointmentFile) {
    Choose("File > Calendar", MenuCommand::Calendar);
    // Filled in by a step through a reference and checked once Run() has returned, when the
    // calendar is already gone.
    QString caption;
    person.When(
        "the calendar is open", [] { return ShownCalendar() != nullptr; },
        [&, this] {
            CalendarWindow* calendar = ShownCalendar();
            caption = calendar->windowTitle();
            TypeDay(calendar, {"Dentist at 10"});
            // The calendar is still open here, so the count of 1 in the next box has to include
            // the day just typed.
            Person::Click(calendar, "Stat&us");
        });
    person.Answers(
        "Vokari", [](QWidget* box) { Person::Answer(box, QMessageBox::Ok); },
        "1 day(s) in Book1 have entries");
    // The status box is modal, so this step waits until it has gone before clicking in the
    // calendar.
    person.When(
        "E&xit", [] { return ShownCalendar() && !QApplication::activeModalWidget(); },
        [] { Person::Click(ShownCalendar(), "E&xit"); });
    CloseWhen("close", [this] { return Idle() && !ShownCalendar(); });

    ASSERT_EQ(Run(), StartResult::Running);
    EXPECT_EQ(caption, "Vokari Appointment Book1");
    // No Return was typed after the text, yet the stored entry ends with CR LF.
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
    // Unlike the other tests, this one requires the calendar to be still visible when the main
    // window is closed.
    CloseWhen("close with the calendar open", [this] { return Idle() && ShownCalendar(); });

    ASSERT_EQ(Run(), StartResult::Running);
    EXPECT_EQ(TempDataDir::Read("ApptDat1.dat"),
              TodaysHeader() + "Dentist at 10\r\nBring the X-rays\r\n");
    EXPECT_EQ(OpenWindows().join(", "), "");
}

// A calendar program's file brought into the book through File > Import
// iCalendar File, then the book written out from the range window.
TEST_F(CalendarJourney, AnICalendarFileImportedThenTheBookWrittenAsOne) {
    // One timed event on the 21st, the day the calendar opens on, and one all-day event on the
    // 24th, so both forms of DTSTART are read.
    TempDataDir::Write("work.ics",
                       "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//Test//Test//EN\r\n"
                       "BEGIN:VEVENT\r\nUID:1\r\nDTSTART:20261221T100000\r\nSUMMARY:Dentist\r\n"
                       "END:VEVENT\r\nBEGIN:VEVENT\r\nUID:2\r\nDTSTART;VALUE=DATE:20261224\r\n"
                       "SUMMARY:Bob's party\r\nEND:VEVENT\r\nEND:VCALENDAR\r\n");
    const QString path = dir.FilePath("work.ics");
    Choose("File > Calendar", MenuCommand::Calendar);
    person.When(
        "File > Import iCalendar File", [] { return ShownCalendar() != nullptr; },
        [] { ShownCalendar()->MenuAction("&Import iCalendar File")->trigger(); });
    // Builds the handler for both file name prompts. The name is captured by value because the
    // handler runs after this call has returned.
    auto typeName = [](const QString& name) {
        return [name](QWidget* w) {
            Person::Type(w, "Enter iCalendar file name", name);
            Person::Click(w, "OK");
        };
    };
    person.Answers("Vokari", typeName(path), "Enter iCalendar file name");
    // The expected text holds only the first kExcerptLength characters of the path, since a
    // temporary directory's path may be longer.
    person.Answers(
        "Vokari", [](QWidget* box) { Person::Answer(box, QMessageBox::Ok); },
        "2 event(s) from " + path.left(kExcerptLength));
    QString shown;
    person.When(
        "File > Output Book Entries",
        [] { return ShownCalendar() && !QApplication::activeModalWidget(); },
        [&shown] {
            CalendarWindow* calendar = ShownCalendar();
            // Read before the export starts, to show that the open day already displays the
            // imported event.
            shown = Person::Find<QPlainTextEdit>(calendar, "Day text")->toPlainText();
            calendar->MenuAction("&Output Book Entries")->trigger();
        });
    person.Answers("Appointment Book1  Output",
                   [](QWidget* w) { Person::Click(w, "&iCalendar File"); });
    // Typed without an extension; the message and the file read below both have "mine.ics".
    person.Answers("Vokari", typeName("mine"), "Enter iCalendar file name");
    person.Answers(
        "Vokari", [](QWidget* box) { Person::Answer(box, QMessageBox::Ok); },
        "2 day(s) of Book1 written to mine.ics");
    // The range window is modal too, so its caption tells it apart from the message box that was
    // in front of it. The caption has two spaces before "Output".
    person.When(
        "E&xit the range window",
        [] {
            QWidget* modal = QApplication::activeModalWidget();
            return modal && modal->windowTitle() == "Appointment Book1  Output";
        },
        [] { Person::Click(QApplication::activeModalWidget(), "E&xit"); });
    person.When(
        "E&xit", [] { return ShownCalendar() && !QApplication::activeModalWidget(); },
        [] { Person::Click(ShownCalendar(), "E&xit"); });
    CloseWhen("close", [this] { return Idle() && !ShownCalendar(); });

    ASSERT_EQ(Run(), StartResult::Running);
    // DTSTART 20261221T100000 becomes the "10:00" in front of the summary.
    EXPECT_EQ(shown, "10:00 Dentist\n");
    // Three days after the first header: 46380.
    const QByteArray dec24 = QByteArray::number(QDate(1899, 12, 30).daysTo(QDate(2026, 12, 24)));
    EXPECT_EQ(TempDataDir::Read("ApptDat1.dat"),
              TodaysHeader() + "10:00 Dentist\r\n:~" + dec24 + "\r\nBob's party\r\n");
    const QByteArray ics = TempDataDir::Read("mine.ics");
    // The time stays part of the summary and the entry is written as an all-day event, whose DTEND
    // is the following day because iCalendar end dates are exclusive.
    EXPECT_TRUE(
        ics.contains("DTSTART;VALUE=DATE:20261221\r\nDTEND;VALUE=DATE:20261222\r\n"
                     "SUMMARY:10:00 Dentist\r\n"))
        << ics.toStdString();
    EXPECT_TRUE(ics.contains("SUMMARY:Bob's party\r\n")) << ics.toStdString();
    EXPECT_EQ(OpenWindows().join(", "), "");
}

}  // namespace
