/*
 * Runs ModemLink over a real serial port object whose device is a pseudo-terminal, with the test
 * playing the modem at the other end. Commands written by the link are read back from the modem
 * side, and replies sent there reach the link through ReadModem or PollModemReplies. Messages,
 * beeps and waits are recorded by the fixture's prompter and clock, so the tests can check them
 * exactly. The port must be opened before it carries anything, and a failed read or write leaves
 * it closed.
 */
#include "dialer/modemlink.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>

#include "contextfixture.h"
#include "platform/serialcomport.h"
#include "ptymodem.h"
#include "watchdog.h"

namespace {

using Answer = Prompter::Answer;
using Icon = Prompter::Icon;

// The serial port's notifiers want an application object.
void EnsureCoreApp() {
    // Qt allows one application object per process, so an existing one is kept. QCoreApplication
    // refers to argc and argv for its whole life, hence the statics, and the object is
    // deliberately left alive for later tests.
    if (QCoreApplication::instance() != nullptr) return;
    static int argc = 1;
    static char name[] = "dialer_tests";
    static char* argv[] = {name, nullptr};
    new QCoreApplication(argc, argv);
}

// Turns each call into a prefixed string in one list, so a single comparison checks the texts, the
// kind of call and their order.
class RecordingProgress : public DialProgressView {
public:
    void SetResult(const QString& result) override { events << "result:" + result; }
    void Close() override { events << QStringLiteral("close"); }
    void SetStatus(const QString& text) override { events << "status:" + text; }
    void SetPrompt(const QString& text) override { events << "prompt:" + text; }
    QStringList events;
};

const QString kSelectSetup =
    QStringLiteral(" Unable to open ComPort COM1:\r Select 'File' and 'Com Port SetUp' from menu.");

class ModemLinkTest : public ContextFixture {
protected:
    static void SetUpTestSuite() { EnsureCoreApp(); }

    // The [Ports] entry and the port name must be in place before a test calls OpenPort, which
    // looks the device up through them. The line parameters are prepared here too, since the first
    // test reads them while the port is still closed.
    void SetUp() override {
        ASSERT_TRUE(modem.IsValid());
        ASSERT_TRUE(modem.InstallAsPort(ctx.ini, 1));
        ctx.settings.NoModem = false;
        ctx.settings.PortName = QStringLiteral("COM1:");
        link.PrepareCommParams();
    }

    // A failed assertion leaves only this helper, not the calling test. It also demands that
    // nothing was shown, so later counts of messages start from zero.
    void OpenQuietly() {
        ASSERT_TRUE(link.OpenPort());
        ASSERT_TRUE(prompter.shown.empty()) << prompter.Texts().join(u'|').toStdString();
    }

