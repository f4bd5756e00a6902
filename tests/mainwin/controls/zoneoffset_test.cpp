#include "mainwin/controls/zoneoffset.h"

#include <gtest/gtest.h>

namespace {

// The display offset the world clock computes for Greenwich when the local
// offset is 5.5 hours: 256 - (5 + 7680), that is -5 hours -30 minutes.
const qint16 kGreenwichFromHalfHour = static_cast<qint16>(256 - (5 + 7680));

TEST(ZoneOffset, PacksSignedBytes) {
    EXPECT_EQ(MakeZoneOffset(0, 30), 7680);
    EXPECT_EQ(MakeZoneOffset(-5, -30), kGreenwichFromHalfHour);
    EXPECT_EQ(MakeZoneOffset(19, 30), 19 + 7680);
    EXPECT_EQ(ZoneOffsetHours(kGreenwichFromHalfHour), -5);
    EXPECT_EQ(ZoneOffsetMinutes(kGreenwichFromHalfHour), -30);
    EXPECT_EQ(ZoneOffsetHours(MakeZoneOffset(0, -30)), 0);
    EXPECT_EQ(ZoneOffsetMinutes(MakeZoneOffset(0, -30)), -30);
    EXPECT_EQ(ZoneOffsetHours(MakeZoneOffset(-3, 0)), -3);
    EXPECT_EQ(ZoneOffsetMinutes(MakeZoneOffset(-3, 0)), 0);
    // A plain negative 16-bit number is not a whole-hour offset: -3 is 0xFFFD,
    // -3 hours and -1 minute.
    EXPECT_EQ(ZoneOffsetHours(-3), -3);
    EXPECT_EQ(ZoneOffsetMinutes(-3), -1);
}

TEST(ZoneOffset, IsAddedToTheLocalTime) {
    const struct {
        QTime local;
        qint16 offset;
        QTime shown;
    } cases[] = {
        {QTime(10, 0, 0), 0, QTime(10, 0, 0)},
        {QTime(10, 0, 0), 7680, QTime(10, 30, 0)},
        {QTime(10, 0, 0), MakeZoneOffset(0, -30), QTime(9, 30, 0)},
        {QTime(10, 0, 0), 5, QTime(15, 0, 0)},
        {QTime(10, 0, 0), MakeZoneOffset(-3, 0), QTime(7, 0, 0)},
        {QTime(23, 50, 0), MakeZoneOffset(0, 30), QTime(0, 20, 0)},
        {QTime(0, 10, 0), MakeZoneOffset(0, -30), QTime(23, 40, 0)},
        {QTime(1, 0, 0), kGreenwichFromHalfHour, QTime(19, 30, 0)},
        {QTime(10, 0, 0), 19 + 7680, QTime(5, 30, 0)},
        // Hours beyond a day, as after many spin presses, wrap around.
        {QTime(10, 0, 0), 30, QTime(16, 0, 0)},
        {QTime(10, 0, 0), MakeZoneOffset(-30, 0), QTime(4, 0, 0)},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ApplyZoneOffset(c.local, c.offset), c.shown)
            << c.local.toString().toStdString() << " + " << c.offset;
    }
    EXPECT_FALSE(ApplyZoneOffset(QTime(), 7680).isValid());
}

TEST(ZoneOffset, ShiftingHoursLeavesTheMinutes) {
    // -1:30 shifted up by one hour: adding 1 to the whole value would carry
    // into the minutes byte and give -0:29.
    const qint16 shifted = ShiftZoneOffsetHours(MakeZoneOffset(-1, -30), 1);
    EXPECT_EQ(ZoneOffsetHours(shifted), 0);
    EXPECT_EQ(ZoneOffsetMinutes(shifted), -30);

    // Many presses in one direction keep showing the right time and never
    // overflow the hours byte.
    qint16 offset = MakeZoneOffset(3, 30);
    for (int press = 1; press <= 300; ++press) {
        offset = ShiftZoneOffsetHours(offset, 1);
        ASSERT_LE(std::abs(ZoneOffsetHours(offset)), 23);
        ASSERT_EQ(ZoneOffsetMinutes(offset), 30);
        ASSERT_EQ(ApplyZoneOffset(QTime(0, 0), offset), QTime((3 + press) % 24, 30)) << press;
    }
    for (int press = 1; press <= 300; ++press) offset = ShiftZoneOffsetHours(offset, -1);
    EXPECT_EQ(ApplyZoneOffset(QTime(0, 0), offset), QTime(3, 30));
}

TEST(ZoneOffset, FormatsTwelveAndTwentyFourHours) {
    const struct {
        QTime time;
        int timeMode;
        int amPm;
        const char* text;
    } cases[] = {
        {QTime(0, 30, 0), 0, 1, "12:30:00 AM"},   {QTime(12, 0, 0), 0, 1, "12:00:00 PM"},
        {QTime(11, 59, 59), 0, 1, "11:59:59 AM"}, {QTime(13, 5, 9), 0, 1, "1:05:09 PM"},
        {QTime(23, 59, 59), 1, 0, "23:59:59"},    {QTime(0, 30, 0), 1, 0, "00:30:00"},
        {QTime(9, 5, 0), 1, 0, "09:05:00"},       {QTime(15, 0, 0), 0, 0, "3:00:00"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(FormatTimeOfDay(c.time, c.timeMode, c.amPm).toStdString(), c.text);
    }
    EXPECT_TRUE(FormatTimeOfDay(QTime(), 1, 0).isEmpty());
}

}  // namespace
