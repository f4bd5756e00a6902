// The job codes on their windows: the "Job Code Data" window bound to its
// entry, the menu items wired by the controller, and the chooser at the end
// of a logged call.
#include "books/jobcodewindow.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include "base/constants.h"
#include "books/bookcontroller.h"
#include "books/jobcodecontroller.h"
#include "books/jobcodefile.h"
#include "books/selectnamewindow.h"
#include "bookviews.h"
#include "contextfixture.h"
#include "dialer/calllog.h"
#include "dialer/loglines.h"
#include "mainwin/clocktick.h"
#include "mainwin/mainwindow.h"
#include "platform/codec.h"
#include "platform/windowplacement.h"
#include "qtapp.h"
#include "scriptedmessageview.h"

namespace {

const QString kCodes = QString::fromLatin1(kJobCodeFile);

// Builds the bytes of a job code file in the order of the list. RecNo counts from 1, the same
// numbering that CodesInFile() checks when it reads the file back.
QByteArray Recs(const QStringList& codes) {
    QByteArray bytes;
    for (int i = 0; i < codes.size(); ++i) {
        JobCodeRecord r;
        r.Code = codes[i];
        r.RecNo = static_cast<qint16>(i + 1);
        bytes += r.ToBytes();
    }
    return bytes;
}

// Reads the file in steps of 14 bytes, one record each; a shorter rest at the end is passed over.
// Each record must carry its own place as RecNo, so offset 28 expects 3, and a deletion that
// leaves a gap in the numbers fails here.
QStringList CodesInFile() {
    const QByteArray bytes = TempDataDir::Read(kCodes);
    QStringList codes;
    for (qsizetype at = 0; at + 14 <= bytes.size(); at += 14) {
        const JobCodeRecord r = JobCodeRecord::FromBytes(QByteArrayView(bytes).sliced(at, 14));
        EXPECT_EQ(r.RecNo, at / 14 + 1);
        codes << r.Code.trimmed();
    }
    return codes;
}

// Runs `act` as soon as `window` is up (it may open only after another modal
// window has closed); a window still open afterwards is closed so that no
// test hangs.
void WhenShown(QDialog* window, std::function<void()> act) {
    auto* poll = new QTimer(window);
    // Shared, because the lambda runs long after this function has returned and has to keep its
    // count from one timeout to the next.
    auto tries = std::make_shared<int>(0);
    QObject::connect(poll, &QTimer::timeout, window, [window, act, poll, tries] {
        if (!window->isVisible()) {
            // 500 tries at 5 ms give the window about two and a half seconds to open.
            if (++*tries > 500) {
                ADD_FAILURE() << "the window did not open";
                poll->deleteLater();
            }
            return;
        }
        // Stopped before act() runs: act() may open another modal window, and in its event loop
        // the timer would fire again and start act() a second time.
        poll->stop();
        poll->deleteLater();
        act();
        if (window->isVisible()) window->done(QDialog::Rejected);
    });
    poll->start(5);
}

// Handed to CallLog so that a call which asks for manual logging fails the test; the empty result
// lets the run go on without a choice.
class NoManualLog : public ManualLogView {
public:
    std::optional<ManualLogChoice> Run(
        const ManualLogSetup&, const std::function<bool(const ManualLogChoice&)>&) override {
        ADD_FAILURE() << "no manual logging expected";
        return std::nullopt;
    }
};

// The members depend on each other in the order they are declared: the message control goes into
// the book controller, and that into the job code controller. The two references at the end are
// the very windows these controllers open, so a test can prepare them before the menu item is
// triggered.
class JobCodeWindowsTest : public ContextFixture {
protected:
    // The fixture holds widgets as members, and Qt needs its application object before the first
    // widget is built.
    static void SetUpTestSuite() { EnsureApplication(); }

    QAction* Action(MenuCommand c) { return main.menu().Action(c, 0); }

