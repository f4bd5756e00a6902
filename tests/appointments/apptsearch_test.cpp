/*
 * Drives the text search over a whole appointment book and the selection of each hit within its
 * day. AskString takes the search string, NextDay moves on to the next occurrence and gives its
 * day, and SelectIn turns that occurrence into an offset in the day's text. The search keeps its
 * position between calls, so the tests depend on the order of these steps.
 */
#include "appointments/apptsearch.h"

#include <gtest/gtest.h>

#include "appointments/appointmentbook.h"
#include "memoryclipboard.h"
#include "scriptedprompter.h"
#include "tempdatadir.h"

using namespace Qt::StringLiterals;

namespace {

class SearchTest : public testing::Test {
protected:
    TempDataDir dir;
    ScriptedPrompter prompter;
    MemoryClipboard clipboard;
    AppointmentBook book;
    ApptSearch search;

    void SetUp() override {
        TempDataDir::Write("ApptDat2.dat",
                           ":~10\r\nlunch\r\n:~20\r\ncall Bob\r\nBob again\r\n:~30\r\nBob\r\n");
        ASSERT_TRUE(book.OpenApptBook(2, 10, prompter));
    }

    // What the calendar window does with one Find or Again: the day of the
    // hit is stored and shown, then the occurrence in its text is selected.
    struct Step {
        std::optional<int> day;
        std::optional<qsizetype> selection;
    };
    // StoreDay has to run between the two search calls: it brings the text of the hit's day into
    // the box, and SelectIn needs that text to place the occurrence.
    Step Again() {
        Step step;
        step.day = search.NextDay(book, prompter, clipboard);
        if (!step.day) return step;
        EXPECT_TRUE(book.StoreDay(*step.day, prompter, clipboard));
        step.selection = search.SelectIn(book.BoxText());
        return step;
    }
};

TEST_F(SearchTest, FindThenAgainWalksEveryOccurrence) {
    prompter.Type(u"Bob"_s);
    ASSERT_TRUE(search.AskString(prompter));
    EXPECT_EQ(prompter.inputPrompts, QStringList{u"Enter search string"_s});
    EXPECT_EQ(prompter.inputDefaults, QStringList{QString()});

    // Offsets count CR LF as two characters: in day 20 "call " puts the first hit at 5, and "call
    // Bob" plus its line break puts the second at 8 + 2 = 10.
    struct {
        int day;
        std::optional<qsizetype> selection;
    } expected[] = {{20, 5}, {20, 10}, {30, 0}};
    for (const auto& e : expected) {
        const Step step = Again();
        ASSERT_EQ(step.day, e.day);
        EXPECT_EQ(step.selection, e.selection);
    }
    EXPECT_TRUE(prompter.shown.empty());
    for (int i = 0; i < 2; ++i) {  // past the last occurrence it stays at the end
        EXPECT_EQ(Again().day, std::nullopt);
        EXPECT_EQ(prompter.Texts().back(), u"Nothing found matching: 'Bob' in book2"_s);
    }
    // The busy state was left as often as it was entered, also by the searches that found nothing,
    // and was never nested.
    EXPECT_EQ(prompter.busyDepth, 0);
    EXPECT_EQ(prompter.maxBusyDepth, 1);

    // A new Find starts at the beginning again, offering the last string.
    prompter.Type(u"Bob"_s);
    ASSERT_TRUE(search.AskString(prompter));
    EXPECT_EQ(prompter.inputDefaults.back(), u"Bob"_s);
    EXPECT_EQ(Again().day, 20);
}

TEST_F(SearchTest, TheSelectionIsTheOccurrenceTheSearchFoundEvenAfterALaterOneInTheDayBefore) {
    TempDataDir::Write("ApptDat3.dat",
                       ":~10\r\nxxxxxxxxxxxx Bob\r\n:~20\r\nBob and much more Bob\r\n");
    AppointmentBook three;
    ASSERT_TRUE(three.OpenApptBook(3, 10, prompter));
    prompter.Type(u"Bob"_s);
    ASSERT_TRUE(search.AskString(prompter));
    // Twelve x and a blank give 13 in day 10. The next hit is at 0 in day 20, so a selection that
    // looked onward from 13 would wrongly land on the second Bob at 18.
    struct {
        int day;
        qsizetype selection;
    } expected[] = {{10, 13}, {20, 0}, {20, 18}};
    for (const auto& e : expected) {
        const std::optional<int> day = search.NextDay(three, prompter, clipboard);
        ASSERT_EQ(day, e.day);
        ASSERT_TRUE(three.StoreDay(*day, prompter, clipboard));
        EXPECT_EQ(search.SelectIn(three.BoxText()), e.selection) << e.day;
    }
}

TEST_F(SearchTest, AgainInAnotherBookStartsAtItsBeginning) {
    prompter.Type(u"Bob"_s);
    ASSERT_TRUE(search.AskString(prompter));
    EXPECT_EQ(Again().day, 20);
    EXPECT_EQ(Again().day, 20);
    EXPECT_EQ(Again().day, 30);
    TempDataDir::Write("ApptDat1.dat", ":~5\r\nBob early\r\n");
    AppointmentBook one;
    ASSERT_TRUE(one.OpenApptBook(1, 5, prompter));
    // The last hit in book 2 lies further in than the whole text of book 1, so a position carried
    // over would miss this entry.
    EXPECT_EQ(search.NextDay(one, prompter, clipboard), 5);
}

TEST_F(SearchTest, WhatWasJustTypedIsFound) {
    book.SetBoxText(u"lunch\r\ndentist"_s);  // on day 10, not stored yet
    prompter.Type(u"dentist"_s);
    ASSERT_TRUE(search.AskString(prompter));
    const Step step = Again();
    EXPECT_EQ(step.day, 10);
    // "lunch" and its CR LF take 7 characters.
    EXPECT_EQ(step.selection, 7);
}

TEST_F(SearchTest, HitInAHeaderSelectsNothing) {
    // No day's text holds "30"; it occurs just in the header line of day 30, so there is a day to
    // show but no place in the box to select.
    prompter.Type(u"30"_s);
    ASSERT_TRUE(search.AskString(prompter));
    const Step step = Again();
    EXPECT_EQ(step.day, 30);
    EXPECT_EQ(step.selection, std::nullopt);
}

TEST_F(SearchTest, CancelAndEmptyStringDoNothing) {
    prompter.Type(std::nullopt);
    EXPECT_FALSE(search.AskString(prompter));
    prompter.Type(u""_s);
    // An empty string is accepted as an answer, unlike Cancel; it is NextDay that then finds
    // nothing, and does so without a message.
    ASSERT_TRUE(search.AskString(prompter));
    EXPECT_EQ(search.NextDay(book, prompter, clipboard), std::nullopt);
    EXPECT_TRUE(prompter.shown.empty());
}

}  // namespace
