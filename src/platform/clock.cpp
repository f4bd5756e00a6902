#include "platform/clock.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QProcess>
#include <QThread>
#include <QTimer>
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <ctime>

QDateTime SystemClock::Now() const {
    return QDateTime::currentDateTime();
}

void SystemClock::Wait(int milliseconds) {
    // Short sleeps rather than a spin: no events run, and no core is burnt.
    QElapsedTimer timer;
    timer.start();
    for (qint64 left = milliseconds; left > 0; left = milliseconds - timer.elapsed())
        QThread::msleep(static_cast<unsigned long>(std::min<qint64>(left, 5)));
}

bool SystemClock::WaitYielding(int milliseconds) {
    if (ended_) return false;
    if (!QCoreApplication::instance()) {
        Wait(milliseconds);
        return true;
    }
    QElapsedTimer timer;
    timer.start();
    // A loop, because another quit may end an event loop early. Once the
    // application is quitting, exec() returns -1 at once: without that test
    // the wait would spin, piling up a timer each time round.
    for (qint64 left = milliseconds; left > 0; left = milliseconds - timer.elapsed()) {
        QEventLoop loop;
        QTimer::singleShot(static_cast<int>(left), Qt::PreciseTimer, &loop, &QEventLoop::quit);
        loops_.push_back(&loop);
        const int result = loop.exec();
        loops_.pop_back();
        if (ended_ || result == -1) return false;
    }
    return true;
}

void SystemClock::EndWaits() {
    ended_ = true;
    for (QEventLoop* loop : loops_) loop->quit();
}

bool SystemClock::SetSystemTime(const QDateTime& when, QString* why) {
    const qint64 ms = when.toMSecsSinceEpoch();
    timespec ts{};
    ts.tv_sec = static_cast<time_t>(ms / 1000);
    ts.tv_nsec = static_cast<long>(ms % 1000) * 1000000L;
    if (clock_settime(CLOCK_REALTIME, &ts) == 0) return true;
    const QString direct = QString::fromLocal8Bit(std::strerror(errno));

    // Without the privilege, ask the system's time service (it may ask the
    // user to authenticate).
    QProcess process;
    process.start(QStringLiteral("timedatectl"),
                  {QStringLiteral("set-time"),
                   when.toLocalTime().toString(QStringLiteral("yyyy-MM-dd hh:mm:ss"))});
    QString viaService;
    if (!process.waitForStarted(10000)) {
        viaService = process.errorString();
    } else if (!process.waitForFinished(10000)) {
        process.kill();
        process.waitForFinished(1000);
        viaService = QStringLiteral("no answer within 10 seconds");
    } else if (process.exitStatus() != QProcess::NormalExit) {
        viaService = QStringLiteral("crashed");
    } else if (process.exitCode() != 0) {
        viaService = QString::fromLocal8Bit(process.readAllStandardError()).trimmed();
        if (viaService.isEmpty())
            viaService = QStringLiteral("exit status %1").arg(process.exitCode());
    } else {
        return true;
    }
    if (why) *why = QStringLiteral("%1; timedatectl: %2").arg(direct, viaService);
    return false;
}
