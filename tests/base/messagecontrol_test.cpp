/*
 * Tests the messages a user can turn off. ShowMessage looks up the key MS<n> in [MsgOptions],
 * hands the text to the view unless the switch reads as 0, and returns whether the user cancelled;
 * a ticked box answered with OK stores "0". ResetMessages turns the switches on again and reports
 * through the prompter. The fixture and the control work on the same file, so each test can plant
 * a switch or read back what was stored.
 */
#include "base/messagecontrol.h"

#include <gtest/gtest.h>

#include <QDir>

#include "platform/profilefile.h"
#include "scriptedmessageview.h"
#include "scriptedprompter.h"
#include "tempdatadir.h"

namespace {

class MessageControlTest : public ::testing::Test {
protected:
    void WriteIni(const QByteArray& text) {
        TempDataDir::Write(QStringLiteral("Vokari.ini"), text);
    }
    // Gives nullopt for a missing key and an empty string for a key without a value. The limit of
    // 64 is wide enough to see the test values whole, such as "0001".
    std::optional<QString> Stored(int n) const {
        return ini.Lookup(u"MsgOptions", MessageControl::KeyOf(n), 64);
    }

    // Members are built in this order: the directory comes before the settings file that is looked
    // up in it, and the control comes last because it takes the three objects above it.
    TempDataDir dir;
    ProfileFile ini{QStringLiteral("Vokari.ini")};
    ScriptedPrompter prompter;
    ScriptedMessageView view;
    MessageControl control{ini, prompter, view};
};

TEST_F(MessageControlTest, StoredValueDecidesWhetherTheMessageIsShown) {
    struct Case {
        const char* line;  // the [MsgOptions] line for MS5, or nullptr for none
        bool shown;
    };
    const Case cases[] = {
        {nullptr, true},      // never turned off
        {"MS5=-1", true},     // turned on again
        {"MS5=", true},       // an empty value counts as missing
        {"MS5=1", true},      // any non-zero number
        {"MS5=0", false},     // turned off
        {"MS5=abc", false},   // no number reads as 0
        {"MS5=0001", false},  // read through 4 characters: "000"
        {"MS5=-100", true},   // "-10"
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line ? c.line : "(no key)");
        // MS4 is off in every case, which must have no effect on message 5.
        QByteArray file = "[MsgOptions]\r\nMS4=0\r\n";
        if (c.line) file += QByteArray(c.line) + "\r\n";
        WriteIni(file);
        view.texts.clear();
        // The scripted answer is Cancel, so a result of true is possible only if the window was
        // shown.
        view.answers = {{true, false}};  // Cancel, if the window comes up

        const bool cancelled = control.ShowMessage(QStringLiteral("You made changes"), 5);

        EXPECT_EQ(cancelled, c.shown);
        EXPECT_EQ(view.texts.size(), c.shown ? 1 : 0);
        // Skips the four characters "MS5=", so the line "MS5=" expects an empty value and not a
        // missing one.
        EXPECT_EQ(Stored(5), c.line ? std::optional(QString::fromLatin1(c.line + 4)) : std::nullopt)
            << "showing a message must not change its switch";
    }
    EXPECT_TRUE(prompter.shown.empty());
}

TEST_F(MessageControlTest, AnswersAndCheckBox) {
    struct Case {
        MessageResult answer;
        bool cancelled;
        std::optional<QString> stored;
    };
    // OK without the tick stores nothing at all, not even "-1".
    const Case cases[] = {
        {{false, false}, false, std::nullopt},
        {{true, false}, true, std::nullopt},
        {{false, true}, false, QStringLiteral("0")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.answer.cancelled << c.answer.doNotShowAgain);
        // Otherwise a "0" stored by an earlier case would keep the message from showing.
        QFile::remove(QStringLiteral("Vokari.ini"));
        view.texts.clear();
        view.answers = {c.answer};

        EXPECT_EQ(control.ShowMessage(QStringLiteral("Ready Windows Printer"), 2), c.cancelled);
        EXPECT_EQ(view.texts, QStringList{QStringLiteral("Ready Windows Printer")});
        EXPECT_EQ(Stored(2), c.stored);
    }
}

TEST_F(MessageControlTest, TurnedOffByTheCheckBoxStaysOffAndAnswersOk) {
    view.answers = {{false, true}};
    EXPECT_FALSE(control.ShowMessage(QStringLiteral("text"), 4));
    // This Cancel must stay unused by message 4, which is off and answers OK without asking the
    // view. Message 7 below then takes it and returns true.
    view.answers = {{true, false}};
    EXPECT_FALSE(control.ShowMessage(QStringLiteral("text"), 4));
    EXPECT_EQ(view.texts.size(), 1);
    EXPECT_TRUE(control.ShowMessage(QStringLiteral("other"), 7)) << "others stay on";
}

