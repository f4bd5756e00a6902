/*
 * Checks how typed keys, keypad buttons and a shown book entry change the number, the enabled
 * controls and the call flags in the shared context. A key in the number box goes to
 * NumberBoxKey() first, and the box is edited and reported through NumberBoxEdited() only if the
 * key was not swallowed. Dialing, start/stop and tones leave the model through an actions object,
 * which is replaced here by one that records them.
 */
#include "mainwin/keypad.h"

#include "contextfixture.h"

namespace {

// Stands in for the dialer. DialKey() reads the context, so ctx has to be set before a key can
// dial; the fixture's SetUp() does that.
struct RecordingActions : KeypadActions {
    int dials = 0;
    int startStops = 0;
    QString tones;
    QString numberAtDial;
    const AppContext* ctx = nullptr;
    void DialKey() override {
        ++dials;
        // Copied at the moment of the call, so a test can tell that the number was already in
        // place when dialing was asked for.
        numberAtDial = ctx->call.NumberText;
    }
    void StartStopKey() override { ++startStops; }
    void SendTone(QChar key) override { tones += key; }
};

class KeypadTest : public ContextFixture {
protected:
    Keypad keypad{ctx};
    RecordingActions actions;
    int focusRequests = 0;

    void SetUp() override {
        actions.ctx = &ctx;
        keypad.SetActions(&actions);
        ctx.onFocusNumber = [this] { ++focusRequests; };
    }
    // Types into the number box as its window does: the key goes to the model
    // first; what it does not swallow edits the box.
    void Type(const QString& keys) {
        for (QChar k : keys) {
            // True means the key was swallowed and must not reach the box.
            if (keypad.NumberBoxKey(k)) continue;
            QString box = ctx.main.numberText;
            if (k == u'\b')
                box.chop(1);
            else
                box += k;
            keypad.NumberBoxEdited(box);
        }
    }
};

TEST_F(KeypadTest, TypingBackspaceAndTypingAgainLeavesTheNumberAndEnablesDial) {
    // The box goes 555, 55, 556; backspace is a control key that is not swallowed, as it has to
    // edit the box.
    Type("555\b6");
    EXPECT_EQ(ctx.main.numberText, "556");
    EXPECT_EQ(ctx.call.NumberText, "556");
    EXPECT_TRUE(ctx.main.dialEnabled);
    EXPECT_TRUE(ctx.main.clrEnabled);

    ctx.main.nameText = "Smith, Al";
    Type("\b\b\b");
    EXPECT_EQ(ctx.main.numberText, "");
    EXPECT_FALSE(ctx.main.dialEnabled);
    EXPECT_FALSE(ctx.main.clrEnabled);
    EXPECT_EQ(ctx.main.nameText, "");  // an empty number resets the keys and boxes
}

TEST_F(KeypadTest, EnterDialsTheBoxAndOtherControlKeysAreSwallowed) {
    // Enter is swallowed even when the box is empty, but then it dials nothing.
    EXPECT_TRUE(keypad.NumberBoxKey(u'\r'));
    EXPECT_EQ(actions.dials, 0);  // nothing to dial
    Type("123");
    EXPECT_TRUE(keypad.NumberBoxKey(QChar(u'\x01')));
    EXPECT_TRUE(keypad.NumberBoxKey(QChar(u'\t')));
    EXPECT_EQ(ctx.main.numberText, "123");
    EXPECT_TRUE(keypad.NumberBoxKey(u'\r'));
    EXPECT_EQ(actions.dials, 1);
    EXPECT_EQ(actions.numberAtDial, "123");
    EXPECT_FALSE(keypad.NumberBoxKey(u'4'));  // printable keys edit the box
}

TEST_F(KeypadTest, KeypadKeysAppendTheirCharacterAndAreRefusedDuringADial) {
    for (int k : {1, 0, Keypad::kStar, Keypad::kHash, 9}) keypad.DigitKey(k);
    EXPECT_EQ(ctx.main.numberText, "10*#9");
    EXPECT_TRUE(ctx.main.dialEnabled);
    // Each of the five keys hands the focus back to the number box.
    EXPECT_EQ(focusRequests, 5);

    ctx.call.Dialing = true;
    keypad.DigitKey(5);
    keypad.ClearKey();
    EXPECT_EQ(ctx.main.numberText, "10*#9");
    // One message for the digit and one for the clear key, both refused.
    EXPECT_EQ(prompter.Texts(),
              QStringList(2, "Timer running or Redial in progress - Stop it first"));
    EXPECT_EQ(prompter.shown[0].title, "Error");
    EXPECT_EQ(prompter.shown[0].icon, Prompter::Icon::Exclamation);
}

TEST_F(KeypadTest, InTheToneKeypadModeKeysSendTonesEvenWhileDialing) {
    ctx.call.Dialing = true;
    ctx.call.ToneKeypadMode = true;
    ctx.main.toneKeypadVisible = true;
    keypad.DigitKey(7);
    // In this mode a printable key is swallowed too, because it goes out as a tone; the 7# in the
    // box is put there by the model.
    EXPECT_TRUE(keypad.NumberBoxKey(u'#'));
    EXPECT_EQ(actions.tones, "7#");
    EXPECT_EQ(ctx.main.numberText, "7#");
    EXPECT_EQ(ctx.call.NumberText, "");  // cleared after each tone typed in the box
    EXPECT_TRUE(prompter.shown.empty());
    keypad.DonePressed();
    EXPECT_TRUE(ctx.call.ToneKeypadDone);
    EXPECT_FALSE(ctx.main.toneKeypadVisible);
}

TEST_F(KeypadTest, AHandTypedNumberWithoutANameIsNeitherLoggedNorFollowedBySpecialDigits) {
    ctx.call.LogThisCall = ctx.call.SpecialOn = true;
    ctx.main.nameText = "Smith, Al";
    // While a name is shown the digit leaves the flags alone; once the name is gone, the next
    // digit drops them.
    keypad.DigitKey(1);
    EXPECT_TRUE(ctx.call.LogThisCall);
    ctx.main.nameText.clear();
    keypad.DigitKey(2);
    EXPECT_FALSE(ctx.call.LogThisCall);
    EXPECT_FALSE(ctx.call.SpecialOn);

    ctx.call.LogThisCall = ctx.call.SpecialOn = true;
    keypad.ClearKey();
    EXPECT_FALSE(ctx.call.LogThisCall);
    EXPECT_FALSE(ctx.call.SpecialOn);
    EXPECT_EQ(ctx.main.numberText, "");
}

TEST_F(KeypadTest, ShowEntryEnablesTheEntryControlsAndResetKeysTakesThemAway) {
    // The stored numbers carry blanks on both sides, and PhoneChosen() trims them: index 2, the
    // third number, becomes 555-0199.
    ctx.selection.DialRecord.PhoneNumber[0] = " 555-0100 ";
    ctx.selection.DialRecord.PhoneNumber[2] = "  555-0199   ";
    ctx.main.nameText = "Smith, Al";
    ctx.main.numberText = "555-0100";
    ctx.main.bookLabel = "book 2";
    keypad.ShowEntry();
    // A reference and not a copy, so the later checks see what PhoneChosen() and ResetKeys()
    // changed.
    const MainWindowState& m = ctx.main;
    EXPECT_TRUE(m.EntryShown && m.prevNextVisible && m.phoneListEnabled && m.clrEnabled &&
                m.dialEnabled && m.aMenuEnabled && m.rmMenuEnabled);
    keypad.PhoneChosen(2);
    EXPECT_EQ(m.numberText, "555-0199");
    EXPECT_EQ(ctx.call.NumberText, "555-0199");

    keypad.ResetKeys();
    EXPECT_FALSE(m.EntryShown || m.prevNextVisible || m.phoneListEnabled || m.clrEnabled ||
                 m.dialEnabled || m.aMenuEnabled || m.rmMenuEnabled);
    EXPECT_EQ(m.nameText, "");
    EXPECT_EQ(m.numberText, "");
    EXPECT_EQ(m.bookLabel, "");
}

TEST_F(KeypadTest, DialAndStartStopKeysGoToTheDialer) {
    // Unlike Enter in an empty box, the dial button is passed on with no number typed.
    keypad.DialPressed();
    keypad.StartStopPressed();
    EXPECT_EQ(actions.dials, 1);
    EXPECT_EQ(actions.startStops, 1);
}

}  // namespace
