// Dialing as a person does it, through the real windows and a modem on a
// pseudo-terminal: a busy line and its redial, the call timed and logged, the
// follow-on digits and the tone keypad, and the program closed at the awkward
// moments of a dial. Every journey ends with the modem hung up, the port
// closed and nothing sent after the close but the hang-up.
#include <QLineEdit>
#include <QtTest/QTest>

#include "base/appcontext.h"
#include "base/bookrecord.h"
#include "journey.h"
#include "mainwin/mainwindow.h"
#include "platform/codec.h"

namespace {

bool IsHangUp(const QByteArray& command) {
    return command == "ATV1H0" || command.startsWith("ATL");
}

class DialingJourney : public Journey {
protected:
    // Book 2 as the user has it: two entries, Smith with a follow-on sequence.
    void WriteBookTwo(const QString& smithSpecial = QString()) {
        BookRecord smith = Entry("Smith, Al", "555-0123", 2);
        smith.Special = smithSpecial;
        bookTwo = Entry("Jones, Bo", "555-0101", 1).ToBytes() + smith.ToBytes();
        TempDataDir::Write("VokaLst2.dat", bookTwo);
    }
    // Smith's number into the number box.
    void ChooseSmith() { ChooseFromBook(2, "sm"); }
    // On real time: Smith, whose entry sends "12" once connected, dialled and
    // reported connected; the tone keypad comes next.
    void ConnectToSmithWithFollowOn() {
        UseSystemClock();
        WriteBookTwo("12");
        ChooseModem("0");
        ChooseSmith();
        Press("Dial", "Dial");
        person.Answers("Dial Progress", [](QWidget* w) { Person::Click(w, "Connected"); });
    }
    void SetRedialDelay(const QString& seconds) {
        person.When(
            "File > Options", [this] { return Idle(); },
            [this] { main().menu().Action(MenuCommand::Options)->trigger(); });
        person.Answers("Vokari Options", [seconds](QWidget* w) {
            auto* delay = Person::Find<QLineEdit>(w, "Redial delay (seconds)");
            ASSERT_NE(delay, nullptr);
            delay->selectAll();
            QTest::keyClicks(delay, seconds);
            Person::Click(w, "Set");
        });
    }
    // After the close: the port is closed and the modem was hung up last.
    void ExpectHungUpAndClosed() {
        EXPECT_EQ(pty.OpenCount(), 1) << "the port is still open";
        const QList<QByteArray> sent = modem->Texts();
        ASSERT_FALSE(sent.isEmpty());
        qsizetype last = sent.size() - 1;
        while (last > 0 && sent[last].startsWith("ATL")) --last;
        EXPECT_EQ(sent[last], "ATV1H0") << sent.join(' ').toStdString();
        for (const QByteArray& c : CommandsAfterClose())
            EXPECT_TRUE(IsHangUp(c)) << "sent after the close: " << c.toStdString();
        EXPECT_EQ(TempDataDir::Read("VokaLst2.dat"), bookTwo);
    }
    QStringList LogLines() const {
        return Ansi::Decode(TempDataDir::Read("Vokatel2.txt")).split("\r\n");
    }

