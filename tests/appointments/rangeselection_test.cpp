/*
 * Drives the choice of a date range in an appointment book, for deleting or for output. A test
 * makes a selection, may switch between the entire book and selected dates, feeds it days through
 * Pick and calls Act, whose Step says how the window goes on. A successful output writes a listing
 * file and hands it to the launcher, while a deletion only hands the range back. The prompter, the
 * notices and the launcher belong to the fixture and record what reached them, so tests that loop
 * over cases have to clear those records.
 */
#include "appointments/rangeselection.h"

#include <gtest/gtest.h>

#include "appointments/apptoutput.h"
#include "calendarfixture.h"

using namespace Qt::StringLiterals;
using namespace calendartest;

namespace {

class RangeSelectionTest : public CalendarFixture {
protected:
    // Each call gives a fresh selection, but they all report to the fixture's one prompter and
    // launcher.
    RangeSelection Make(RangeMode mode, int book = 1) {
        return RangeSelection(mode, book, today, prompter, messages, launcher);
    }
    void WriteBook() {
        // A line of ":~" and a day number opens a day, and the lines up to the next such line are
        // its text. The second day has two lines, which shows that a listing keeps them together.
        // The file belongs to book 1, the default of Make.
        TempDataDir::Write(u"ApptDat1.dat"_s, ":~" + QByteArray::number(d10) + "\r\nten\r\n:~" +
                                                  QByteArray::number(d20) +
                                                  "\r\ntwenty\r\nlast line\r\n");
    }
    const int d10 = Day(2026, 12, 10);
    const int d20 = Day(2026, 12, 20);
};

TEST_F(RangeSelectionTest, EachModeHasItsCaptionsAndStartingState) {
    const RangeSelection del = Make(RangeMode::Delete, 2);
    EXPECT_EQ(del.Caption(), u"Appointment Book2  Delete"_s);
    EXPECT_EQ(del.ActionCaption(), u"Delete"_s);
    EXPECT_EQ(del.HelpTopic(), u"Select Delete Range"_s);
    EXPECT_TRUE(del.PickingEnabled());

    const RangeSelection out = Make(RangeMode::Output, 3);
    EXPECT_EQ(out.Caption(), u"Appointment Book3  Output"_s);
    EXPECT_EQ(out.ActionCaption(), u"&Output"_s);
    EXPECT_EQ(out.HelpTopic(), u"Calendar"_s);
    // Output starts with the entire book, where no dates are needed, so picking stays off until
    // selected dates are chosen.
    EXPECT_FALSE(out.PickingEnabled());
    EXPECT_TRUE(out.EntireBook());

    for (const RangeSelection* s : {&del, &out}) {
        EXPECT_EQ(s->Prompt(), u"Select start date"_s);
        EXPECT_EQ(s->StartText(), QString());
        EXPECT_EQ(s->EndText(), QString());
    }
}

TEST_F(RangeSelectionTest, PickingDaysMakesStartAndEnd) {
    const int a = Day(2026, 12, 1), b = Day(2026, 12, 15), c = Day(2027, 1, 3);
    // The picks are applied in order and the other fields describe the state after the last one.
    // For {b, a}, 15 December becomes the start, then 1 December lies before it, so both dates are
    // cleared and the refusal is shown. A further pick of c then counts as a new start.
    struct Case {
        const char* name;
        std::vector<int> picks;
        std::optional<int> start, end;
        QString prompt;
        bool refused;
    } cases[] = {
        {"start only", {a}, a, std::nullopt, u"Select End Date"_s, false},
        {"start and end", {a, b}, a, b, u"Select Start Date"_s, false},
        {"the same day twice", {b, b}, b, b, u"Select Start Date"_s, false},
        {"end before start", {b, a}, std::nullopt, std::nullopt, u"Select Start Date"_s, true},
        {"a third pick starts again", {a, b, c}, c, std::nullopt, u"Select End Date"_s, false},
        {"after a refusal", {b, a, c}, c, std::nullopt, u"Select End Date"_s, true},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        // The prompter outlives the selection, so an earlier refusal would otherwise be counted
        // again here.
        prompter.shown.clear();
        RangeSelection s = Make(RangeMode::Delete);
        for (int day : k.picks) s.Pick(day);
        EXPECT_EQ(s.Start(), k.start);
        EXPECT_EQ(s.End(), k.end);
        EXPECT_EQ(s.Prompt(), k.prompt);
        EXPECT_EQ(s.StartText(), k.start ? ShortDate(*k.start) : QString());
        EXPECT_EQ(s.EndText(), k.end ? ShortDate(*k.end) : QString());
        EXPECT_EQ(prompter.Texts(), k.refused
                                        ? QStringList{u"End Date cannot be before Start Date"_s}
                                        : QStringList{});
    }
}

TEST_F(RangeSelectionTest, DeletingNeedsBothDatesAndHandsThemBack) {
    RangeSelection s = Make(RangeMode::Delete);
    EXPECT_EQ(s.Act(), RangeSelection::Step::Stay);
    s.Pick(d10);
    EXPECT_EQ(s.Act(), RangeSelection::Step::Stay);
    // One refusal came with no date at all and one with only the start, both in the same words.
    EXPECT_EQ(prompter.Texts(), QStringList(2, u"You have not selected start and end dates"_s));
    EXPECT_FALSE(s.Chosen());
    // The refusals left the start in place, so this pick completes the range.
    s.Pick(d20);
    EXPECT_EQ(s.Act(), RangeSelection::Step::Close);
    ASSERT_TRUE(s.Chosen());
    EXPECT_EQ(s.Chosen()->first, d10);
    EXPECT_EQ(s.Chosen()->last, d20);
    // Deleting produces no listing, so the editor is not involved.
    EXPECT_TRUE(launcher.opened.empty());
}

TEST_F(RangeSelectionTest, OutputOfTheEntireBookOpensTheListingInTheEditor) {
    WriteBook();
    RangeSelection s = Make(RangeMode::Output);
    s.Pick(d10);  // the calendar is disabled: nothing is picked
    EXPECT_FALSE(s.Start());
    EXPECT_EQ(s.Act(), RangeSelection::Step::Today);
    EXPECT_EQ(notices.texts,
              QStringList{u"The text will be placed into the Notepad Editor.  From here it may be "
                          "printed, saved to another file, or otherwise manipulated."_s});
    ASSERT_EQ(launcher.opened.size(), 1u);
    EXPECT_EQ(launcher.opened[0].fileName, kOutputFile);
    // Each day gets a heading and a blank line before its text. A blank line also separates two
    // days, but none follows the last one.
    EXPECT_EQ(TempDataDir::Read(kOutputFile),
              (u">> "_s + LongDate(d10) + u" <<\r\n\r\nten\r\n\r\n>> "_s + LongDate(d20) +
               u" <<\r\n\r\ntwenty\r\nlast line\r\n"_s)
                  .toLatin1());
    // The notice about the editor is recorded in notices, so the prompter stays empty when nothing
    // is refused.
    EXPECT_TRUE(prompter.shown.empty());
}

TEST_F(RangeSelectionTest, EntireBookAfterSelectedDatesStillWantsTheDates) {
    WriteBook();
    RangeSelection s = Make(RangeMode::Output);
    s.ChooseSelectedDates();
    EXPECT_TRUE(s.PickingEnabled());
    EXPECT_FALSE(s.EntireBook());
    s.ChooseEntireBook();
    // Going back to the entire book leaves picking on, and Act then asks for both dates even
    // though they do not limit the listing.
    EXPECT_TRUE(s.PickingEnabled());
    EXPECT_EQ(s.Act(), RangeSelection::Step::Stay);
    EXPECT_EQ(prompter.Texts(), QStringList{u"You have not selected start and end dates"_s});
    // The same day twice is a valid range of one day.
    s.Pick(d20);
    s.Pick(d20);
    EXPECT_EQ(s.Act(), RangeSelection::Step::Today);
    // The whole book, although the dates hold one day only.
    EXPECT_TRUE(TempDataDir::Read(kOutputFile).contains("ten\r\n"));
}

TEST_F(RangeSelectionTest, OutputOfSelectedDatesAndItsRefusals) {
    WriteBook();
    // The field opened counts attempts to open the editor, not successes: the missing editor still
    // gives 1, and the step is Today as in a successful run. The range from d10 + 1 to d20 - 1
    // lies strictly between the two days that have entries, so it is refused before the editor is
    // tried and the window stays.
    struct Case {
        const char* name;
        int first, last;
        bool cancelNotice;
        bool startFails;
        RangeSelection::Step step;
        QStringList messages;
        size_t opened;
    } cases[] = {
        {"the last day of the file", d20, d20, false, false, RangeSelection::Step::Today, {}, 1},
        {"nothing in range",
         d10 + 1,
         d20 - 1,
         false,
         false,
         RangeSelection::Step::Stay,
         {u"There are no entries in the selected range"_s},
         0},
        {"notice cancelled", d10, d20, true, false, RangeSelection::Step::Stay, {}, 0},
        {"editor missing",
         d10,
         d10,
         false,
         true,
         RangeSelection::Step::Today,
         {u"Unable to start the text editor (xdg-open): execv: No such file or directory"_s},
         1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        prompter.shown.clear();
        launcher.opened.clear();
        // The launcher is shared by the cases, so its outcome is set anew for each of them.
        launcher.startWorks = !c.startFails;
        launcher.failure =
            u"Unable to start the text editor (xdg-open): execv: No such file or directory"_s;
        // Only the cancelling case queues an answer. With none queued the notice lets the output
        // go on, as the first and last cases show.
        if (c.cancelNotice) notices.answers.push_back({true, false});
        RangeSelection s = Make(RangeMode::Output);
        s.ChooseSelectedDates();
        s.Pick(c.first);
        s.Pick(c.last);
        EXPECT_EQ(s.Act(), c.step);
        EXPECT_EQ(prompter.Texts(), c.messages);
        EXPECT_EQ(launcher.opened.size(), c.opened);
        if (c.startFails) {
            EXPECT_EQ(prompter.shown.back().title, u"Error"_s);
        }
    }
    // The last case wrote this for d10 alone. The listing is in place although the editor failed
    // to start, and it has replaced the one for d20 from the first case.
    EXPECT_EQ(TempDataDir::Read(kOutputFile),
              (u">> "_s + LongDate(d10) + u" <<\r\n\r\nten\r\n"_s).toLatin1());
}

TEST_F(RangeSelectionTest, OutputWithTheNoticeTurnedOffGoesStraightToTheEditor) {
    WriteBook();
    // With this setting at 0 the notice is skipped and Act goes on as if it had been accepted.
    ASSERT_TRUE(ctx.ini.Write(u"MsgOptions"_s, u"MS7"_s, u"0"_s));
    RangeSelection s = Make(RangeMode::Output);
    EXPECT_EQ(s.Act(), RangeSelection::Step::Today);
    EXPECT_TRUE(notices.texts.isEmpty());
    EXPECT_EQ(launcher.opened.size(), 1u);
}

TEST_F(RangeSelectionTest, OutputOfABookWithoutFileClosesTheWindow) {
    RangeSelection s = Make(RangeMode::Output);
    // No book was written here. A missing book closes the window, whereas a range without entries
    // keeps it open for another choice.
    EXPECT_EQ(s.Act(), RangeSelection::Step::Close);
    EXPECT_EQ(prompter.Texts(), QStringList{u"There are no entries in Book1"_s});
    EXPECT_TRUE(launcher.opened.empty());
}

}  // namespace
