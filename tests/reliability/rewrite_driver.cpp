// rewrite_driver OPERATION DIR: runs one rewrite on the data directory DIR,
// for the tests that kill it part way. Once the operation is set up it writes
// "ready" and reads a line from its input: a number of microseconds after
// which the kernel is to send it SIGKILL, or "-" for none. Then it writes
// "begin", starts that timer and runs the operation; it writes "end
// <microseconds the operation took>" when it is done, and one "message: ..."
// line per message box shown.
//
// The kill is the kernel's timer rather than the test's kill(): on a busy
// machine the test process itself may wake milliseconds late.
#include <signal.h>
#include <time.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <optional>

#include "rewrites.h"

namespace {

// Straight to the pipe: a kill must not leave the marker in a buffer.
void Say(const QByteArray& line) {
    const QByteArray out = line + '\n';
    qsizetype done = 0;
    while (done < out.size()) {
        const ssize_t n = ::write(STDOUT_FILENO, out.constData() + done, out.size() - done);
        if (n <= 0) return;
        done += n;
    }
}

// The test's line: the microseconds before the kill, or nothing.
std::optional<qint64> ReadKillDelay() {
    QByteArray line;
    char c = 0;
    while (::read(STDIN_FILENO, &c, 1) == 1 && c != '\n') line += c;
    bool ok = false;
    const qint64 us = line.trimmed().toLongLong(&ok);
    return ok && us >= 0 ? std::optional<qint64>(us) : std::nullopt;
}

void ArmKill(qint64 us) {
    sigevent event{};
    event.sigev_notify = SIGEV_SIGNAL;
    event.sigev_signo = SIGKILL;
    timer_t timer{};
    if (::timer_create(CLOCK_MONOTONIC, &event, &timer) != 0) std::_Exit(4);
    itimerspec when{};
    const qint64 ns = std::max<qint64>(us * 1000, 1);  // 0 would disarm it
    when.it_value.tv_sec = ns / 1000000000;
    when.it_value.tv_nsec = ns % 1000000000;
    if (::timer_settime(timer, 0, &when, nullptr) != 0) std::_Exit(4);
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    const std::optional<Rewrite> op = args.size() == 3 ? RewriteNamed(args[1]) : std::nullopt;
    if (!op) {
        std::fprintf(stderr, "usage: rewrite_driver OPERATION DIR\n");
        return 2;
    }
    if (!QDir::setCurrent(args[2])) {
        std::fprintf(stderr, "rewrite_driver: cannot enter %s\n", qPrintable(args[2]));
        return 2;
    }
    QElapsedTimer timer;
    const RewriteOutcome outcome = PerformRewrite(*op, [&timer] {
        Say("ready");
        const std::optional<qint64> killAfter = ReadKillDelay();
        Say("begin");
        timer.start();
        if (killAfter) ArmKill(*killAfter);
    });
    if (!timer.isValid()) {
        std::fprintf(stderr, "rewrite_driver: %s never began\n", qPrintable(args[1]));
        return 3;
    }
    Say("end " + QByteArray::number(timer.nsecsElapsed() / 1000));
    for (const Prompter::Message& m : outcome.messages) {
        QString text = m.text;
        text.replace(u'\r', QStringLiteral("\\r")).replace(u'\n', QStringLiteral("\\n"));
        Say("message: " + text.toUtf8());
    }
    return 0;
}
