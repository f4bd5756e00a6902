// The SIP line against real baresip processes on the loopback address: the
// program's line and a callee that the test drives. Skips with the reason
// where baresip cannot run.
#include "dialer/sipline.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFileInfo>
#include <memory>

#include "baresippeer.h"
#include "contextfixture.h"
#include "qtapp.h"

namespace {

using Report = CallLine::Report;
using Kind = BaresipEvent::Kind;

// Used both as the callee's name and as the number dialled, so that the request URI addresses the
// peer.
constexpr char kNumber[] = "5550123";

// Gives each test a running callee and a line that is set up but not yet open. Reports from the
// line collect in a list, and waited marks how far the test has read it, so a report that arrives
// early is kept until it is asked for.
class SipLineTest : public ContextFixture {
protected:
    void SetUp() override {
        EnsureApplication();
        QString why = BaresipMissing();
        if (!why.isEmpty()) GTEST_SKIP() << why.toStdString();
        linePort = FreeSipPort();
        // The two processes share the loopback address, so they need different ports; the line's
        // port is passed along for that reason. The peer must be running before the settings are
        // written from it.
        peer = std::make_unique<BaresipPeer>(kNumber, FreeSipPort(linePort));
        if (!peer->Start(&why)) GTEST_SKIP() << why.toStdString();
        WriteLoopbackSipSettings(ctx.ini, linePort, *peer);
        line = std::make_unique<SipLine>(ctx);
        line->onReport = [this](Report r, const QString& text) { reports.push_back({r, text}); };
    }

    // Handles events until the line has reported `r` (after the reports
    // already waited for); its text.
    std::optional<QString> WaitReport(Report r, int ms = 10000) {
        QDeadlineTimer deadline(ms);
        for (;;) {
            // Reports that do not match are passed over for good, so waits must follow the order
            // of the reports. After Ringing and Answered, waiting for Answered first means that a
            // later wait for Ringing misses the earlier one.
            for (; waited < reports.size(); ++waited) {
                if (reports[waited].first == r) return reports[waited++].second;
            }
            // Checked after the list has been read, so reports from the last round of events still
            // count.
            if (deadline.hasExpired()) return std::nullopt;
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        }
    }
    // Returns while the call is ringing at the peer, not yet answered. A failed assertion here
    // leaves only the helper.
    void Dial() {
        ASSERT_TRUE(line->Open()) << prompter.Texts().join('|').toStdString();
        ASSERT_TRUE(line->Dial(SipRequestUri(ReadSipSettings(ctx.ini), kNumber)));
        ASSERT_TRUE(peer->WaitFor(Kind::Incoming));
    }
    void DialAndAnswer() {
        Dial();
        peer->Accept();
        ASSERT_TRUE(WaitReport(Report::Answered));
        ASSERT_TRUE(peer->WaitFor(Kind::Established));
    }
    // Looks through the whole list, including reports already waited for, which suits checks that
    // something never came.
    bool Reported(Report r) const {
        return std::any_of(reports.begin(), reports.end(), [r](auto& p) { return p.first == r; });
    }

