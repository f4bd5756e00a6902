/*
 * Drives the real progress window and the controller that ties it to the keypad and the modem
 * link. Since a modal showing blocks its caller, a test queues its user action first and then
 * opens the window; the action runs inside the modal loop and must lead to a close. The window
 * reports a button through its callbacks, and the callback does the closing. The controller test
 * runs the whole path, from a click on the Dial key through a pseudo-terminal modem to the
 * hang-up.
 */
#include "dialer/dialprogresswindow.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QDeadlineTimer>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <functional>

#include "contextfixture.h"
#include "dialer/dialercontroller.h"
#include "dialer/modemlink.h"
#include "mainwin/mainwindow.h"
#include "platform/serialcomport.h"
#include "platform/windowplacement.h"
#include "ptymodem.h"
#include "qtapp.h"
#include "watchdog.h"

namespace {

// The window tests need a QApplication; made before any test so that a test
// making a QCoreApplication first cannot take its place.
class WidgetsEnvironment : public ::testing::Environment {
public:
    void SetUp() override { EnsureApplication(); }
};
// Registered during static initialisation, so that it is in place before the test run starts. The
// framework owns the object and deletes it.
[[maybe_unused]] ::testing::Environment* const kWidgets =
    ::testing::AddGlobalTestEnvironment(new WidgetsEnvironment);

// Runs `step` once the modal loop that follows is running.
void WhenModal(std::function<void()> step) {
    // A zero timer fires on the next turn of an event loop, so this must be called before the call
    // that blocks; queued afterwards, it would come too late to close the window.
    QTimer::singleShot(0, qApp, std::move(step));
}

// Lets events run until `done` holds or two seconds pass.
bool EventsUntil(const std::function<bool()>& done) {
    QDeadlineTimer deadline(2000);
    while (!done() && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    // Asked once more, so that a condition met by the last round of events still counts after the
    // deadline.
    return done();
}

QPushButton* ButtonNamed(QWidget& w, const QString& accessibleName) {
    for (QPushButton* b : w.findChildren<QPushButton*>())
        if (b->accessibleName() == accessibleName || b->objectName() == accessibleName) return b;
    return nullptr;
}

TEST(DialProgressWindow, OpensModalBelowTheMainWindowWithItsThreeLines) {
    QWidget anchor;
    anchor.resize(300, 200);
    anchor.move(60, 40);
    anchor.show();
    DialProgressWindow w(&anchor);
    EXPECT_EQ(w.connectedButton()->text(), QStringLiteral("C&onnected"));
    EXPECT_EQ(w.cancelButton()->text(), QStringLiteral("&Cancel"));
    EXPECT_GT(w.statusLine()->font().pointSizeF(), w.promptLine()->font().pointSizeF());
    w.SetStatus(QStringLiteral("Dial Number"));
    w.SetPrompt(QStringLiteral("Press Button when connected"));
    w.SetThirdLine(QStringLiteral("<b>1234~#</b> & more"));
    w.SetResult(QStringLiteral("Busy"));
    EXPECT_EQ(w.Result(), QStringLiteral("Busy"));

    int connected = 0;
    // A click on the button does not close the window by itself in this test; the callback must
    // call Close, or ShowModal would not return.
    w.onConnected = [&] {
        ++connected;
        w.Close();
    };
    QPoint at;
    bool modal = false;
    WhenModal([&] {
        at = w.pos();
        modal = QApplication::activeModalWidget() == &w;
        w.connectedButton()->click();
    });
    {
        Watchdog guard(20);
        w.ShowModal();
    }
    EXPECT_TRUE(modal);
    EXPECT_EQ(connected, 1);
    EXPECT_FALSE(w.isVisible());
    // A twip is 1/1440 inch, so at 96 dots per inch the window sits 28 pixels right of and 160
    // pixels below the anchor's frame corner.
    const QPoint expected = anchor.frameGeometry().topLeft() +
                            QPoint(TwipsToPixelsX(&anchor, 420), TwipsToPixelsY(&anchor, 2400));
    EXPECT_EQ(at, expected);
    // Entry text shows as it stands, never as markup.
    EXPECT_EQ(w.thirdLine()->textFormat(), Qt::PlainText);
    EXPECT_EQ(w.thirdLine()->text(), QStringLiteral("<b>1234~#</b> & more"));
}

TEST(DialProgressWindow, CancelEscapeAndTheCloseBoxAllCancel) {
    QWidget anchor;
    anchor.show();
    DialProgressWindow w(&anchor);
    int cancels = 0;
    w.onCancel = [&] {
        ++cancels;
        w.Close();
    };
    const std::function<void()> ways[] = {
        [&] { w.cancelButton()->click(); },
        [&] {
            // The key event is sent straight to the window, so the test does not depend on which
            // window has the keyboard focus.
            QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
            QCoreApplication::sendEvent(&w, &escape);
        },
        [&] { w.close(); },
    };
    Watchdog guard(20);
    // One window is shown three times, so this also checks that it can be opened again after each
    // way of closing. The final count of 3 means that no way reports a cancel twice.
    for (const auto& way : ways) {
        WhenModal(way);
        w.ShowModal();
        EXPECT_FALSE(w.isVisible());
    }
    EXPECT_EQ(cancels, 3);
}

TEST(DialProgressWindow, CtrlTOpensTheSystemTimeWindowOnlyWhenThereIsOne) {
    QWidget anchor;
    DialProgressWindow w(&anchor);
    QAction* action = w.systemTimeAction();
    EXPECT_EQ(action->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_T));
    EXPECT_TRUE(w.actions().contains(action));
    EXPECT_FALSE(action->isEnabled());

    int opened = 0;
    w.SetSystemTimeHook([&] { ++opened; });
    EXPECT_TRUE(action->isEnabled());
    action->trigger();
    EXPECT_EQ(opened, 1);
    // An empty hook takes the action away again, so the shortcut cannot call into something that
    // is gone.
    w.SetSystemTimeHook(nullptr);
    EXPECT_FALSE(action->isEnabled());
}

class DialerControllerTest : public ContextFixture {
protected:
    void SetUp() override {
        ASSERT_TRUE(modem.IsValid());
        ASSERT_TRUE(modem.InstallAsPort(ctx.ini, 3));
        ctx.settings.NoModem = false;
        ctx.settings.PortName = QStringLiteral("COM3:");
        ctx.settings.VolumeLo = 2;
        link.PrepareCommParams();
    }

