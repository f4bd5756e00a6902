#include "platform/clock.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>

namespace {

TEST(SystemClock, WaitRunsNoEventsButWaitYieldingDoes) {
    static int argc = 1;
    static char name[] = "platform_tests";
    static char* argv[] = {name, nullptr};
    QCoreApplication app(argc, argv);
    SystemClock clock;

    bool fired = false;
    QTimer::singleShot(0, &app, [&] { fired = true; });
    QElapsedTimer timer;
    timer.start();
    clock.Wait(60);
    EXPECT_GE(timer.elapsed(), 60);
    EXPECT_LT(timer.elapsed(), 1000);
    EXPECT_FALSE(fired);

    timer.restart();
    EXPECT_TRUE(clock.WaitYielding(60));
    EXPECT_GE(timer.elapsed(), 60);
    EXPECT_LT(timer.elapsed(), 1000);
    EXPECT_TRUE(fired);

    // An event loop of its own that quits (a dialog closing) leaves the wait running.
    QTimer::singleShot(10, &app, [] {
        QEventLoop inner;
        QTimer::singleShot(5, &inner, &QEventLoop::quit);
        inner.exec();
    });
    timer.restart();
    EXPECT_TRUE(clock.WaitYielding(80));
    EXPECT_GE(timer.elapsed(), 80);
}

// The program closing ends the waits: at once, without spinning until their
// time is up, and every later wait too.
TEST(SystemClock, YieldingWaitsEndWhenTheProgramCloses) {
    static int argc = 1;
    static char name[] = "platform_tests";
    static char* argv[] = {name, nullptr};
    QCoreApplication app(argc, argv);
    QElapsedTimer timer;
    {
        SystemClock clock;
        QTimer::singleShot(20, &app, [&clock] { clock.EndWaits(); });
        timer.start();
        EXPECT_FALSE(clock.WaitYielding(5000));
        EXPECT_LT(timer.elapsed(), 1000);
        timer.restart();
        EXPECT_FALSE(clock.WaitYielding(5000));
        EXPECT_LT(timer.elapsed(), 50);
    }
    {
        // The application quitting from elsewhere: exec() returns at once from then on.
        SystemClock clock;
        QTimer::singleShot(20, &app, [] { QCoreApplication::exit(0); });
        timer.restart();
        EXPECT_FALSE(clock.WaitYielding(5000));
        EXPECT_LT(timer.elapsed(), 1000);
    }
}

TEST(SystemClock, NowIsLocalTime) {
    const QDateTime now = SystemClock().Now();
    EXPECT_EQ(now.timeSpec(), Qt::LocalTime);
    EXPECT_LE(qAbs(now.secsTo(QDateTime::currentDateTime())), 1);
}

}  // namespace
