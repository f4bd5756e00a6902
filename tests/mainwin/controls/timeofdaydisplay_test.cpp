/*
 * Checks a clock display that adds a zone offset to the time it gets from a replaceable source.
 * The tests move time by assigning now_, then either call Refresh() or wait for the display to
 * update itself. Its accessible name leaves out the seconds and gives way to a name set by the
 * window.
 */
#include "mainwin/controls/timeofdaydisplay.h"

#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QTest>

#include "qtapp.h"

namespace {

class TimeOfDayDisplayTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { EnsureApplication(); }

    void SetUp() override {
        display_.SetTimeSource([this] { return now_; });
    }

    // Declared before display_ and so destroyed after it, since the display's time source reads
    // it.
    QTime now_{23, 50, 5};
    TimeOfDayDisplay display_;
};

TEST_F(TimeOfDayDisplayTest, ShowsLocalTimePlusOffsetInEitherMode) {
    display_.SetTimeMode(1);
    display_.SetAM_PM_label(0);
    EXPECT_EQ(display_.text(), QStringLiteral("23:50:05"));

    // The offset packs minutes in the high byte and hours in the low one: 7680 is 30 * 256, so
    // 23:50:05 moves past midnight to 00:20:05.
    display_.SetZoneOffset(7680);
    EXPECT_EQ(display_.text(), QStringLiteral("00:20:05"));
    EXPECT_EQ(display_.ZoneOffset(), 7680);

    display_.SetTimeMode(0);
    display_.SetAM_PM_label(1);
    EXPECT_EQ(display_.text(), QStringLiteral("12:20:05 AM"));

    // The properties by their names, as a window may set them in a loop.
    display_.setProperty("ZoneOffset", QVariant::fromValue<qint16>(-7429));
    EXPECT_EQ(display_.property("ZoneOffset").value<qint16>(), -7429);
    // -7429 is -5 hours and -30 minutes, which takes 23:50:05 back to 18:20:05.
    EXPECT_EQ(display_.text(), QStringLiteral("6:20:05 PM"));
    EXPECT_EQ(display_.property("TimeMode").toInt(), 0);
    EXPECT_EQ(display_.property("AM_PM_label").toInt(), 1);
}

TEST_F(TimeOfDayDisplayTest, KeepsItselfCurrent) {
    display_.SetTimeMode(1);
    display_.show();
    now_ = QTime(8, 0, 0);
    QElapsedTimer waited;
    waited.start();
    // Refresh() is not called here, so the new time can only come from the display's own updating.
    while (display_.text() != QStringLiteral("08:00:00") && waited.elapsed() < 3000) {
        QTest::qWait(20);
    }
    EXPECT_EQ(display_.text(), QStringLiteral("08:00:00"));
}

TEST_F(TimeOfDayDisplayTest, AScreenReaderHearsTheTimeToTheMinuteUnlessTheWindowNamedIt) {
    display_.SetTimeMode(0);
    display_.SetAM_PM_label(1);
    EXPECT_EQ(display_.accessibleName(), QStringLiteral("Time: 11:50 PM"));
    now_ = QTime(23, 50, 59);  // the seconds move, the name stays
    display_.Refresh();
    EXPECT_EQ(display_.accessibleName(), QStringLiteral("Time: 11:50 PM"));
    now_ = QTime(23, 51, 0);
    display_.Refresh();
    EXPECT_EQ(display_.accessibleName(), QStringLiteral("Time: 11:51 PM"));
    display_.setAccessibleName(QStringLiteral("Local time"));
    now_ = QTime(23, 52, 0);
    display_.Refresh();
    EXPECT_EQ(display_.accessibleName(), QStringLiteral("Local time"));
}

}  // namespace
