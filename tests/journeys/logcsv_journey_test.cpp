// A book's call log taken to a spreadsheet as a person does it: a call is
// dialled and logged, then Phone Log Utils ▸ Save Logs saves it under a name
// ending in ".csv", and the file reads as a table.
#include <QLineEdit>

#include "base/appcontext.h"
#include "base/bookrecord.h"
#include "csvreader.h"
#include "journey.h"
#include "mainwin/mainwindow.h"
#include "mainwin/menucommand.h"

namespace {

using LogCsvJourney = Journey;

TEST_F(LogCsvJourney, ALoggedCallIsSavedAsATable) {
    TempDataDir::Write("VokaLst2.dat", Entry("Jones, Bo", "555-0101", 1).ToBytes());

    ChooseFromBook(2, "jo");
    Press("Dial", "Dial");
    person.Answers("Dial Progress", [](QWidget* w) { Person::Click(w, "Connected"); });
    person.When(
        "the call is timed", [this] { return Idle() && ctx().call.TimerDisplay; },
        [this] { static_cast<FakeClock&>(clock()).Advance(65000); });
    person.When(
        "00:01:05 on the clock", [this] { return Idle() && ElapsedShown() == "00:01:05"; },
        [this] { Person::Click(&main(), "Start/Stop"); });
    Choose("File > Phone Log Utils > Save Logs > Log2", MenuCommand::SaveLog, 2);
    QString proposed;
    person.Answers(
        "Vokari",
        [&proposed](QWidget* w) {
            auto* name = Person::Find<QLineEdit>(w, "Enter filename with ext");
            ASSERT_NE(name, nullptr);
            proposed = name->text();
            Person::Type(w, "Enter filename with ext", "Billing.csv");
            EXPECT_EQ(name->text(), "Billing.csv");
            Person::Click(w, "OK");
        },
        "Enter filename with ext");
    CloseWhen("close", [this] { return Idle(); });

    ASSERT_EQ(Run(), StartResult::Running);
    EXPECT_EQ(OpenWindows().join(", "), "");
    EXPECT_EQ(proposed, "Lg2_1221.txt");
    ASSERT_TRUE(TempDataDir::Exists("Billing.csv"));
    const CsvTable table = ReadCsv(TempDataDir::Read("Billing.csv"));
    ASSERT_TRUE(table.error.isEmpty()) << table.error.toStdString();
    ASSERT_EQ(table.records.size(), 2);
    EXPECT_EQ(table.records[0],
              (QStringList{"Date", "Time", "Name", "Number", "Minutes", "Job Code"}));
    // The day and time of the call on the journey's clock, whatever the
    // short-date format that wrote the line; two started minutes.
    EXPECT_EQ(table.records[1],
              (QStringList{"2026-12-21", "14:05", "Jones, Bo", "555-0101", "2", ""}));
}

}  // namespace
