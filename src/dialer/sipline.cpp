/*
 * Keeps one baresip process alive across dials and drives it through its standard input and
 * output. Open starts or reuses the process, the call methods send commands, and output passes
 * through ReadOutput and Handle to the listener as reports. The call goes from Idle to Calling to
 * Answered and back; call events that arrive while Idle are dropped. Each command sent through
 * Send queues an expected echo, and the watch timer declares the line lost when one is overdue. A
 * deliberate stop sets quitting_ first, so that Finished stays silent.
 */
#include "dialer/sipline.h"

#include <sys/stat.h>

#include <QDeadlineTimer>
#include <QDir>
#include <QFileInfo>
#include <QtDebug>
#include <cerrno>
#include <cstring>

#include "base/appcontext.h"
#include "platform/datafile.h"

namespace {

const QString kSetUp = QStringLiteral("\r Select 'File' and 'Com Port SetUp' from menu.");

QString CommandEcho(const QByteArray& command) {
    return QString::fromLatin1(command.mid(1).trimmed());
}

}  // namespace

SipLine::SipLine(AppContext& ctx) : ctx_(ctx) {
    proc_.setProcessChannelMode(QProcess::MergedChannels);
    connect(&proc_, &QProcess::readyReadStandardOutput, this, &SipLine::ReadOutput);
    connect(&proc_, &QProcess::finished, this, &SipLine::Finished);
    watch_.setInterval(kWatchMs);
    connect(&watch_, &QTimer::timeout, this, &SipLine::Watch);
}

SipLine::~SipLine() {
    Shutdown();
}

bool SipLine::Open() {
    const SipSettings sip = ReadSipSettings(ctx_.ini);
    const QString problem = SipSettingsProblem(sip);
    if (!problem.isEmpty()) {
        Tell(u' ' + problem + kSetUp);
        return false;
    }
    // Stands for the whole setup: a changed program, config or account makes it differ from
    // startedWith_. The accounts text is built without a password request here, so a new password
    // alone causes no restart.
    const QByteArray wanted =
        sip.program.toUtf8() + '\n' + BaresipConfigText(sip) + BaresipAccountsText(sip, false);
    if (Running() && ready_) {
        // A changed setup takes effect at the next dial that finds the line free.
        if (wanted == startedWith_ || InCall()) return true;
        Shutdown();
    }
    if (!Start(sip)) return false;
    startedWith_ = wanted;
    return true;
}

bool SipLine::Start(const SipSettings& sip) {
    std::optional<QByteArray> passwordLine;
    // No callback, no password and an empty password all lead to an accounts file without
    // auth_user and to no password line.
    if (passwordFor) {
        const std::optional<QString> password = passwordFor(sip.account);
        if (password && !password->isEmpty()) {
            passwordLine = BaresipCommand::Password(*password);
            if (!passwordLine) {
                Tell(QStringLiteral(" The SIP password can have at most %1 characters and no"
                                    " line breaks.")
                         .arg(kMaxSipPassword) +
                     kSetUp);
                return false;
            }
        }
    }
    QString why;
    // The accounts file names auth_user exactly when a password line is at hand; with the name
    // alone baresip would wait for a password that is not sent.
    if (!WriteFiles(sip, passwordLine.has_value(), &why)) {
        Tell(QStringLiteral(" Unable to write the SIP line's settings to the folder ") + kFolder +
             QStringLiteral(": ") + why);
        return false;
    }
    reader_ = BaresipReader();
    // While ready_ is false, Finished ignores an exit; a failed start is reported by this method
    // instead.
    ready_ = quitting_ = false;
    call_ = Call::Idle;
    echoes_.clear();
    lastError_.clear();
    proc_.setProgram(sip.program);
    proc_.setArguments({QStringLiteral("-f"), QDir(kFolder).absolutePath()});
    proc_.start(QIODevice::ReadWrite);
    if (!proc_.waitForStarted(kStartMs)) {
        qWarning().noquote() << "cannot start" << sip.program << ":" << proc_.errorString();
        Tell(
            QStringLiteral(" Unable to start baresip (") + sip.program + QStringLiteral("): ") +
            proc_.errorString() +
            QStringLiteral("\r Install baresip, or select 'File' and 'Com Port SetUp' from menu."));
        return false;
    }
    // Read by baresip before anything else, for the account's auth_user.
    if (passwordLine) {
        // Written directly, since Send refuses commands until ready_ is set and would expect an
        // echo.
        proc_.write(*passwordLine);
        proc_.waitForBytesWritten(kAnswerMs);
    }
    QDeadlineTimer deadline(kStartMs);
    // Waiting for output runs ReadOutput and Handle, which sets ready_ on the Ready event; other
    // output may come first, hence the loop. The caller is blocked meanwhile.
    while (!ready_ && Running() && !deadline.hasExpired())
        proc_.waitForReadyRead(static_cast<int>(std::max<qint64>(1, deadline.remainingTime())));
    if (!ready_) {
        // Taken before the kill, after which both cases would look the same.
        const bool stopped = !Running();
        quitting_ = true;
        proc_.kill();
        proc_.waitForFinished(kQuitMs);
        QString text = stopped ? QStringLiteral(" baresip stopped as it started")
                               : QStringLiteral(" baresip did not get ready");
        if (!lastError_.isEmpty()) text += QStringLiteral(":\r ") + lastError_;
        Tell(text + kSetUp);
        return false;
    }
    watch_.start();
    return true;
}

