/*
 * Checks the index that leads from a name to its record. Names are kept exactly as added, but are
 * looked up without the blanks around them and with case counting, and the first one added wins.
 * Entries are numbered from 1 in the order of adding, apart from the record numbers they carry.
 */
#include "base/nameindex.h"

#include <gtest/gtest.h>

namespace {

TEST(NameIndex, FindsTheFirstRecordOfANameInFileOrder) {
    NameIndex index;
    index.Add(QStringLiteral("Smith, Al                "), 3);
    index.Add(QStringLiteral("Jones                    "), 4);
    index.Add(QStringLiteral("  Smith, Al"), 5);
    index.Add(QStringLiteral("Smith, Al"), 6);

    ASSERT_EQ(index.Count(), 4);
    EXPECT_EQ(index.At(3).name, QStringLiteral("  Smith, Al"));  // kept as stored
    // Entry 3 carries record 5: the two numberings are independent.
    EXPECT_EQ(index.At(3).recNo, 5);

    struct Case {
        QString listText;
        std::optional<qint16> recNo;
        std::optional<int> entry;
    } cases[] = {
        {QStringLiteral("Smith, Al"), 3, 1},
        {QStringLiteral("   Smith, Al  "), 3, 1},
        {QStringLiteral("Jones"), 4, 2},
        {QStringLiteral("smith, al"), std::nullopt, std::nullopt},  // case counts
        {QStringLiteral("Smith,Al"), std::nullopt, std::nullopt},
        {QString(), std::nullopt, std::nullopt},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(index.Find(c.listText), c.recNo) << c.listText.toStdString();
        EXPECT_EQ(index.FindEntry(c.listText), c.entry) << c.listText.toStdString();
    }
}

TEST(NameIndex, BlankNamesAndRebuilding) {
    NameIndex index;
    index.Add(QString(25, u' '), 7);
    index.Add(QString(), 8);
    // A blank name and an empty one are the same name once trimmed, so the earlier record 7 is
    // found.
    EXPECT_EQ(index.Find(QStringLiteral(" ")), 7);

    index.Clear();
    EXPECT_EQ(index.Count(), 0);
    EXPECT_EQ(index.Find(QString()), std::nullopt);
    index.Add(QStringLiteral("Later"), 9);
    EXPECT_EQ(index.FindEntry(QStringLiteral("Later")), 1);
}

TEST(NameIndex, FullBookOfDuplicates) {
    // A whole book where every name comes twice: the first copy always wins.
    NameIndex index;
    // The largest qint16, so every record number survives the cast. There are 32767 / 2 + 1 =
    // 16384 different names, and records 1 and 16385 both get "Name 0".
    constexpr int kNames = 32767;
    for (int r = 1; r <= kNames; ++r)
        index.Add(QStringLiteral("Name %1").arg((r - 1) % (kNames / 2 + 1)),
                  static_cast<qint16>(r));
    for (int r = 1; r <= kNames; ++r) {
        // For record 16385 this gives 16384 % 16384 + 1 = 1, its first copy.
        const int first = (r - 1) % (kNames / 2 + 1) + 1;
        ASSERT_EQ(index.Find(index.At(r).name), first) << r;
    }
}

TEST(NameIndex, NamesAddedAfterALookUpAreFoundToo) {
    NameIndex index;
    index.Add(QStringLiteral("Carl"), 1);
    // Looking up before the other names are added makes sure that whatever a look-up prepares
    // stays right afterwards.
    EXPECT_EQ(index.Find(QStringLiteral("Carl")), 1);
    // Enough names for the stored text to move.
    for (int r = 2; r <= 2000; ++r)
        index.Add(QStringLiteral("Name %1                ").arg(r), static_cast<qint16>(r));
    index.Add(QStringLiteral(" Carl "), 2001);
    EXPECT_EQ(index.Find(QStringLiteral("Name 1999")), 1999);
    // Record 2001 has the same trimmed name, but record 1 came first.
    EXPECT_EQ(index.Find(QStringLiteral("Carl")), 1);
    EXPECT_EQ(index.At(2001).name, QStringLiteral(" Carl "));
    EXPECT_EQ(index.At(1).name, QStringLiteral("Carl"));
}

}  // namespace
