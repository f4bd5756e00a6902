// A book's call log printed as a person does it: a call dialled by hand is
// logged, then Phone Log Utils ▸ Print Logs prints it. With no printer set up
// the pages go to the PDF file in the data directory, and the program says so.
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QPrinterInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>

#include "base/appcontext.h"
#include "base/bookrecord.h"
#include "journey.h"
#include "mainwin/mainwindow.h"
#include "mainwin/menucommand.h"

namespace {

using LogPrintJourney = Journey;

TEST_F(LogPrintJourney, ALoggedCallIsPrintedToThePdfFile) {
    TempDataDir::Write("VokaLst2.dat", Entry("Jones, Bo", "555-0101", 1).ToBytes());
    // Printers set up on this machine are not the test's: the pages go to the
    // same file as with none.
    if (!QPrinterInfo::availablePrinters().isEmpty())
        TempDataDir::Write("Vokari.ini", "[Printer]\r\nPdfFile=Vokaprnt.pdf\r\n");

    ChooseFromBook(2, "jo");
    Press("Dial", "Dial");
    person.Answers("Dial Progress", [](QWidget* w) { Person::Click(w, "Connected"); });
    person.When(
        "the call is timed", [this] { return Idle() && ctx().call.TimerDisplay; },
        [this] { static_cast<FakeClock&>(clock()).Advance(65000); });
    person.When(
        "00:01:05 on the clock", [this] { return Idle() && ElapsedShown() == "00:01:05"; },
        [this] { Person::Click(&main(), "Start/Stop"); });
    Choose("File > Phone Log Utils > Print Logs > Log2", MenuCommand::PrintLog, 2);
    person.Answers(
        "Vokari Message", [](QWidget* w) { Person::Click(w, "OK"); }, "Ready Windows Printer");
    QString told;
    person.Answers(
        "Vokari",
        [&told](QWidget* box) {
            told = Person::TextOf(box);
            Person::Answer(box, QMessageBox::Ok);
        },
        "PDF file");
    CloseWhen("close", [this] { return Idle(); });

    ASSERT_EQ(Run(), StartResult::Running);
    EXPECT_EQ(OpenWindows().join(", "), "");
    const QString pdf = dir.FilePath("Vokaprnt.pdf");
    EXPECT_TRUE(told.contains(pdf)) << told.toStdString();
    ASSERT_TRUE(QFileInfo::exists(pdf));
    QFile file(pdf);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_TRUE(file.readAll().startsWith("%PDF"));
    EXPECT_TRUE(TempDataDir::Exists("Vokatel2.txt"));
    // The page file is a work file: gone after the close.
    EXPECT_FALSE(TempDataDir::Exists("Voka.Tmp"));

    const QString pdftotext = QStandardPaths::findExecutable("pdftotext");
    if (pdftotext.isEmpty()) GTEST_SKIP() << "pdftotext is not installed: the text is not read";
    QProcess reader;
    reader.start(pdftotext, {"-layout", pdf, "-"});
    ASSERT_TRUE(reader.waitForFinished(10000));
    const QString text = QString::fromUtf8(reader.readAllStandardOutput());
    EXPECT_TRUE(text.contains("Telephone Log for Book 2")) << text.toStdString();
    // The call, numbered, with its number and its two started minutes.
    const QRegularExpression call(QStringLiteral("\\n\\s*1\\.\\s.*Jones, Bo\\s+555-0101\\s+2\\s"));
    EXPECT_TRUE(call.match(text).hasMatch()) << text.toStdString();
    EXPECT_TRUE(text.contains("Page 1")) << text.toStdString();
}

}  // namespace
