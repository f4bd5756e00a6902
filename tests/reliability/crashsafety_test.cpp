// Each rewrite is started 200 times in a process of its own and killed with
// SIGKILL at a random moment of its run; after every kill each data file must
// be whole, and nothing the kill left behind may trouble the next start.
// VOKATEL_CRASH_SEED repeats the kill times of a failed run (the moments the
// kills land at still vary with the machine's load).
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QDir>
#include <QTemporaryDir>
#include <chrono>
#include <csignal>
#include <random>
#include <thread>

#include "rewrites.h"
#include "statecheck.h"

extern char** environ;

namespace {

constexpr int kKills = 200;

// A started driver: its pid and the read end of its output.
struct Child {
    pid_t pid = -1;
    int out = -1;
};

Child StartDriver(const RewriteSpec& spec, const QString& dir) {
    int fds[2];
    if (::pipe(fds) != 0) return {};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, fds[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, fds[0]);
    posix_spawn_file_actions_addclose(&actions, fds[1]);
    const QByteArray path = QFile::encodeName(dir);
    char program[] = REWRITE_DRIVER;
    char* argv[] = {program, const_cast<char*>(spec.name), const_cast<char*>(path.constData()),
                    nullptr};
    Child child;
    if (posix_spawn(&child.pid, program, &actions, nullptr, argv, environ) != 0) child.pid = -1;
    posix_spawn_file_actions_destroy(&actions);
    ::close(fds[1]);
    child.out = fds[0];
    return child;
}

// Reads the driver's output until `marker` has arrived or the output ends.
bool ReadUntil(int fd, QByteArray& output, const QByteArray& marker) {
    char buffer[4096];
    while (!output.contains(marker)) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n <= 0) return false;
        output.append(buffer, n);
    }
    return true;
}

struct Finished {
    int status = 0;
    QByteArray output;
};

Finished Reap(Child& child, QByteArray output) {
    char buffer[4096];
    for (ssize_t n; (n = ::read(child.out, buffer, sizeof buffer)) > 0;) output.append(buffer, n);
    ::close(child.out);
    Finished f;
    f.output = std::move(output);
    ::waitpid(child.pid, &f.status, 0);
    return f;
}

// The operation's own time, from the driver's "end <microseconds>" line.
qint64 TookMicroseconds(const QByteArray& output) {
    const qsizetype at = output.lastIndexOf("end ");
    return at < 0 ? -1 : output.mid(at + 4).trimmed().toLongLong();
}

// The line of the next call after a kill cut one short: whatever the log held
// stays, and the new line follows on a line of its own.
// `line` is the line an uninterrupted call appends.
QString NextCallAfterTornLine(const QString& dir, const QByteArray& line) {
    const QString log = SpecOf(Rewrite::CallLog).files.front();
    const QByteArray torn = ReadDirState(dir).value(log);
    const QString previous = QDir::currentPath();
    QDir::setCurrent(dir);
    const RewriteOutcome outcome = PerformRewrite(Rewrite::CallLog);
    QDir::setCurrent(previous);
    const QByteArray expected = torn + (torn.endsWith('\r') ? "\n" : "\r\n") + line;
    if (!outcome.messages.empty()) return QStringLiteral("the next call showed a message");
    if (ReadDirState(dir).value(log) != expected)
        return QStringLiteral("the next line is not whole after a log of %1 bytes")
            .arg(torn.size());
    return {};
}

class CrashSafety : public testing::TestWithParam<RewriteSpec> {};

