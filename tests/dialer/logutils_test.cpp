#include "dialer/logutils.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <deque>

#include "base/messagecontrol.h"
#include "base/taskchooser.h"
#include "contextfixture.h"
#include "dialer/logpages.h"
#include "logfixture.h"
#include "recordinglauncher.h"
#include "recordingprinter.h"
#include "scriptedmessageview.h"

// GoogleTest finds this overload by argument-dependent lookup, so it has to stand in the global
// namespace beside QString and not in the unnamed one below. With it a failed comparison prints
// readable text. Being static, it cannot clash with the same helper in another test file.
[[maybe_unused]] static void PrintTo(const QString& s, std::ostream* os) {
    *os << '"' << s.toStdString() << '"';
}

namespace {

// Plays the user in the task dialog: each call records the caption and the preset it was given and
// returns the same prepared answer, until the test changes it.
class ScriptedChooser : public TaskChooserView {
public:
    std::optional<TaskChoice> Choose(const QString& caption, const TaskChoice& preset) override {
        captions << caption;
        presets.push_back(preset);
        return answer;
    }
    // Left empty, it stands for Cancel, which is also the state of a new chooser.
    std::optional<TaskChoice> answer;
    QStringList captions;
    std::vector<TaskChoice> presets;
};

const QString kCloseInWrite =
    QStringLiteral("You must first close the open file in the Write program.");

class LogUtilsTest : public ContextFixture {
protected:
    // The clock is fixed at 20 December 2026, 9:30, because the file name proposed for a saved log
    // contains the month and day.
    LogUtilsTest()
        : ContextFixture(QDateTime(QDate(2026, 12, 20), QTime(9, 30))),
          messages(ctx.ini, prompter, messageView),
          logs(ctx, launcher, messages, printer) {
        // Counts the refreshes asked for through the context, so that a test can tell a change
        // that happened from one that was refused.
        ctx.onRefresh = [this] { ++refreshes; };
    }

    void WriteLog(int book, const QStringList& lines) {
        TempDataDir::Write(LogFileNameOf(book), LogBytes(lines));
    }
    // Text that ends in CR LF gives one empty string after the last line, so a file of nine lines
    // comes back as ten entries.
    QStringList Lines(const QString& name) const {
        return Ansi::Decode(TempDataDir::Read(name)).split(kCrLf);
    }

