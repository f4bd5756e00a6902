// A whole call through the real windows in one process: choose an entry of
// book 2, dial it without a modem, report the connection, let 65 seconds pass
// on the fake clock and stop. The call lands in book 2's log.
#include <QAbstractButton>
#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QtTest/QTest>
#include <functional>

#include "app/program.h"
#include "base/appcontext.h"
#include "base/settingsrecords.h"
#include "fakeclock.h"
#include "mainwin/clocktick.h"
#include "mainwin/mainwindow.h"
#include "platform/codec.h"
#include "qtapp.h"
#include "scriptedprompter.h"
#include "tempdatadir.h"

namespace {

// Searches the whole tree below the window and takes the first widget of type T whose accessible
// name or object name matches, or null when none does.
template <typename T>
T* Find(QWidget* window, const QString& accessibleName) {
    for (T* w : window->findChildren<T*>())
        if (w->accessibleName() == accessibleName || w->objectName() == accessibleName) return w;
    return nullptr;
}

// Acts in the next modal window to open, once it is up.
void WhenModal(std::function<void(QWidget*)> act) {
    // The timer keeps polling every 20 ms because the modal window may not be up at the first
    // tick. It has no parent, so it must delete itself.
    auto* timer = new QTimer;
    timer->setInterval(20);
    QObject::connect(timer, &QTimer::timeout, [timer, act] {
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal || !modal->isVisible()) return;
        // Stopped before `act` runs, since a click there may spin the event loop and a second tick
        // would act twice. deleteLater is needed because this code runs inside the timer's own
        // signal.
        timer->stop();
        timer->deleteLater();
        act(modal);
    });
    timer->start();
}

TEST(CallThroughWindows, AnEntryOfBookTwoDialledByHandIsLoggedWithItsMinutes) {
    EnsureApplication();
    TempDataDir dir;
    ScriptedPrompter prompter;
    FakeClock clock(QDateTime(QDate(2026, 12, 21), QTime(14, 5, 0)));
    AppContext ctx(prompter, clock);
    const BookRecord modem = DefaultModemRecord();
    // The modem and options records are records 1 and 2 of book 1. They are also applied to
    // ctx.settings, so that memory and disk agree.
    TempDataDir::Write("VokaLst1.dat", modem.ToBytes() + DefaultOptionsRecord(modem).ToBytes());
    ApplyModemRecord(modem, ctx.settings);
    ApplyOptionsRecord(DefaultOptionsRecord(modem), ctx.settings);
    BookRecord jones, smith;
    jones.Name = "Jones, Bo";
    jones.PhoneNumber[0] = "555-0101";
    jones.LogCalls = 1;
    jones.RecNo = 1;
    smith.Name = "Smith, Al";
    smith.PhoneNumber[0] = "555-0123";
    smith.LogCalls = 1;
    // RecNo follows the record's 1-based place in the file written below.
    smith.RecNo = 2;
    TempDataDir::Write("VokaLst2.dat", jones.ToBytes() + smith.ToBytes());

    MainWindow window(ctx);
    Program program(ctx, window);
    window.show();
    ctx.Refresh();

    // Armed before the trigger that opens the window. Typing "sm" has to reach the second record,
    // whatever its case, so a choice that just took the first entry would fail.
    WhenModal([](QWidget* selectName) {
        QTest::keyClicks(Find<QLineEdit>(selectName, "Name"), "sm");
        QTest::mouseClick(Find<QPushButton>(selectName, "OK"), Qt::LeftButton);
    });
    window.menu().Action(MenuCommand::BookButton, 2)->trigger();
    ASSERT_EQ(ctx.main.nameText, "Smith, Al");
    ASSERT_EQ(ctx.main.numberText, "555-0123");

    WhenModal([](QWidget* progress) {
        QTest::mouseClick(Find<QPushButton>(progress, "Connected"), Qt::LeftButton);
    });
    QPushButton* dial = Find<QPushButton>(&window, "Dial");
    ASSERT_TRUE(dial->isEnabled());
    QTest::mouseClick(dial, Qt::LeftButton);
    EXPECT_EQ(ctx.main.callStatus, " Call in Progress ");

    // The test drives the tick itself, one per simulated second, so no real time passes: 65 ticks
    // of 1000 ms read 00:01:05.
    for (int s = 0; s < 65; ++s) {
        clock.Advance(1000);
        ClockTick(ctx);
    }
    EXPECT_EQ(ctx.main.elapsedText, "00:01:05");
    EXPECT_EQ(prompter.beeps, 2);
    QTest::mouseClick(Find<QPushButton>(&window, "Start/Stop"), Qt::LeftButton);

    EXPECT_EQ(ctx.main.callStatus, "No Call in Progress");
    EXPECT_TRUE(prompter.shown.empty()) << prompter.Texts().join(" | ").toStdString();
    const QStringList lines = Ansi::Decode(TempDataDir::Read("Vokatel2.txt")).split("\r\n");
    ASSERT_EQ(lines.size(), 8) << lines.join("|").toStdString();  // six header lines, the call, ""
    EXPECT_EQ(lines[0].trimmed(), "Telephone Log for Book 2");
    EXPECT_TRUE(lines[3].startsWith("Date      Time      Name"));
    // Fixed columns: date at 0, time at 10, name at 20 (24 wide), number at 44 (18 wide,
    // right-justified), minutes at 62 (8 wide, right-justified).
    const QString call = lines[6];
    EXPECT_EQ(call.mid(20, 24), QString("Smith, Al").leftJustified(24));
    EXPECT_EQ(call.mid(44, 18), QString("555-0123").rightJustified(18));
    // 65 seconds are logged as 2 minutes: a minute that has begun counts whole.
    EXPECT_EQ(call.mid(62), QString("2").rightJustified(8));
    // The logged time is the start, 14:05, not the stop at 14:06:05. Either clock format is
    // accepted.
    EXPECT_TRUE(call.mid(10, 10).startsWith("14:05") || call.mid(10, 10).startsWith("02:05 PM"))
        << call.toStdString();
    EXPECT_TRUE(window.menu().Action(MenuCommand::ViewLog, 2) != nullptr);
    EXPECT_TRUE(ctx.commands.IsEnabled(BookCommand::ViewLog, 2));
}

}  // namespace
