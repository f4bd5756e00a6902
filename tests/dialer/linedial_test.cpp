// The dial sequence on the port "SIP:", with a line double whose reports the
// test gives while the progress window is open: each report's effect on the
// window and the call, the redial loop, the ring time and the far end's hang-up.
#include <gtest/gtest.h>

#include <deque>
#include <functional>

#include "contextfixture.h"
#include "dialer/callline.h"
#include "dialer/dialsequence.h"
#include "dialer/modemlink.h"
#include "dialer/sipdial.h"
#include "platform/serialcomport.h"

namespace {

using Report = CallLine::Report;

// Stands in for the line: it records what the dialer asks of it and reports nothing by itself, so
// a call moves on only when a test calls Tell.
class ScriptedLine : public CallLine {
public:
    bool Open() override {
        ++opens;
        return openOk;
    }
    // The call counts as in progress from here, before any answer, so giving up while it still
    // rings is a hang-up on the line.
    bool Dial(const QString& uri) override {
        uris << uri;
        inCall = true;
        return true;
    }
    void SendTone(QChar digit) override { tones += digit; }
    // Counted only while a call is up, so hangUps tells how many live calls the dialer ended, not
    // how often it asked.
    void HangUp() override {
        if (inCall) ++hangUps;
        inCall = false;
    }
    void Shutdown() override {}
    bool InCall() const override { return inCall; }
    // What the line tells, as baresip's events would make it.
    void Tell(Report r, const QString& text = QString()) {
        // These four end the call at the line's side. inCall is cleared before the report goes
        // out, so a HangUp made in response adds nothing to hangUps.
        if (r == Report::Busy || r == Report::Failed || r == Report::HungUp || r == Report::Lost)
            inCall = false;
        onReport(r, text);
    }

    bool openOk = true;
    bool inCall = false;
    int opens = 0;
    int hangUps = 0;
    QStringList uris;
    QString tones;
};

// The progress window: each showing runs the next script, which acts as the line would.
class ScriptedProgress : public DialProgress {
public:
    // Runs the script synchronously, inside the DialKey that showed the window. By its end the
    // script must have got the window closed, through a report that closes it or through Cancel.
    void ShowModal() override {
        open = true;
        ++showings;
        if (scripts.empty()) {
            ADD_FAILURE() << "progress window shown without a script";
        } else {
            // Moved out and removed before it runs, so the queue already stands at the next script
            // if this one leads to another showing.
            auto script = std::move(scripts.front());
            scripts.pop_front();
            script();
        }
        // A real modal window would stay up here. The double records a failure and closes, so the
        // test goes on instead of hanging.
        if (open) {
            ADD_FAILURE() << "the script left the progress window open";
            open = false;
        }
    }
    void Close() override { open = false; }
    void SetResult(const QString& r) override { result = r; }
    QString Result() const override { return result; }
    void SetStatus(const QString& t) override { status = t; }
    void SetPrompt(const QString& t) override { prompt = t; }
    void SetThirdLine(const QString&) override {}

    std::deque<std::function<void()>> scripts;
    bool open = false;
    int showings = 0;
    QString result, status, prompt;
};

class LineDialTest : public ContextFixture {
protected:
    void SetUp() override {
        Settings& s = ctx.settings;
        s.NoModem = false;
        s.PortName = kSipPortName;
        s.CallTimerOn = true;
        ctx.ini.Write(u"SIP", u"Account", QStringLiteral("sip:alice@pbx.example.org"));
        ctx.main.nameText = QStringLiteral("Smith, Al");
        ctx.main.numberText = QStringLiteral("555-0123");
        dialer.SetLine(&line);
        dialer.onLineCallEnded = [this] { ++ended; };
    }
    void OnShow(std::function<void()> script) { progress.scripts.push_back(std::move(script)); }

