// The modem going wrong in the middle of a dial, over a real pseudo-terminal:
// unplugged while the commands go out or while the replies are polled,
// flooding the line with random bytes, or never answering at all. Whatever it
// does, events keep being handled, the port ends closed, the user is told
// once, and the next dial works.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QPushButton>
#include <QRandomGenerator>
#include <QTimer>
#include <QtTest/QTest>
#include <functional>
#include <memory>

#include "base/appcontext.h"
#include "dialer/dialprogresswindow.h"
#include "dialer/dialsequence.h"
#include "dialer/modemlink.h"
#include "fakeclock.h"
#include "platform/serialcomport.h"
#include "ptymodem.h"
#include "qtapp.h"
#include "scriptedprompter.h"
#include "tempdatadir.h"
#include "watchdog.h"

namespace {

const QString kReadFailed = QStringLiteral(" ReadCOMM API FAILED! (ERR ");
const QString kWriteFailed = QStringLiteral("Failed writing to Com Port\r Data = ");
const QString kNoReply = QStringLiteral(" No reply from the modem on COM2:\r");
const QString kGarbled = QStringLiteral(" The device on COM2: does not reply as a modem\r");

// Lets a test act at the moments a dial passes through: the hourglass going
// on (the port is open, nothing written yet) and each wait after a command.
class HookedPrompter : public ScriptedPrompter {
public:
    void SetBusy(bool busy) override {
        ScriptedPrompter::SetBusy(busy);
        if (busy && onBusy) onBusy();
    }
    std::function<void()> onBusy;
};

class HookedClock : public FakeClock {
public:
    void Wait(int ms) override {
        FakeClock::Wait(ms);
        if (onWait) onWait();
    }
    std::function<void()> onWait;
};

QByteArray RandomBytes(qsizetype size, quint32 seed) {
    QRandomGenerator random(seed);
    QByteArray bytes(size, Qt::Uninitialized);
    for (char& c : bytes) c = static_cast<char>(random.bounded(256));
    return bytes;
}

// The dial sequence with the real progress window, link and serial port, on
// a fake clock. The main window's 500 ms reply poll is played by a timer that
// runs faster and moves the clock on by 500 ms each time it fires.
class DeviceFaultTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { EnsureApplication(); }

    void SetUp() override {
        ASSERT_TRUE(modem->IsValid());
        ASSERT_TRUE(modem->InstallAsPort(ctx.ini, 2));
        Settings& s = ctx.settings;
        s.NoModem = false;
        s.PortName = QStringLiteral("COM2:");
        s.DialCommand = QStringLiteral("ATDT");
        s.VolumeLo = 3;
        s.VolumeHi = 2;  // automatic redial on: a stray busy code closes the window
        s.RedialDelay = 0;
        s.CallTimerOn = true;
        ctx.main.nameText = QStringLiteral("Smith, Al");
        ctx.main.numberText = QStringLiteral("5550123");
        ctx.main.callStatus = QStringLiteral("No Call in Progress");
        ctx.main.modemStatus = ModemStatusText(s);
        ctx.main.startStopCaption = QStringLiteral("&Start");
        link.PrepareCommParams();
        window.onConnected = [this] { dialer.Connected(); };
        window.onCancel = [this] { dialer.Cancel(); };
        poll.setInterval(5);
        QObject::connect(&poll, &QTimer::timeout, [this] {
            ++ticks;
            if (window.isVisible()) ++ticksWhileOpen;
            clock.Advance(500);
            link.PollModemReplies(window);
            if (onTick) onTick(ticks);
        });
        poll.start();
    }

    // Runs one dial; `act` sees each tick of the poll while the progress
    // window is up. Past `giveUpTick` the user presses "&Cancel".
    void Dial(std::function<void(int tick)> act, int giveUpTick = 60) {
        int opened = -1;
        onTick = [this, act, giveUpTick, &opened](int tick) {
            if (!window.isVisible()) return;
            if (opened < 0) opened = tick;
            act(tick - opened);
            if (window.isVisible() && tick - opened >= giveUpTick) {
                userCancelled = true;
                QTest::mouseClick(Find(QStringLiteral("Cancel")), Qt::LeftButton);
            }
        };
        Watchdog guard(30);
        dialer.DialKey();
        onTick = nullptr;
    }

