// Calls through the SIP line as a person makes them, through the real
// windows: the line is set up in Com Port Setup, and a real baresip on the
// loopback address answers, rejects or lets the call ring. The program's
// clock is fake; every event of the call comes from the real line. Skips
// with the reason where baresip cannot run.
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QTimer>
#include <QtTest/QTest>

#include "baresippeer.h"
#include "base/appcontext.h"
#include "journey.h"
#include "mainwin/mainwindow.h"
#include "mainwin/menucommand.h"
#include "platform/codec.h"
#include "platform/profilefile.h"

namespace {

using Kind = BaresipEvent::Kind;

class SipJourney : public Journey {
protected:
    void SetUp() override {
        QString why = BaresipMissing();
        if (!why.isEmpty()) GTEST_SKIP() << why.toStdString();
        // No desktop secret store here: the program says so and asks.
        qunsetenv("DBUS_SESSION_BUS_ADDRESS");
        linePort = FreeSipPort();
        peer = std::make_unique<BaresipPeer>("5550123", FreeSipPort(linePort));
        if (!peer->Start(&why)) GTEST_SKIP() << why.toStdString();
        ProfileFile ini(QStringLiteral("Vokari.ini"));
        WriteLoopbackSipSettings(ini, linePort, *peer);
        // The account is what the person types into the setup window.
        ini.RemoveKey(u"SIP", u"Account");
        ini.RemoveKey(u"SIP", u"Domain");
        TempDataDir::Write("VokaLst2.dat", Entry("Smith, Al", "555-0123", 1).ToBytes());
        peer->onEvent = [this](const BaresipEvent& e) {
            if (e.kind == Kind::Incoming) ++rings;
            if (onPeerEvent) onPeerEvent(e);
        };
    }

    // File > Com Port Setup: SIP:, the account and the far end's domain.
    void ChooseSipLine(const QString& volumeHi) {
        person.When(
            "File > Com Port Setup", [this] { return Idle(); },
            [this] { main().menu().Action(MenuCommand::ComPortSetup)->trigger(); });
        person.Answers("Com Port Setup", [this, volumeHi](QWidget* w) {
            Person::Click(w, "SIP");
            Person::Type(w, "SIP account", QStringLiteral("sip:line@127.0.0.1:%1").arg(linePort));
            Person::Type(w, "SIP domain", peer->Domain());
            auto* hi = Person::Find<QLineEdit>(w, "Hi Redial Vol");
            ASSERT_NE(hi, nullptr);
            hi->selectAll();
            QTest::keyClicks(hi, volumeHi);
            Person::Click(w, "Set");
        });
    }
    // The first dial: no secret store, so the password is asked; none is given.
    void NoPassword() {
        person.Answers(
            "Vokari", [](QWidget* w) { Person::Answer(w, QMessageBox::Ok); }, "secret store");
        person.Answers("SIP Password", [](QWidget* w) { Person::Click(w, "&Cancel"); });
    }
    void DialSmith() {
        ChooseFromBook(2, "sm");
        Press("Dial", "Dial");
    }
    static QWidget* ProgressWindow() {
        QWidget* w = QApplication::activeModalWidget();
        return w && w->windowTitle() == "Dial Progress" ? w : nullptr;
    }
    static bool ProgressShows(const QString& text) {
        QWidget* w = ProgressWindow();
        if (!w) return false;
        for (QLabel* l : w->findChildren<QLabel*>())
            if (l->text() == text) return true;
        return false;
    }
    QStringList LogLines() const {
        return Ansi::Decode(TempDataDir::Read("Vokatel2.txt")).split("\r\n");
    }
    // The far end picks up (or turns the call away) a moment after it rings,
    // as a person would.
    static void Later(std::function<void()> act) { QTimer::singleShot(300, std::move(act)); }
    FakeClock& Fake() { return static_cast<FakeClock&>(clock()); }

