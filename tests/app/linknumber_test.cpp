/*
 * Hands telephone links to TakeLinkNumber and checks the outcome in the shared context. An
 * accepted number replaces the shown entry in both the window state and the call state; a refused
 * one leaves the number and name alone and shows one message. The scripted prompter records the
 * messages, and two hooks count the refreshes and focus requests.
 */
#include "app/linknumber.h"

#include <gtest/gtest.h>

#include "base/constants.h"
#include "contextfixture.h"

namespace {

class LinkNumberTest : public ContextFixture {
protected:
    int refreshes = 0;
    int focused = 0;

    void SetUp() override {
        ctx.onRefresh = [this] { ++refreshes; };
        ctx.onFocusNumber = [this] { ++focused; };
    }

    // An entry chosen from a book, with its log and follow-on sequence.
    void ShowAnEntry() {
        MainWindowState& m = ctx.main;
        m.nameText = "Smith, Alice";
        // The number is kept twice, for display and for dialling, and the two must agree.
        m.numberText = ctx.call.NumberText = "555-0101";
        m.phoneLabels = QStringList{"Home", "Work"};
        m.bookLabel = "book 1";
        // All flags start true, so the test can tell that each one was cleared.
        m.EntryShown = m.prevNextVisible = m.phoneListEnabled = m.aMenuEnabled = true;
        ctx.call.LogThisCall = ctx.call.SpecialOn = true;
    }
};

TEST_F(LinkNumberTest, TheNumberReplacesTheShownEntryReadyForDialAndNothingIsDialled) {
    ShowAnEntry();
    EXPECT_TRUE(TakeLinkNumber(ctx, "tel:+1-555-0100;ext=12"));
    const MainWindowState& m = ctx.main;
    // The hyphens are dropped and the extension follows a comma: "+1-555-0100;ext=12" becomes
    // "+15550100,12".
    EXPECT_EQ(m.numberText, "+15550100,12");
    EXPECT_EQ(ctx.call.NumberText, "+15550100,12");
    EXPECT_EQ(m.nameText, "");
    EXPECT_EQ(m.bookLabel, "");
    EXPECT_TRUE(m.phoneLabels.isEmpty());
    EXPECT_FALSE(m.EntryShown || m.prevNextVisible || m.phoneListEnabled || m.aMenuEnabled);
    EXPECT_TRUE(m.dialEnabled && m.clrEnabled);
    // Not an entry's call: neither logged to it nor followed by its sequence.
    EXPECT_FALSE(ctx.call.LogThisCall || ctx.call.SpecialOn);
    EXPECT_FALSE(ctx.call.Dialing);
    EXPECT_TRUE(prompter.shown.empty());
    EXPECT_GT(refreshes, 0);
    EXPECT_GT(focused, 0);
}

TEST_F(LinkNumberTest, DuringADialARedialOrATimedCallTheNumberIsRefusedWithTheStopMessage) {
    struct Case {
        const char* what;
        // A pointer to member lets one loop raise a different flag in each round.
        bool CallState::*flag;
    };
    const Case cases[] = {{"dialling", &CallState::Dialing},
                          {"timed call", &CallState::TimerRunning},
                          {"redial due", &CallState::RedialPending},
                          {"tone keypad", &CallState::ToneKeypadMode}};
    for (const Case& c : cases) {
        ShowAnEntry();
        prompter.shown.clear();
        // A fresh state drops the flag of the previous round, so only the one under test can cause
        // the refusal. It also empties NumberText, which is why the next line fills it again.
        ctx.call = CallState();
        ctx.call.NumberText = ctx.main.numberText;
        ctx.call.*c.flag = true;
        EXPECT_FALSE(TakeLinkNumber(ctx, "tel:+1-555-0100")) << c.what;
        // Asserted before shown[0] is read. The list is cleared in each round, so this means
        // exactly one message per refusal.
        ASSERT_EQ(prompter.shown.size(), 1u) << c.what;
        EXPECT_EQ(prompter.shown[0].text, kStopMessageText) << c.what;
        EXPECT_EQ(prompter.shown[0].title, "Error");
        EXPECT_EQ(ctx.main.numberText, "555-0101") << c.what;
        EXPECT_EQ(ctx.call.NumberText, "555-0101") << c.what;
        EXPECT_EQ(ctx.main.nameText, "Smith, Alice") << c.what;
    }
}

TEST_F(LinkNumberTest, ABadLinkIsRefusedAndTheBoxesStayAsTheyWere) {
    ShowAnEntry();
    EXPECT_FALSE(TakeLinkNumber(ctx, "callto:alice.smith"));
    ASSERT_EQ(prompter.shown.size(), 1u);
    EXPECT_EQ(prompter.shown[0].text,
              "The link \"callto:alice.smith\" names an account, not a telephone number: there "
              "is no number to dial.");
    EXPECT_EQ(prompter.shown[0].title, "Error");
    EXPECT_EQ(prompter.shown[0].icon, Prompter::Icon::Exclamation);
    EXPECT_EQ(ctx.main.numberText, "555-0101");
    EXPECT_EQ(ctx.main.nameText, "Smith, Alice");
    // The entry is still the one shown, so a call to it must still be logged.
    EXPECT_TRUE(ctx.call.LogThisCall);
}

}  // namespace