bool SipLine::WriteFiles(const SipSettings& sip, bool askPassword, QString* why) {
    const QFileInfo folder(kFolder);
    // The link needs a test of its own because exists() follows links and is false for one that
    // leads nowhere.
    if (folder.isSymLink() || (folder.exists() && !folder.isDir())) {
        *why = QStringLiteral("it is not a folder");
        return false;
    }
    const QByteArray path = QFile::encodeName(kFolder);
    if (!folder.exists() && ::mkdir(path.constData(), 0700) != 0) {
        *why = QString::fromLocal8Bit(std::strerror(errno));
        return false;
    }
    // Owner-only, whatever it was: the accounts file names the user.
    ::chmod(path.constData(), 0700);
    return WriteFileAtomically(kFolder + QStringLiteral("/config"), BaresipConfigText(sip), why) &&
           WriteFileAtomically(kFolder + QStringLiteral("/accounts"),
                               BaresipAccountsText(sip, askPassword), why);
}

bool SipLine::Dial(const QString& uri) {
    const std::optional<QByteArray> command = BaresipCommand::Dial(uri);
    if (!command) {
        Tell(QStringLiteral(" This number cannot be dialled on the SIP line: ") + Excerpt(uri));
        return false;
    }
    if (!Send(*command)) return false;
    // Set only after Send has accepted the command, so a refused dial leaves the line idle.
    call_ = Call::Calling;
    return true;
}

void SipLine::SendTone(QChar digit) {
    if (call_ != Call::Answered) return;
    if (const std::optional<QByteArray> command = BaresipCommand::Tone(digit)) Send(*command);
}

void SipLine::HangUp() {
    if (call_ == Call::Idle) return;
    // Idle before sending, so Handle drops the closing events of this call and the listener gets
    // no report of a hang-up it asked for.
    call_ = Call::Idle;
    Send(BaresipCommand::HangUp());
}

void SipLine::Shutdown() {
    watch_.stop();
    if (!Running()) return;
    quitting_ = true;
    // A process that never got ready is sent nothing, only waited for. At worst the three waits
    // hold the caller for three times kQuitMs.
    if (ready_) {
        if (call_ != Call::Idle) proc_.write(BaresipCommand::HangUp());
        proc_.write(BaresipCommand::Quit());
        proc_.waitForBytesWritten(kQuitMs);
    }
    call_ = Call::Idle;
    ready_ = false;
    if (!proc_.waitForFinished(kQuitMs)) {
        proc_.kill();
        proc_.waitForFinished(kQuitMs);
    }
}

bool SipLine::Send(const QByteArray& command) {
    if (!Running() || !ready_) return false;
    proc_.write(command);
    proc_.waitForBytesWritten(kAnswerMs);
    // The clock belongs to the oldest unanswered command, so a later one must not restart it. With
    // commands sent at 0 and 100 ms and an echo at 150, it runs from 0 and then anew from 150.
    if (echoes_.isEmpty()) sinceSent_.start();
    echoes_ << CommandEcho(command);
    return true;
}