    int linePort = 0;
    std::unique_ptr<BaresipPeer> peer;
    std::function<void(const BaresipEvent&)> onPeerEvent;
    int rings = 0;
};

// Dial, the far end answers and later hangs up: the call is timed from the
// answer and logged with its minutes, without a key pressed.
TEST_F(SipJourney, AnsweredThenHungUpByTheFarEndIsLoggedWithItsMinutes) {
    onPeerEvent = [this](const BaresipEvent& e) {
        if (e.kind == Kind::Incoming) Later([this] { peer->Accept(); });
    };
    ChooseSipLine("0");
    DialSmith();
    NoPassword();
    person.Answers("Dial Progress", [](QWidget*) {});  // the answer closes it
    person.When(
        "the call is timed", [this] { return Idle() && ctx().call.TimerDisplay; },
        [this] {
            EXPECT_EQ(ctx().main.startStopCaption, "&Stop");
            Fake().Advance(125000);
            peer->HangUp();
        });
    CloseWhen("the call is over", [this] { return Idle() && !ctx().call.Dialing; });

    ASSERT_EQ(Run(), StartResult::Running);
    EXPECT_EQ(rings, 1);
    const QStringList lines = LogLines();
    ASSERT_EQ(lines.size(), 8) << lines.join('|').toStdString();
    EXPECT_EQ(lines[6].mid(20, 24), QString("Smith, Al").leftJustified(24));
    EXPECT_EQ(lines[6].mid(62, 8).trimmed(), "3") << lines[6].toStdString();  // 2:05 started 3
    EXPECT_EQ(ProfileFile("Vokari.ini").Read(u"SIP", u"Account", 256),
              QStringLiteral("sip:line@127.0.0.1:%1").arg(linePort));
}

// Busy, the automatic redial, answered; "&Stop" hangs up.
TEST_F(SipJourney, BusyIsRedialledThenAnsweredAndStopHangsUp) {
    onPeerEvent = [this](const BaresipEvent& e) {
        if (e.kind != Kind::Incoming) return;
        if (rings == 1)
            Later([this] { peer->HangUp(); });  // "486 Rejected"
        else
            Later([this] { peer->Accept(); });
    };
    ChooseSipLine("2");
    DialSmith();
    NoPassword();
    person.Answers("Dial Progress", [](QWidget*) {});  // busy closes it
    person.Answers("Dial Progress", [](QWidget*) {});  // the answer closes it
    person.When(
        "the call is timed", [this] { return Idle() && ctx().call.TimerDisplay; },
        [this] { Fake().Advance(40000); });
    // The person stops once the main window's clock has shown the time.
    person.When(
        "40 seconds later", [this] { return Idle() && ctx().main.elapsedText == "00:00:40"; },
        [this] { Person::Click(&main(), "Start/Stop"); });
    person.When(
        "the far end hears the hang-up", [this] { return Idle() && !ctx().call.Dialing; },
        [this] { EXPECT_TRUE(peer->WaitFor(Kind::Closed)); });
    CloseWhen("close", [this] { return Idle(); });

    ASSERT_EQ(Run(), StartResult::Running);
    EXPECT_EQ(rings, 2);
    const QStringList lines = LogLines();
    ASSERT_EQ(lines.size(), 8) << lines.join('|').toStdString();
    EXPECT_EQ(lines[6].mid(62, 8).trimmed(), "1") << lines[6].toStdString();
}

// Cancel while it rings: the far end's phone stops ringing, nothing is logged.
TEST_F(SipJourney, CancelWhileItRingsHangsUp) {
    ChooseSipLine("0");
    DialSmith();
    NoPassword();
    person.Answers("Dial Progress", [](QWidget*) {});
    person.When(
        "it rings", [] { return ProgressShows("Ringing"); },
        [] { Person::Click(ProgressWindow(), "Cancel"); });
    person.When(
        "the far end stops ringing", [this] { return Idle() && !ctx().call.Dialing; },
        [this] { EXPECT_TRUE(peer->WaitFor(Kind::Closed)); });
    CloseWhen("close", [this] { return Idle(); });

    ASSERT_EQ(Run(), StartResult::Running);
    EXPECT_EQ(rings, 1);
    EXPECT_TRUE(TempDataDir::Read("Vokatel2.txt").isEmpty());
    EXPECT_EQ(ctx().main.elapsedText, "00:00:00");
}

}  // namespace
