// The log printout on the real printer, into a PDF file read back with
// pdftotext; and the chooser window and the menu wiring.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QFontInfo>
#include <QPrinterInfo>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTimer>

#include "base/logchooserwindow.h"
#include "base/messagecontrol.h"
#include "contextfixture.h"
#include "dialer/logcontroller.h"
#include "dialer/logutils.h"
#include "logfixture.h"
#include "mainwin/mainwindow.h"
#include "platform/qtprinter.h"
#include "qtapp.h"
#include "recordinglauncher.h"
#include "recordingprinter.h"
#include "scriptedmessageview.h"

namespace {

struct PdfPage {
    double width = 0;
    double height = 0;
    QString text;
};

// The position is the top left corner of the word's box, in points from the top left of the page.
struct PdfWord {
    double xMin, yMin;
    QString text;
};

// Returns what pdftotext prints, which is why callers pass "-" as the output file. A failed start,
// thirty seconds without an end or a non-zero exit code is recorded as a test failure, and the
// empty text returned leaves the callers without pages or words.
QString Run(const QStringList& arguments) {
    QProcess p;
    p.start(QStringLiteral("pdftotext"), arguments);
    if (!p.waitForFinished(30000) || p.exitCode() != 0) {
        ADD_FAILURE() << "pdftotext " << arguments.join(u' ').toStdString() << " failed";
        return {};
    }
    return QString::fromUtf8(p.readAllStandardOutput());
}

// Each page's size in points and its text laid out as printed.
std::vector<PdfPage> ReadPdf(const QString& file) {
    QStringList texts = Run({QStringLiteral("-layout"), file, QStringLiteral("-")}).split(u'\f');
    // pdftotext puts a form feed after the last page too, so splitting leaves a blank piece at the
    // end that must not count as a page.
    if (!texts.isEmpty() && texts.back().trimmed().isEmpty()) texts.removeLast();
    const QString boxes = Run({QStringLiteral("-bbox"), file, QStringLiteral("-")});
    static const QRegularExpression pageRe(
        QStringLiteral("<page width=\"([0-9.]+)\" height=\"([0-9.]+)\">"));
    std::vector<PdfPage> pages;
    for (auto it = pageRe.globalMatch(boxes); it.hasNext();) {
        const auto m = it.next();
        pages.push_back({m.captured(1).toDouble(), m.captured(2).toDouble(), QString()});
    }
    // The two runs must agree on the number of pages. An EXPECT does not stop here, so the loop is
    // bounded by the shorter list.
    EXPECT_EQ(pages.size(), static_cast<size_t>(texts.size()));
    for (size_t i = 0; i < pages.size() && i < static_cast<size_t>(texts.size()); ++i)
        pages[i].text = texts[i];
    return pages;
}

std::vector<PdfWord> WordsOf(const QString& file) {
    const QString boxes = Run({QStringLiteral("-bbox"), file, QStringLiteral("-")});
    static const QRegularExpression wordRe(
        QStringLiteral("<word xMin=\"([0-9.]+)\" yMin=\"([0-9.]+)\" xMax=\"[0-9.]+\" "
                       "yMax=\"[0-9.]+\">([^<]*)</word>"));
    std::vector<PdfWord> words;
    for (auto it = wordRe.globalMatch(boxes); it.hasNext();) {
        const auto m = it.next();
        words.push_back({m.captured(1).toDouble(), m.captured(2).toDouble(), m.captured(3)});
    }
    return words;
}

class PdfPrintTest : public ContextFixture {
protected:
    PdfPrintTest()
        : messages(ctx.ini, prompter, view),
          printer(ctx.ini),
          logs(ctx, launcher, messages, printer) {}

    // Skipping here also skips the test body, so a system without pdftotext reports a skip and not
    // a failure. The ini entry sends the pages to out.pdf instead of a real printer; its relative
    // name leads to the test's data folder.
    void SetUp() override {
        EnsureApplication();
        if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
            GTEST_SKIP() << "pdftotext (poppler-utils) is not installed";
        ASSERT_TRUE(
            ctx.ini.Write(QtPrinter::kSection, QtPrinter::kPdfKey, QStringLiteral("out.pdf")));
    }