TEST_F(MessageControlTest, SwitchIsReadAtEveryCall) {
    const QString text = QStringLiteral("The text will be placed into the Notepad Editor.");
    EXPECT_FALSE(control.ShowMessage(text, 7));
    WriteIni("[MsgOptions]\r\nMS7=0\r\n");
    EXPECT_FALSE(control.ShowMessage(text, 7));
    WriteIni("[MsgOptions]\r\nMS7=-1\r\n");
    EXPECT_FALSE(control.ShowMessage(text, 7));
    // All three calls return false, so only the count tells them apart: shown, hidden, shown.
    EXPECT_EQ(view.texts.size(), 2);
}

TEST_F(MessageControlTest, YesNoButtonsReachTheWindowAndNoCancels) {
    view.answers = {{true, false}};
    EXPECT_TRUE(control.ShowMessage(QStringLiteral("Is this OK?"), 8, MessageButtons::YesNo));
    // Without a buttons argument the window gets OK and Cancel. The one scripted answer is used
    // up, and the view then answers OK.
    EXPECT_FALSE(control.ShowMessage(QStringLiteral("OK?"), 1));
    ASSERT_EQ(view.yesNo.size(), 2u);
    EXPECT_TRUE(view.yesNo[0]);
    EXPECT_FALSE(view.yesNo[1]);
}

TEST_F(MessageControlTest, SwitchThatCannotBeWrittenLeavesTheMessageOnSilently) {
    ASSERT_TRUE(QDir().mkdir(QStringLiteral("Vokari.ini")));  // a settings file nobody can write
    // The first answer ticks the box, but the "0" cannot be stored, so the second call must show
    // the message again.
    view.answers = {{false, true}, {false, false}};
    EXPECT_FALSE(control.ShowMessage(QStringLiteral("text"), 3));
    EXPECT_FALSE(control.ShowMessage(QStringLiteral("text"), 3));
    EXPECT_EQ(view.texts.size(), 2);
    EXPECT_TRUE(prompter.shown.empty());
}

TEST_F(MessageControlTest, ResetTurnsOnWhatWasTurnedOffAndAddsNoKeys) {
    // MS1 and MS10 are the ends of the range and MS11 lies just past it. MS3 holds text that reads
    // as 0, MS5 is empty, and the MS4 in another section must not be touched.
    WriteIni(
        "[MsgOptions]\r\nMS1=0\r\nMS2=-1\r\nMS3=abc\r\nMS5=\r\nMS9=0\r\nMS10=0\r\nMS11=0\r\n"
        "[Other]\r\nMS4=0\r\n");

    control.ResetMessages();

    EXPECT_EQ(Stored(1), QStringLiteral("-1"));
    EXPECT_EQ(Stored(2), QStringLiteral("-1"));
    // "abc" counts as turned off, so it is reset like a "0".
    EXPECT_EQ(Stored(3), QStringLiteral("-1"));
    EXPECT_EQ(Stored(4), std::nullopt);
    EXPECT_EQ(Stored(5), QString()) << "present but empty is left alone";
    for (int n : {6, 7, 8}) EXPECT_EQ(Stored(n), std::nullopt) << n;
    EXPECT_EQ(Stored(9), QStringLiteral("-1"));
    EXPECT_EQ(Stored(10), QStringLiteral("-1"));
    EXPECT_EQ(Stored(11), QStringLiteral("0")) << "only the ten messages";
    EXPECT_EQ(ini.Read(u"Other", u"MS4", 4), QStringLiteral("0"));
    EXPECT_EQ(prompter.Texts(), QStringList{QStringLiteral("All messages are reset")});

    EXPECT_FALSE(control.ShowMessage(QStringLiteral("back on"), 1));
    EXPECT_EQ(view.texts.size(), 1);
}

TEST_F(MessageControlTest, ResetWithoutSettingsFileStillReports) {
    control.ResetMessages();
    // There is no switch to turn on, and a reset adds no keys, so no file appears either.
    EXPECT_FALSE(TempDataDir::Exists(QStringLiteral("Vokari.ini")));
    EXPECT_EQ(prompter.Texts(), QStringList{QStringLiteral("All messages are reset")});
}

}  // namespace
