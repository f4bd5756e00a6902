/*
 * Runs a separate baresip process as the other party of a call and finds loopback ports for it.
 * Start() writes a configuration into a temporary directory, launches the process and waits for
 * its Ready event. Output goes through Read() into the events list, and WaitFor() walks that list
 * while it keeps the Qt event loop turning. Commands travel the other way, through the process's
 * standard input.
 */
#include "baresippeer.h"

#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFile>
#include <QStandardPaths>
#include <QThread>

#include "platform/profilefile.h"

namespace {

// The port counts as free when a bind to it succeeds; the socket is closed again, so nothing stays
// reserved.
bool Bindable(int type, int port) {
    const int fd = ::socket(AF_INET, type, 0);
    if (fd < 0) return false;
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_port = htons(static_cast<uint16_t>(port));
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    const bool ok = ::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0;
    ::close(fd);
    return ok;
}

// The port replaces each %1, so peers on different ports also get different aubridge device names.
QByteArray PeerConfig(int port) {
    return QStringLiteral(
               "poll_method epoll\n"
               "sip_listen 127.0.0.1:%1\n"
               "net_interface 127.0.0.1\n"
               // A local ring time would answer "486 Busy Here" by itself.
               "call_local_timeout 0\n"
               "audio_player aubridge,peer%1\n"
               "audio_alert aubridge,peer%1\n"
               "audio_source ausine,440\n"
               "ausrc_srate 48000\nausrc_channels 2\nauplay_srate 48000\nauplay_channels 2\n"
               "module_path /usr/lib/baresip/modules\n"
               "module stdio.so\nmodule g711.so\nmodule ausine.so\nmodule aubridge.so\n"
               "module_tmp account.so\nmodule_app menu.so\n")
        .arg(port)
        .toUtf8();
}

}  // namespace

int FreeSipPort(int after) {
    // Spread over a range by process, so that test programs run side by side
    // seldom try the same ports.
    const int start = std::max(after + 2, 20000 + static_cast<int>(::getpid() % 1000) * 20);
    // Steps by two because a port is taken together with the next one. Process 12345 starts at
    // 20000 + 345 * 20 = 26900 and tries 26900 with 26901, then 26902 with 26903. Passing an
    // earlier result as `after` starts the search beyond that pair.
    for (int port = start; port < 60000; port += 2) {
        if (Bindable(SOCK_DGRAM, port) && Bindable(SOCK_STREAM, port) &&
            Bindable(SOCK_DGRAM, port + 1) && Bindable(SOCK_STREAM, port + 1))
            return port;
    }
    return 0;
}

QString BaresipMissing() {
    if (QStandardPaths::findExecutable(QStringLiteral("baresip")).isEmpty())
        return QStringLiteral("baresip is not installed (Debian package baresip-core)");
    return QString();
}

BaresipPeer::BaresipPeer(QString user, int port) : user_(std::move(user)), port_(port) {
    proc_.setProcessChannelMode(QProcess::MergedChannels);
    QObject::connect(&proc_, &QProcess::readyReadStandardOutput, [this] { Read(); });
}

BaresipPeer::~BaresipPeer() {
    // An orderly quit is tried first; the process gets two seconds before it is killed.
    if (proc_.state() == QProcess::NotRunning) return;
    proc_.write(BaresipCommand::Quit());
    if (!proc_.waitForFinished(2000)) {
        proc_.kill();
        proc_.waitForFinished(2000);
    }
}

bool BaresipPeer::Start(QString* why) {
    *why = BaresipMissing();
    if (!why->isEmpty()) return false;
    QFile config(dir_.filePath(QStringLiteral("config")));
    QFile accounts(dir_.filePath(QStringLiteral("accounts")));
    if (!config.open(QIODevice::WriteOnly) || !accounts.open(QIODevice::WriteOnly)) {
        *why = QStringLiteral("cannot write the peer's configuration");
        return false;
    }
    config.write(PeerConfig(port_));
    accounts.write(
        QStringLiteral("<sip:%1@127.0.0.1:%2>;regint=0\n").arg(user_).arg(port_).toUtf8());
    // Closing flushes both files, which must be complete on disk before baresip reads them.
    config.close();
    accounts.close();
    proc_.start(QStringLiteral("baresip"), {QStringLiteral("-f"), dir_.path()});
    if (!proc_.waitForStarted(5000)) {
        *why = QStringLiteral("baresip does not start: ") + proc_.errorString();
        return false;
    }
    if (!WaitFor(BaresipEvent::Kind::Ready)) {
        *why = QStringLiteral("baresip did not get ready on 127.0.0.1:%1").arg(port_);
        return false;
    }
    return true;
}

void BaresipPeer::Accept() {
    Send(BaresipCommand::Accept());
}

void BaresipPeer::HangUp() {
    Send(BaresipCommand::HangUp());
}

bool BaresipPeer::WaitFor(BaresipEvent::Kind kind, int ms) {
    QDeadlineTimer deadline(ms);
    for (;;) {
        // The search resumes behind the last match, so one event never satisfies two waits. If
        // events 0 to 2 are new and 2 matches, waited_ becomes 3 and events 0 and 1 are passed
        // over for later waits too. The list is searched before the deadline is checked, so an
        // event already there is found even with no time left.
        for (qsizetype i = waited_; i < events.size(); ++i) {
            if (events[i].kind == kind) {
                waited_ = i + 1;
                return true;
            }
        }
        if (deadline.hasExpired() || proc_.state() == QProcess::NotRunning) return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        // New output makes the process signal readyRead, which runs Read() and extends the list
        // for the next pass.
        proc_.waitForReadyRead(20);
    }
}

void BaresipPeer::Send(const QByteArray& command) {
    proc_.write(command);
    proc_.waitForBytesWritten(2000);
}

void BaresipPeer::Read() {
    for (const BaresipEvent& e : reader_.Feed(proc_.readAllStandardOutput())) {
        // Stored before the callback runs, so onEvent already finds the event in the list and its
        // digit among the tones.
        events << e;
        if (e.kind == BaresipEvent::Kind::ToneReceived) tones_ += e.digit;
        if (onEvent) onEvent(e);
    }
}

// `port` is the program's own line, while the domain carries the peer's port, so the two must
// differ.
void WriteLoopbackSipSettings(ProfileFile& ini, int port, const BaresipPeer& peer) {
    ini.WriteKeys(QStringLiteral("SIP"),
                  {{QStringLiteral("Account"), QStringLiteral("sip:line@127.0.0.1:%1").arg(port)},
                   {QStringLiteral("Domain"), peer.Domain()},
                   {QStringLiteral("Listen"), QStringLiteral("127.0.0.1:%1").arg(port)},
                   {QStringLiteral("Interface"), QStringLiteral("127.0.0.1")},
                   {QStringLiteral("AudioPlayer"), QStringLiteral("aubridge,line%1").arg(port)},
                   {QStringLiteral("AudioSource"), QStringLiteral("ausine,440")}});
}
