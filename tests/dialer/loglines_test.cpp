/*
 * Pins down the text of the log's heading and of its date, time and minutes columns. The expected
 * strings include their padding, because the columns of a call line are found by character
 * position and one of another width would shift all that follow. The formatting functions are
 * called directly with set values, so neither files nor the clock play a part.
 */
#include "dialer/loglines.h"

#include <gtest/gtest.h>

namespace {

TEST(LogLines, TheTitleIsCentredOverTheLineWidth) {
    struct Case {
        const char* title;
        bool extended;
        int blanks;
    };
    // The blanks are half of what the trimmed title leaves of 84 or 155 columns. Rounding halves
    // up would give 31 for 30.5, and cutting them off would give 29 for 29.5.
    const Case cases[] = {
        {"Telephone Log for Book 1", false, 30},   // 60 / 2
        {"Telephone Log for Book", false, 31},     // 62 / 2
        {"Telephone Log for Book1", false, 30},    // 30.5: halves to the even neighbour
        {"Telephone Log for Book 12", false, 30},  // 29.5
        {"  Calls  ", false, 40},                  // trimmed: 79 / 2 = 39.5
        {"", false, 42},
        {"Telephone Log for Book 1", true, 66},  // 65.5
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title);
        const QStringList lines = LogHeaderLines(QString::fromLatin1(c.title), c.extended);
        ASSERT_EQ(lines.size(), 6);
        // With an empty title the 42 blanks stay on the line: the title is trimmed, not the
        // result.
        EXPECT_EQ(lines[0], QString(c.blanks, u' ') + QString::fromLatin1(c.title).trimmed());
        const int width = c.extended ? 155 : 84;
        EXPECT_EQ(lines[2], QString(width, u'='));
        EXPECT_EQ(lines[4], lines[2]);
        EXPECT_TRUE(lines[1].isEmpty());
        EXPECT_TRUE(lines[5].isEmpty());
    }
}

TEST(LogLines, DateAndTimeColumnsStayTenWideForAnyLocale) {
    const QDate date(2026, 1, 5);
    const QTime time(14, 5, 9);
    struct Case {
        QLocale locale;
        const char* date;
        const char* time24;
    };
    const Case cases[] = {
        {QLocale(QLocale::English, QLocale::UnitedStates), "1/5/26    ", "14:05     "},
        {QLocale(QLocale::French, QLocale::France), "05/01/26  ", "14:05     "},
        // The C locale's short formats are longer: two-digit year, no seconds.
        {QLocale::c(), "5 Jan 26  ", "14:05     "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.locale.name().toStdString());
        EXPECT_EQ(LogDateColumn(date, c.locale), QString::fromLatin1(c.date));
        EXPECT_EQ(LogTimeColumn(time, true, c.locale), QString::fromLatin1(c.time24));
        EXPECT_EQ(LogTimeColumn(time, false, c.locale), "02:05 PM  ");
    }
}

TEST(LogLines, OnlyAFourDigitYearIsShortenedToFitTheDateColumn) {
    struct Case {
        QLocale locale;
        QDate date;
        const char* column;
    };
    // Hungarian shows both steps: shortening the year of "2026. 01. 05." leaves eleven characters,
    // so the final dot is cut as well.
    const Case cases[] = {
        {QLocale(QLocale::English, QLocale::UnitedKingdom), QDate(2026, 1, 5), "05/01/26  "},
        {QLocale(QLocale::Swedish, QLocale::Sweden), QDate(2026, 1, 5), "26-01-05  "},
        {QLocale(QLocale::Hungarian, QLocale::Hungary), QDate(2026, 1, 5), "26. 01. 05"},
        // Ten characters with a two-digit year already: written whole, not
        // cut into another day.
        {QLocale(QLocale::Korean, QLocale::SouthKorea), QDate(2026, 10, 9), "26. 10. 9."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.locale.name().toStdString());
        EXPECT_EQ(LogDateColumn(c.date, c.locale), QString::fromLatin1(c.column));
    }
}

TEST(LogLines, TheMinutesOfLongCallsCountEveryStartedMinute) {
    // 3541 seconds are 59 minutes and one second, so the sixtieth minute has started. With seconds
    // shown, the minutes run past 59 without an hour part.
    EXPECT_EQ(MinutesText(59 * 60 + 1, false), "60");
    EXPECT_EQ(MinutesText(3 * 3600 + 59 * 60 + 59, false), "240");
    EXPECT_EQ(MinutesText(3 * 3600 + 59 * 60 + 59, true), "239:59");
    EXPECT_EQ(MinutesText(3600, true), "60:00");
}

}  // namespace
