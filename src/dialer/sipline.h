#pragma once
// The SIP line: the program's own baresip, run with a private configuration
// folder in the data directory and driven through its stdio module over
// pipes only this program holds. It starts at the first dial and runs until
// the program closes; one that is missing, crashes or stops answering is
// told once and counts as closed, and the next dial starts it afresh.
#include <QByteArray>
#include <QElapsedTimer>
#include <QList>
#include <QObject>
#include <QProcess>
#include <QTimer>
#include <functional>
#include <optional>

#include "dialer/baresipprotocol.h"
#include "dialer/callline.h"
#include "dialer/sipdial.h"

struct AppContext;

class SipLine : public QObject, public CallLine {
public:
    // The configuration folder, in the data directory.
    static inline const QString kFolder = QStringLiteral("baresip");
    static constexpr int kStartMs = 10000;  // until "baresip is ready."
    static constexpr int kAnswerMs = 5000;  // until a command is echoed
    static constexpr int kQuitMs = 2000;    // after "/quit", before it is killed
    static constexpr int kWatchMs = 500;

    explicit SipLine(AppContext& ctx);
    ~SipLine() override;

    bool Open() override;
    bool Dial(const QString& uri) override;
    void SendTone(QChar digit) override;
    void HangUp() override;
    void Shutdown() override;
    bool InCall() const override { return call_ != Call::Idle; }

    bool Running() const { return proc_.state() != QProcess::NotRunning; }
    qint64 ProcessId() const { return proc_.processId(); }

    // The password of an account, or nothing to dial without one.
    std::function<std::optional<QString>(const QString& account)> passwordFor;
    // Every event baresip tells, as it comes (for whoever watches the line).
    std::function<void(const BaresipEvent&)> onEvent;

private:
    enum class Call { Idle, Calling, Answered };

    bool Start(const SipSettings& sip);
    bool WriteFiles(const SipSettings& sip, bool askPassword, QString* why);
    bool Send(const QByteArray& command);
    void ReadOutput();
    void Handle(const BaresipEvent& event);
    void Watch();
    void Finished();
    void Lose(const QString& message);
    void Tell(const QString& message);
    void Report(CallLine::Report report, const QString& text = QString());

    AppContext& ctx_;
    QProcess proc_;
    QTimer watch_;
    BaresipReader reader_;
    QByteArray startedWith_;  // the configuration of the running baresip
    bool ready_ = false;
    bool quitting_ = false;
    Call call_ = Call::Idle;
    QList<QString> echoes_;  // commands sent and not yet echoed, oldest first
    QElapsedTimer sinceSent_;
    QString lastError_;
};