    ScriptedMessageView view;
    MessageControl messages;
    RecordingLauncher launcher;
    QtPrinter printer;
    LogUtils logs;
};

TEST_F(PdfPrintTest, ANormalLogPrintsPortraitPagesWithTheirNumbers) {
    // 31 calls are one more than a portrait page holds. The fixture numbers names downwards, so
    // call 1 is Caller 031 and call 31, alone on the second page, is Caller 001.
    TempDataDir::Write(LogFileNameOf(1), LogBytes(LogWithCalls(31, false)));
    logs.PrintLog(1);
    const QString pdf = dir.FilePath(QStringLiteral("out.pdf"));
    EXPECT_EQ(prompter.Texts(), QStringList{"The pages were written to the PDF file\r" + pdf});
    const std::vector<PdfPage> pages = ReadPdf(pdf);
    ASSERT_EQ(pages.size(), 2u);
    for (const PdfPage& page : pages) {
        EXPECT_GT(page.height, page.width);
        EXPECT_TRUE(page.text.contains(QStringLiteral("Telephone Log for Book 1")));
        EXPECT_TRUE(page.text.simplified().contains(
            QStringLiteral("Date Time Name Number Minutes Job Code")));
    }
    // The pattern wants the number on a line of its own at the very end of the page, so nothing
    // may be printed below it.
    EXPECT_TRUE(pages[0].text.contains(QRegularExpression(QStringLiteral("\\n\\s+Page 1\\s*$"))));
    // pdftotext gives runs of blanks as one.
    EXPECT_TRUE(
        pages[0].text.simplified().contains(QStringLiteral(" 1. 12/02/26 10:15 AM Caller 031 ")));
    // Call 30 gets the day 1 + 30 % 28 = 3 and the name number 31 + 1 - 30 = 2.
    EXPECT_TRUE(
        pages[0].text.simplified().contains(QStringLiteral(" 30. 12/03/26 10:15 AM Caller 002 ")));
    EXPECT_FALSE(pages[0].text.contains(QStringLiteral("Caller 001")));
    EXPECT_TRUE(
        pages[1].text.simplified().contains(QStringLiteral(" 31. 12/04/26 10:15 AM Caller 001 ")));
    EXPECT_TRUE(pages[1].text.contains(QRegularExpression(QStringLiteral("\\n\\s+Page 2\\s*$"))));
}

TEST_F(PdfPrintTest, AnExtendedLogPrintsLandscapePages) {
    // Bit 3 stands for book 4, so its log is printed in the extended layout. A landscape page
    // holds 25 calls, and the 26th needs a second one.
    ctx.settings.LogModeBits = 0b1000;
    TempDataDir::Write(LogFileNameOf(4), LogBytes(LogWithCalls(26, true, 4)));
    logs.PrintLog(4);
    const std::vector<PdfPage> pages = ReadPdf(dir.FilePath(QStringLiteral("out.pdf")));
    ASSERT_EQ(pages.size(), 2u);
    for (const PdfPage& page : pages) EXPECT_GT(page.width, page.height);
    // The whole width of a line fits: the column headers end with "Purpose".
    EXPECT_TRUE(pages[0].text.simplified().contains(QStringLiteral("City State Purpose")));
    EXPECT_TRUE(pages[0].text.contains(QStringLiteral("Acme Tools")));
    EXPECT_TRUE(pages[1].text.contains(QStringLiteral("Page 2")));
}

TEST_F(PdfPrintTest, TextGoesWhereItsTwipsSayAndFormFeedsMakePages) {
    QString error;
    // The printer is used directly here, in the order it needs: Begin, the output, then End, after
    // which the file can be read.
    ASSERT_TRUE(
        printer.Begin(PageOrientation::Landscape, {QStringLiteral("DejaVu Sans"), 12}, &error))
        << error.toStdString();
    // 1440 twips are an inch or 72 points, so this asks for 72 points across and 144 down. With
    // the 18-point margin the word is expected near x = 90 and y = 162.
    printer.PrintAt(1440, 2880, QStringLiteral("Envelope"), {QStringLiteral("DejaVu Sans"), 14});
    printer.NewPage();
    printer.PrintLine(QStringLiteral("second"));
    ASSERT_TRUE(printer.End(&error)) << error.toStdString();
    EXPECT_TRUE(printer.PrintsToFile());
    EXPECT_EQ(printer.Destination(), dir.FilePath(QStringLiteral("out.pdf")));

    const QString pdf = dir.FilePath(QStringLiteral("out.pdf"));
    ASSERT_EQ(ReadPdf(pdf).size(), 2u);
    const std::vector<PdfWord> words = WordsOf(pdf);
    const auto it = std::find_if(words.begin(), words.end(),
                                 [](const PdfWord& w) { return w.text == "Envelope"; });
    ASSERT_NE(it, words.end());
    // One inch right and two down from the corner of the printable area,
    // which starts a quarter of an inch in.
    EXPECT_NEAR(it->xMin, 18 + 72, 2);
    EXPECT_NEAR(it->yMin, 18 + 144, 4);
}

TEST_F(PdfPrintTest, AFileThatCannotBeWrittenIsReported) {
    // This replaces the entry made in SetUp. The folder "missing" is not created, so the file
    // cannot be opened.
    ASSERT_TRUE(
        ctx.ini.Write(QtPrinter::kSection, QtPrinter::kPdfKey, QStringLiteral("missing/out.pdf")));
    QString error;
    EXPECT_FALSE(
        printer.Begin(PageOrientation::Portrait, {QStringLiteral("Courier New"), 10}, &error));
    EXPECT_TRUE(error.contains(dir.FilePath(QStringLiteral("missing/out.pdf"))))
        << error.toStdString();
    // After a failed Begin there is no print job to finish, and End has to report that as well.
    EXPECT_FALSE(printer.End(&error));

    TempDataDir::Write(LogFileNameOf(1), LogBytes(LogWithCalls(3, false)));
    logs.PrintLog(1);
    ASSERT_EQ(prompter.shown.size(), 1u);
    EXPECT_EQ(prompter.shown[0].title, "Error");
    EXPECT_TRUE(prompter.shown[0].text.startsWith("Unable to write the PDF file "));
}

TEST_F(PdfPrintTest, WithoutPrinterOrSettingThePagesGoToVokaprntPdf) {
    // The default file applies where no printer is set up, so the test says something only on such
    // a system.
    if (!QPrinterInfo::availablePrinters().isEmpty())
        GTEST_SKIP() << "a printer is set up on this system";
    ASSERT_TRUE(ctx.ini.RemoveKey(QtPrinter::kSection, QtPrinter::kPdfKey));
    EXPECT_TRUE(printer.PrintsToFile());
    EXPECT_EQ(printer.Destination(), dir.FilePath(QStringLiteral("Vokaprnt.pdf")));
}

TEST(QtPrinterFont, AMissingLineFontIsReplacedByAFixedPitchOne) {
    EnsureApplication();
    for (const PrintLayout& layout : {LayoutOf(PrintKind::Plain), LayoutOf(PrintKind::Wide)}) {
        const QFont font = QtPrinter::LineFont(layout.font);
        // QFontInfo describes the font the system really picked, where QFont would repeat what was
        // asked for. Equal character widths matter because log columns are lined up with blanks
        // alone.
        EXPECT_TRUE(QFontInfo(font).fixedPitch()) << layout.font.family.toStdString();
        EXPECT_DOUBLE_EQ(font.pointSizeF(), layout.font.pointSize);
    }
}

// The chooser window and the menu wiring.
class LogWindowsTest : public ContextFixture {
protected:
    LogWindowsTest() : messages(ctx.ini, prompter, view) {}
    void SetUp() override { EnsureApplication(); }

