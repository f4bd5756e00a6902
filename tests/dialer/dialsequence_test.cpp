/*
 * Runs whole calls through the dialer and compares the modem commands, waits, messages and window
 * state with what is expected. A pseudo-terminal stands in for the modem, a fake clock for time,
 * and a scripted window for the user. A test queues a script for each expected showing and then
 * presses the Dial key; that call returns when the sequence is over, so scripts and the clock's
 * yield hook are where a test looks at, or acts on, a call in progress. Draining the modem hands
 * over what was sent since the last drain, so where a test drains decides what it checks.
 */
#include "dialer/dialsequence.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <deque>
#include <functional>
#include <vector>

#include "contextfixture.h"
#include "dialer/modemlink.h"
#include "mainwin/keypad.h"
#include "platform/serialcomport.h"
#include "ptymodem.h"
#include "watchdog.h"

namespace {

using Icon = Prompter::Icon;

const QString kStop = QStringLiteral("Timer running or Redial in progress - Stop it first");
const QString kPrompt = QStringLiteral("Press Button when connected");

// The progress window: each showing runs the next queued script, which acts
// as the user (or the reply poll) would while the window is open. A showing
// that the script leaves open fails the test instead of hanging it.
class ScriptedProgress : public DialProgress {
public:
    // A copy of what the window said at the moment it opened. Replies change the live texts later,
    // so checks on the opening state must use this copy.
    struct Showing {
        QString status, prompt, third;
        QDateTime at;
        int busyDepth;
    };

    void ShowModal() override {
        open = true;
        shown.push_back({status, prompt, third, clock->Now(), prompter->busyDepth});
        if (scripts.empty()) {
            ADD_FAILURE() << "progress window shown without a script";
            dialer->Cancel();
        } else {
            // The script is moved out and taken off the queue before it runs. Otherwise a further
            // showing begun from inside it would find the same script again, and a reference to
            // the front entry would dangle after the pop.
            std::function<void()> script = std::move(scripts.front());
            scripts.pop_front();
            script();
        }
        // A script has to end in a call that closes the window: Connected, Cancel, or a poll that
        // reads a busy line with redial on.
        if (open) {
            ADD_FAILURE() << "the script left the progress window open";
            open = false;
        }
    }
    // Just clears the flag; the showing ends when the script returns, so a script can still make
    // checks after the close.
    void Close() override { open = false; }
    void SetResult(const QString& r) override { result = r; }
    QString Result() const override { return result; }
    void SetStatus(const QString& t) override { status = t; }
    void SetPrompt(const QString& t) override { prompt = t; }
    void SetThirdLine(const QString& t) override { third = t; }

    // These are plain pointers filled in by SetUp, because the dialer needs this window in its
    // constructor and so cannot exist before it.
    Dialer* dialer = nullptr;
    FakeClock* clock = nullptr;
    ScriptedPrompter* prompter = nullptr;
    std::deque<std::function<void()>> scripts;
    std::vector<Showing> shown;
    bool open = false;
    QString result, status, prompt, third;
};

// The keypad's keys, handed to the dialer as the main window does.
class KeypadToDialer : public KeypadActions {
public:
    explicit KeypadToDialer(Dialer& d) : dialer_(d) {}
    void DialKey() override { dialer_.DialKey(); }
    void StartStopKey() override {}
    void SendTone(QChar key) override { dialer_.SendTone(key); }

private:
    Dialer& dialer_;
};

class DialSequenceTest : public ContextFixture {
protected:
    void SetUp() override {
        ASSERT_NE(QCoreApplication::instance(), nullptr);
        ASSERT_TRUE(modem.IsValid());
        ASSERT_TRUE(modem.InstallAsPort(ctx.ini, 2));
        progress.dialer = &dialer;
        progress.clock = &clock;
        progress.prompter = &prompter;
        keypad.SetActions(&actions);
        ctx.onFocusNumber = [this] { ++numberFocused; };
        ctx.onFocusStartStop = [this] { ++startStopFocused; };
        // A tone keypad no test expects fails the test instead of waiting forever.
        clock.onYield = [this] {
            if (!ctx.call.ToneKeypadMode) return;
            ADD_FAILURE() << "tone keypad mode not expected here";
            keypad.DonePressed();
        };
        Configure();
    }

    // A modem on COM2, tone dialing, volume Lo 3, no redial, the timer on.
    void Configure() {
        Settings& s = ctx.settings;
        s.NoModem = false;
        s.PortName = QStringLiteral("COM2:");
        s.DialCommand = QStringLiteral("ATDT");
        s.Prefix.clear();
        s.PreModemString.clear();
        s.PostModemString.clear();
        s.VolumeLo = 3;
        s.VolumeHi = 0;
        s.RedialDelay = 0;
        s.CallTimerOn = true;
        // Call and window state start afresh here, so a test that calls this in a loop must set
        // cards, follow-on text and running flags afterwards.
        ctx.call = CallState{};
        ctx.main = MainWindowState{};
        ctx.main.nameText = QStringLiteral("Smith, Al");
        ctx.main.callStatus = QStringLiteral("No Call in Progress");
        // Worked out from the settings above, so it has to follow them. A test that changes
        // NoModem later must work it out again.
        ctx.main.modemStatus = ModemStatusText(s);
        link.PrepareCommParams();
    }