    QPushButton* Find(const QString& name) {
        for (QPushButton* b : window.findChildren<QPushButton*>())
            if (b->accessibleName() == name) return b;
        return nullptr;
    }

    // What the user sees once the dial is over, and that the port is shut.
    void ExpectIdleWithThePortClosed() {
        EXPECT_FALSE(port.IsOpen());
        EXPECT_EQ(link.PortHandle(), -1);
        EXPECT_FALSE(link.LinkLost());
        EXPECT_FALSE(window.isVisible());
        EXPECT_FALSE(ctx.call.Dialing);
        EXPECT_FALSE(ctx.call.TimerDisplay);
        EXPECT_EQ(ctx.main.modemStatus, QStringLiteral("Modem Off Line (COM2:)"));
        EXPECT_EQ(ctx.main.callStatus, QStringLiteral("No Call in Progress"));
        EXPECT_EQ(ctx.main.startStopCaption, QStringLiteral("&Start"));
        EXPECT_EQ(prompter.busyDepth, 0);
    }

    // A working modem on the same port: it echoes, connects, and the user
    // takes the call.
    void ExpectTheNextDialConnects() {
        auto good = std::make_unique<PtyModem>();
        ASSERT_TRUE(good->IsValid());
        ASSERT_TRUE(good->InstallAsPort(ctx.ini, 2));
        const qsizetype messages = prompter.shown.size();
        bool answered = false;
        Dial([&](int tick) {
            if (tick == 1) answered = good->Reply("ATDT5550123\r1\r");
            if (tick == 3 && window.isVisible())
                QTest::mouseClick(Find(QStringLiteral("Connected")), Qt::LeftButton);
        });
        EXPECT_TRUE(answered);
        EXPECT_EQ(prompter.shown.size(), messages) << prompter.Texts().join(u'|').toStdString();
        EXPECT_EQ(ctx.main.callStatus, QStringLiteral(" Call in Progress "));
        EXPECT_TRUE(ctx.call.Dialing);
        EXPECT_TRUE(ctx.call.TimerDisplay);
        EXPECT_FALSE(port.IsOpen());
        const QByteArray sent = good->Drain();
        EXPECT_TRUE(sent.startsWith("ATQ0X4V0E1M1L2\r")) << sent.toStdString();
        EXPECT_TRUE(sent.contains("ATDT5550123\r"));
        EXPECT_TRUE(sent.endsWith("ATV1H0\rATL3\r")) << sent.toStdString();
    }

    TempDataDir dir;
    HookedPrompter prompter;
    HookedClock clock;
    AppContext ctx{prompter, clock};
    std::unique_ptr<PtyModem> modem = std::make_unique<PtyModem>();
    SerialComPort port;
    ModemLink link{ctx, port};
    DialProgressWindow window{nullptr};
    Dialer dialer{ctx, link, window};
    QTimer poll;
    std::function<void(int)> onTick;
    int ticks = 0;
    int ticksWhileOpen = 0;
    bool userCancelled = false;
};

