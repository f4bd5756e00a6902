#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTimer>

#include "platform/clock.h"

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
    clock.WaitYielding(60);
    EXPECT_GE(timer.elapsed(), 60);
    EXPECT_LT(timer.elapsed(), 1000);
    EXPECT_TRUE(fired);

    // A quit from elsewhere ends the running event loop, not the wait.
    QTimer::singleShot(10, &app, [] { QCoreApplication::exit(0); });
    timer.restart();
    clock.WaitYielding(80);
    EXPECT_GE(timer.elapsed(), 80);
}

TEST(SystemClock, NowIsLocalTime) {
    const QDateTime now = SystemClock().Now();
    EXPECT_EQ(now.timeSpec(), Qt::LocalTime);
    EXPECT_LE(qAbs(now.secsTo(QDateTime::currentDateTime())), 1);
}

}  // namespace
