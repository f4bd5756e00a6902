#pragma once
// The far end of a SIP call in a test: a baresip of its own on the loopback
// address, with a sine tone for a microphone and no sound card, driven by
// the test (accept, reject, hang up) and read through the program's own
// protocol reader. Sound-free settings that baresip 1.0 needs are here.
#include <QList>
#include <QProcess>
#include <QString>
#include <QTemporaryDir>
#include <functional>

#include "dialer/baresipprotocol.h"

class ProfileFile;

// A UDP and TCP port free on 127.0.0.1 together with the next one (baresip
// takes both); 0 when none was found.
int FreeSipPort(int after = 0);
// Why baresip cannot run here, or empty when it can.
QString BaresipMissing();

class BaresipPeer {
public:
    // Answers for sip:<user>@127.0.0.1:<port>.
    BaresipPeer(QString user, int port);
    ~BaresipPeer();
    BaresipPeer(const BaresipPeer&) = delete;
    BaresipPeer& operator=(const BaresipPeer&) = delete;

    // Starts it and waits until it is ready; false with the reason.
    bool Start(QString* why);
    void Accept();
    // While it rings: "486 Rejected"; in a call: the far end hangs up.
    void HangUp();

    // Handles events until one of `kind` has come that was not waited for
    // before; false after `ms`.
    bool WaitFor(BaresipEvent::Kind kind, int ms = 10000);
    QString Domain() const { return QStringLiteral("127.0.0.1:%1").arg(port_); }
    int Port() const { return port_; }
    QString TonesReceived() const { return tones_; }
    // Every event, in order.
    QList<BaresipEvent> events;
    // Called at each event, for a test that acts on it as it comes.
    std::function<void(const BaresipEvent&)> onEvent;

private:
    void Send(const QByteArray& command);
    void Read();

    QString user_;
    int port_;
    QTemporaryDir dir_;
    QProcess proc_;
    BaresipReader reader_;
    qsizetype waited_ = 0;  // events before this index were waited for
    QString tones_;
};

// The [SIP] keys that make the program's line run on the loopback address on
// `port` with the same sound-free devices, dialling numbers at `peer`.
void WriteLoopbackSipSettings(ProfileFile& ini, int port, const BaresipPeer& peer);