    // The number is held both in the box and in the call state. Setting just one would start the
    // dial from a state in which the two disagree.
    void SetNumber(const QString& number) {
        ctx.main.numberText = number;
        ctx.call.NumberText = number;
    }
    // A failed assertion in here leaves this helper but not the script that called it, so the
    // script's later checks still run.
    void Reply(const char* text) { ASSERT_TRUE(modem.Reply(text)); }
    // No timer reads the modem in these tests. A reply has an effect once Poll is called, so a
    // script sends the reply first and then polls.
    void Poll() { link.PollModemReplies(progress); }
    void OnShow(std::function<void()> script) { progress.scripts.push_back(std::move(script)); }

    PtyModem modem;
    SerialComPort port;
    // Order matters from here on: the link uses the port, the dialer uses the link and the window,
    // and the key adapter uses the dialer. Each one is declared after what it refers to and is
    // destroyed before it.
    ModemLink link{ctx, port};
    ScriptedProgress progress;
    Dialer dialer{ctx, link, progress};
    KeypadToDialer actions{dialer};
    Keypad keypad{ctx};
    int numberFocused = 0;
    int startStopFocused = 0;
};

TEST_F(DialSequenceTest, SendsTheSetUpDialAndHangUpCommandsByteForByte) {
    struct Case {
        const char* name;
        const char* number;
        const char* prefix = "";
        const char* dialCommand = "ATDT";
        const char* pre = "";
        const char* post = "";
        int volumeHi = 0;
        ActiveCard card{};
        QByteArray sent;
        const char* numberAfter = nullptr;  // nullptr: as dialled
        const char* status = "Lift Receiver";
    };
    // Full card data with the card switched off, to show that the flag decides: nothing but the
    // number is dialled.
    const ActiveCard off{false, 1, QStringLiteral("1800555,,"), 3, QStringLiteral(",,4321")};
    // The two order values are places in the dialled string, and the number takes the free place.
    // With 1 and 3 the number stands between the codes, with 1 and 2 it follows both, and with 2
    // and 3 it comes first. With 2 and 2 the codes compete for one place: the number is followed
    // by the first code, and the second is not sent.
    auto card = [](int order1, int order2) {
        return ActiveCard{true, order1, QStringLiteral("1800555,,"), order2,
                          QStringLiteral(",,4321")};
    };
    // clang-format off
    const Case cases[] = {
        {.name = "prefix", .number = "555-012", .prefix = "9",
         .sent = "ATQ0X4V0E1M1L3\rATDT9,555-012\rATV1H0\r"},
        {.name = "card 1 then 3", .number = "5550100", .card = card(1, 3),
         .sent = "ATQ0X4V0E1M1L3\rATDT1800555,,5550100,,4321\rATV1H0\r"},
        {.name = "card 1 then 2", .number = "5550100", .card = card(1, 2),
         .sent = "ATQ0X4V0E1M1L3\rATDT1800555,,,,43215550100\rATV1H0\r"},
        {.name = "card 2 then 3", .number = "5550100", .card = card(2, 3),
         .sent = "ATQ0X4V0E1M1L3\rATDT55501001800555,,,,4321\rATV1H0\r"},
        {.name = "card 2 then 2", .number = "5550100", .card = card(2, 2),
         .sent = "ATQ0X4V0E1M1L3\rATDT55501001800555,,\rATV1H0\r"},
        {.name = "card not active", .number = "5550100", .card = off,
         .sent = "ATQ0X4V0E1M1L3\rATDT5550100\rATV1H0\r"},
        {.name = "phone word", .number = "1-800-GO-CAB",
         .sent = "ATQ0X4V0E1M1L3\rATDT1-800-46-222\rATV1H0\r", .numberAfter = "1-800-46-222"},
        {.name = "tilde keeps the letters", .number = " ~1-800-GO-CAB",
         .sent = "ATQ0X4V0E1M1L3\rATDT1-800-GO-CAB\rATV1H0\r"},
        {.name = "pulse, strings and redial volume", .number = "555", .dialCommand = "ATDP",
         .pre = "ATZ", .post = "AT&F", .volumeHi = 2,
         .sent = "ATQ0X4V0E1M1L2\rATZ\rATDP555\rATV1H0\rAT&F\rATL3\r",
         .status = "Lift Receiver after dialing is completed"},
        {.name = "control characters dropped", .number = "~555\r\nATH1", .prefix = "9\t",
         .pre = "ATZ\rATH1", .post = " AT&F\r\n",
         .card = ActiveCard{true, 1, QStringLiteral("18\r00"), 0, {}},
         .sent = "ATQ0X4V0E1M1L3\rATZATH1\rATDT9,1800555ATH1\rATV1H0\rAT&F\r"},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Configure();
        ctx.settings.Prefix = QString::fromLatin1(c.prefix);
        ctx.settings.DialCommand = QString::fromLatin1(c.dialCommand);
        ctx.settings.PreModemString = QString::fromLatin1(c.pre);
        ctx.settings.PostModemString = QString::fromLatin1(c.post);
        ctx.settings.VolumeHi = c.volumeHi;
        ctx.call.activeCard = c.card;
        SetNumber(QString::fromLatin1(c.number));
        // The clock and the window keep their records from one case to the next, and the checks
        // below count them exactly.
        clock.waits.clear();
        progress.shown.clear();
        OnShow([this] {
            // While the window is open the commands are out and the port is open.
            EXPECT_EQ(ctx.main.modemStatus, QStringLiteral(" Modem Dialing "));
            EXPECT_TRUE(ctx.main.dialColours);
            EXPECT_TRUE(ctx.call.Dialing);
            EXPECT_TRUE(port.IsOpen());
            dialer.Connected();
        });
        dialer.DialKey();

        // Nothing is drained while the window is open, so this is the whole exchange in order,
        // from set-up to the last hang-up command.
        EXPECT_EQ(modem.Drain(), c.sent);
        ASSERT_EQ(progress.shown.size(), 1u);
        EXPECT_EQ(progress.shown[0].status, QString::fromLatin1(c.status));
        EXPECT_EQ(progress.shown[0].prompt, kPrompt);
        EXPECT_EQ(progress.shown[0].third, QString());
        EXPECT_EQ(progress.shown[0].busyDepth, 0);  // the normal pointer while the window is open
        // Every command waits half a second, none of them yielding.
        EXPECT_EQ(clock.waits, QList<int>(c.sent.count('\r'), 500));
        EXPECT_TRUE(clock.yieldingWaits.isEmpty());
        // A phone word is replaced by its digits in the number box too. A number with "~" stays in
        // the box as typed, although the "~" is not sent.
        const QString after = QString::fromLatin1(c.numberAfter ? c.numberAfter : c.number);
        EXPECT_EQ(ctx.main.numberText, after);
        EXPECT_FALSE(port.IsOpen());
        // The handle must be back at -1 after the hang-up, so that the next case opens the port
        // anew.
        EXPECT_EQ(link.PortHandle(), -1);
        EXPECT_TRUE(prompter.shown.empty()) << prompter.Texts().join(u'|').toStdString();
        EXPECT_EQ(prompter.busyDepth, 0);
    }
}

TEST_F(DialSequenceTest, ConnectedStartsTheTimedCall) {
    struct Case {
        bool timerOn;
        bool dialingAfter;
        const char* callStatus;
        const char* startStop;
        bool timerDisplay;
    };
    const Case cases[] = {
        {true, true, " Call in Progress ", "&Stop", true},
        // Untimed, the window goes as on Cancel; the call still counts as connected.
        {false, false, "No Call in Progress", "&Start", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.timerOn ? "timer on" : "timer off");
        Configure();
        ctx.settings.CallTimerOn = c.timerOn;
        // Leftovers of an earlier call: the old elapsed time must be gone by the time the window
        // opens, and the beep counter must be 0 once a timed call starts.
        ctx.call.BeepCounter = 7;
        ctx.main.elapsedText = QStringLiteral("00:04:00");
        SetNumber(QStringLiteral("5550100"));
        startStopFocused = 0;
        QDateTime connectedAt;
        OnShow([&] {
            EXPECT_EQ(ctx.main.elapsedText, QStringLiteral("00:00:00"));
            // Three seconds pass between dialing and connecting, so a call start taken at dial
            // time would differ from the one expected here.
            clock.Advance(3000);
            connectedAt = clock.Now();
            dialer.Connected();
        });
        dialer.DialKey();
        // Empties the line so that the next case does not begin with this one's commands.
        modem.Drain();

        EXPECT_TRUE(dialer.CallConnected());
        EXPECT_EQ(ctx.call.Dialing, c.dialingAfter);
        EXPECT_EQ(ctx.call.TimerDisplay, c.timerDisplay);
        // Connecting turns the timer display on but leaves TimerRunning alone; TimerDisplay and
        // Dialing are what mark the timed call at this point.
        EXPECT_FALSE(ctx.call.TimerRunning);
        EXPECT_EQ(ctx.main.callStatus, QString::fromLatin1(c.callStatus));
        EXPECT_EQ(ctx.main.startStopCaption, QString::fromLatin1(c.startStop));
        EXPECT_EQ(ctx.main.timerColours, c.timerOn);
        EXPECT_EQ(ctx.main.modemStatus, QStringLiteral("Modem Off Line (COM2:)"));
        EXPECT_FALSE(ctx.main.dialColours);
        EXPECT_EQ(startStopFocused, c.timerOn ? 1 : 0);
        if (c.timerOn) {
            EXPECT_EQ(ctx.call.CallStart, connectedAt);
            EXPECT_EQ(ctx.call.BeepCounter, 0);
        }
    }
}

TEST_F(DialSequenceTest, RepliesShowInTheOpenWindowAndOnlyABusyLineWithRedialClosesIt) {
    struct Case {
        const char* reply;
        int volumeHi;
        const char* status;  // as the reply left it
        const char* prompt;
        bool closed;
        int beeps;
    };
    // The poll must read a code up to its carriage return: "10" is Connect 2400 with a single
    // beep, not Connect followed by something else. VolumeHi is what switches redial on, so code 7
    // is shown as Busy at 0 but closes the window in silence at 2. An error does not redial even
    // at 2.
    const Case cases[] = {
        {"1\r", 0, "Connect", "", false, 1},
        {"5\r", 0, "Connect 1200", "", false, 1},
        {"10\r", 0, "Connect 2400", "", false, 1},
        {"4\r", 2, "Error", "", false, 1},
        {"6\r", 0, "No Dial Tone", "", false, 1},
        {"8\r", 0, "No Answer", "", false, 1},
        {"7\r", 0, "Busy", "", false, 1},
        {"7\r", 2, "Lift Receiver", "Press Button when connected", true, 0},
        // The echo, OK, no carrier and ring show nothing.
        {"ATDT5550100\r0\r3\r2\r", 2, "Lift Receiver", "Press Button when connected", false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reply);
        Configure();
        ctx.settings.VolumeHi = c.volumeHi;
        SetNumber(QStringLiteral("5550100"));
        progress.shown.clear();
        // The prompter counts beeps over the whole test, so each case is measured from its own
        // start.
        const int beepsBefore = prompter.beeps;
        OnShow([&] {
            Reply(c.reply);
            Poll();
            EXPECT_EQ(progress.status, QString::fromLatin1(c.status));
            EXPECT_EQ(progress.prompt, QString::fromLatin1(c.prompt));
            EXPECT_EQ(!progress.open, c.closed);
            EXPECT_EQ(prompter.beeps - beepsBefore, c.beeps);
            // After a busy line with redial on, the poll has already closed the window; a Cancel
            // here would give up the call that is about to be redialled.
            if (progress.open) dialer.Cancel();
        });
        // A busy line with redial on dials again; Cancel ends the loop.
        if (c.closed) OnShow([this] { dialer.Cancel(); });
        dialer.DialKey();

        const QByteArray sent = modem.Drain();
        EXPECT_EQ(sent.count("ATDT5550100\r"), c.closed ? 2 : 1) << sent.constData();
        EXPECT_EQ(progress.shown.size(), c.closed ? 2u : 1u);
        // Proves that the second script was used, so the redial really opened the window again.
        EXPECT_TRUE(progress.scripts.empty());
        EXPECT_FALSE(ctx.call.Dialing);  // cancelled
        EXPECT_FALSE(port.IsOpen());
        EXPECT_TRUE(prompter.shown.empty()) << prompter.Texts().join(u'|').toStdString();
    }
}

TEST_F(DialSequenceTest, BusyLineRedialsAfterTheDelayWhileEventsRun) {
    ctx.settings.VolumeHi = 2;
    ctx.settings.RedialDelayText = QStringLiteral("5");
    ctx.settings.RedialDelay = 5;
    // The follow-on goes out only once connected, not after the busy line.
    ctx.call.SpecialOn = true;
    ctx.call.SpecialText = QStringLiteral("99");
    SetNumber(QStringLiteral("5550100"));
    // The ";" at the end keeps the modem in command mode after dialing, so that the follow-on
    // digits can be sent as a further command. It is there because SpecialOn is set.
    const QByteArray oneAttempt = "ATQ0X4V0E1M1L2\rATDT5550100;\r";
    const QByteArray hangUp = "ATV1H0\rATL3\r";

    QDateTime busyAt;
    OnShow([&] {
        EXPECT_EQ(modem.Drain(), oneAttempt);
        Reply("7\r");
        Poll();
        EXPECT_FALSE(progress.open);
        busyAt = clock.Now();
    });
    int redialWaits = 0;
    // One hook serves two waits: the redial delay, and later the tone keypad that opens after the
    // follow-on. The mode flag tells them apart, and Done ends the keypad at once.
    clock.onYield = [&] {
        if (ctx.call.ToneKeypadMode) {
            keypad.DonePressed();
            return;
        }
        ++redialWaits;
        // Hung up and closed; events run, and the keypad cannot start a second dial.
        EXPECT_EQ(modem.Drain(), hangUp);
        EXPECT_FALSE(port.IsOpen());
        EXPECT_FALSE(ctx.call.Dialing);
        EXPECT_TRUE(ctx.call.RedialPending);
        EXPECT_EQ(prompter.busyDepth, 0);
        // The old result must be cleared before the next attempt, or the busy line would be acted
        // on a second time.
        EXPECT_EQ(progress.result, QString());
        EXPECT_EQ(progress.status, QStringLiteral("Redialing - hang up receiver"));
        // Dialing is false during the delay, so RedialPending has to be what makes the key refuse;
        // without it a second dial would start inside the first.
        keypad.DialPressed();
        EXPECT_EQ(prompter.Texts(), QStringList{kStop});
        EXPECT_EQ(modem.Drain(), QByteArray());
    };
    QDateTime redialAt;
    OnShow([&] {
        redialAt = clock.Now();
        EXPECT_EQ(modem.Drain(), oneAttempt);
        EXPECT_TRUE(ctx.call.Dialing);
        dialer.Connected();
    });
    {
        Watchdog guard(20);
        dialer.DialKey();
    }

    EXPECT_EQ(redialWaits, 1);
    // The delay is one yielding wait of the full 5000 ms. Later entries in the list come from the
    // tone keypad.
    EXPECT_EQ(clock.yieldingWaits.value(0), 5000);
    // Hang-up (two commands), the delay, then set-up and dial again.
    EXPECT_EQ(busyAt.msecsTo(redialAt), 1000 + 5000 + 1000);
    ASSERT_EQ(progress.shown.size(), 2u);
    EXPECT_EQ(progress.shown[0].status, QStringLiteral("Lift Receiver"));
    // The window comes back as it was left, not filled afresh.
    EXPECT_EQ(progress.shown[1].status, QStringLiteral("Redialing - hang up receiver"));
    EXPECT_EQ(progress.shown[1].prompt, kPrompt);
    EXPECT_EQ(progress.shown[1].busyDepth, 0);
    EXPECT_EQ(modem.Drain(), QByteArray("ATDT99;\r") + hangUp);
    EXPECT_TRUE(ctx.call.Dialing);
    EXPECT_EQ(ctx.main.callStatus, QStringLiteral(" Call in Progress "));
    // The busy pointer must have been on at some time, and each turning on must have been matched
    // by a turning off by the end.
    EXPECT_EQ(prompter.busyDepth, 0);
    EXPECT_GE(prompter.maxBusyDepth, 1);
    EXPECT_FALSE(port.IsOpen());
    // The redial is over: the books are free again while the call goes on.
    EXPECT_FALSE(ctx.call.RedialPending);
}

// Closed by the user in the redial delay or in the tone keypad: the wait ends
// at once, the modem is hung up (or already was) and nothing else is sent.
TEST_F(DialSequenceTest, ClosingTheProgramEndsTheWaitAndSendsOnlyTheHangUp) {
    struct Case {
        const char* what;
        bool inToneKeypad;
        QByteArray afterClose;
    };
    for (const Case& c :
         {Case{"redial delay", false, ""}, Case{"tone keypad", true, "ATV1H0\rATL3\r"}}) {
        SCOPED_TRACE(c.what);
        Configure();
        // The previous case ended the clock's waits and set the closing flag. Both must be undone,
        // or this dial would be turned away before it began.
        clock.ended = false;
        ctx.closing = false;
        progress.shown.clear();
        ctx.settings.VolumeHi = 2;
        ctx.settings.RedialDelay = 3;
        ctx.call.SpecialOn = c.inToneKeypad;
        ctx.call.SpecialText = QStringLiteral("12");
        SetNumber(QStringLiteral("5550100"));
        OnShow([&] {
            modem.Drain();
            if (c.inToneKeypad) {
                dialer.Connected();
            } else {
                Reply("7\r");
                Poll();
            }
        });
        int yields = 0;
        clock.onYield = [&] {
            ++yields;
            // Throws away what went out before the close, so that the last drain holds just what
            // the close caused. In the redial delay the hang-up was sent before the wait, hence
            // nothing more; in the tone keypad it is still to come.
            modem.Drain();
            // What the close of the main window does once it is accepted.
            ctx.closing = true;
            clock.EndWaits();
        };
        {
            Watchdog guard(20);
            dialer.DialKey();
        }
        // A single yield means that the sequence did not go back to waiting after the close.
        EXPECT_EQ(yields, 1);
        EXPECT_EQ(modem.Drain(), c.afterClose);
        EXPECT_EQ(progress.shown.size(), 1u);
        EXPECT_FALSE(port.IsOpen());
        EXPECT_FALSE(ctx.call.RedialPending);
        EXPECT_FALSE(ctx.call.ToneKeypadMode);
        // A dial asked for after the close goes nowhere.
        dialer.DialKey();
        EXPECT_EQ(modem.Drain(), QByteArray());
        EXPECT_EQ(progress.shown.size(), 1u);
    }
}

// "&Stop" pressed while the tone keypad is up ends the call, and with it the
// keypad: the modem is hung up then, not left waiting for "D&one".
TEST_F(DialSequenceTest, TheToneKeypadEndsWithTheCall) {
    ctx.call.SpecialOn = true;
    ctx.call.SpecialText = QStringLiteral("12");
    SetNumber(QStringLiteral("5550100"));
    OnShow([&] { dialer.Connected(); });
    int yields = 0;
    clock.onYield = [&] {
        ++yields;
        // Removes the dial and the follow-on tones, so that what is left to check is the hang-up.
        // It has no ATL command because redial is off here.
        modem.Drain();
        ctx.call.Dialing = false;  // what the end of the call does
    };
    {
        Watchdog guard(20);
        dialer.DialKey();
    }
    EXPECT_EQ(yields, 1);
    EXPECT_EQ(modem.Drain(), QByteArray("ATV1H0\r"));
    EXPECT_FALSE(port.IsOpen());
    EXPECT_FALSE(ctx.call.ToneKeypadMode);
    EXPECT_FALSE(ctx.main.toneKeypadVisible);
    EXPECT_TRUE(ctx.main.dialKeysVisible);
    // The keypad empties the number box while it is up, so the number has to be put back even when
    // the call ends without Done.
    EXPECT_EQ(ctx.main.numberText, QStringLiteral("5550100"));
}

TEST_F(DialSequenceTest, FollowOnSequenceWaitsWithoutYieldingThenTheKeypadSendsTones) {
    ctx.call.SpecialOn = true;
    ctx.call.SpecialText = QStringLiteral("1234~#");
    ctx.call.PauseDigit = 3;
    // A stale Done must be cleared when the keypad opens; otherwise it would close before a key
    // could be pressed.
    ctx.call.ToneKeypadDone = true;  // left over from an earlier call
    SetNumber(QStringLiteral("5550100"));

    QDateTime connectedAt;
    OnShow([&] {
        EXPECT_EQ(modem.Drain(), QByteArray("ATQ0X4V0E1M1L3\rATDT5550100;\r"));
        connectedAt = clock.Now();
        // Drops the waits of set-up and dial, so that the list below starts with the follow-on.
        clock.waits.clear();
        dialer.Connected();
    });
    int yields = 0;
    clock.onYield = [&] {
        // The checks belong to the first yield. A further one does nothing here and is caught by
        // the count after the call.
        if (++yields > 1) return;
        EXPECT_EQ(modem.Drain(), QByteArray("ATDT1234;\rATDT#;\r"));
        // The text is split at "~": "1234" and "#" go out as two commands with 500 ms each, 9000
        // ms fall between them with PauseDigit at 3, and 2000 ms pass before the keypad opens.
        // That makes 12000 ms, and the clock has also moved on by one keypad poll when this hook
        // runs.
        EXPECT_EQ(clock.waits, (QList<int>{500, 9000, 500, 2000}));
        EXPECT_EQ(connectedAt.msecsTo(clock.Now()), 12000 + Dialer::kToneKeypadPollMs);
        EXPECT_TRUE(ctx.call.ToneKeypadMode);
        EXPECT_TRUE(ctx.main.toneKeypadVisible);
        EXPECT_FALSE(ctx.main.datePanelVisible);
        EXPECT_FALSE(ctx.main.dialKeysVisible);
        EXPECT_EQ(ctx.main.numberText, QString());
        EXPECT_TRUE(port.IsOpen());
        // A digit key and a key typed into the number box each send one tone.
        keypad.DigitKey(5);
        EXPECT_EQ(modem.Drain(), QByteArray("ATDT5;\r"));
        EXPECT_TRUE(keypad.NumberBoxKey(u'#'));
        EXPECT_EQ(modem.Drain(), QByteArray("ATDT#;\r"));
        // The tones are shown in the box as they are sent. This text is temporary and gives way to
        // the dialled number afterwards.
        EXPECT_EQ(ctx.main.numberText, QStringLiteral("5#"));
        keypad.DonePressed();
    };
    {
        Watchdog guard(20);
        dialer.DialKey();
    }

    EXPECT_EQ(yields, 1);
    EXPECT_EQ(modem.Drain(), QByteArray("ATV1H0\r"));
    EXPECT_FALSE(ctx.call.ToneKeypadMode);
    EXPECT_FALSE(ctx.main.toneKeypadVisible);
    EXPECT_TRUE(ctx.main.datePanelVisible);
    EXPECT_TRUE(ctx.main.dialKeysVisible);
    EXPECT_EQ(ctx.main.numberText, QStringLiteral("5550100"));
    EXPECT_EQ(ctx.call.NumberText, QStringLiteral("5550100"));
    EXPECT_TRUE(ctx.call.Dialing);
    EXPECT_FALSE(port.IsOpen());
    EXPECT_TRUE(prompter.shown.empty()) << prompter.Texts().join(u'|').toStdString();
    // Outside the tone keypad mode a tone is not sent.
    dialer.SendTone(u'7');
    EXPECT_EQ(modem.Drain(), QByteArray());
}

TEST_F(DialSequenceTest, CancelGivesTheCallUpAndSendsNoFollowOn) {
    ctx.call.SpecialOn = true;
    ctx.call.SpecialText = QStringLiteral("1234");
    ctx.call.SpeedDialCall = true;
    ctx.main.EntryShown = true;
    SetNumber(QStringLiteral("5550100"));
    OnShow([this] { dialer.Cancel(); });
    dialer.DialKey();

    // The dial still ends in ";" because the follow-on was set when it went out, but after Cancel
    // the next command is the hang-up.
    EXPECT_EQ(modem.Drain(), QByteArray("ATQ0X4V0E1M1L3\rATDT5550100;\rATV1H0\r"));
    EXPECT_FALSE(ctx.call.Dialing);
    EXPECT_FALSE(dialer.CallConnected());
    EXPECT_FALSE(ctx.call.TimerDisplay);
    EXPECT_EQ(ctx.main.startStopCaption, QStringLiteral("&Start"));
    EXPECT_EQ(ctx.main.modemStatus, QStringLiteral("Modem Off Line (COM2:)"));
    EXPECT_GE(numberFocused, 1);
    // A pending speed-dial call is cleared with the keys.
    EXPECT_FALSE(ctx.call.SpeedDialCall);
    EXPECT_FALSE(ctx.main.EntryShown);
    EXPECT_EQ(ctx.main.nameText, QString());
    EXPECT_EQ(ctx.main.numberText, QString());
    // Nothing is left running: the next dial goes out.
    SetNumber(QStringLiteral("5550199"));
    ctx.call.SpecialOn = false;
    OnShow([this] { dialer.Cancel(); });
    dialer.DialKey();
    EXPECT_EQ(modem.Drain(), QByteArray("ATQ0X4V0E1M1L3\rATDT5550199\rATV1H0\r"));
    EXPECT_TRUE(prompter.shown.empty()) << prompter.Texts().join(u'|').toStdString();
}

TEST_F(DialSequenceTest, RefusedDialsSendNothing) {
    const QString noPort = QStringLiteral(
        "No COM Port selected.\r\rSelect 'File' and then 'ComPort Setup' from menu.");
    const QString cannotOpen = QStringLiteral(
        " Unable to open ComPort COM2:\r Select 'File' and 'Com Port SetUp' from menu.");
    struct Case {
        const char* name;
        std::function<void()> arrange;
        QString message;
        QString title;
        Icon icon;
    };
    const Case cases[] = {
        {"dialing", [this] { ctx.call.Dialing = true; }, kStop, QStringLiteral("Error"),
         Icon::Exclamation},
        {"timer running", [this] { ctx.call.TimerRunning = true; }, kStop, QStringLiteral("Error"),
         Icon::Exclamation},
        {"no port", [this] { ctx.settings.PortName.clear(); }, noPort,
         QStringLiteral("Dial Problem"), Icon::Critical},
        {"port missing",
         [this] { ctx.ini.Write(u"Ports", u"COM2", QStringLiteral("/nonexistent/tty")); },
         cannotOpen, QString(), Icon::Critical},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Configure();
        // The last case overwrites the port's entry with a path that does not exist, so the entry
        // is written again for each case.
        ASSERT_TRUE(modem.InstallAsPort(ctx.ini, 2));
        SetNumber(QStringLiteral("5550100"));
        // Must come after Configure, which would wipe out the state arranged here.
        c.arrange();
        // In the first case Dialing is on before the key is pressed. A refusal must leave it on,
        // since it belongs to the call already under way.
        const bool dialingBefore = ctx.call.Dialing;
        prompter.shown.clear();
        progress.shown.clear();
        dialer.DialKey();
        ASSERT_EQ(prompter.shown.size(), 1u);
        EXPECT_EQ(prompter.shown[0].text, c.message);
        EXPECT_EQ(prompter.shown[0].title, c.title);
        EXPECT_EQ(prompter.shown[0].icon, c.icon);
        EXPECT_EQ(modem.Drain(), QByteArray());
        EXPECT_TRUE(progress.shown.empty());
        EXPECT_FALSE(port.IsOpen());
        EXPECT_EQ(ctx.call.Dialing, dialingBefore);
        // The text still names COM2 in the case without a port, because Configure wrote it before
        // the port name was cleared and a refused dial leaves or restores it.
        EXPECT_EQ(ctx.main.modemStatus, QStringLiteral("Modem Off Line (COM2:)"));
    }
}

TEST_F(DialSequenceTest, ModemUnpluggedMidDialFailsOnceAndEndsWithThePortClosed) {
    ctx.settings.VolumeHi = 2;
    ctx.settings.PostModemString = QStringLiteral("AT&F");
    ctx.call.SpecialOn = true;
    ctx.call.SpecialText = QStringLiteral("12");
    SetNumber(QStringLiteral("5550100"));
    OnShow([this] {
        // The modem goes after the dial command is out, so the first write to fail is the
        // follow-on, and that is the data the message names. The hang-up, the post-modem string
        // and the volume command would fail as well; the user must not get a message for each.
        modem.Unplug();
        dialer.Connected();
    });
    // No tones without the modem: the tone keypad is not offered.
    clock.onYield = [] { ADD_FAILURE() << "tone keypad without a modem"; };
    // Real time, not the fake clock: this catches a write that blocks on the dead line, which the
    // fake clock would not show.
    QElapsedTimer elapsed;
    elapsed.start();
    {
        Watchdog guard(20);
        dialer.DialKey();
    }
    EXPECT_LT(elapsed.elapsed(), 5000);

    const QString failed = QStringLiteral("Failed writing to Com Port\r Data = ");
    EXPECT_EQ(prompter.Texts(), (QStringList{failed + "ATDT12;\r"}));
    for (const Prompter::Message& m : prompter.shown) EXPECT_EQ(m.icon, Icon::Critical);
    // The failure stays on record after the port is closed, so it can still be told from a normal
    // hang-up.
    EXPECT_TRUE(link.WriteFailed());
    EXPECT_FALSE(port.IsOpen());
    EXPECT_EQ(link.PortHandle(), -1);
    // The call itself goes on, timed, on the handset.
    EXPECT_TRUE(ctx.call.Dialing);
    EXPECT_EQ(ctx.main.callStatus, QStringLiteral(" Call in Progress "));
    EXPECT_EQ(ctx.main.numberText, QStringLiteral("5550100"));
    EXPECT_EQ(prompter.busyDepth, 0);
}

TEST_F(DialSequenceTest, ManualDialShowsTheWindowForDialingByHand) {
    struct Case {
        const char* name;
        bool timerOn;
        bool connect;
        bool special;
        bool dialingAfter;
        const char* startStop;
    };
    // Without the timer, even a connected call leaves Dialing off, because no Stop key would come
    // to end it; CallConnected still reports true. The follow-on text is set in two cases to see
    // it shown for the user to key in by hand.
    const Case cases[] = {
        {"connected, timed", true, true, false, true, "&Stop"},
        {"connected, untimed", false, true, true, false, "&Start"},
        {"cancelled", true, false, true, false, "&Start"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Configure();
        ctx.settings.NoModem = true;
        ctx.settings.CallTimerOn = c.timerOn;
        // Configure wrote the text for a modem on COM2, and the check after the call expects the
        // one for no modem.
        ctx.main.modemStatus = ModemStatusText(ctx.settings);
        ctx.call.SpecialOn = c.special;
        ctx.call.SpecialText = QStringLiteral("1234~#");
        SetNumber(QStringLiteral("1-800-GO-CAB"));
        progress.shown.clear();
        OnShow([&] {
            EXPECT_EQ(ctx.main.modemStatus, QStringLiteral("Dialing Manually"));
            EXPECT_TRUE(ctx.main.dialColours);
            EXPECT_TRUE(ctx.call.Dialing);
            EXPECT_FALSE(ctx.call.TimerDisplay);
            if (c.connect) {
                dialer.Connected();
            } else {
                dialer.Cancel();
            }
        });
        dialer.DialKey();

        ASSERT_EQ(progress.shown.size(), 1u);
        EXPECT_EQ(progress.shown[0].status, QStringLiteral("Dial Number"));
        EXPECT_EQ(progress.shown[0].prompt, kPrompt);
        // Shown exactly as stored, with its "~", since nothing is sent that would need it split.
        EXPECT_EQ(progress.shown[0].third, c.special ? QStringLiteral("1234~#") : QString());
        // Letters become digits here as well, so the box shows what to key in.
        EXPECT_EQ(ctx.main.numberText, QStringLiteral("1-800-46-222"));
        EXPECT_EQ(ctx.call.Dialing, c.dialingAfter);
        EXPECT_EQ(ctx.call.TimerDisplay, c.timerOn && c.connect);
        EXPECT_EQ(ctx.main.startStopCaption, QString::fromLatin1(c.startStop));
        EXPECT_EQ(ctx.main.modemStatus, QStringLiteral("No Modem"));
        EXPECT_FALSE(ctx.main.dialColours);
        EXPECT_EQ(dialer.CallConnected(), c.connect);
        EXPECT_EQ(modem.Drain(), QByteArray());
        EXPECT_TRUE(prompter.shown.empty()) << prompter.Texts().join(u'|').toStdString();
    }

    // No number, or a call already on: refused.
    Configure();
    progress.shown.clear();
    ctx.settings.NoModem = true;
    SetNumber(QString());
    numberFocused = 0;
    dialer.DialKey();
    ctx.call.TimerRunning = true;
    SetNumber(QStringLiteral("555"));
    dialer.DialKey();
    EXPECT_EQ(prompter.Texts(), (QStringList{QStringLiteral("No Number to dial"), kStop}));
    EXPECT_EQ(prompter.shown[0].title, QStringLiteral("Error"));
    EXPECT_EQ(prompter.shown[0].icon, Icon::Exclamation);
    // Just the refusal for an empty number moves the focus to the number box; the one for a
    // running timer leaves it where it is.
    EXPECT_EQ(numberFocused, 1);
    EXPECT_TRUE(progress.shown.empty());
}

// The same dial is made twice and differs only in the name box. With a name the log flag survives
// even a cancelled call; with an empty box the dial clears it.
TEST_F(DialSequenceTest, EmptyNameBoxMeansTheCallIsNotLogged) {
    ctx.settings.NoModem = true;
    ctx.call.LogThisCall = true;
    SetNumber(QStringLiteral("555"));
    OnShow([this] { dialer.Cancel(); });
    dialer.DialKey();
    EXPECT_TRUE(ctx.call.LogThisCall);

    ctx.main.nameText.clear();
    OnShow([this] { dialer.Cancel(); });
    dialer.DialKey();
    EXPECT_FALSE(ctx.call.LogThisCall);
}

}  // namespace