    ScriptedMessageView messageView;
    MessageControl messages{ctx.ini, prompter, messageView};
    MainWindow main{ctx};
    BookController books{ctx, main, messages};
    JobCodeController controller{ctx, main, books};
    JobCodeWindow& data = controller.dataWindow();
    SelectNameWindow& list = books.selectNameWindow();
};

TEST_F(JobCodeWindowsTest, EnterGoesToMoreAndMoreThenDoneStoreTheCodes) {
    main.show();
    EXPECT_TRUE(Action(MenuCommand::JobAdd)->isEnabled());
    // Has to be set up before trigger(), which returns only when the window has closed; the lambda
    // then runs inside the window's own event loop.
    WhenShown(&data, [&] {
        EXPECT_EQ(data.windowTitle(), QStringLiteral("Job Code Data"));
        EXPECT_EQ(data.pos(), main.frameGeometry().topLeft() +
                                  QPoint(TwipsToPixelsX(&main, 68), TwipsToPixelsY(&main, 2175)));
        // Nothing has set ctx.showHelp in this test, so the button has no topic viewer to call.
        EXPECT_FALSE(data.helpButton()->isEnabled()) << "no help viewer yet";
        EXPECT_EQ(data.focusWidget(), data.textBox());

        QTest::keyClicks(data.textBox(), QStringLiteral("A-1"));
        QTest::keyClick(data.textBox(), Qt::Key_Return);
        EXPECT_EQ(data.textBox()->text(), QStringLiteral("A-1")) << "Enter types nothing";
        EXPECT_EQ(data.focusWidget(), data.moreButton());
        // More stores A-1 at once and empties the box for the next code, without closing the
        // window.
        QTest::keyClick(data.moreButton(), Qt::Key_Return);
        EXPECT_TRUE(data.isVisible());
        EXPECT_TRUE(data.textBox()->text().isEmpty());
        EXPECT_EQ(data.focusWidget(), data.textBox());

        data.doneButton()->click();
        EXPECT_EQ(prompter.Texts(), QStringList{QStringLiteral("No Job Code entered")});
        EXPECT_TRUE(data.isVisible()) << "an empty code keeps the window open";
        QTest::keyClicks(data.textBox(), QStringLiteral("B-2"));
        data.doneButton()->click();
        EXPECT_FALSE(data.isVisible());
    });
    Action(MenuCommand::JobAdd)->trigger();
    // A-1 came in through More and B-2 through Done; the refused empty code left no record between
    // them.
    EXPECT_EQ(CodesInFile(), (QStringList{"A-1", "B-2"}));
}

TEST_F(JobCodeWindowsTest, CancelDropsTheTypedCodeAndHelpOpensItsTopic) {
    QStringList topics;
    // Set before the window opens; with a handler in place the Help button is enabled.
    ctx.showHelp = [&](const QString& topic) { topics << topic; };
    WhenShown(&data, [&] {
        EXPECT_TRUE(data.helpButton()->isEnabled());
        data.helpButton()->click();
        QTest::keyClicks(data.textBox(), QStringLiteral("LOST"));
        data.cancelButton()->click();
    });
    Action(MenuCommand::JobAdd)->trigger();
    EXPECT_EQ(topics, QStringList{QStringLiteral("Job Codes")});
    EXPECT_TRUE(CodesInFile().isEmpty());
}

TEST_F(JobCodeWindowsTest, DeleteAndViewReconfigureTheSelectNameWindow) {
    // Written after the fixture built the controllers, so the codes must be read from the file
    // when the list opens.
    TempDataDir::Write(kCodes, Recs({"ROOF", "ACME", "BOLT"}));
    WhenShown(&list, [&] {
        EXPECT_EQ(list.windowTitle(), QStringLiteral("Delete Job Codes"));
        EXPECT_EQ(list.okButton()->text(), QStringLiteral("Delete"));
        EXPECT_FALSE(list.newButton()->isEnabled());
        EXPECT_EQ(list.countLabel()->text(), QStringLiteral("3"));
        // Lower case "ac" is enough to pick ACME, the code that Delete then removes.
        QTest::keyClicks(list.textBox(), QStringLiteral("ac"));
        list.okButton()->click();
        // The list comes again without the deleted code; Cancel ends it.
        WhenShown(&list, [&] {
            EXPECT_EQ(list.list()->model()->rowCount(), 2);
            list.cancelButton()->click();
        });
    });
    Action(MenuCommand::JobDelete)->trigger();
    // The remaining codes keep their file order, not the sorted one, and BOLT moves from record 3
    // to record 2.
    EXPECT_EQ(CodesInFile(), (QStringList{"ROOF", "BOLT"}));

    WhenShown(&list, [&] {
        EXPECT_EQ(list.windowTitle(), QStringLiteral("View Job Codes"));
        EXPECT_FALSE(list.okButton()->isEnabled());
        EXPECT_FALSE(list.textBox()->isEnabled());
        EXPECT_FALSE(list.newButton()->isEnabled());
        // A row is selected first, so that Enter has something it could accept and the window
        // staying open means something.
        list.list()->selectionModel()->select(list.list()->model()->index(0, 0),
                                              QItemSelectionModel::Select);
        QTest::keyClick(list.list(), Qt::Key_Return);
        EXPECT_TRUE(list.isVisible()) << "only Cancel closes the view";
        list.cancelButton()->click();
    });
    Action(MenuCommand::JobView)->trigger();
    EXPECT_EQ(CodesInFile(), (QStringList{"ROOF", "BOLT"}));
}

// A call to an entry that asks for a job code, ended with "&Stop" and logged
// to extended log 1, where the job column is not trimmed away.
class JobCodeCallTest : public JobCodeWindowsTest {
protected:
    JobCodeCallTest() {
        ctx.settings.LogTitle[0] = QStringLiteral("Log 1");
        ctx.settings.LogModeBits = 1;
        // The log reaches the controller through this hook, so stopping the call opens the real
        // chooser window.
        log.chooseJobCode = [this] { return controller.ChooseForCall(); };
        BookRecord& r = ctx.selection.DialRecord;
        r.Name = QStringLiteral("Smith, Al").leftJustified(BookRecord::kNameWidth);
        ctx.selection.ChosenBook = ctx.selection.SelectedBook = 1;
        ctx.main.nameText = QStringLiteral("Smith, Al");
        ctx.main.numberText = QStringLiteral("555-0123");
        ctx.main.EntryShown = true;
        ctx.call.LogThisCall = true;
        ctx.call.JobCodeWanted = true;
        ctx.call.Dialing = true;
        ctx.call.TimerDisplay = true;
        ctx.call.CallStart = clock.Now();
        ctx.main.startStopCaption = QStringLiteral("&Stop");
        // Time passes between CallStart and the tick, so the call being logged has a duration.
        clock.Advance(65000);
        ClockTick(ctx);
        TempDataDir::Write(kCodes, Recs({"ROOF", "ACME"}));
    }
    // The job column of the line just logged.
    QString JobColumn() {
        // The text ends with a line break, so split() leaves an empty last piece, which is
        // dropped. The count of 7 also catches a call logged twice; the job column is the 14
        // characters from offset 70.
        QStringList lines = Ansi::Decode(TempDataDir::Read(LogFileNameOf(1))).split(kCrLf);
        if (!lines.isEmpty() && lines.last().isEmpty()) lines.removeLast();
        EXPECT_EQ(lines.size(), 7);
        return lines.isEmpty() ? QString() : lines.last().mid(70, 14);
    }