    // The link keeps hold of the port and is therefore declared after it; members are destroyed in
    // reverse order, so the link goes first.
    PtyModem modem;
    SerialComPort port;
    ModemLink link{ctx, port};
};

TEST_F(DialerControllerTest, DialKeyDialsAndTheReplyPollDrivesTheOpenWindow) {
    MainWindow main(ctx);
    main.show();
    // Held by pointer so that it can be destroyed while the main window lives on, which is what
    // the end of the test checks.
    auto controller = std::make_unique<DialerController>(ctx, main, link);
    EXPECT_TRUE(main.keypad().HasActions());
    int startStops = 0;
    controller->SetStartStopKey([&] { ++startStops; });
    // The reply poll runs every 500 ms; here it need not take that long.
    for (QTimer* t : main.findChildren<QTimer*>())
        if (t->interval() == 500) t->setInterval(5);

    ctx.main.numberText = ctx.call.NumberText = QStringLiteral("1-800-GO-CAB");
    ctx.main.dialEnabled = true;
    main.Refresh();
    QPushButton* dial = ButtonNamed(main, QStringLiteral("Dial"));
    ASSERT_NE(dial, nullptr);
    ASSERT_TRUE(dial->isEnabled());

    DialProgressWindow& window = controller->progressWindow();
    QString statusBefore, statusAfter;
    QByteArray sentBefore;
    WhenModal([&] {
        statusBefore = window.statusLine()->text();
        sentBefore = modem.Drain();
        // The modem's answer is the echo of the dial command followed by result code 1. The echo
        // must be passed over and the code shown as "Connect".
        EXPECT_TRUE(modem.Reply("ATDT1-800-46-222\r1\r"));
        EventsUntil([&] { return window.statusLine()->text() == QStringLiteral("Connect"); });
        // Taken before the click, because the click ends the showing and the dial sequence then
        // runs on.
        statusAfter = window.statusLine()->text();
        window.connectedButton()->click();
    });
    {
        Watchdog guard(20);
        // This click returns only after the window has closed and the modem has been hung up, so
        // the checks below see the finished call.
        dial->click();
    }
    EXPECT_EQ(statusBefore, QStringLiteral("Lift Receiver"));
    EXPECT_EQ(sentBefore, QByteArray("ATQ0X4V0E1M1L2\rATDT1-800-46-222\r"));
    EXPECT_EQ(statusAfter, QStringLiteral("Connect"));
    EXPECT_EQ(window.promptLine()->text(), QString());
    EXPECT_EQ(prompter.beeps, 1);
    EXPECT_FALSE(window.isVisible());
    EXPECT_EQ(modem.Drain(), QByteArray("ATV1H0\r"));
    EXPECT_FALSE(port.IsOpen());

    // The call is timed: the keypad's Start/Stop key now reads "&Stop" and
    // hands on to the call timer.
    QPushButton* startStop = ButtonNamed(main, QStringLiteral("Start/Stop"));
    ASSERT_NE(startStop, nullptr);
    EXPECT_EQ(startStop->text(), QStringLiteral("&Stop"));
    startStop->click();
    EXPECT_EQ(startStops, 1);

    // The controller must take its actions off the keypad when it goes, or a later key would reach
    // a destroyed object.
    controller.reset();
    EXPECT_FALSE(main.keypad().HasActions());
}

}  // namespace
