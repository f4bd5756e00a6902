/*
 * Tests how a log's lines become printed pages and how calls are regrouped by name. LogPages
 * returns a flat list of lines in which a form feed stands alone between pages, so blank lines,
 * rules and page numbers can be counted exactly against headings built here by hand. SortedByName
 * moves the name to the front of each call and returns nothing when it finds no name column; the
 * last test feeds its result to LogPages.
 */
#include "dialer/logpages.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "dialer/loglines.h"
#include "logfixture.h"

namespace {

const QString kRuleNormal = QStringLiteral("    ") + QString(84, u'_');
const QString kRuleExtended = QStringLiteral("    ") + QString(155, u'_');

QStringList Empties(int n) {
    return QStringList(n, QString());
}

QStringList HeadingOnPage(const QStringList& log) {
    return {QString(),
            QStringLiteral("    ") + log[0],
            QStringLiteral("    ") + log[1],
            QStringLiteral("    ") + log[2],
            QStringLiteral("         ") + log[3],
            QStringLiteral("    ") + log[4]};
}

TEST(LogPageGeometry, NormalAndExtendedPages) {
    const LogPageGeometry normal = PageGeometryOf(false);
    EXPECT_EQ(normal.limit, 58);
    EXPECT_EQ(normal.width, 84);
    EXPECT_EQ(normal.indent, 4);
    // This agrees with centring the six characters of "Page 1" in the width and adding the indent:
    // (84 - 6) / 2 + 4 = 43. For 155 the same sum gives 78.5.
    EXPECT_EQ(normal.pageColumn, 43);
    const LogPageGeometry extended = PageGeometryOf(true);
    EXPECT_EQ(extended.limit, 49);
    EXPECT_EQ(extended.width, 155);
    EXPECT_EQ(extended.indent, 4);
    EXPECT_EQ(extended.pageColumn, 78);  // 78.5 goes to the even neighbour
}

TEST(LogPages, TwoCallsMakeOnePagePaddedToTheFoot) {
    const QStringList log = LogWithCalls(2, false);
    QStringList expected = HeadingOnPage(log);
    // Each call takes a rule and its text, and one more rule closes the list. Two calls use 4 of
    // 60 lines, which leaves 56 to fill so that the page number stands at the foot.
    expected << kRuleNormal << QStringLiteral("     1.  ") + log[6] << kRuleNormal
             << QStringLiteral("     2.  ") + log[7] << kRuleNormal << Empties(56) << QString()
             << QString(43, u' ') + QStringLiteral("Page 1");
    EXPECT_EQ(LogPages(log, false), expected);
}

TEST(LogPages, ExtendedPagesStartWithThreeEmptyLines) {
    const QStringList log = LogWithCalls(1, true);
    QStringList expected = Empties(3) + HeadingOnPage(log);
    expected << kRuleExtended << QStringLiteral("     1.  ") + log[6] << kRuleExtended
             << Empties(49) << QString() << QString(78, u' ') + QStringLiteral("Page 1");
    EXPECT_EQ(LogPages(log, true), expected);
}

// Page breaks: a page holds as many calls as take the count past its limit.
TEST(LogPages, PagesBreakWhereTheCountPassesTheLimit) {
    struct Case {
        int calls;
        bool extended;
        int pages;
        int lines;
    };
    // The count grows by 2 with each call, and a page closes once it passes 58 or 49: after 30
    // normal calls (60) or 25 extended ones (50). A page closed this way gets no filling, just a
    // rule, an empty line and its number.
    const Case cases[] = {
        {0, false, 1, 6 + 1 + 60 + 2},       // the heading alone
        {29, false, 1, 6 + 58 + 1 + 2 + 2},  // count 58 is not past the limit
        {30, false, 1, 6 + 60 + 3},          // closed by the 30th call, no form feed
        {31, false, 2, 69 + 1 + 6 + 2 + 1 + 58 + 2},
        {60, false, 2, 69 + 1 + 69},  // the second page closed by its last call
        {25, true, 1, 3 + 6 + 50 + 3},
        {26, true, 2, 62 + 1 + 9 + 2 + 1 + 49 + 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.calls << (c.extended ? " extended" : " normal"));
        const QStringList log = LogWithCalls(c.calls, c.extended);
        const QStringList pages = LogPages(log, c.extended);
        // The form feed separates pages and does not end them, so a page closed by the last call
        // is not followed by an empty one.
        EXPECT_EQ(pages.count(QStringLiteral("\f")), c.pages - 1);
        EXPECT_EQ(pages.size(), c.lines);
        const QString foot = QString(c.extended ? 78 : 43, u' ') + QStringLiteral("Page ");
        EXPECT_EQ(pages.back(), foot + QString::number(c.pages));
        if (c.pages > 1) {
            // Page 1 ends with its number right before the form feed, and
            // page 2 starts over with the heading.
            const qsizetype ff = pages.indexOf(QStringLiteral("\f"));
            EXPECT_EQ(pages[ff - 1], foot + QStringLiteral("1"));
            EXPECT_EQ(pages[ff - 2], QString());
            EXPECT_EQ(pages[ff - 3], c.extended ? kRuleExtended : kRuleNormal);
            const QStringList restart =
                (c.extended ? Empties(3) : QStringList()) + HeadingOnPage(log);
            EXPECT_EQ(pages.mid(ff + 1, restart.size()), restart);
        }
    }
}

TEST(LogPages, NumbersGoBackToZeroAfter99) {
    const QStringList log = LogWithCalls(101, false);
    const QStringList pages = LogPages(log, false);
    // Call n is at index 5 + n, after the six heading lines. Its text is part of the search
    // because the number alone repeats: calls 1 and 101 both print as 1.
    auto numbered = [&](int call) {
        return pages.indexOf(QStringLiteral("    ") +
                             QString::number(call % 100).rightJustified(2) + QStringLiteral(".  ") +
                             log[5 + call]);
    };
    EXPECT_GE(numbered(99), 0);
    EXPECT_GE(pages.indexOf(QStringLiteral("     0.  ") + log[5 + 100]), 0);
    EXPECT_GE(pages.indexOf(QStringLiteral("     1.  ") + log[5 + 101]), 0);
    EXPECT_GT(numbered(101), numbered(100));
}

TEST(SortedByName, GroupsCallsByNameWithoutRegardToCase) {
    // The two Smith calls differ in case and the later date is entered first, so the result shows
    // that case is ignored and the date then decides.
    QStringList log = LogHeading(false);
    log << CallLine(QStringLiteral("12/18/26"), QStringLiteral("09:00 AM"),
                    QStringLiteral("Smith, Al"))
        << CallLine(QStringLiteral("12/19/26"), QStringLiteral("10:00 AM"),
                    QStringLiteral("Brown, Jo"))
        << CallLine(QStringLiteral("12/17/26"), QStringLiteral("08:00 AM"),
                    QStringLiteral("smith, al"))
        << CallLine(QStringLiteral("12/20/26"), QStringLiteral("11:00 AM"),
                    QStringLiteral("adams, Ed"));
    const std::optional<QStringList> sorted = SortedByName(log);
    ASSERT_TRUE(sorted);
    ASSERT_EQ(sorted->size(), 10);
    EXPECT_EQ(sorted->mid(0, 3), log.mid(0, 3));
    EXPECT_EQ((*sorted)[3], QStringLiteral("Name                    Date      Time      Number"
                                           "           Minutes  Job Code"));
    EXPECT_EQ(sorted->mid(4, 2), log.mid(4, 2));
    const QStringList calls = sorted->mid(6);
    EXPECT_TRUE(
        calls[0].startsWith(QStringLiteral("adams, Ed               12/20/26  11:00 AM  ")));
    EXPECT_TRUE(calls[1].startsWith(QStringLiteral("Brown, Jo               12/19/26")));
    EXPECT_TRUE(calls[2].startsWith(QStringLiteral("smith, al               12/17/26")));
    EXPECT_TRUE(calls[3].startsWith(QStringLiteral("Smith, Al               12/18/26")));
    // The rest of the line follows the date and time unchanged.
    EXPECT_EQ(calls[3].mid(44), log[6].mid(44));
}

TEST(SortedByName, ShortLinesKeepTheirColumnsAndEqualLinesTheirOrder) {
    QStringList log = LogHeading(false);
    // A normal log line is trimmed, so a call without a number ends in the name.
    log << QStringLiteral("12/20/26  10:15 AM  Bo")
        << CallLine(QStringLiteral("12/18/26"), QStringLiteral("09:00 AM"), QStringLiteral("Cy"))
        << CallLine(QStringLiteral("12/18/26"), QStringLiteral("09:00 AM"), QStringLiteral("CY"))
        << QString();
    const std::optional<QStringList> sorted = SortedByName(log);
    ASSERT_TRUE(sorted);
    const QStringList calls = sorted->mid(6);
    ASSERT_EQ(calls.size(), 4);
    EXPECT_EQ(calls[0], QString());
    // "Bo" is filled up to 24 characters before the date goes behind it; otherwise the date would
    // land in the name column.
    EXPECT_EQ(calls[1],
              QStringLiteral("Bo") + QString(22, u' ') + QStringLiteral("12/20/26  10:15 AM  "));
    // Cy and CY are equal once case is ignored and their other columns match, so it takes a stable
    // sort to keep them in this order.
    EXPECT_TRUE(calls[2].startsWith(QStringLiteral("Cy ")));
    EXPECT_TRUE(calls[3].startsWith(QStringLiteral("CY ")));
}

TEST(SortedByName, RefusesALogWhoseFourthLineHasNoName) {
    QStringList log = LogHeading(false);
    log[3] = QStringLiteral("Date      Time      Who");
    EXPECT_FALSE(SortedByName(log));
    EXPECT_FALSE(SortedByName(LogHeading(false).mid(0, 3)));
    // A heading alone sorts to itself with the headers rearranged.
    const std::optional<QStringList> heading = SortedByName(LogHeading(false).mid(0, 5));
    ASSERT_TRUE(heading);
    EXPECT_EQ(heading->size(), 5);
}

TEST(LargeLog, HundredThousandCallsSortByNameAndPageInThirties) {
    QStringList log = LogHeading(false);
    const QStringList names = {QStringLiteral("Smith, Al"),   QStringLiteral("brown, Jo"),
                               QStringLiteral("Adams, Ed"),   QStringLiteral("Zorn, Ulf"),
                               QStringLiteral("miller, Ann"), QStringLiteral("Young, Kim")};
    for (int i = 0; i < 100000; ++i) {
        log << CallLine(QStringLiteral("12/%1/26").arg(1 + i % 28, 2, 10, QLatin1Char('0')),
                        QStringLiteral("%1:%2 AM")
                            .arg(1 + i % 12, 2, 10, QLatin1Char('0'))
                            .arg(i % 60, 2, 10, QLatin1Char('0')),
                        names[(i * 7) % names.size()] + QString::number(i % 97));
    }
    const std::optional<QStringList> sorted = SortedByName(log);
    ASSERT_TRUE(sorted);
    const QStringList pages = LogPages(*sorted, false);
    // 100000 calls fill 3333 pages of 30 and leave 10 for one more, so 3334 pages have 3333 form
    // feeds between them.
    EXPECT_EQ(pages.count(QStringLiteral("\f")), 100000 / 30 - 1 + (100000 % 30 ? 1 : 0));
    // Whole lines after the heading are compared, so calls with the same name must also be in
    // order of their date and time text.
    EXPECT_TRUE(std::is_sorted(
        sorted->begin() + 6, sorted->end(),
        [](const QString& a, const QString& b) { return a.toCaseFolded() < b.toCaseFolded(); }));
}

}  // namespace