TEST_P(CrashSafety, AKillAtAnyMomentLeavesEveryFileOldOrNewAndNothingLost) {
    const RewriteSpec& spec = GetParam();
    QTemporaryDir base;
    ASSERT_TRUE(base.isValid());
    const QString startDir = base.filePath(QStringLiteral("start"));
    const QString runDir = base.filePath(QStringLiteral("run"));
    ASSERT_TRUE(QDir().mkdir(startDir) && QDir().mkdir(runDir));

    const QString previous = QDir::currentPath();
    QDir::setCurrent(startDir);
    PrepareRewrite(spec.op, false);
    QDir::setCurrent(previous);
    const DirState before = ReadDirState(startDir);

    // One run to its end gives the new content and the operation's length.
    WriteDirState(runDir, before);
    Child whole = StartDriver(spec, runDir);
    ASSERT_GT(whole.pid, 0);
    const Finished done = Reap(whole, {});
    ASSERT_TRUE(WIFEXITED(done.status) && WEXITSTATUS(done.status) == 0) << done.output.constData();
    ASSERT_FALSE(done.output.contains("message: Unable")) << done.output.constData();
    const qint64 took = TookMicroseconds(done.output);
    ASSERT_GT(took, 0) << done.output.constData();
    const DirState after = ReadDirState(runDir);
    ASSERT_TRUE(after != before) << "the operation changed nothing";
    ASSERT_EQ(LossInNewFiles(spec.op, before, after), QString());
    ASSERT_EQ(LeftoversAfterStartup(spec, runDir, before, after), QString());
    for (const QString& name : after.keys())
        ASSERT_TRUE(before.contains(name) || spec.files.contains(name))
            << "left " << qPrintable(name);

    const QByteArray fixedSeed = qgetenv("VOKATEL_CRASH_SEED");
    const unsigned seed = fixedSeed.isEmpty() ? std::random_device{}() : fixedSeed.toUInt();
    SCOPED_TRACE(testing::Message()
                 << "seed " << seed << ", the whole operation took " << took << " us");
    std::mt19937 random(seed);
    std::uniform_int_distribution<qint64> delay(0, took * 12 / 10);
    int counts[3] = {0, 0, 0};
    for (int run = 1; run <= kKills; ++run) {
        WriteDirState(runDir, before);
        const qint64 wait = delay(random);
        Child child = StartDriver(spec, runDir);
        ASSERT_GT(child.pid, 0);
        QByteArray output;
        if (ReadUntil(child.out, output, "begin\n")) {
            std::this_thread::sleep_for(std::chrono::microseconds(wait));
            ::kill(child.pid, SIGKILL);
        }
        const Finished f = Reap(child, output);
        const bool killed = WIFSIGNALED(f.status) && WTERMSIG(f.status) == SIGKILL;
        ASSERT_TRUE(killed || (WIFEXITED(f.status) && WEXITSTATUS(f.status) == 0))
            << "kill " << run << ": " << f.output.constData();

        const Verdict verdict = Judge(spec, before, after, ReadDirState(runDir));
        ASSERT_EQ(verdict.fault, QString()) << "kill " << run << " after " << wait << " us";
        ++counts[static_cast<int>(verdict.outcome)];
        if (spec.op == Rewrite::CallLog && verdict.outcome == Outcome::Between) {
            const QString log = spec.files.front();
            ASSERT_EQ(NextCallAfterTornLine(runDir, after[log].mid(before[log].size())), QString())
                << "kill " << run;
            continue;
        }
        ASSERT_EQ(LeftoversAfterStartup(spec, runDir, before, after), QString())
            << "kill " << run << " after " << wait << " us";
        // What the clean-up left is still the old content or the new one.
        ASSERT_EQ(Judge(spec, before, after, ReadDirState(runDir)).fault, QString());
    }
    std::printf("%s: %d kills left the old files, %d the new ones, %d something in between\n",
                spec.name, counts[0], counts[1], counts[2]);
}

// Every place a kill can cut the line being appended, and a log saved by an
// editor without a last line end: the next call's line is whole and nothing
// of what the log held is lost.
TEST(CallLogTail, TheNextLineStartsOnALineOfItsOwnWhereverTheLastOneWasCut) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString previous = QDir::currentPath();
    QDir::setCurrent(dir.path());
    PrepareRewrite(Rewrite::CallLog, true);
    const DirState before = ReadDirState(dir.path());
    PerformRewrite(Rewrite::CallLog);
    const DirState after = ReadDirState(dir.path());
    QDir::setCurrent(previous);

    const QString log = SpecOf(Rewrite::CallLog).files.front();
    const qsizetype oldSize = before.value(log).size();
    const qsizetype lineSize = after.value(log).size() - oldSize;
    struct Cut {
        const char* what;
        qsizetype keep;  // bytes of the file kept
    } const cuts[] = {
        {"one byte of the line", oldSize + 1},
        {"half the line", oldSize + lineSize / 2},
        {"all but its line feed", oldSize + lineSize - 1},
        {"all but its line end", oldSize + lineSize - 2},
        {"an old last line without its line end", oldSize - 2},
    };
    for (const Cut& cut : cuts) {
        SCOPED_TRACE(cut.what);
        DirState now = before;
        now[log] = after.value(log).left(cut.keep);
        WriteDirState(dir.path(), now);
        EXPECT_EQ(NextCallAfterTornLine(dir.path(), after.value(log).mid(oldSize)), QString());
    }
}

std::string NameOfParam(const testing::TestParamInfo<RewriteSpec>& info) {
    return info.param.name;
}

INSTANTIATE_TEST_SUITE_P(Rewrites, CrashSafety, testing::ValuesIn(AllRewrites()), NameOfParam);

}  // namespace