    NoManualLog manualLog;
    // The locale is fixed so that the logged text does not depend on the settings of the machine.
    CallLog log{ctx, manualLog, QLocale(QLocale::English, QLocale::UnitedStates)};
};

TEST_F(JobCodeCallTest, TheChosenCodeFillsTheJobColumn) {
    WhenShown(&list, [&] {
        EXPECT_EQ(list.windowTitle(), QStringLiteral("Job Codes"));
        EXPECT_TRUE(list.newButton()->isEnabled());
        QTest::keyClicks(list.textBox(), QStringLiteral("r"));
        QTest::keyClick(list.textBox(), Qt::Key_Return);
    });
    log.StartStopKey();
    // Two blanks, the four letters and eight blanks fill the column of 14.
    EXPECT_EQ(JobColumn(), QStringLiteral("  ROOF        "));
}

TEST_F(JobCodeCallTest, CancelInTheListLogsFourteenBlanks) {
    WhenShown(&list, [&] { list.cancelButton()->click(); });
    log.StartStopKey();
    // Cancel still logs the call, and the column keeps its width.
    EXPECT_EQ(JobColumn(), QString(14, u' '));
}

TEST_F(JobCodeCallTest, NewLetsTheUserTypeTheCodeThatIsLogged) {
    WhenShown(&list, [&] {
        // Set up before New is clicked, because the data window opens on top of the list while
        // that click is still being handled.
        WhenShown(&data, [&] {
            QTest::keyClicks(data.textBox(), QStringLiteral("FIRST"));
            data.moreButton()->click();
            // The outer blanks go first and the cut to 12 characters follows, which leaves
            // "SECOND-CODE-". Cutting first would count the leading blank and lose the last
            // hyphen.
            QTest::keyClicks(data.textBox(), QStringLiteral(" SECOND-CODE-TOO-LONG "));
            data.doneButton()->click();
        });
        list.newButton()->click();
    });
    log.StartStopKey();
    // The code entered last, with Done, is the one logged; FIRST is only stored.
    EXPECT_EQ(JobColumn(), QStringLiteral("  SECOND-CODE-"));
    EXPECT_EQ(CodesInFile(), (QStringList{"ROOF", "ACME", "FIRST", "SECOND-CODE-"}));
    EXPECT_FALSE(ctx.call.Dialing);
}

}  // namespace