    QByteArray bookTwo;
};

// Busy, redial, connected, 65 seconds, stop: one line in book 2's log, and the
// books answer again once the redial is over.
TEST_F(DialingJourney, ABusyLineIsRedialledThenTheCallIsTimedAndLogged) {
    WriteBookTwo();
    modem->dialReplies = {"7\r", ""};
    ChooseModem("2");
    ChooseSmith();
    Press("Dial", "Dial");
    person.Answers("Dial Progress", [](QWidget*) {});  // the modem says busy; it closes itself
    person.Answers("Dial Progress", [](QWidget* w) { Person::Click(w, "Connected"); });
    person.When(
        "the call is timed", [this] { return Idle() && ctx().call.TimerDisplay; },
        [this] {
            EXPECT_EQ(modem->DialCount(), 2);
            EXPECT_FALSE(ctx().call.RedialPending);
            static_cast<FakeClock&>(clock()).Advance(65000);
        });
    // The clock of the main window has shown the time that passed.
    person.When(
        "65 seconds later", [this] { return Idle() && ctx().main.elapsedText.startsWith("00:01"); },
        [this] { Person::Click(&main(), "Start/Stop"); });
    // The books work again after the redial: the chooser opens, not a refusal.
    Press("B&2 again", "B&2");
    person.Answers("Book 2", [](QWidget* w) { Person::Click(w, "Cancel"); });
    CloseWhen("close", [this] { return Idle(); });

    ASSERT_EQ(Run(), StartResult::Running);
    const QStringList lines = LogLines();
    ASSERT_EQ(lines.size(), 8) << lines.join('|').toStdString();
    EXPECT_EQ(lines[6].mid(20, 24), QString("Smith, Al").leftJustified(24));
    EXPECT_EQ(lines[6].mid(62).trimmed(), "2") << lines[6].toStdString();
    const QList<QByteArray> sent = modem->Texts();
    ASSERT_GE(sent.size(), 6);
    EXPECT_TRUE(sent[0].startsWith("ATQ0X4V0E1M1L2")) << sent.join(' ').toStdString();
    EXPECT_EQ(sent[1], "ATDT555-0123");
    EXPECT_EQ(sent[2], "ATV1H0");
    ExpectHungUpAndClosed();
}

// Closed in the redial delay: the delay ends at once, nothing is dialled again.
TEST_F(DialingJourney, ClosedInTheRedialDelayItDialsNoMore) {
    UseSystemClock();
    WriteBookTwo();
    modem->dialReplies = {"7\r", ""};
    ChooseModem("2");
    SetRedialDelay("3");
    ChooseSmith();
    Press("Dial", "Dial");
    person.Answers("Dial Progress", [](QWidget*) {});
    CloseWhen("in the redial delay", [this] { return Idle() && ctx().call.RedialPending; });

    ASSERT_EQ(Run(), StartResult::Running);
    EXPECT_EQ(modem->DialCount(), 1);
    EXPECT_LT(modem->Now() - closedAtMs, 2500) << "the close waited for the delay";
    ExpectHungUpAndClosed();
}

// The tone keypad: "&Stop" ends the call and with it the keypad; closing then
// leaves nothing waiting.
TEST_F(DialingJourney, StopInTheToneKeypadThenCloseEndsEverything) {
    ConnectToSmithWithFollowOn();
    person.When(
        "the tone keypad is up", [this] { return Idle() && ctx().call.ToneKeypadMode; },
        [this] {
            EXPECT_TRUE(modem->Texts().contains("ATDT12;"));
            Person::Click(&main(), "1");
            // A person stops once the tone is heard: the port writes its
            // buffer from the event loop, and the digit must not be counted
            // as sent after the close.
            EXPECT_TRUE(
                QTest::qWaitFor([this] { return modem->Texts().contains("ATDT1;"); }, 5000));
            Person::Click(&main(), "Start/Stop");
        });
    CloseWhen("close after the call", [this] { return Idle() && !ctx().call.Dialing; });

    ASSERT_EQ(Run(), StartResult::Running);
    EXPECT_TRUE(modem->Texts().contains("ATDT1;"));
    const QStringList lines = LogLines();
    ASSERT_EQ(lines.size(), 8) << lines.join('|').toStdString();
    ExpectHungUpAndClosed();
}

// Closing while the tone keypad runs a timed call is refused; "D&one" then
// hangs up, and the close goes through.
TEST_F(DialingJourney, CloseDuringTheTimedCallIsRefusedAndDoneHangsUp) {
    ConnectToSmithWithFollowOn();
    person.When(
        "close in the tone keypad", [this] { return Idle() && ctx().call.ToneKeypadMode; },
        [this] { EXPECT_FALSE(Person::CloseBox(&main())); });
    person.Answers(
        "Error", [](QWidget* w) { Person::Key(w, Qt::Key_Return); },
        "Timer running or Redial in progress - Stop it first");
    person.When(
        "Done", [this] { return Idle() && ctx().call.ToneKeypadMode; },
        [this] { Person::Click(&main(), "Done"); });
    person.When(
        "Stop", [this] { return Idle() && !ctx().call.ToneKeypadMode; },
        [this] { Person::Click(&main(), "Start/Stop"); });
    CloseWhen("close", [this] { return Idle() && !ctx().call.Dialing; });

    ASSERT_EQ(Run(), StartResult::Running);
    ExpectHungUpAndClosed();
}

// The progress window is modal: the main window's close box does nothing
// while it is open; Cancel hangs up, and then the program closes.
TEST_F(DialingJourney, TheCloseBoxIsBlockedWhileTheProgressWindowIsOpen) {
    WriteBookTwo();
    ChooseModem("0");
    ChooseSmith();
    Press("Dial", "Dial");
    person.Answers("Dial Progress", [this](QWidget* w) {
        EXPECT_FALSE(Person::CloseBox(&main()));
        EXPECT_TRUE(main().isVisible());
        Person::Click(w, "Cancel");
    });
    CloseWhen("close", [this] { return Idle() && !ctx().call.Dialing; });

    ASSERT_EQ(Run(), StartResult::Running);
    EXPECT_EQ(modem->DialCount(), 1);
    ExpectHungUpAndClosed();
}

}  // namespace