    // Members are built in the order of declaration: messageView has to come before messages, and
    // logs after everything its constructor takes.
    ScriptedMessageView messageView;
    MessageControl messages;
    RecordingLauncher launcher;
    RecordingPrinter printer;
    LogUtils logs;
    int refreshes = 0;
};

// Six heading lines and three calls, so the first call has index 6. Brown, Jo stands between the
// two calls to Smith, Al, and sorting has to move that line up. The later Smith call has the
// earlier hour (12/20 at 08:00 against 12/18 at 09:00), so an order by hour alone would show up as
// wrong.
QStringList SortableLog(int book = 1) {
    QStringList log = LogHeading(false, book);
    log << CallLine(QStringLiteral("12/18/26"), QStringLiteral("09:00 AM"),
                    QStringLiteral("Smith, Al"))
        << CallLine(QStringLiteral("12/19/26"), QStringLiteral("10:00 AM"),
                    QStringLiteral("Brown, Jo"))
        << CallLine(QStringLiteral("12/20/26"), QStringLiteral("08:00 AM"),
                    QStringLiteral("Smith, Al"));
    return log;
}

TEST_F(LogUtilsTest, ViewingAMissingLogExplainsWhatIsLogged) {
    logs.ViewLog(2);
    EXPECT_EQ(prompter.Texts(),
              QStringList{"No Log File exists for Book2.\r\rOnly phone entries that have logging "
                          "enabled will be logged."});
    EXPECT_TRUE(launcher.opened.empty());
}

TEST_F(LogUtilsTest, ViewingOpensTheLogItselfWhenSortingIsOff) {
    WriteLog(1, SortableLog());
    // Temp.txt is where a sorted copy would go. Its old content has to survive, which shows that
    // no sort ran.
    TempDataDir::Write(QStringLiteral("Temp.txt"), "older");
    logs.ViewLog(1);
    ASSERT_EQ(launcher.opened.size(), 1u);
    EXPECT_EQ(launcher.opened[0].opener, RecordingLauncher::Opener::Editor);
    EXPECT_EQ(launcher.opened[0].fileName, "Vokatel1.txt");
    EXPECT_EQ(TempDataDir::Read(QStringLiteral("Temp.txt")), "older");
    EXPECT_TRUE(prompter.shown.empty());
}

TEST_F(LogUtilsTest, ViewingASortedLogOpensTheSortedCopy) {
    ctx.settings.SortLogsByName = true;
    const QStringList log = SortableLog(3);
    WriteLog(3, log);
    logs.ViewLog(3);
    ASSERT_EQ(launcher.opened.size(), 1u);
    EXPECT_EQ(launcher.opened[0].fileName, "Temp.txt");
    const QStringList sorted = Lines(QStringLiteral("Temp.txt"));
    ASSERT_EQ(sorted.size(), 10);  // nine lines and the end of the last
    // A sorted line puts the name column, 24 characters wide, ahead of the date: the 9 characters
    // of "Brown, Jo" are followed by 15 blanks. The two Smith lines then follow by date.
    EXPECT_TRUE(sorted[6].startsWith(QStringLiteral("Brown, Jo               12/19/26")));
    EXPECT_TRUE(sorted[7].startsWith(QStringLiteral("Smith, Al               12/18/26")));
    EXPECT_TRUE(sorted[8].startsWith(QStringLiteral("Smith, Al               12/20/26")));
    EXPECT_EQ(TempDataDir::Read(LogFileNameOf(3)), LogBytes(log));  // the log is only read
}

TEST_F(LogUtilsTest, AnEditorThatDoesNotStartIsReportedWithTheFile) {
    WriteLog(1, SortableLog());
    launcher.startWorks = false;
    logs.ViewLog(1);
    ASSERT_EQ(prompter.shown.size(), 1u);
    EXPECT_EQ(prompter.shown[0].title, "Error");
    // The message joins the launcher's own reason with the full path of the log, not just its
    // name.
    EXPECT_EQ(prompter.shown[0].text, launcher.failure + "\r\rThe file to view is " +
                                          dir.FilePath(QStringLiteral("Vokatel1.txt")));
    EXPECT_EQ(TempDataDir::Read(LogFileNameOf(1)), LogBytes(SortableLog()));
}

TEST_F(LogUtilsTest, AnUnreadableLogAsksToCloseItFirst) {
    if (geteuid() == 0) GTEST_SKIP() << "root reads any file";
    WriteLog(1, SortableLog());
    // The file still exists but cannot be opened for reading, which has to give another message
    // than a missing log does.
    QFile(LogFileNameOf(1)).setPermissions(QFileDevice::WriteOwner);
    logs.ViewLog(1);
    logs.PrintLog(1);
    EXPECT_EQ(prompter.Texts(), (QStringList{kCloseInWrite, kCloseInWrite}));
    EXPECT_TRUE(launcher.opened.empty());
    EXPECT_TRUE(printer.documents.empty());
}

// A column header line without "Name" stops viewing, printing and saving alike.
TEST_F(LogUtilsTest, ALogWithoutTheNameHeaderIsNeitherShownPrintedNorSaved) {
    ctx.settings.SortLogsByName = true;
    QStringList log = SortableLog(2);
    // Index 3 is the 4th line named in the message. The heading keeps its number of lines, so the
    // log is refused for this line's content and not for being too short.
    log[3] = QStringLiteral("Date      Time      Called");
    WriteLog(2, log);
    const QString message = QStringLiteral(
        "Unable to sort by Name.\r\rVokatel2.txt has been modified.  The 4th line must be the line "
        "with the 'Date', 'Time', 'Name' headers.  Please correct and start over.");
    logs.ViewLog(2);
    logs.PrintLog(2);
    // A usable name is queued so that the missing copy.txt can be put down to the failed sort and
    // not to an absent answer.
    prompter.Type(QStringLiteral("copy.txt"));
    logs.SaveLogAs(2);
    EXPECT_EQ(prompter.Texts(), (QStringList{message, message, message}));
    EXPECT_TRUE(launcher.opened.empty());
    EXPECT_TRUE(printer.documents.empty());
    // Printing gave up before the printer notice, so the user is not told to ready a printer for
    // nothing.
    EXPECT_TRUE(messageView.texts.empty());
    EXPECT_FALSE(TempDataDir::Exists(QStringLiteral("copy.txt")));
}

TEST_F(LogUtilsTest, ATempFileThatCannotBeReplacedStopsTheSort) {
    ctx.settings.SortLogsByName = true;
    WriteLog(1, SortableLog());
    // A directory with an entry in it takes the place of the sort's output file. It can neither be
    // opened for writing nor removed by a plain delete.
    QDir().mkpath(QStringLiteral("Temp.txt/inside"));
    logs.ViewLog(1);
    EXPECT_EQ(prompter.Texts(),
              QStringList{"You must first close the open temp.txt file in the Write program."});
    EXPECT_TRUE(launcher.opened.empty());
}

TEST_F(LogUtilsTest, PrintingPicksTheLayoutOfTheLogsMode) {
    struct Case {
        bool extended;
        int calls;
        const char* ready;
        PageOrientation orientation;
        const char* font;
        double size;
        size_t pages;
    };
    // The first two rows sit on either side of a page break: 30 calls fill one portrait page and
    // the 31st starts a second. In the extended landscape layout 26 calls already need two pages.
    const Case cases[] = {
        {false, 30, "Ready Windows Printer", PageOrientation::Portrait, "Courier New", 10, 1},
        {false, 31, "Ready Windows Printer", PageOrientation::Portrait, "Courier New", 10, 2},
        {true, 26, "Ready Laser Printer", PageOrientation::Landscape, "LinePrinter", 7.5, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.calls);
        // The recorders outlast a row, so without clearing them the second row would find two
        // documents and two notices.
        printer.documents.clear();
        messageView.texts.clear();
        // The mode is held as one bit for a book. 0b10 sets the second bit, which belongs to book
        // 2, the one printed here.
        ctx.settings.LogModeBits = c.extended ? 0b10 : 0;
        const QStringList log = LogWithCalls(c.calls, c.extended, 2);
        WriteLog(2, log);
        logs.PrintLog(2);
        EXPECT_EQ(messageView.texts, QStringList{c.ready});
        ASSERT_EQ(printer.documents.size(), 1u);
        const RecordingPrinter::Document& doc = printer.documents[0];
        EXPECT_TRUE(doc.ended);
        EXPECT_EQ(doc.orientation, c.orientation);
        EXPECT_EQ(doc.font.family, c.font);
        EXPECT_EQ(doc.font.pointSize, c.size);
        EXPECT_EQ(doc.pages.size(), c.pages);
        // The page file holds the pages with CR LF line ends; the printer gets
        // its lines with the form feeds turned into new pages.
        const QByteArray pageFile = TempDataDir::Read(QStringLiteral("Voka.Tmp"));
        EXPECT_EQ(pageFile, LogBytes(LogPages(log, c.extended)));
        // A form feed on a line of its own separates pages and does not end them, so two pages
        // have one and a single page has none.
        EXPECT_EQ(pageFile.count("\r\n\f\r\n"), static_cast<qsizetype>(c.pages - 1));
        QStringList printed;
        // Rebuilds the page file's lines from what the printer got: a form feed goes after each
        // page and the last one is dropped again. Two pages become page 1, form feed, page 2, as
        // LogPages gives them.
        for (const QStringList& page : doc.pages) printed << page << QStringLiteral("\f");
        printed.removeLast();
        EXPECT_EQ(printed, LogPages(log, c.extended));
    }
    EXPECT_EQ(prompter.busyDepth, 0);
    EXPECT_TRUE(prompter.shown.empty());
}

TEST_F(LogUtilsTest, PrintingASortedLogNumbersTheCallsInNameOrder) {
    ctx.settings.SortLogsByName = true;
    WriteLog(1, SortableLog());
    logs.PrintLog(1);
    ASSERT_EQ(printer.documents.size(), 1u);
    const QStringList& page = printer.documents[0].pages[0];
    // The heading starts with nine blanks, the width of the "     1.  " in front of each call, so
    // that the columns line up. The calls stand on every other line, here 7 and 9. Brown, Jo gets
    // number 1 although it was logged second, because numbering follows the sort.
    EXPECT_TRUE(page[4].startsWith(QStringLiteral("         Name                    Date")));
    EXPECT_TRUE(page[7].startsWith(QStringLiteral("     1.  Brown, Jo")));
    EXPECT_TRUE(page[9].startsWith(QStringLiteral("     2.  Smith, Al               12/18/26")));
}

TEST_F(LogUtilsTest, PrintingStopsWhereNothingIsToBePrinted) {
    // Missing log, a log cut short before its calls, the notice cancelled.
    logs.PrintLog(3);
    // Four of the six heading lines: the log exists but ends before its first call, so the message
    // differs from that for a missing file.
    WriteLog(1, LogHeading(false).mid(0, 4));
    logs.PrintLog(1);
    WriteLog(2, SortableLog(2));
    messageView.cancel = true;
    logs.PrintLog(2);
    EXPECT_EQ(prompter.Texts(), (QStringList{"File Vokatel3.txt does not exist.",
                                             "The log Vokatel1.txt holds no calls to print."}));
    // Of the three logs just book 2 gets as far as the notice. Cancelling there keeps the document
    // from being started and adds no message.
    EXPECT_EQ(messageView.texts, QStringList{"Ready Windows Printer"});
    EXPECT_TRUE(printer.documents.empty());
    EXPECT_EQ(prompter.busyDepth, 0);
}

TEST_F(LogUtilsTest, TheNoticeTurnedOffPrintsAtOnce) {
    // The notice depends on this settings key; with 0 stored the message view is passed by and the
    // document goes straight to the printer.
    ASSERT_TRUE(ctx.ini.Write(u"MsgOptions", u"MS2", QStringLiteral("0")));
    WriteLog(1, SortableLog());
    logs.PrintLog(1);
    EXPECT_TRUE(messageView.texts.empty());
    EXPECT_EQ(printer.documents.size(), 1u);
}

TEST_F(LogUtilsTest, PrinterFailuresAndPdfOutputAreReported) {
    WriteLog(1, SortableLog());
    // Each print meets one condition, since the one before is cleared first: a failure at the
    // start, a failure at the end, then output to a file. The messages pile up in that order, so
    // shown[0] to shown[2] match the three calls.
    printer.beginError = QStringLiteral("Unable to print on the printer LaserJet.");
    logs.PrintLog(1);
    printer.beginError.clear();
    printer.endError = QStringLiteral("The printer stopped.");
    logs.PrintLog(1);
    printer.endError.clear();
    printer.toFile = true;
    printer.destination = dir.FilePath(QStringLiteral("Vokaprnt.pdf"));
    logs.PrintLog(1);
    ASSERT_EQ(prompter.shown.size(), 3u);
    EXPECT_EQ(prompter.shown[0].text, "Unable to print on the printer LaserJet.");
    EXPECT_EQ(prompter.shown[0].icon, Prompter::Icon::Exclamation);
    EXPECT_EQ(prompter.shown[1].text, "The printer stopped.");
    EXPECT_EQ(prompter.shown[2].text,
              "The pages were written to the PDF file\r" + dir.FilePath("Vokaprnt.pdf"));
    EXPECT_EQ(prompter.busyDepth, 0);
}

TEST_F(LogUtilsTest, SavingProposesTheBookAndDateAndCopiesTheLog) {
    WriteLog(2, SortableLog(2));
    prompter.Type(QStringLiteral("Lg2_1220.txt"));
    logs.SaveLogAs(2);
    EXPECT_EQ(prompter.inputPrompts, QStringList{"Enter filename with ext"});
    // The proposal is built from the book and the fixture's date: book 2 on 12/20 gives
    // Lg2_1220.txt.
    EXPECT_EQ(prompter.inputDefaults, QStringList{"Lg2_1220.txt"});
    EXPECT_EQ(TempDataDir::Read(QStringLiteral("Lg2_1220.txt")), LogBytes(SortableLog(2)));
    EXPECT_TRUE(prompter.shown.empty());
}

TEST_F(LogUtilsTest, SavingASortedLogCopiesTheSortedLines) {
    ctx.settings.SortLogsByName = true;
    WriteLog(1, SortableLog());
    prompter.Type(QStringLiteral("byname.txt"));
    logs.SaveLogAs(1);
    const QByteArray copy = TempDataDir::Read(QStringLiteral("byname.txt"));
    // The copy is taken from the sorted work file, which is still there after the save.
    EXPECT_EQ(copy, TempDataDir::Read(QStringLiteral("Temp.txt")));
    EXPECT_TRUE(Ansi::Decode(copy).split(kCrLf)[6].startsWith(QStringLiteral("Brown, Jo")));
}

TEST_F(LogUtilsTest, AnExistingFileIsReplacedOnlyAfterYes) {
    WriteLog(1, SortableLog());
    TempDataDir::Write(QStringLiteral("old.txt"), "keep me");
    prompter.Type(QStringLiteral("old.txt"));
    // No is also the default button, so the old file is lost just by a deliberate Yes. Declining
    // leads to the second message, and the test expects both.
    prompter.Next(Prompter::Answer::No);
    logs.SaveLogAs(1);
    EXPECT_EQ(TempDataDir::Read(QStringLiteral("old.txt")), "keep me");
    ASSERT_EQ(prompter.shown.size(), 2u);
    EXPECT_EQ(prompter.shown[0].text, "File old.txt already exists.\r\rDelete it first?");
    EXPECT_EQ(prompter.shown[0].buttons, Prompter::Buttons::YesNo);
    EXPECT_EQ(prompter.shown[0].icon, Prompter::Icon::Question);
    EXPECT_EQ(prompter.shown[0].defaultButton, Prompter::Answer::No);
    EXPECT_EQ(prompter.shown[1].text, "File NOT saved");

    // Any letter case finds the file; a sort that fails keeps it.
    ctx.settings.SortLogsByName = true;
    QStringList broken = SortableLog();
    broken[3] = QStringLiteral("Date");
    WriteLog(1, broken);
    prompter.Type(QStringLiteral("OLD.TXT"));
    prompter.Next(Prompter::Answer::Yes);
    logs.SaveLogAs(1);
    // Yes was answered this time, so the old bytes survive because the file is not given up before
    // the sort has succeeded.
    EXPECT_EQ(TempDataDir::Read(QStringLiteral("old.txt")), "keep me");

    // With sorting off the heading is not checked, and the same broken log is copied as it stands.
    // OLD.TXT was typed, but the bytes land in the existing old.txt.
    ctx.settings.SortLogsByName = false;
    prompter.Type(QStringLiteral("OLD.TXT"));
    prompter.Next(Prompter::Answer::Yes);
    logs.SaveLogAs(1);
    EXPECT_EQ(TempDataDir::Read(QStringLiteral("old.txt")), LogBytes(broken));
}

TEST_F(LogUtilsTest, SavingIsRefusedWithoutAUsableName) {
    WriteLog(1, SortableLog());
    logs.SaveLogAs(3);  // no log
    // No value stands for a cancelled input. A name of blanks alone, tried next, ends with the
    // same message.
    prompter.Type(std::nullopt);
    logs.SaveLogAs(1);
    prompter.Type(QStringLiteral("   "));
    logs.SaveLogAs(1);
    EXPECT_EQ(prompter.Texts(), (QStringList{"File Vokatel3.txt does not exist.", "File NOT saved",
                                             "File NOT saved"}));

    // Outside the data directory, hidden, taken for an option, or a log itself.
    const char* const refused[] = {"../out.txt",   "sub/out.txt", "/tmp/vokatel-out.txt",
                                   ".hidden",      "-rf.txt",     "dir\\out.txt",
                                   "vokatel1.TXT", "Vokatel4.txt"};
    // The directory exists, so sub/out.txt is refused for naming a place outside the data
    // directory itself and not because its folder is absent.
    QDir().mkdir(QStringLiteral("sub"));
    for (const char* name : refused) {
        SCOPED_TRACE(name);
        prompter.shown.clear();
        prompter.Type(QString::fromLatin1(name));
        logs.SaveLogAs(1);
        ASSERT_EQ(prompter.shown.size(), 1u);
        EXPECT_EQ(prompter.shown[0].title, "Error");
        EXPECT_TRUE(prompter.shown[0].text.endsWith("\r\rFile NOT saved"));
        // For vokatel1.TXT this relies on a file system that tells letter case apart, since
        // Vokatel1.txt does exist. The log's own bytes are compared after the loop.
        EXPECT_FALSE(QFileInfo::exists(QString::fromLatin1(name)));
    }
    EXPECT_EQ(TempDataDir::Read(LogFileNameOf(1)), LogBytes(SortableLog()));
    EXPECT_FALSE(QFileInfo::exists(dir.FilePath("../out.txt")));
}

TEST_F(LogUtilsTest, ACopyNeverReplacesTheProgramsOwnFiles) {
    WriteLog(1, SortableLog());
    // A work file's name too: every start deletes it.
    for (const char* name : {"VokaLst1.dat", "vokari.INI", "ApptDat2.dat", "VokaJbCd.Dat",
                             "Temp.TXT", "Vokatemp.tmp"}) {
        SCOPED_TRACE(name);
        // The file is put there first, so its unchanged bytes show that it was neither deleted nor
        // overwritten. The spellings mix upper and lower case to show that case does not get a
        // name past the check.
        TempDataDir::Write(QString::fromLatin1(name), "keep me");
        prompter.shown.clear();
        prompter.Type(QString::fromLatin1(name));
        logs.SaveLogAs(1);
        ASSERT_EQ(prompter.shown.size(), 1u);  // refused before any "Delete it first?"
        EXPECT_TRUE(prompter.shown[0].text.endsWith("\r\rFile NOT saved"));
        EXPECT_EQ(TempDataDir::Read(QString::fromLatin1(name)), "keep me");
    }
}

TEST_F(LogUtilsTest, AFailedCopyShowsTheSystemsReason) {
    WriteLog(1, SortableLog());
    QDir().mkdir(QStringLiteral("taken.txt"));  // a directory of that name
    prompter.Type(QStringLiteral("taken.txt"));
    logs.SaveLogAs(1);
    // A single message means that a directory brings no "Delete it first?" question; the attempt
    // to copy fails and is reported.
    ASSERT_EQ(prompter.shown.size(), 1u);
    EXPECT_EQ(prompter.shown[0].icon, Prompter::Icon::Exclamation);
    // The wording comes from the system and can vary, so the test asks just for some text.
    EXPECT_FALSE(prompter.shown[0].text.isEmpty());
}

TEST_F(LogUtilsTest, DeletingALogDisablesItsFourCommands) {
    WriteLog(3, SortableLog(3));
    WriteLog(2, SortableLog(2));
    // The first call is declined and has to leave everything as it was; the second deletes. Both
    // are checked in one test so that the refresh count below covers the refused call too.
    prompter.Next(Prompter::Answer::No);
    logs.DeleteLog(3);
    EXPECT_TRUE(TempDataDir::Exists(LogFileNameOf(3)));
    prompter.Next(Prompter::Answer::Yes);
    logs.DeleteLog(3);
    EXPECT_FALSE(TempDataDir::Exists(LogFileNameOf(3)));
    EXPECT_TRUE(TempDataDir::Exists(LogFileNameOf(2)));
    ASSERT_EQ(prompter.shown.size(), 2u);
    EXPECT_EQ(prompter.shown[0].text, "Delete Log 3\r\rAre you sure?");
    EXPECT_EQ(prompter.shown[0].icon, Prompter::Icon::Exclamation);
    EXPECT_EQ(prompter.shown[0].buttons, Prompter::Buttons::YesNo);
    EXPECT_EQ(prompter.shown[0].defaultButton, Prompter::Answer::No);
    // Disabling goes by book: the same commands stay enabled for book 2, whose log is still there.
    for (BookCommand c : CommandState::kLogFileCommands) {
        EXPECT_FALSE(ctx.commands.IsEnabled(c, 3));
        EXPECT_TRUE(ctx.commands.IsEnabled(c, 2));
    }
    // One refresh for two calls: the declined delete asks for none.
    EXPECT_EQ(refreshes, 1);
}

TEST_F(LogUtilsTest, TheChooserKeepsItsChoiceAndRunsIt) {
    struct Case {
        QList<std::pair<QString, QString>> stored;
        TaskChoice preset;
    };
    // An empty Task drops the stored Book as well, so "" with 4 presets {1, 1}. Otherwise each
    // value is judged by itself: 27 is cut to its first digit and kept as 2, while book x falls
    // back to 1. Task 9 and book 0 are out of range and both become 1.
    const Case cases[] = {
        {{}, {1, 1}},
        {{{"Task", "2"}, {"Book", "3"}}, {2, 3}},
        {{{"Task", ""}, {"Book", "4"}}, {1, 1}},
        {{{"Task", "27"}, {"Book", "x"}}, {2, 1}},  // read through a 2-byte buffer
        {{{"Task", "9"}, {"Book", "0"}}, {1, 1}},
    };
    for (const Case& c : cases) {
        // Keys from the row before would otherwise remain, and the first row needs a section that
        // does not exist.
        ctx.ini.RemoveSection(u"LogOptions");
        if (!c.stored.isEmpty()) {
            ASSERT_TRUE(ctx.ini.WriteKeys(u"LogOptions", c.stored));
        }
        // With no answer set the dialog is cancelled, so these rows test the preset alone and run
        // no task.
        ScriptedChooser chooser;
        logs.ChooseLogTask(chooser);
        ASSERT_EQ(chooser.presets.size(), 1u);
        EXPECT_EQ(chooser.presets[0], c.preset);
        EXPECT_EQ(chooser.captions, QStringList{"View/Print Logs"});
    }
    EXPECT_TRUE(prompter.shown.empty());

    WriteLog(2, SortableLog(2));
    WriteLog(4, SortableLog(4));
    ScriptedChooser chooser;
    // Task 1 views and task 2 prints, the second number being the book. Both logs exist, so each
    // choice can be seen through to the launcher or the printer.
    chooser.answer = TaskChoice{1, 2};
    logs.ChooseLogTask(chooser);
    ASSERT_EQ(launcher.opened.size(), 1u);
    EXPECT_EQ(launcher.opened[0].fileName, "Vokatel2.txt");
    chooser.answer = TaskChoice{2, 4};
    logs.ChooseLogTask(chooser);
    EXPECT_EQ(printer.documents.size(), 1u);
    // The second choice has replaced the first in the settings, and the next dialog would start
    // from it.
    EXPECT_EQ(ctx.ini.Read(u"LogOptions", u"Task", 2), "2");
    EXPECT_EQ(ctx.ini.Read(u"LogOptions", u"Book", 2), "4");
}

TEST_F(LogUtilsTest, TheChoiceIsNotCarriedOutWhenItCannotBeStored) {
    WriteLog(1, SortableLog());
    QDir().mkdir(QStringLiteral("Vokari.ini"));  // the settings file cannot be written
    ScriptedChooser chooser;
    chooser.answer = TaskChoice{1, 1};
    logs.ChooseLogTask(chooser);
    EXPECT_EQ(prompter.Texts(), QStringList{"Unable to write Log Options to file"});
    // Log 1 exists and would have opened, so this shows that the choice is stored first and the
    // task runs after that has succeeded.
    EXPECT_TRUE(launcher.opened.empty());

    // With the directory gone the settings could be written again. That no Vokari.ini appears
    // afterwards is therefore due to Cancel, which stores nothing.
    QDir().rmdir(QStringLiteral("Vokari.ini"));
    prompter.shown.clear();
    chooser.answer.reset();  // Cancel
    logs.ChooseLogTask(chooser);
    EXPECT_TRUE(prompter.shown.empty());
    EXPECT_TRUE(launcher.opened.empty());
    EXPECT_FALSE(QFileInfo::exists(QStringLiteral("Vokari.ini")));
}

}  // namespace