    // The order matters: link is built from port, so port must be declared before it, and members
    // are destroyed in reverse.
    PtyModem modem;
    SerialComPort port;
    ModemLink link{ctx, port};
};

TEST_F(ModemLinkTest, OpensAtTwelveHundredEightNoneOneAndWritesTheCommand) {
    const CommParams& p = link.Params();
    EXPECT_EQ(p.baudRate, 1200);
    EXPECT_EQ(p.byteSize, 8);
    EXPECT_EQ(p.parity, 0);
    // Zero stands for one stop bit here, as the clear CSTOPB bit confirms once the port is open.
    EXPECT_EQ(p.stopBits, 0);
    EXPECT_EQ(p.flags, 0);
    EXPECT_EQ(link.PortHandle(), -1);

    OpenQuietly();
    EXPECT_TRUE(link.PortOpenOk());
    EXPECT_EQ(link.PortNumber(), 1);
    // The handle counts from 0 and the port number from 1, so COM1 gives handle 0 and number 1.
    // Both are -1 after ClosePort.
    EXPECT_EQ(link.PortHandle(), 0);
    EXPECT_EQ(link.Params().portId, 0);

    const std::optional<termios> tio = modem.LineSettings();
    ASSERT_TRUE(tio.has_value());
    EXPECT_EQ(cfgetospeed(&*tio), speed_t(B1200));
    EXPECT_EQ(cfgetispeed(&*tio), speed_t(B1200));
    EXPECT_EQ(tio->c_cflag & CSIZE, tcflag_t(CS8));
    EXPECT_EQ(tio->c_cflag & (PARENB | CSTOPB | CRTSCTS), tcflag_t(0));
    EXPECT_EQ(tio->c_iflag & (IXON | IXOFF), tcflag_t(0));

    const QByteArray command("ATQ0X4V0E1M1L3\r");
    link.WriteModem(QString::fromLatin1(command));
    EXPECT_EQ(modem.Expect(command.size()), command);
    // Nothing may follow the command: a line feed added after the carriage return would turn up
    // here.
    EXPECT_EQ(modem.Drain(), QByteArray());
    // One write asks the clock for exactly one wait of 500.
    EXPECT_EQ(clock.waits, QList<int>{500});
    EXPECT_FALSE(link.WriteFailed());
    EXPECT_TRUE(prompter.shown.empty());

    link.ClosePort();
    EXPECT_EQ(link.PortHandle(), -1);
    EXPECT_EQ(link.PortNumber(), -1);
    EXPECT_FALSE(port.IsOpen());
    // Closed, the poll reads nothing and says nothing.
    ASSERT_TRUE(modem.Reply("7\r"));
    RecordingProgress progress;
    link.PollModemReplies(progress);
    EXPECT_TRUE(progress.events.isEmpty());
    EXPECT_TRUE(prompter.shown.empty());
}

// A Busy reply with VolumeHi 2 sets the result and closes the window without a beep. The same "7"
// with VolumeHi 0 shows a status, clears the prompt and beeps once. Other replies take the status
// path whatever the volume: "4" with 2 still gives "status:Error" and one beep. Echoes and codes
// without a text, such as 2 and 3, show nothing.
TEST_F(ModemLinkTest, PollShowsRepliesOrEndsTheDialWaitOnBusy) {
    struct Case {
        const char* reply;
        int volumeHi;
        QStringList events;
        int beeps;
    };
    const Case cases[] = {
        {"7\r", 2, {"result:Busy", "close"}, 0},
        {"7\r", 0, {"status:Busy", "prompt:"}, 1},
        {"ATDT1234;\r4\r", 2, {"status:Error", "prompt:"}, 1},
        {"3\r", 2, {}, 0},
        {"2\r", 2, {}, 0},
        {"ATDT555;\r", 2, {}, 0},
        {"1\r", 0, {"status:Connect", "prompt:"}, 1},
        {"6\r8\r", 0, {"status:No Dial Tone", "prompt:", "status:No Answer", "prompt:"}, 2},
        // A busy line that closes the window ends the poll: nothing after it is shown.
        {"ATDT555;\r7\r1\r", 2, {"result:Busy", "close"}, 0},
    };
    // The port is opened once for all cases, so bytes left unread by one case would spill into the
    // next. The second poll in the loop guards against that.
    OpenQuietly();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reply);
        ctx.settings.VolumeHi = c.volumeHi;
        ASSERT_TRUE(modem.Reply(c.reply));
        RecordingProgress progress;
        // The prompter's beep count runs on across cases, so only the difference belongs to this
        // one.
        const int beepsBefore = prompter.beeps;
        link.PollModemReplies(progress);
        EXPECT_EQ(progress.events, c.events);
        EXPECT_EQ(prompter.beeps - beepsBefore, c.beeps);
        // All of it was read: the next poll finds nothing.
        RecordingProgress again;
        link.PollModemReplies(again);
        EXPECT_TRUE(again.events.isEmpty());
    }
    EXPECT_TRUE(prompter.shown.empty());
    EXPECT_TRUE(clock.waits.isEmpty());  // the poll never waits
}

// Each carriage return comes back as "\r\n". A count of zero or less returns an empty string and
// consumes nothing, and a smaller count than is waiting leaves the rest for the next call: 3 of
// "1234567\r" gives "123", then "4567\r\n" follows.
TEST_F(ModemLinkTest, ReadModemAddsLineFeedsAndReadsOnlyWhatIsAsked) {
    OpenQuietly();
    EXPECT_EQ(link.ReadModem(128), QString());  // nothing received

    ASSERT_TRUE(modem.Reply("ATDT5;\r0\r"));
    EXPECT_EQ(link.ReadModem(0), QString());
    EXPECT_EQ(link.ReadModem(-3), QString());
    // Left untouched by those: all of it is still there.
    EXPECT_EQ(link.ReadModem(128), QStringLiteral("ATDT5;\r\n0\r\n"));

    ASSERT_TRUE(modem.Reply("1234567\r"));
    EXPECT_EQ(link.ReadModem(3), QStringLiteral("123"));
    EXPECT_EQ(link.ReadModem(128), QStringLiteral("4567\r\n"));
    EXPECT_TRUE(prompter.shown.empty());
}