    ScriptedMessageView view;
    MessageControl messages;
    RecordingLauncher launcher;
    RecordingPrinter printer;
};

// Looks a control up by object name or accessible name and not by its text, which can carry extra
// blanks as in "View ". The first match wins; without one a failure is recorded and nullptr
// returned.
template <typename T>
T* Find(const QWidget& window, const QString& name) {
    for (T* w : window.findChildren<T*>()) {
        if (w->objectName() == name || w->accessibleName() == name) return w;
    }
    ADD_FAILURE() << "no control " << name.toStdString();
    return nullptr;
}

TEST_F(LogWindowsTest, TheChooserWindowShowsThePresetAndHandsBackTheChoice) {
    WindowTaskChooserView chooserView(nullptr);
    // Choose does not return until its modal window closes, so the clicks are queued first; the
    // timer fires once the window's event loop runs.
    QTimer::singleShot(0, [] {
        QWidget* w = QApplication::activeModalWidget();
        ASSERT_NE(w, nullptr);
        EXPECT_EQ(w->windowTitle(), "View/Print Addr Books");
        EXPECT_TRUE(Find<QRadioButton>(*w, "View")->isChecked());
        EXPECT_EQ(Find<QRadioButton>(*w, "View")->text(), "View ");
        EXPECT_TRUE(Find<QRadioButton>(*w, "Book 2")->isChecked());
        Find<QRadioButton>(*w, "Print")->click();
        Find<QRadioButton>(*w, "Book 4")->click();
        Find<QPushButton>(*w, "OK")->click();
    });
    // The preset {1, 2} is View and book 2; clicking Print and Book 4 turns it into {2, 4}.
    EXPECT_EQ(chooserView.Choose(QStringLiteral("View/Print Addr Books"), {1, 2}),
              (TaskChoice{2, 4}));

    QTimer::singleShot(0, [] {
        QWidget* w = QApplication::activeModalWidget();
        ASSERT_NE(w, nullptr);
        Find<QPushButton>(*w, "Cancel")->click();
    });
    EXPECT_FALSE(chooserView.Choose(QStringLiteral("View/Print Logs"), {}));
}

TEST_F(LogWindowsTest, DeletingLog3DisablesItsItemsInAllFourSubmenus) {
    TempDataDir::Write(LogFileNameOf(3), LogBytes(LogWithCalls(2, false, 3)));
    MainWindow window(ctx);
    LogController controller(ctx, window, launcher, messages, printer);
    MainMenu& menu = window.menu();
    const MenuCommand items[] = {MenuCommand::ViewLog, MenuCommand::PrintLog, MenuCommand::SaveLog,
                                 MenuCommand::DeleteLog};
    for (MenuCommand c : items) ASSERT_TRUE(menu.Action(c, 3)->isEnabled());
    EXPECT_TRUE(menu.Action(MenuCommand::Logs)->isEnabled());

    // Triggering the action tests the wiring itself: the book number has to reach the launcher as
    // Vokatel3.txt.
    menu.Action(MenuCommand::ViewLog, 3)->trigger();
    ASSERT_EQ(launcher.opened.size(), 1u);
    EXPECT_EQ(launcher.opened[0].fileName, "Vokatel3.txt");

    // Queued before the trigger, because the deletion asks its question during that call.
    prompter.Next(Prompter::Answer::Yes);
    menu.Action(MenuCommand::DeleteLog, 3)->trigger();
    EXPECT_FALSE(TempDataDir::Exists(LogFileNameOf(3)));
    EXPECT_EQ(menu.Action(MenuCommand::ViewLog, 3)->text(), "Book&3");
    // Book 2 has no log file in this test, yet its items stay enabled: a deletion switches off
    // just the items of its own book.
    for (MenuCommand c : items) {
        EXPECT_FALSE(menu.Action(c, 3)->isEnabled());
        EXPECT_TRUE(menu.Action(c, 2)->isEnabled());
    }
}

}  // namespace
