// Printing through a real print system: a scheduler of the test's own with a
// file as the default printer's device, and no PDF file set in Vokari.ini.
// A book listing, a log and an envelope go through the program's real
// printer; what reached the device is read back with pdftotext. A queue
// that is stopped or refuses documents is refused before anything is sent.
#include <gtest/gtest.h>

#include <QPrinterInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryFile>
#include <deque>

#include "base/messagecontrol.h"
#include "books/envelope.h"
#include "books/listings.h"
#include "booksfixture.h"
#include "dialer/logutils.h"
#include "logfixture.h"
#include "platform/qtprinter.h"
#include "privatecupsd.h"
#include "qtapp.h"
#include "recordinglauncher.h"

namespace {

struct PrintedPage {
    double width = 0;
    double height = 0;
    QString text;  // laid out as printed; runs of blanks as one
};

// Runs pdftotext on a temporary copy and returns what it writes to standard output, which the
// argument "-" asks for. The flush matters, because another process reads the file. A failed tool
// records a test failure and gives an empty string; a file that cannot be written gives the empty
// string alone.
QString PdfToText(const QByteArray& pdf, const QStringList& options) {
    QTemporaryFile file;
    if (!file.open() || file.write(pdf) != pdf.size() || !file.flush()) return {};
    QProcess p;
    p.start(QStringLiteral("pdftotext"), options + QStringList{file.fileName(), "-"});
    if (!p.waitForFinished(30000) || p.exitCode() != 0) {
        ADD_FAILURE() << "pdftotext " << options.join(u' ').toStdString() << " failed";
        return {};
    }
    return QString::fromUtf8(p.readAllStandardOutput());
}

// Each page of what reached the device: its size in points and its text.
std::vector<PrintedPage> PagesOf(const QByteArray& pdf) {
    EXPECT_TRUE(pdf.startsWith("%PDF")) << "not the PDF QPrinter sends";
    // pdftotext ends each page with a form feed, so two pages split into three pieces and the
    // blank last one is dropped.
    QStringList texts = PdfToText(pdf, {QStringLiteral("-layout")}).split(u'\f');
    if (!texts.isEmpty() && texts.back().trimmed().isEmpty()) texts.removeLast();
    static const QRegularExpression pageRe(
        QStringLiteral("<page width=\"([0-9.]+)\" height=\"([0-9.]+)\">"));
    std::vector<PrintedPage> pages;
    // A second run: -bbox prints page elements with their width and height, which -layout leaves
    // out.
    const QString boxes = PdfToText(pdf, {QStringLiteral("-bbox")});
    for (auto it = pageRe.globalMatch(boxes); it.hasNext();) {
        const auto m = it.next();
        pages.push_back({m.captured(1).toDouble(), m.captured(2).toDouble(), QString()});
    }
    EXPECT_EQ(pages.size(), static_cast<size_t>(texts.size()));
    // Bounded by both counts, so a mismatch is reported above and does not index past the shorter
    // list. simplified() turns line ends and column gaps into single blanks, which lets the tests
    // search for text across columns.
    for (size_t i = 0; i < pages.size() && i < static_cast<size_t>(texts.size()); ++i)
        pages[i].text = texts[i].simplified();
    return pages;
}

// Answers the field choice at once in place of a window. The mask is a member because the listing
// test also works out its page size from it.
struct AllFields : SelectionListView {
    quint32 ChooseFields(const SelectionListRequest&) override { return mask; }
    quint32 mask = ListField::kName | ListField::kPhone0 | ListField::kCityLine;
};

BookRecord Addressed(const QString& name, const QString& city, const QString& zip) {
    BookRecord r = Entry(name, city);
    r.Addr1 = QStringLiteral("1 Main St");
    r.State = QStringLiteral("NV");
    r.Zip = zip;
    r.PhoneNumber[0] = QStringLiteral("555-0101");
    return r;
}

class CupsPrintTest : public BooksTest {
protected:
    // A missing piece skips the test instead of failing it: first pdftotext, then the scheduler,
    // then Qt's view of the queue. After that come hard checks that the printer goes to the test's
    // queue.
    void SetUp() override {
        EnsureApplication();
        if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
            GTEST_SKIP() << "pdftotext (poppler-utils) is not installed";
        QString whyNot;
        if (!cups.Start(&whyNot))
            GTEST_SKIP() << "no private CUPS scheduler: " << whyNot.toStdString();
        if (QPrinterInfo::defaultPrinter().printerName() != cups.Queue())
            GTEST_SKIP() << "Qt's CUPS print support does not see the test's queue (its plugin "
                            "libcupsprintersupport is missing?)";
        // With this key set the printer would write a PDF file and nothing would reach the device.
        ASSERT_TRUE(ctx.ini.RemoveKey(QtPrinter::kSection, QtPrinter::kPdfKey));
        ASSERT_FALSE(printer.PrintsToFile());
        ASSERT_EQ(printer.Destination(), cups.Queue());
    }