TEST_F(ModemLinkTest, UnpluggedModemFailsTheWriteAndLaterWritesWithoutHanging) {
    OpenQuietly();
    modem.Unplug();
    QElapsedTimer elapsed;
    elapsed.start();
    {
        // Covers only the two writes, the calls that could block on a vanished device. The elapsed
        // time is checked separately afterwards.
        Watchdog guard(10);
        link.WriteModem(QStringLiteral("ATV1H0\r"));
        link.WriteModem(QStringLiteral("ATL3\r"));
    }
    EXPECT_LT(elapsed.elapsed(), 3000);
    // The first failure is told; the port is then lost and later writes of
    // the same dial do nothing at all.
    ASSERT_EQ(prompter.shown.size(), 1u);
    EXPECT_EQ(prompter.shown[0].text,
              QStringLiteral("Failed writing to Com Port\r Data = ATV1H0\r"));
    EXPECT_EQ(prompter.shown[0].icon, Icon::Critical);
    EXPECT_EQ(prompter.shown[0].buttons, Prompter::Buttons::Ok);
    EXPECT_TRUE(link.WriteFailed());
    EXPECT_TRUE(link.LinkLost());
    EXPECT_FALSE(port.IsOpen());
    // A single wait for two writes shows that the second one returned before reaching the clock.
    EXPECT_EQ(clock.waits, (QList<int>{500}));
    // Closing resets the link even though the port has already gone: the handle returns to -1 and
    // LinkLost is cleared, ready for another open.
    link.ClosePort();
    EXPECT_EQ(link.PortHandle(), -1);
    EXPECT_FALSE(link.LinkLost());
}

TEST_F(ModemLinkTest, UnpluggedModemFailsTheReadOnceWithoutHanging) {
    OpenQuietly();
    ASSERT_TRUE(modem.Reply("1\r"));
    RecordingProgress progress;
    link.PollModemReplies(progress);
    EXPECT_EQ(progress.events, (QStringList{"status:Connect", "prompt:"}));

    modem.Unplug();
    QElapsedTimer elapsed;
    elapsed.start();
    {
        Watchdog guard(10);
        EXPECT_EQ(link.ReadModem(128), QString());
        // The port now counts as closed: later polls are silent.
        link.PollModemReplies(progress);
        link.PollModemReplies(progress);
    }
    EXPECT_LT(elapsed.elapsed(), 3000);
    ASSERT_EQ(prompter.shown.size(), 1u);
    const Prompter::Message& m = prompter.shown[0];
    EXPECT_TRUE(m.text.startsWith(QStringLiteral(" ReadCOMM API FAILED! (ERR ")))
        << m.text.toStdString();
    EXPECT_TRUE(m.text.endsWith(u')'));
    bool numeric = false;
    // The fixed start of the message is 27 characters long, and chopped(1) drops the closing
    // bracket. What is left must parse as the error number, whose value depends on the system.
    m.text.mid(27).chopped(1).toInt(&numeric);
    EXPECT_TRUE(numeric) << m.text.toStdString();
    EXPECT_EQ(m.icon, Icon::None);
    EXPECT_TRUE(m.title.isEmpty());
    // Still the two events from the poll before the unplugging: a failed read adds none.
    EXPECT_EQ(progress.events.size(), 2);
    EXPECT_FALSE(port.IsOpen());
}

// In the program the event loop runs between polls, and the port's notifiers
// take in what arrives, failures included.
TEST_F(ModemLinkTest, RepliesAndFailuresTakenInByTheEventLoopReachThePoll) {
    OpenQuietly();
    ctx.settings.VolumeHi = 2;
    ASSERT_TRUE(modem.Reply("ATDT555;\r7\r"));
    // Lets the port's notifiers take in the reply before the poll asks for it, so the poll must
    // also deliver bytes that were already buffered.
    QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    RecordingProgress progress;
    link.PollModemReplies(progress);
    EXPECT_EQ(progress.events, (QStringList{"result:Busy", "close"}));

    modem.Unplug();
    {
        Watchdog guard(10);
        // The failure may now be noticed by the event loop instead of by a read. Two rounds of
        // events and poll must still give just one message.
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
        link.PollModemReplies(progress);
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
        link.PollModemReplies(progress);
    }
    EXPECT_EQ(prompter.shown.size(), 1u);
    EXPECT_TRUE(
        prompter.Texts().value(0).startsWith(QStringLiteral(" ReadCOMM API FAILED! (ERR ")));
    EXPECT_FALSE(port.IsOpen());
}

