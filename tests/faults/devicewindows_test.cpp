// The modem unplugged while the real windows wait for its replies: the main
// window's own poll meets the failure, the user is told once, and after
// "&Cancel" the next dial through the keypad works on a working modem.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <QtTest/QTest>
#include <functional>
#include <memory>

#include "app/program.h"
#include "base/appcontext.h"
#include "base/settingsrecords.h"
#include "fakeclock.h"
#include "mainwin/mainwindow.h"
#include "platform/serialcomport.h"
#include "ptymodem.h"
#include "qtapp.h"
#include "scriptedprompter.h"
#include "tempdatadir.h"
#include "watchdog.h"

namespace {

template <typename T>
T* Find(QWidget* window, const QString& accessibleName) {
    for (T* w : window->findChildren<T*>())
        if (w->accessibleName() == accessibleName) return w;
    return nullptr;
}

// A label that shows a value is named after it; its role is the description.
QLabel* ValueLabel(QWidget* window, const QString& role) {
    for (QLabel* l : window->findChildren<QLabel*>())
        if (l->accessibleDescription() == role) return l;
    return nullptr;
}

// Runs `step` every 20 ms while a modal window is up, until it returns true.
void WhileModal(std::function<bool(QWidget*)> step) {
    auto* timer = new QTimer;
    timer->setInterval(20);
    QObject::connect(timer, &QTimer::timeout, [timer, step] {
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal || !modal->isVisible()) return;
        if (!step(modal)) return;
        timer->stop();
        timer->deleteLater();
    });
    timer->start();
}

TEST(DeviceFaultWindows, ModemUnpluggedWhileTheProgressWindowWaitsIsToldOnce) {
    EnsureApplication();
    TempDataDir dir;
    ScriptedPrompter prompter;
    FakeClock clock;
    AppContext ctx(prompter, clock);
    const BookRecord modemRecord = DefaultModemRecord();
    TempDataDir::Write("VokaLst1.dat",
                       modemRecord.ToBytes() + DefaultOptionsRecord(modemRecord).ToBytes());
    auto modem = std::make_unique<PtyModem>();
    ASSERT_TRUE(modem->IsValid());
    ASSERT_TRUE(modem->InstallAsPort(ctx.ini, 1));

    MainWindow window(ctx);
    Program program(ctx, window);
    window.show();
    ctx.settings.NoModem = false;
    ctx.settings.PortName = QStringLiteral("COM1:");
    ctx.settings.CallTimerOn = true;
    ctx.main.numberText = QStringLiteral("5550123");
    ctx.main.dialEnabled = true;  // as after typing the number
    ctx.main.modemStatus = QStringLiteral("Modem Off Line (COM1:)");
    ctx.Refresh();
    QPushButton* dial = Find<QPushButton>(&window, "Dial");
    ASSERT_NE(dial, nullptr);
    ASSERT_TRUE(dial->isEnabled());

    int beats = 0;
    QTimer heartbeat;
    QObject::connect(&heartbeat, &QTimer::timeout, [&beats] { ++beats; });
    heartbeat.start(10);

    int step = 0;
    int beatsAtMessage = -1;
    WhileModal([&](QWidget* progress) {
        switch (step) {
            case 0:
                EXPECT_TRUE(modem->Reply("ATQ0X4V0E1M1L3\r0\r"));
                modem->Unplug();
                ++step;
                return false;
            case 1:  // the main window's 500 ms poll meets the hang-up
                if (prompter.shown.empty()) return false;
                beatsAtMessage = beats;
                ++step;
                return false;
            default:  // the window still waits; events still run
                if (beats < beatsAtMessage + 20) return false;
                EXPECT_TRUE(progress->isVisible());
                QTest::mouseClick(Find<QPushButton>(progress, "Cancel"), Qt::LeftButton);
                return true;
        }
    });
    {
        Watchdog guard(30);
        QTest::mouseClick(dial, Qt::LeftButton);
    }
    ASSERT_EQ(step, 2) << prompter.Texts().join(u'|').toStdString();
    ASSERT_EQ(prompter.shown.size(), 1u) << prompter.Texts().join(u'|').toStdString();
    EXPECT_TRUE(prompter.Texts()[0].startsWith(" ReadCOMM API FAILED! (ERR "));
    EXPECT_FALSE(ctx.call.Dialing);
    EXPECT_EQ(ctx.main.modemStatus, "Modem Off Line (COM1:)");
    EXPECT_EQ(ctx.main.startStopCaption, "&Start");
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);

    // A working modem on the same port: the next dial connects.
    auto good = std::make_unique<PtyModem>();
    ASSERT_TRUE(good->InstallAsPort(ctx.ini, 1));
    bool replied = false;
    WhileModal([&](QWidget* progress) {
        if (!replied) {
            replied = good->Reply("ATDT5550123\r1\r");
            return false;
        }
        if (ValueLabel(progress, "Status")->text() != "Connect") return false;
        QTest::mouseClick(Find<QPushButton>(progress, "Connected"), Qt::LeftButton);
        return true;
    });
    {
        Watchdog guard(30);
        QTest::mouseClick(dial, Qt::LeftButton);
    }
    EXPECT_TRUE(replied);
    EXPECT_EQ(prompter.shown.size(), 1u) << prompter.Texts().join(u'|').toStdString();
    EXPECT_EQ(ctx.main.callStatus, " Call in Progress ");
    EXPECT_TRUE(good->Drain().endsWith("ATV1H0\r"));
    // The program let go of the port: another program can take it now.
    SerialComPort other;
    EXPECT_EQ(other.Open(good->DevicePath()), ComPort::OpenResult::Ok);
}

}  // namespace
