// rewrite_driver OPERATION DIR: runs one rewrite on the data directory DIR,
// for the tests that kill it part way. It writes "begin" just before the
// operation starts, then one "message: ..." line per message box shown and
// "end <microseconds the operation took>" when it is done.
#include <unistd.h>

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <cstdio>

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
    Say("begin");
    QElapsedTimer timer;
    timer.start();
    const RewriteOutcome outcome = PerformRewrite(*op);
    const qint64 took = timer.nsecsElapsed() / 1000;
    for (const Prompter::Message& m : outcome.messages) {
        QString text = m.text;
        text.replace(u'\r', QStringLiteral("\\r")).replace(u'\n', QStringLiteral("\\n"));
        Say("message: " + text.toUtf8());
    }
    Say("end " + QByteArray::number(took));
    return 0;
}