void SipLine::ReadOutput() {
    const QByteArray bytes = proc_.readAllStandardOutput();
    for (const BaresipEvent& e : reader_.Feed(bytes)) {
        Handle(e);
        // A listener may stop the line from within Handle; the rest of the batch is then dropped.
        // When baresip exits by itself, the remaining events, such as a last error, are still
        // handled.
        if (!Running() && quitting_) break;
    }
}

void SipLine::Handle(const BaresipEvent& event) {
    using Kind = BaresipEvent::Kind;
    if (onEvent) onEvent(event);
    switch (event.kind) {
        case Kind::Ready:
            ready_ = true;
            return;
        case Kind::Echo:
            if (!echoes_.isEmpty()) {
                // The oldest entry goes without its text being compared: echoes are taken to come
                // in the order of the commands.
                echoes_.removeFirst();
                sinceSent_.start();
            }
            return;
        case Kind::Error:
            lastError_ = event.text;
            return;
        case Kind::Incoming:
            // The line only dials out; a call that finds it free is turned away.
            if (call_ == Call::Idle) Send(BaresipCommand::HangUp());
            return;
        default:
            break;
    }
    // The events above concern the program and count at any time. Those below concern a call, and
    // after HangUp or a final report they are leftovers.
    if (call_ == Call::Idle) return;
    const LineResult r = MapBaresipEvent(event, call_ == Call::Answered);
    switch (r.outcome) {
        case LineOutcome::None:
            return;
        case LineOutcome::Ringing:
            Report(CallLine::Report::Ringing, r.text);
            return;
        case LineOutcome::Answered:
            call_ = Call::Answered;
            Report(CallLine::Report::Answered);
            return;
        case LineOutcome::Busy:
            // Idle before the report, so the listener finds the line free, and a Terminated event
            // that follows is ignored.
            call_ = Call::Idle;
            Report(CallLine::Report::Busy, r.text);
            return;
        case LineOutcome::Failed:
            call_ = Call::Idle;
            Report(CallLine::Report::Failed, r.text);
            return;
        case LineOutcome::HungUp:
            call_ = Call::Idle;
            Report(CallLine::Report::HungUp, r.text);
            return;
        case LineOutcome::ToneSent:
            Report(CallLine::Report::ToneSent, r.text);
            return;
    }
}

void SipLine::Watch() {
    // The clock means nothing while no echo is awaited. The test runs once per kWatchMs, so a
    // stall is noticed somewhat later than kAnswerMs.
    if (!echoes_.isEmpty() && sinceSent_.elapsed() > kAnswerMs)
        Lose(
            QStringLiteral(" baresip does not answer: the SIP line is closed.\r The next dial"
                           " starts it again."));
}

void SipLine::Finished() {
    if (quitting_ || !ready_) return;
    // QProcess gives a meaningful exit code only for a normal exit, so a crash gets a text without
    // one.
    QString text = proc_.exitStatus() == QProcess::CrashExit
                       ? QStringLiteral(" baresip stopped unexpectedly")
                       : QStringLiteral(" baresip stopped (exit code %1)").arg(proc_.exitCode());
    if (!lastError_.isEmpty()) text += QStringLiteral(":\r ") + lastError_;
    Lose(text + QStringLiteral("\r The SIP line is closed; the next dial starts it again."));
}

void SipLine::Lose(const QString& message) {
    qWarning().noquote() << "SIP line lost:" << message.simplified();
    watch_.stop();
    // State is cleared before the kill and the message: the kill makes Finished run, which then
    // returns at once, and a later Open finds the line not ready and starts baresip anew.
    quitting_ = true;
    ready_ = false;
    call_ = Call::Idle;
    echoes_.clear();
    if (Running()) {
        proc_.kill();
        proc_.waitForFinished(kQuitMs);
    }
    Tell(message);
    Report(CallLine::Report::Lost);
}

void SipLine::Tell(const QString& message) {
    ctx_.prompter.Show(
        {message, QString(), Prompter::Icon::Critical, Prompter::Buttons::Ok, std::nullopt});
}

void SipLine::Report(CallLine::Report report, const QString& text) {
    if (onReport) onReport(report, text);
}