TEST_F(ModemLinkTest, PortThatCannotBeOpenedIsReported) {
    struct Case {
        const char* portName;
        const char* device;  // nullptr: leave [Ports] as it is
        QString message;
    };
    // A missing device, a device that is not a serial line and a port name with no device all end
    // in the same message, which names the port from the settings. The last case writes no entry,
    // because COM5 has none to replace.
    const Case cases[] = {
        {"COM1:", "/nonexistent/ttyS9", kSelectSetup},
        {"COM1:", "/dev/null", kSelectSetup},  // not a serial device
        {"COM5:", nullptr,
         QStringLiteral(
             " Unable to open ComPort COM5:\r Select 'File' and 'Com Port SetUp' from menu.")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.device ? c.device : c.portName);
        // The cases share one prompter, so earlier messages are cleared to keep the count below at
        // one.
        prompter.shown.clear();
        ctx.settings.PortName = QString::fromLatin1(c.portName);
        if (c.device) {
            ASSERT_TRUE(ctx.ini.Write(u"Ports", u"COM1", QString::fromLatin1(c.device)));
        }
        EXPECT_FALSE(link.OpenPort());
        EXPECT_FALSE(link.PortOpenOk());
        EXPECT_EQ(link.PortHandle(), -1);
        EXPECT_FALSE(port.IsOpen());
        ASSERT_EQ(prompter.shown.size(), 1u);
        EXPECT_EQ(prompter.shown[0].text, c.message);
        EXPECT_EQ(prompter.shown[0].icon, Icon::Critical);
    }
}

TEST_F(ModemLinkTest, PortHeldElsewhereAsksWhetherToUseIt) {
    const QString hardReset = QStringLiteral(
        " Unable to open ComPort COM1:\r You should exit Windows and HARD reset your"
        " computer (press RESET or cycle power off - on).");
    SerialComPort otherProgram;
    // A second port object on the same device stands in for another program and makes the link's
    // own open find the port in use.
    ASSERT_EQ(otherProgram.Open(modem.DevicePath()), ComPort::OpenResult::Ok);

    struct Case {
        Answer answer;
        QStringList afterQuestion;
    };
    const Case cases[] = {
        {Answer::No, {kSelectSetup}},
        {Answer::Yes, {hardReset, kSelectSetup}},  // the one more try fails too
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.answer == Answer::Yes ? "Yes" : "No");
        prompter.shown.clear();
        // The answer is queued first because the question is asked inside OpenPort.
        prompter.Next(c.answer);
        EXPECT_FALSE(link.OpenPort());
        EXPECT_FALSE(link.PortOpenOk());
        EXPECT_FALSE(port.IsOpen());
        // The question itself plus what follows it: two messages for No, three for Yes, where the
        // second attempt fails as well and adds the reset advice.
        ASSERT_EQ(prompter.shown.size(), 1u + c.afterQuestion.size());
        const Prompter::Message& q = prompter.shown[0];
        EXPECT_EQ(q.text, QStringLiteral("Port already Open!\rDo you want to use it anyway ?"));
        EXPECT_EQ(q.buttons, Prompter::Buttons::YesNo);
        EXPECT_EQ(q.icon, Icon::Critical);
        EXPECT_EQ(q.defaultButton, std::optional<Answer>(Answer::No));
        EXPECT_EQ(q.title, QStringLiteral(" "));  // no title, not the program's name
        EXPECT_EQ(prompter.Texts().mid(1), c.afterQuestion);
        for (const Prompter::Message& m : prompter.shown) EXPECT_EQ(m.icon, Icon::Critical);
    }

    // Once the other program lets go, the port opens without a question.
    otherProgram.Close();
    prompter.shown.clear();
    EXPECT_TRUE(link.OpenPort());
    EXPECT_TRUE(prompter.shown.empty());
}

// Here the port is held by this link itself, not by another one. Yes then succeeds with no further
// message, and the write proves that the port works after being taken again.
TEST_F(ModemLinkTest, PortLeftOpenHereIsTakenAgainOnYes) {
    OpenQuietly();
    prompter.Next(Answer::Yes);
    EXPECT_TRUE(link.OpenPort());
    EXPECT_EQ(prompter.Texts(),
              QStringList{QStringLiteral("Port already Open!\rDo you want to use it anyway ?")});
    EXPECT_TRUE(port.IsOpen());
    link.WriteModem(QStringLiteral("AT\r"));
    EXPECT_EQ(modem.Expect(3), QByteArray("AT\r"));
}

}  // namespace
