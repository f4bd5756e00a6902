/*
 * Checks two parsers that read a number from the start of a text and ignore the rest, giving 0
 * where no number stands.
 */
#include "platform/numbers.h"

#include <gtest/gtest.h>

#include <climits>

// Exponents are not read, so "1e3" gives 1, and a blank after the sign ends the attempt, so "- 3"
// gives 0.
TEST(Numbers, LeadingNumberTakesTheNumberAtTheStart) {
    struct Case {
        const char* text;
        double number;
    } cases[] = {
        {"", 0},       {"0", 0},       {"-1", -1},          {"+7", 7},
        {" 12ab", 12}, {"\t 5", 5},    {"3.4.9", 3.4},      {"abc", 0},
        {".", 0},      {"-", 0},       {"-.5", -0.5},       {"5.", 5},
        {"0016", 16},  {"1287", 1287}, {"- 3", 0},          {"2.5 s", 2.5},
        {"12 34", 12}, {"1e3", 1},     {"  -0.25x", -0.25},
    };
    for (const Case& c : cases)
        EXPECT_DOUBLE_EQ(LeadingNumber(QString::fromLatin1(c.text)), c.number)
            << '"' << c.text << '"';
}

// A 1 with 400 zeros exceeds even a double's range, and must still clamp.
TEST(Numbers, LeadingIntTruncatesTowardZeroAndClamps) {
    struct Case {
        QString text;
        int number;
    } cases[] = {
        {"3.9", 3},
        {"-3.9", -3},
        {"205", 205},
        {"-1", -1},
        {"x", 0},
        {"99999999999", INT_MAX},
        {"-99999999999", INT_MIN},
        {"1" + QString(400, QLatin1Char('0')), INT_MAX},
    };
    for (const Case& c : cases)
        EXPECT_EQ(LeadingInt(c.text), c.number) << c.text.left(20).toStdString();
}
