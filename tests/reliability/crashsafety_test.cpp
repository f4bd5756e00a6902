// Each rewrite is started 200 times in a process of its own and killed with
// SIGKILL at a random moment of its operation (a timer of the kernel's, set
// as the operation begins, sends it); after every kill each data file it
// works on must be whole, every other file of the data directory as it was,
// and nothing the kill left behind may trouble the next start. At least half
// of the kills must land inside the operation, or the test proves little.
// VOKATEL_CRASH_SEED repeats the kill times of a failed run (the moments the
// kills land at still vary with the machine's load).
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QDir>
#include <QTemporaryDir>
#include <algorithm>
#include <csignal>
#include <optional>
#include <random>
#include <vector>

#include "rewrites.h"
#include "statecheck.h"

extern char** environ;

namespace {

constexpr int kKills = 200;

// A started driver: its pid, the write end of its input and the read end of
// its output.
struct Child {
    pid_t pid = -1;
    int in = -1;
    int out = -1;
};

Child StartDriver(const RewriteSpec& spec, const QString& dir) {
    int fds[2];
    int input[2];
    if (::pipe(fds) != 0) return {};
    if (::pipe(input) != 0) {
        ::close(fds[0]);
        ::close(fds[1]);
        return {};
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, fds[1], STDOUT_FILENO);
    posix_spawn_file_actions_adddup2(&actions, input[0], STDIN_FILENO);
    posix_spawn_file_actions_addclose(&actions, fds[0]);
    posix_spawn_file_actions_addclose(&actions, fds[1]);
    posix_spawn_file_actions_addclose(&actions, input[0]);
    posix_spawn_file_actions_addclose(&actions, input[1]);
    const QByteArray path = QFile::encodeName(dir);
    char program[] = REWRITE_DRIVER;
    char* argv[] = {program, const_cast<char*>(spec.name), const_cast<char*>(path.constData()),
                    nullptr};
    Child child;
    if (posix_spawn(&child.pid, program, &actions, nullptr, argv, environ) != 0) child.pid = -1;
    posix_spawn_file_actions_destroy(&actions);
    ::close(fds[1]);
    ::close(input[0]);
    child.out = fds[0];
    child.in = input[1];
    return child;
}

// Lets a driver that said "ready" begin; with `killAfter`, the kernel kills
// it that many microseconds later.
void Go(const Child& child, std::optional<qint64> killAfter) {
    const QByteArray line = (killAfter ? QByteArray::number(*killAfter) : QByteArray("-")) + '\n';
    if (::write(child.in, line.constData(), line.size()) != line.size())
        ADD_FAILURE() << "the driver's input is closed";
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

// The driver's line "<marker>" or "<marker> <number>": the number, 0 without.
std::optional<qint64> MarkerValue(const QByteArray& output, const QByteArray& marker) {
    for (const QByteArray& line : output.split('\n'))
        if (line == marker || line.startsWith(marker + ' '))
            return line.mid(marker.size() + 1).toLongLong();
    return std::nullopt;
}

struct Finished {
    int status = 0;
    QByteArray output;
};

Finished Reap(Child& child, QByteArray output) {
    ::close(child.in);
    char buffer[4096];
    for (ssize_t n; (n = ::read(child.out, buffer, sizeof buffer)) > 0;) output.append(buffer, n);
    ::close(child.out);
    Finished f;
    f.output = std::move(output);
    ::waitpid(child.pid, &f.status, 0);
    return f;
}

// The driver began the operation and was killed before it ended.
bool KilledInside(const Finished& f) {
    return WIFSIGNALED(f.status) && MarkerValue(f.output, "begin") && !MarkerValue(f.output, "end");
}

// One run to its end: what it left and how long the operation took.
struct WholeRun {
    Finished finished;
    DirState after;
    qint64 tookUs = -1;
};

WholeRun RunWhole(const RewriteSpec& spec, const QString& dir, const DirState& before) {
    WriteDirState(dir, before);
    WholeRun run;
    Child child = StartDriver(spec, dir);
    if (child.pid <= 0) return run;
    QByteArray output;
    if (ReadUntil(child.out, output, "ready\n")) Go(child, std::nullopt);
    run.finished = Reap(child, output);
    run.after = ReadDirState(dir);
    run.tookUs = MarkerValue(run.finished.output, "end").value_or(-1);
    return run;
}

// A run to the end exited well, with both markers and no failure shown.
void CheckWhole(const WholeRun& run) {
    const Finished& done = run.finished;
    ASSERT_TRUE(WIFEXITED(done.status) && WEXITSTATUS(done.status) == 0) << done.output.constData();
    ASSERT_FALSE(done.output.contains("message: Unable")) << done.output.constData();
    ASSERT_TRUE(MarkerValue(done.output, "begin")) << done.output.constData();
    ASSERT_GT(run.tookUs, 0) << done.output.constData();
}

// The kill times follow the latest runs to the end, as the machine's load
// changes while the kills go on.
struct Timing {
    static constexpr size_t kLatest = 3;
    std::vector<qint64> took;

    // From the operation's begin to where it mostly ends: its length varies
    // with the disk's syncs, and a kill after the end proves nothing.
    std::uniform_int_distribution<qint64> Delay() const {
        std::vector<qint64> latest(took.end() - std::min(took.size(), kLatest), took.end());
        std::sort(latest.begin(), latest.end());
        return std::uniform_int_distribution<qint64>(0, latest[latest.size() / 2]);
    }
};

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

    // Runs to their end give the new content and the operation's length; each
    // must leave the same files.
    Timing timing;
    const WholeRun first = RunWhole(spec, runDir, before);
    ASSERT_NO_FATAL_FAILURE(CheckWhole(first));
    timing.took.push_back(first.tookUs);
    const DirState after = first.after;
    ASSERT_TRUE(after != before) << "the operation changed nothing";
    ASSERT_EQ(LossInNewFiles(spec.op, before, after), QString());
    for (const QString& name : after.keys())
        ASSERT_TRUE(before.contains(name) || spec.files.contains(name))
            << "left " << qPrintable(name);
    ASSERT_EQ(LeftoversAfterStartup(spec, runDir, before), QString());
    auto runToTheEnd = [&] {
        const WholeRun run = RunWhole(spec, runDir, before);
        ASSERT_NO_FATAL_FAILURE(CheckWhole(run));
        ASSERT_TRUE(run.after == after) << "two runs to the end left different files";
        timing.took.push_back(run.tookUs);
    };
    for (size_t i = 1; i < Timing::kLatest; ++i) ASSERT_NO_FATAL_FAILURE(runToTheEnd());

    const QByteArray fixedSeed = qgetenv("VOKATEL_CRASH_SEED");
    const unsigned seed = fixedSeed.isEmpty() ? std::random_device{}() : fixedSeed.toUInt();
    SCOPED_TRACE(testing::Message() << "seed " << seed);
    std::mt19937 random(seed);
    std::uniform_int_distribution<qint64> delay = timing.Delay();
    int counts[3] = {0, 0, 0};
    int inside = 0;
    for (int run = 1; run <= kKills; ++run) {
        if (run % 20 == 0) {
            ASSERT_NO_FATAL_FAILURE(runToTheEnd());
            delay = timing.Delay();
        }
        WriteDirState(runDir, before);
        const qint64 wait = delay(random);
        Child child = StartDriver(spec, runDir);
        ASSERT_GT(child.pid, 0);
        QByteArray output;
        if (ReadUntil(child.out, output, "ready\n")) Go(child, wait);
        const Finished f = Reap(child, output);
        const bool killed = WIFSIGNALED(f.status) && WTERMSIG(f.status) == SIGKILL;
        ASSERT_TRUE(killed || (WIFEXITED(f.status) && WEXITSTATUS(f.status) == 0))
            << "kill " << run << ": " << f.output.constData();
        if (KilledInside(f)) ++inside;

        const Verdict verdict = Judge(spec, before, after, ReadDirState(runDir));
        ASSERT_EQ(verdict.fault, QString()) << "kill " << run << " after " << wait << " us";
        ++counts[static_cast<int>(verdict.outcome)];
        ASSERT_EQ(LeftoversAfterStartup(spec, runDir, before), QString())
            << "kill " << run << " after " << wait << " us";
        // What the clean-up left is still the old content or the new one.
        ASSERT_EQ(Judge(spec, before, after, ReadDirState(runDir)).fault, QString());
        if (spec.op == Rewrite::CallLog && verdict.outcome == Outcome::Between) {
            const QString log = spec.files.front();
            ASSERT_EQ(NextCallAfterTornLine(runDir, after[log].mid(before[log].size())), QString())
                << "kill " << run;
        }
    }
    const auto [shortest, longest] = std::minmax_element(timing.took.begin(), timing.took.end());
    std::printf(
        "%s: %d of %d kills landed inside the operation (%lld to %lld us); %d left the old files, "
        "%d the new ones, %d something in between\n",
        spec.name, inside, kKills, static_cast<long long>(*shortest),
        static_cast<long long>(*longest), counts[0], counts[1], counts[2]);
    EXPECT_GE(2 * inside, kKills) << "only " << inside << " of " << kKills
                                  << " kills landed between the operation's begin and its end";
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