    int linePort = 0;
    std::unique_ptr<BaresipPeer> peer;
    std::unique_ptr<SipLine> line;
    std::vector<std::pair<Report, QString>> reports;
    size_t waited = 0;
};

TEST_F(SipLineTest, AnAnsweredCallEndsWhenTheFarEndHangsUp) {
    Dial();
    EXPECT_TRUE(WaitReport(Report::Ringing));
    EXPECT_TRUE(line->InCall());
    peer->Accept();
    ASSERT_TRUE(WaitReport(Report::Answered));
    ASSERT_TRUE(peer->WaitFor(Kind::Established));
    peer->HangUp();
    EXPECT_TRUE(WaitReport(Report::HungUp));
    EXPECT_FALSE(line->InCall());
    EXPECT_TRUE(prompter.shown.empty()) << prompter.Texts().join('|').toStdString();
}

TEST_F(SipLineTest, ARejectedCallIsBusyWithItsReason) {
    Dial();
    ASSERT_TRUE(WaitReport(Report::Ringing));
    // The call has not been accepted yet, so hanging up at the peer rejects it, and the line
    // reports Busy instead of HungUp.
    peer->HangUp();
    EXPECT_EQ(WaitReport(Report::Busy), QStringLiteral("486 Rejected"));
    EXPECT_FALSE(line->InCall());
    // The line is free again: the redial rings once more.
    ASSERT_TRUE(line->Dial(SipRequestUri(ReadSipSettings(ctx.ini), kNumber)));
    EXPECT_TRUE(peer->WaitFor(Kind::Incoming));
}

TEST_F(SipLineTest, HangingUpWhileItRingsEndsTheCallAtTheFarEnd) {
    Dial();
    ASSERT_TRUE(WaitReport(Report::Ringing));
    line->HangUp();
    EXPECT_TRUE(peer->WaitFor(Kind::Closed));
    EXPECT_FALSE(line->InCall());
    // Hanging up on our side is no news to the caller, so none of the reports for a call that
    // ended otherwise may appear.
    EXPECT_FALSE(Reported(Report::Busy) || Reported(Report::Failed) || Reported(Report::HungUp));
}

TEST_F(SipLineTest, TonesReachTheFarEndAndOurHangUpEndsTheCall) {
    DialAndAnswer();
    for (QChar d : QStringLiteral("1#9*")) line->SendTone(d);
    line->SendTone(u'x');  // no tone: nothing is sent
    // Four valid tones give four reports; the "x" before this gives none.
    for (int i = 0; i < 4; ++i) ASSERT_TRUE(WaitReport(Report::ToneSent));
    QDeadlineTimer deadline(5000);
    // A wait may time out without harm, since the loop goes by the tones collected so far and
    // gives up after five seconds.
    while (peer->TonesReceived().size() < 4 && !deadline.hasExpired())
        peer->WaitFor(Kind::ToneReceived, 200);
    EXPECT_EQ(peer->TonesReceived(), QStringLiteral("1#9*"));
    line->HangUp();
    EXPECT_TRUE(peer->WaitFor(Kind::Closed));
    EXPECT_FALSE(Reported(Report::HungUp));
}

TEST_F(SipLineTest, ThePasswordGoesOnStandardInputAndIntoNoFile) {
    const QString secret = QStringLiteral("s3cret-Pass");
    QStringList asked;
    line->passwordFor = [&](const QString& account) {
        asked << account;
        return std::optional<QString>(secret);
    };
    Dial();
    // The password is asked for once, with the full account address.
    EXPECT_EQ(asked, QStringList{QStringLiteral("sip:line@127.0.0.1:%1").arg(linePort)});
    const QByteArray accounts = TempDataDir::Read("baresip/accounts");
    // The accounts file names the user but leaves the password out.
    EXPECT_TRUE(accounts.contains(";auth_user=line")) << accounts.toStdString();
    EXPECT_FALSE(accounts.contains("auth_pass"));
    for (const QString& name : {QStringLiteral("baresip/accounts"),
                                QStringLiteral("baresip/config"), QStringLiteral("Vokari.ini")})
        EXPECT_FALSE(TempDataDir::Read(name).contains(secret.toUtf8())) << name.toStdString();
    struct stat info {};
    ASSERT_EQ(::stat("baresip", &info), 0);
    // The mask drops the file type bits. Only the owner may enter the directory or read the
    // accounts file.
    EXPECT_EQ(info.st_mode & 0777, 0700u);
    ASSERT_EQ(::stat("baresip/accounts", &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600u);

    // Too long for baresip's buffer: refused before anything starts.
    line->Shutdown();
    // One character over the limit of 63. The line was shut down first, so Open has to start
    // baresip again and asks for the password anew.
    line->passwordFor = [](const QString&) { return std::optional<QString>(QString(64, u'p')); };
    EXPECT_FALSE(line->Open());
    EXPECT_FALSE(line->Running());
    ASSERT_EQ(prompter.shown.size(), 1u);
    EXPECT_TRUE(prompter.shown[0].text.contains("at most 63 characters"));
}

// Missing, refused at start, crashed or hung: one message each, the line
// counts as closed, and the next dial starts baresip afresh.
TEST_F(SipLineTest, ABaresipThatFailsIsToldOnceAndTheLineCountsAsClosed) {
    ctx.ini.Write(u"SIP", u"Baresip", QStringLiteral("/nonexistent/baresip"));
    EXPECT_FALSE(line->Open());
    // Without the key the default program is used again, so the next failure comes from the port
    // alone.
    ctx.ini.RemoveKey(u"SIP", u"Baresip");

    // Its port taken by another baresip.
    BaresipPeer squatter("x", linePort);
    QString why;
    ASSERT_TRUE(squatter.Start(&why)) << why.toStdString();
    EXPECT_FALSE(line->Open());
    EXPECT_FALSE(line->Running());
    // One message for each failed Open, in the order of the attempts.
    ASSERT_EQ(prompter.shown.size(), 2u);
    EXPECT_TRUE(prompter.shown[0].text.contains("Unable to start baresip"))
        << prompter.Texts().join('|').toStdString();
    EXPECT_TRUE(prompter.shown[1].text.contains("Address already in use"))
        << prompter.Texts().join('|').toStdString();
}

TEST_F(SipLineTest, ACrashDuringACallIsToldOnceAndTheNextDialStartsItAgain) {
    DialAndAnswer();
    // Kept for the comparison at the end, where a different process id proves that Open started a
    // new baresip.
    const qint64 first = line->ProcessId();
    ::kill(static_cast<pid_t>(first), SIGKILL);
    // SIGKILL cannot be caught, so baresip ends without a word and the line has to notice the loss
    // by itself.
    ASSERT_TRUE(WaitReport(Report::Lost));
    EXPECT_FALSE(line->InCall());
    ASSERT_EQ(prompter.shown.size(), 1u);
    EXPECT_TRUE(prompter.shown[0].text.contains("baresip stopped"))
        << prompter.Texts().join('|').toStdString();
    EXPECT_EQ(prompter.shown[0].icon, Prompter::Icon::Critical);
    ASSERT_TRUE(line->Open());
    EXPECT_NE(line->ProcessId(), first);
}

TEST_F(SipLineTest, ABaresipThatStopsAnsweringIsLost) {
    ASSERT_TRUE(line->Open());
    ::kill(static_cast<pid_t>(line->ProcessId()), SIGSTOP);
    // The stopped process still exists, so Dial succeeds; the failure shows only when no answer
    // comes.
    ASSERT_TRUE(line->Dial(SipRequestUri(ReadSipSettings(ctx.ini), kNumber)));
    // The line waits kAnswerMs before it gives up, so the test must wait longer than that, here by
    // five seconds.
    ASSERT_TRUE(WaitReport(Report::Lost, SipLine::kAnswerMs + 5000));
    EXPECT_FALSE(line->Running());
    ASSERT_EQ(prompter.shown.size(), 1u);
    EXPECT_TRUE(prompter.shown[0].text.contains("does not answer"));
}

// Shutdown in the middle of a call must end it properly: the peer sees it closed, and the intended
// end of baresip is not reported as a crash.
TEST_F(SipLineTest, ShutdownHangsUpAndEndsBaresip) {
    DialAndAnswer();
    line->Shutdown();
    EXPECT_FALSE(line->Running());
    EXPECT_TRUE(peer->WaitFor(Kind::Closed));
    EXPECT_TRUE(prompter.shown.empty()) << prompter.Texts().join('|').toStdString();
}

}  // namespace