    SerialComPort port;  // never opened: the modem takes no part
    ModemLink link{ctx, port};
    ScriptedLine line;
    ScriptedProgress progress;
    // Declared after what it is built from, and after line, so it is destroyed before any of them.
    Dialer dialer{ctx, link, progress};
    int ended = 0;
};

// Each report while the call rings, as the progress window and the call show it.
TEST_F(LineDialTest, TheLinesReportsActAsTheModemsRepliesAndTheUsersKeys) {
    struct Case {
        const char* name;
        std::vector<std::pair<Report, const char*>> reports;
        bool userCancels;  // the window stays open until the user's Cancel
        const char* status;
        // True only for the answered case; it is the expected value of the timer, the Dialing
        // flag, the main window's status and the line's own call state.
        bool timed;
        int hangUps;
        int beeps;
    };
    // clang-format off
    const Case cases[] = {
        {"ringing", {{Report::Ringing, "180 Ringing"}}, true, "Ringing", false, 1, 0},
        {"answered", {{Report::Ringing, ""}, {Report::Answered, ""}}, false, "Ringing", true, 0, 0},
        {"busy without redial", {{Report::Busy, "486 Rejected"}}, true, "Busy", false, 0, 1},
        {"failure shows its reason", {{Report::Failed, "404 Not Found"}}, true, "404 Not Found",
         false, 0, 1},
        {"line lost", {{Report::Lost, ""}}, false, "Lift Receiver", false, 0, 0},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ctx.call = CallState{};
        ctx.main.callStatus = QStringLiteral("No Call in Progress");
        // Replaces the whole double, its report handler included, so the line has to be given to
        // the dialer again.
        line = ScriptedLine{};
        dialer.SetLine(&line);
        prompter.beeps = 0;
        // The captures by reference hold because DialKey runs the script within this same pass of
        // the loop.
        OnShow([&] {
            for (const auto& [r, text] : c.reports) line.Tell(r, QString::fromUtf8(text));
            EXPECT_EQ(progress.status, QString::fromUtf8(c.status));
            // An answer and a lost line close the window by themselves; after the other reports it
            // waits for Cancel.
            EXPECT_EQ(progress.open, c.userCancels);
            if (c.userCancels) dialer.Cancel();
        });
        dialer.DialKey();
        EXPECT_EQ(line.uris, QStringList{"sip:5550123@pbx.example.org"});
        EXPECT_EQ(ctx.call.TimerDisplay, c.timed);
        EXPECT_EQ(ctx.call.Dialing, c.timed);
        EXPECT_EQ(ctx.main.callStatus == " Call in Progress ", c.timed);
        // Only the ringing case gives 1: Cancel finds the call still up there, while busy and
        // failed calls are already over.
        EXPECT_EQ(line.hangUps, c.hangUps);
        EXPECT_EQ(line.inCall, c.timed) << "an unanswered call is over on the line";
        EXPECT_EQ(prompter.beeps, c.beeps);
        EXPECT_EQ(progress.showings, 1);
        // Unlike line, progress is kept from case to case, so its count is reset by hand.
        progress.showings = 0;
    }
}

// The first script never cancels, so the busy report itself must close the window; the second
// showing belongs to the redial.
TEST_F(LineDialTest, BusyWithRedialDialsAgainAfterTheDelay) {
    ctx.settings.VolumeHi = 2;
    ctx.settings.RedialDelay = 5;
    OnShow([this] { line.Tell(Report::Busy, "486 Busy Here"); });
    OnShow([this] {
        EXPECT_EQ(progress.status, "Redialing - hang up receiver");
        line.Tell(Report::Answered);
    });
    dialer.DialKey();
    EXPECT_EQ(line.uris.size(), 2);
    // RedialDelay is in seconds and the clock in milliseconds: 5 gives one wait of 5000.
    EXPECT_EQ(clock.yieldingWaits, QList<int>{5000});
    EXPECT_TRUE(ctx.call.TimerDisplay);
    EXPECT_FALSE(ctx.call.RedialPending);
}

TEST_F(LineDialTest, ACallThatRingsPastTheRingTimeIsNotAnswered) {
    OnShow([this] {
        line.Tell(Report::Ringing);
        // One second short of the limit nothing may change; the next 1000 ms reach kRingMs
        // exactly, and that already counts as no answer.
        clock.Advance(Dialer::kRingMs - 1000);
        dialer.PollLine();
        EXPECT_EQ(progress.status, "Ringing");
        EXPECT_EQ(line.hangUps, 0);
        clock.Advance(1000);
        dialer.PollLine();
        EXPECT_EQ(progress.status, "No Answer");
        EXPECT_TRUE(progress.prompt.isEmpty());
        EXPECT_EQ(line.hangUps, 1);
        dialer.PollLine();  // once only
        EXPECT_EQ(prompter.beeps, 1);
        // The timeout hangs up but leaves the window showing "No Answer", so the user still has to
        // close it.
        dialer.Cancel();
    });
    dialer.DialKey();
    EXPECT_FALSE(ctx.call.Dialing);
}

// The far end hangs up: the call ends as "&Stop" ends it, timed by the line's events.
TEST_F(LineDialTest, TheFarEndsHangUpEndsTheCallWithTheLinesMinutes) {
    OnShow([this] {
        clock.Advance(7000);  // ringing
        line.Tell(Report::Answered);
    });
    dialer.DialKey();
    ASSERT_TRUE(ctx.call.TimerDisplay);
    // The call is timed from the answer, not from dialling, so the 7 seconds of ringing are left
    // out.
    EXPECT_EQ(ctx.call.CallStart, clock.Now());
    clock.Advance(125000);
    // Comes after DialKey has returned, with no window open; the dialer must still act on the
    // report.
    line.Tell(Report::HungUp);
    EXPECT_EQ(ended, 1);
    // 125000 ms are 125 s, shown as 00:02:05; with the ringing counted in it would be 132 s.
    EXPECT_EQ(ctx.call.Elapsed, 125);
    EXPECT_EQ(ctx.main.elapsedText, "00:02:05");
}

TEST_F(LineDialTest, TheFollowOnDigitsAndTheKeypadGoAsTones) {
    ctx.call.SpecialOn = true;
    // The '~' sends no tone, so this text yields "12#"; the final 5 in the expected tones comes
    // from the keypad.
    ctx.call.SpecialText = "12~#";
    ctx.call.PauseDigit = 3;
    OnShow([this] { line.Tell(Report::Answered); });
    // Runs when the sequence yields. It does nothing until keypad mode is on, then presses one key
    // and marks the keypad as done.
    clock.onYield = [this] {
        if (!ctx.call.ToneKeypadMode) return;
        dialer.SendTone(u'5');
        ctx.call.ToneKeypadDone = true;
    };
    dialer.DialKey();
    EXPECT_EQ(line.tones, "12#5");
    EXPECT_EQ(clock.waits, (QList<int>{9000, 2000}));
    EXPECT_EQ(line.uris, QStringList{"sip:5550123@pbx.example.org"}) << "no ';' for the follow-on";
    EXPECT_TRUE(line.inCall) << "the answered call goes on after the sequence";
}

TEST_F(LineDialTest, NothingIsDialledWithoutANumberOrALine) {
    // Holds no digit, so the dialer refuses it before it opens the line.
    ctx.main.numberText = " -- ";
    dialer.DialKey();
    ASSERT_EQ(prompter.Texts(), QStringList{"No Number to dial"});
    EXPECT_EQ(line.opens, 0);

    ctx.main.numberText = "555";
    line.openOk = false;  // the line told why itself
    dialer.DialKey();
    EXPECT_TRUE(line.uris.isEmpty());
    EXPECT_FALSE(ctx.call.Dialing);
    // No script is queued, so a showing would also fail inside ShowModal.
    EXPECT_EQ(progress.showings, 0);
}

}  // namespace