TEST_F(DeviceFaultTest, ModemUnpluggedWhileTheCommandsGoOutIsToldOnceAndNoWindowWaits) {
    struct Case {
        const char* name;
        bool beforeFirstWrite;  // else after the first command went out
        QString message;
    };
    const Case cases[] = {
        {"before the first command", true, kWriteFailed + "ATQ0X4V0E1M1L2\r"},
        {"after the first command", false, kWriteFailed + "ATDT5550123\r"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        prompter.shown.clear();
        modem = std::make_unique<PtyModem>();
        ASSERT_TRUE(modem->InstallAsPort(ctx.ini, 2));
        auto unplug = [this] {
            if (modem->IsValid()) modem->Unplug();
        };
        if (c.beforeFirstWrite) {
            prompter.onBusy = unplug;
        } else {
            clock.onWait = unplug;
        }
        const int ticksBefore = ticks;
        Dial([](int) { ADD_FAILURE() << "the progress window opened without a modem"; });
        prompter.onBusy = nullptr;
        clock.onWait = nullptr;

        EXPECT_EQ(prompter.Texts(), QStringList{c.message});
        ASSERT_EQ(prompter.shown.size(), 1u);
        EXPECT_EQ(prompter.shown[0].icon, Prompter::Icon::Critical);
        EXPECT_TRUE(link.WriteFailed());
        ExpectIdleWithThePortClosed();
        // The poll kept running: events are handled after the failure.
        QTest::qWait(30);
        EXPECT_GT(ticks, ticksBefore);
        EXPECT_EQ(prompter.shown.size(), 1u);
    }
    ExpectTheNextDialConnects();
}

TEST_F(DeviceFaultTest, FaultsWhileTheRepliesArePolledAreToldOnceAndEndTheDial) {
    struct Case {
        const char* name;
        std::function<void(PtyModem& modem, int tick)> act;
        QString messageStart;
        bool userEndsIt;  // the window stays for the user to decide
    };
    const QByteArray flood = RandomBytes(1 << 20, 20261221);
    qsizetype offered = 0;
    const Case cases[] = {
        {"unplugged after the echo",
         [](PtyModem& m, int tick) {
             if (tick == 1) {
                 EXPECT_TRUE(m.Reply("ATQ0X4V0E1M1L2\r0\rATDT5550123\r"));
             }
             if (tick == 3) m.Unplug();
         },
         kReadFailed, true},
        {"a megabyte of random bytes",
         [&](PtyModem& m, int) {
             while (offered < flood.size()) {
                 const qsizetype n = m.Offer(flood.mid(offered, 4096));
                 if (n == 0) break;  // the line is full until the program reads
                 offered += n;
             }
         },
         kGarbled, false},
        {"never a reply", [](PtyModem&, int) {}, kNoReply, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        prompter.shown.clear();
        userCancelled = false;
        modem = std::make_unique<PtyModem>();
        ASSERT_TRUE(modem->InstallAsPort(ctx.ini, 2));
        const int openTicksBefore = ticksWhileOpen;
        Dial([&](int tick) { c.act(*modem, tick); });

        ASSERT_EQ(prompter.shown.size(), 1u) << prompter.Texts().join(u'|').toStdString();
        EXPECT_TRUE(prompter.shown[0].text.startsWith(c.messageStart))
            << prompter.shown[0].text.toStdString();
        EXPECT_EQ(userCancelled, c.userEndsIt);
        // The poll went on while the window was up and after the failure.
        EXPECT_GE(ticksWhileOpen - openTicksBefore, c.userEndsIt ? 50 : 1);
        ExpectIdleWithThePortClosed();
        // Nothing more is said however long the line stays as it is.
        const int ticksAfter = ticks;
        QTest::qWait(30);
        EXPECT_GT(ticks, ticksAfter);
        EXPECT_EQ(prompter.shown.size(), 1u);
    }
    EXPECT_GT(offered, 0);
    ExpectTheNextDialConnects();
}

// Silence is what counts, not a missing result code: a modem whose echo
// comes late, or that never sends a result, is left to the user.
TEST_F(DeviceFaultTest, AModemThatEchoesLateIsNotGivenUp) {
    bool echoed = false;
    // The window opens 1 s after the port; each poll is 500 ms on.
    Dial(
        [&](int tick) {
            if (tick == 6) echoed = modem->Reply("ATQ0X4V0E1M1L2\r");
        },
        30);
    EXPECT_TRUE(echoed);
    EXPECT_TRUE(userCancelled);
    EXPECT_TRUE(prompter.shown.empty()) << prompter.Texts().join(u'|').toStdString();
    EXPECT_EQ(clock.waits, (QList<int>{500, 500, 500, 500}));  // the hang-up went out
    ExpectIdleWithThePortClosed();
    EXPECT_EQ(modem->Drain(), QByteArray("ATQ0X4V0E1M1L2\rATDT5550123\rATV1H0\rATL3\r"));
}

}  // namespace
