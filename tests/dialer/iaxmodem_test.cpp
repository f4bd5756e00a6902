// The dial sequence against a real software modem: iaxmodem, from Debian,
// presents a Hayes modem on a pseudo-terminal of its own. It needs root (its
// configuration lives in /etc/iaxmodem) and the package; otherwise the test
// says why it cannot run.
#include <gtest/gtest.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>

#include "base/appcontext.h"
#include "dialer/dialsequence.h"
#include "dialer/modemlink.h"
#include "platform/serialcomport.h"
#include "scriptedprompter.h"
#include "tempdatadir.h"

namespace {

// The real port, with everything the modem sends kept; what is still waiting
// when the port closes is read first, so the reply to the last command counts.
class RecordingPort : public SerialComPort {
public:
    std::optional<QByteArray> Read(int maxBytes) override {
        std::optional<QByteArray> got = SerialComPort::Read(maxBytes);
        if (got) received += *got;
        return got;
    }
    bool Write(const QByteArray& bytes) override {
        written += bytes;
        return SerialComPort::Write(bytes);
    }
    void Close() override {
        QDeadlineTimer deadline(1500);
        while (IsOpen() && !deadline.hasExpired() && !received.endsWith("OK\r\n")) {
            if (ReceivedCharacters()) Read(256);
            QThread::msleep(20);
        }
        SerialComPort::Close();
        closed = true;
    }
    QByteArray received;
    QByteArray written;
    bool closed = false;
};

// The progress window: while it is "open" the replies are read as the poll
// would, then the user cancels (nothing is connected on an IAX line without a
// peer).
class WatchingProgress : public DialProgress {
public:
    void ShowModal() override {
        QDeadlineTimer deadline(2000);
        while (!deadline.hasExpired() && !port->received.contains("ATDT5550123\r")) {
            if (port->ReceivedCharacters()) port->Read(256);
            QThread::msleep(20);
        }
        dialer->Cancel();
    }
    void Close() override {}
    void SetResult(const QString& r) override { result = r; }
    QString Result() const override { return result; }
    void SetStatus(const QString&) override {}
    void SetPrompt(const QString&) override {}
    void SetThirdLine(const QString&) override {}
    Dialer* dialer = nullptr;
    RecordingPort* port = nullptr;
    QString result;
};

class IaxModem {
public:
    explicit IaxModem(const QString& device) {
        name_ = QStringLiteral("vokatel-test-%1").arg(::getpid());
        config_ = QStringLiteral("/etc/iaxmodem/") + name_;
        QFile f(config_);
        if (!f.open(QIODevice::WriteOnly)) return;
        f.write(QStringLiteral("device %1\nowner root:root\nmode 660\nport %2\nrefresh 0\n"
                               "server 127.0.0.1\npeername vokatel\nsecret none\n"
                               "cidname Vokatel\ncidnumber 5550100\ncodec slinear\n")
                    .arg(device)
                    .arg(46000 + ::getpid() % 1000)
                    .toLatin1());
        f.close();
        process_.start(QStringLiteral("iaxmodem"), {name_});
        started_ = process_.waitForStarted(5000);
    }
    ~IaxModem() {
        process_.kill();
        process_.waitForFinished(5000);
        QFile::remove(config_);
    }
    bool started() const { return started_; }

private:
    QString name_, config_;
    QProcess process_;
    bool started_ = false;
};

TEST(IaxModem, TheRealDialSequenceTalksToASoftwareModem) {
    if (::geteuid() != 0)
        GTEST_SKIP() << "iaxmodem keeps its configuration in /etc/iaxmodem: run as root";
    if (QStandardPaths::findExecutable("iaxmodem").isEmpty())
        GTEST_SKIP() << "iaxmodem is not installed (scripts/setup installs it)";
    if (!QFileInfo(QStringLiteral("/etc/iaxmodem")).isDir())
        GTEST_SKIP() << "/etc/iaxmodem does not exist";

    static int argc = 1;
    static char name[] = "modem_peer_tests";
    static char* argv[] = {name, nullptr};
    QCoreApplication app(argc, argv);  // the serial port's notifiers need one
    TempDataDir dir;
    const QString device = dir.FilePath("ttyIAX");
    IaxModem modem(device);
    ASSERT_TRUE(modem.started());
    QDeadlineTimer up(10000);
    while (!QFileInfo::exists(device) && !up.hasExpired()) QThread::msleep(50);
    ASSERT_TRUE(QFileInfo::exists(device)) << "iaxmodem made no device";

    ScriptedPrompter prompter;
    SystemClock clock;  // the modem needs its real half-second pauses
    AppContext ctx(prompter, clock);
    ASSERT_TRUE(ctx.ini.Write(u"Ports", u"COM1", device));
    ctx.settings.PortName = "COM1:";
    ctx.settings.NoModem = false;
    ctx.settings.VolumeLo = 3;
    ctx.main.numberText = "555-0123";
    RecordingPort port;
    ModemLink link(ctx, port);
    link.PrepareCommParams();
    WatchingProgress progress;
    Dialer dialer(ctx, link, progress);
    progress.dialer = &dialer;
    progress.port = &port;

    dialer.DialKey();

    EXPECT_TRUE(prompter.shown.empty()) << prompter.Texts().join(" | ").toStdString();
    EXPECT_TRUE(port.written.startsWith("ATQ0X4V0E1M1L3\rATDT555-0123\r"))
        << port.written.toStdString();
    EXPECT_TRUE(port.received.contains("ATQ0X4V0E1M1L3\r0\r")) << port.received.toStdString();
    EXPECT_TRUE(port.received.contains("ATDT555-0123\r")) << port.received.toStdString();
    EXPECT_TRUE(port.received.contains("ATV1H0\r\r\nOK\r\n")) << port.received.toStdString();
    EXPECT_TRUE(port.closed);
    EXPECT_FALSE(port.IsOpen());
    EXPECT_FALSE(ctx.call.Dialing);
}

}  // namespace
