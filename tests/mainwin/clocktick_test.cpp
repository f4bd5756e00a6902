/*
 * Drives the once-a-second tick with a fake clock and checks what it leaves in the shared context:
 * the call's elapsed time, its text and the beeps asked of the prompter.
 */
#include "mainwin/clocktick.h"

#include <gtest/gtest.h>

#include "base/appcontext.h"
#include "fakeclock.h"
#include "scriptedprompter.h"

namespace {

TEST(ClockTick, ASixtyFiveSecondCallWithAThirtySecondIntervalBeepsTwice) {
    ScriptedPrompter prompter;
    FakeClock clock;
    AppContext ctx(prompter, clock);
    ctx.call.TimerDisplay = true;
    ctx.call.CallStart = clock.Now();
    // The clock moves before each tick, so the last one sees CallStart plus 65 seconds; two
    // thirty-second marks fit in that.
    for (int s = 1; s <= 65; ++s) {
        clock.Advance(1000);
        ClockTick(ctx);
    }
    EXPECT_EQ(prompter.beeps, 2);
    EXPECT_EQ(ctx.main.elapsedText, "00:01:05");
    EXPECT_EQ(ctx.call.Elapsed, 65);

    ctx.settings.TimerBeep = false;
    for (int s = 0; s < 60; ++s) ClockTick(ctx);
    EXPECT_EQ(prompter.beeps, 2);
}

TEST(ClockTick, ThePanelsShowTheDateAndTheTime) {
    ScriptedPrompter prompter;
    FakeClock clock(QDateTime(QDate(2026, 12, 21), QTime(14, 5, 9)));
    AppContext ctx(prompter, clock);
    ClockTick(ctx);
    EXPECT_EQ(ctx.main.elapsedText, "00:00:00");
    const QLocale english(QLocale::English, QLocale::UnitedStates);
    EXPECT_EQ(DatePanelText(QDate(2026, 12, 21), english), "Mon 21 Dec 2026");
    // The locale decides between twelve and twenty-four hours.
    EXPECT_EQ(TimePanelText(QTime(14, 5, 9), english), "2:05:09 PM");
    EXPECT_EQ(TimePanelText(QTime(14, 5, 9), QLocale(QLocale::German, QLocale::Germany)),
              "14:05:09");
}

}  // namespace