    // Each job is collected before the next is printed, so the page counts in the tests belong to
    // one job. If nothing arrived, the scheduler's log goes into the failure message.
    QByteArray Output() {
        const QByteArray pdf = cups.TakeOutput();
        EXPECT_FALSE(pdf.isEmpty()) << "nothing reached the device\n"
                                    << cups.ErrorLogTail().toStdString();
        return pdf;
    }

    // Declared first, so the scheduler is destroyed after the printer and the parts that print
    // through it.
    PrivateCupsd cups;
    QtPrinter printer{ctx.ini};
    RecordingLauncher launcher;
    LogUtils logs{ctx, launcher, messages, printer};
    AllFields fields;
    Listings listings{ctx, messages, printer, fields};
    EnvelopePrinting envelopes{ctx, messages, printer, session.names()};
};

TEST_F(CupsPrintTest, ALogListingAndEnvelopeReachTheDeviceInOrderAndOrientation) {
    // A normal log of 31 calls: two portrait pages.
    TempDataDir::Write(LogFileNameOf(1), LogBytes(LogWithCalls(31, false)));
    logs.PrintLog(1);
    EXPECT_EQ(prompter.Texts(), QStringList{}) << "a printer, not a PDF file";
    {
        const std::vector<PrintedPage> pages = PagesOf(Output());
        ASSERT_EQ(pages.size(), 2u);
        for (const PrintedPage& page : pages) {
            EXPECT_GT(page.height, page.width);
            EXPECT_TRUE(page.text.contains("Telephone Log for Book 1"));
        }
        EXPECT_TRUE(pages[0].text.contains(" 1. 12/02/26 10:15 AM Caller 031 "));
        EXPECT_TRUE(pages[0].text.contains(" 30. 12/03/26 10:15 AM Caller 002 "));
        EXPECT_TRUE(pages[0].text.endsWith("Page 1"));
        EXPECT_TRUE(pages[1].text.contains(" 31. 12/04/26 10:15 AM Caller 001 "));
        EXPECT_TRUE(pages[1].text.endsWith("Page 2"));
    }

    // An extended log: landscape, the whole width.
    ctx.settings.LogModeBits = 0b10;
    TempDataDir::Write(LogFileNameOf(2), LogBytes(LogWithCalls(3, true, 2)));
    logs.PrintLog(2);
    {
        const std::vector<PrintedPage> pages = PagesOf(Output());
        ASSERT_EQ(pages.size(), 1u);
        EXPECT_GT(pages[0].width, pages[0].height);
        EXPECT_TRUE(pages[0].text.contains("City State Purpose"));
        EXPECT_TRUE(pages[0].text.contains("Acme Tools Springfield IL"));
    }

    // A book listing of 25 names: the names in order, as many to a page as
    // their fields leave room for.
    std::vector<BookRecord> names;
    // Written from 25 down to 1, so the ascending order checked below has to come from the
    // listing's sorting.
    for (int i = 25; i >= 1; --i)
        names.push_back(Addressed(QStringLiteral("Name %1").arg(i, 2, 10, QChar(u'0')),
                                  QStringLiteral("Reno"), QStringLiteral("89501")));
    WriteBook(3, names);
    listings.ListBook(3, ListOutput::Printer, false);
    EXPECT_EQ(prompter.Texts(), QStringList{});
    {
        const std::vector<PrintedPage> pages = PagesOf(Output());
        // Taken from the program's own layout functions, so the test follows a change in them. The
        // page count below rounds up: with 10 to a page, (25 + 9) / 10 gives 3.
        const int perPage = RecordsPerPage(FieldLines(fields.mask));
        ASSERT_EQ(pages.size(), static_cast<size_t>((25 + perPage - 1) / perPage));
        qsizetype at = 0;
        for (int i = 1; i <= 25; ++i) {
            const PrintedPage& page = pages[(i - 1) / perPage];
            if ((i - 1) % perPage == 0) {
                at = 0;
                EXPECT_GT(page.height, page.width);
                EXPECT_TRUE(page.text.contains("Address Book 3"));
            }
            // Searches from the last hit onward, so a name out of order is not found and gives -1.
            const qsizetype found =
                page.text.indexOf(QStringLiteral("Name %1 ").arg(i, 2, 10, QChar(u'0')), at);
            EXPECT_GT(found, at) << "Name " << i << " on page " << (i - 1) / perPage + 1;
            // Keeps the last good place when a name is missing, so one failure does not upset the
            // search for the following names.
            at = std::max(at, found);
        }
        EXPECT_TRUE(pages[0].text.contains("555-0101"));
    }

    // An envelope: one landscape page, return address and addressee.
    WriteBook(4, {Addressed(QStringLiteral("Roe, Rick"), QStringLiteral("Elko"),
                            QStringLiteral("89801"))});
    // The return address is the first record of book 4, as records count from 1; the addressee
    // comes from book 2.
    ctx.settings.ReturnAddrBook = 4;
    ctx.settings.ReturnAddrRecord = 1;
    messageView.answers = {{}, {false, false}};  // the tray notice, "Yes" to the name
    WriteBook(2, {Addressed(QStringLiteral("Doe, Jane"), QStringLiteral("Reno"),
                            QStringLiteral("89501"))});
    envelopes.PrintEnvelope(2, ReadBook(2)[0]);
    EXPECT_EQ(prompter.Texts(), QStringList{});
    {
        const std::vector<PrintedPage> pages = PagesOf(Output());
        ASSERT_EQ(pages.size(), 1u);
        EXPECT_GT(pages[0].width, pages[0].height);
        // The stored form with the last name in front is turned round for the envelope: Roe, Rick
        // prints as Rick Roe.
        EXPECT_TRUE(pages[0].text.contains("Rick Roe"));
        EXPECT_TRUE(pages[0].text.contains("Jane Doe"));
        EXPECT_TRUE(pages[0].text.contains("Reno NV 89501"));
    }
}

TEST_F(CupsPrintTest, AStoppedOrRejectingQueueIsRefusedBeforeAnythingIsSent) {
    TempDataDir::Write(LogFileNameOf(1), LogBytes(LogWithCalls(3, false)));
    // Pairs the way a queue is halted with the way it is set going again, so the second case
    // starts on a working queue.
    struct Case {
        const char* what;
        std::function<bool()> halt, resume;
        const char* says;
    };
    const Case cases[] = {
        {"stopped", [this] { return cups.SetEnabled(false, "Paper jam"); },
         [this] { return cups.SetEnabled(true); }, "is stopped (Paper jam)"},
        {"rejecting", [this] { return cups.SetAccepting(false, "Out of toner"); },
         [this] { return cups.SetAccepting(true); },
         "does not accept documents now (Out of toner)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(c.halt());
        // Cleared so that the count of one below covers this print alone.
        prompter.shown.clear();
        logs.PrintLog(1);
        ASSERT_EQ(prompter.shown.size(), 1u);
        EXPECT_EQ(prompter.shown[0].title, "Error");
        EXPECT_TRUE(prompter.shown[0].text.contains(cups.Queue() + " " + c.says))
            << prompter.shown[0].text.toStdString();
        EXPECT_TRUE(prompter.shown[0].text.contains("nothing was printed"));
        // An empty device would not suffice as proof, since a stopped queue can hold a job and
        // print it later; the job count rules that out.
        EXPECT_EQ(cups.ActiveJobs(), 0) << "a job waits in the queue";
        EXPECT_TRUE(cups.TakeOutput(300).isEmpty());
        // Nothing of the user's is lost: printed again once the queue runs.
        ASSERT_TRUE(c.resume());
        prompter.shown.clear();
        logs.PrintLog(1);
        EXPECT_TRUE(prompter.shown.empty()) << prompter.Texts().join(" | ").toStdString();
        EXPECT_EQ(PagesOf(Output()).size(), 1u);
    }
}

// The queue still takes documents when Begin looks at it and turns them away before End, so the
// refusal has to surface there. End must return false and fill in the error text instead of
// reporting a print that did not happen.
TEST_F(CupsPrintTest, AQueueThatStopsTakingDocumentsWhilePagesAreDrawnFailsTheEnd) {
    QString error;
    ASSERT_TRUE(
        printer.Begin(PageOrientation::Portrait, {QStringLiteral("Courier New"), 10}, &error))
        << error.toStdString();
    printer.PrintLine(QStringLiteral("a line"));
    ASSERT_TRUE(cups.SetAccepting(false));
    EXPECT_FALSE(printer.End(&error));
    EXPECT_TRUE(error.contains("refused the document")) << error.toStdString();
    EXPECT_TRUE(cups.TakeOutput(300).isEmpty());
}

}  // namespace
