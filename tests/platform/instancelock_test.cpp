#include "platform/instancelock.h"

#include <gtest/gtest.h>
#include <poll.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QSysInfo>
#include <algorithm>
#include <cstdio>
#include <vector>

#include "tempdatadir.h"
#include "tmpfsmount.h"

namespace {

using Outcome = InstanceLock::Outcome;

// Runs `body` in a child process and returns its exit code.
template <typename Body>
int InChild(Body body) {
    const pid_t pid = fork();
    if (pid == 0) _exit(body());
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

char Letter(Outcome outcome) {
    switch (outcome) {
        case Outcome::Locked:
            return 'L';
        case Outcome::HeldByOther:
            return 'H';
        case Outcome::CannotWrite:
            return 'W';
    }
    return '?';
}

// Copies of the program in child processes on one data directory. Start()
// lets them all try the lock at the same moment; each keeps what it got
// until the object goes.
class Copies {
public:
    Copies(const QString& dataDir, int count) {
        if (pipe(go_) != 0 || pipe(results_) != 0 || pipe(release_) != 0) return;
        for (int i = 0; i < count; ++i) {
            const pid_t pid = fork();
            if (pid == 0) Run(dataDir);
            if (pid > 0) pids_.push_back(pid);
        }
        close(go_[0]);
        close(results_[1]);
        close(release_[0]);
    }
    ~Copies() {
        if (go_[1] >= 0) close(go_[1]);
        close(release_[1]);
        close(results_[0]);
        for (pid_t pid : pids_) waitpid(pid, nullptr, 0);
    }

    // One letter a copy, sorted: L locked, H held by another, W cannot write.
    std::string Start() {
        close(go_[1]);
        go_[1] = -1;
        std::string outcomes;
        pollfd fd{results_[0], POLLIN, 0};
        char c;
        while (outcomes.size() < pids_.size() && poll(&fd, 1, 60000) == 1 &&
               read(results_[0], &c, 1) == 1) {
            outcomes += c;
        }
        std::sort(outcomes.begin(), outcomes.end());
        return outcomes;
    }

private:
    [[noreturn]] void Run(const QString& dataDir) {
        close(go_[1]);
        close(results_[0]);
        close(release_[1]);
        {
            InstanceLock lock(dataDir);
            char c;
            while (read(go_[0], &c, 1) > 0) {
            }
            const char letter = Letter(lock.TryLock());
            if (write(results_[1], &letter, 1) != 1) _exit(2);
            while (read(release_[0], &c, 1) > 0) {
            }
        }
        _exit(0);
    }

    int go_[2] = {-1, -1};
    int results_[2] = {-1, -1};
    int release_[2] = {-1, -1};
    std::vector<pid_t> pids_;
};

void WriteLock(const QString& path, const QByteArray& contents, int ageSeconds) {
    QFile file(path);  // rewritten in place: a holder keeps its lock on it
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    ASSERT_EQ(file.write(contents), contents.size());
    ASSERT_TRUE(file.setFileTime(QDateTime::currentDateTime().addSecs(-ageSeconds),
                                 QFileDevice::FileModificationTime));
}

qint64 HolderPid(const QString& path) {
    qint64 pid = 0;
    QLockFile(path).getLockInfo(&pid, nullptr, nullptr);
    return pid;
}

// What QLockFile writes: pid, program, host name, machine id, boot id.
QByteArray LockContents(qint64 pid, const QString& program, const QString& host,
                        const QByteArray& machine, const QByteArray& boot) {
    return QByteArray::number(pid) + '\n' + program.toUtf8() + '\n' + host.toUtf8() + '\n' +
           machine + '\n' + boot + '\n';
}

QString ThisProgram() {
    return QFileInfo(QFile::symLinkTarget("/proc/self/exe")).fileName();
}

qint64 PidOfAnEndedProcess() {
    const pid_t pid = fork();
    if (pid == 0) _exit(0);
    waitpid(pid, nullptr, 0);
    return pid;
}

// Lock files that QLockFile alone refuses, or judges by their contents.
struct LockLeft {
    const char* name;
    QByteArray (*contents)();
    int ageSeconds;
};

QByteArray OfThisHost(qint64 pid) {
    return LockContents(pid, ThisProgram(), QSysInfo::machineHostName(),
                        QSysInfo::machineUniqueId(), QSysInfo::bootUniqueId());
}

const LockLeft kLocksLeft[] = {
    // Left by a copy that died between creating and writing it.
    {"Empty", [] { return QByteArray(""); }, 60},
    {"Garbled",
     [] {
         return QByteArray(
             "\x7f"
             "ELF\x02\x01\x01 not a lock\n\n");
     },
     0},
    {"WrittenOnAnotherHost",
     [] {
         return LockContents(4242, "vokatel", "elsewhere", "0123456789abcdef0123456789abcdef",
                             "3f6a1c2e-0b7d-4d8e-9a51-2c4b7e9f0a13");
     },
     0},
    // A restarted copy that got the pid the dead one had (as in a container).
    {"NamingThisVeryProcess", [] { return OfThisHost(getpid()); }, 0},
    {"NamingAnEndedProcess", [] { return OfThisHost(PidOfAnEndedProcess()); }, 0},
};

void PrintTo(const LockLeft& lock, std::ostream* out) {
    *out << lock.name;
}

std::string CaseName(const testing::TestParamInfo<LockLeft>& info) {
    return info.param.name;
}

TEST(InstanceLock, SecondCopyIsRefusedWhileTheFirstRuns) {
    TempDataDir dir;
    {
        InstanceLock first(dir.Path());
        ASSERT_EQ(first.TryLock(), Outcome::Locked);
        EXPECT_EQ(first.TryLock(), Outcome::Locked);  // asking again does not lose it
        EXPECT_TRUE(QFileInfo::exists(dir.FilePath("vokatel.lock")));
        EXPECT_EQ(QFileInfo(dir.FilePath("vokatel.lock")).permissions() & 0x0FFF,
                  QFileDevice::ReadUser | QFileDevice::WriteUser)
            << "the owner's alone";
        InstanceLock second(dir.Path());
        EXPECT_EQ(second.TryLock(), Outcome::HeldByOther);
    }
    EXPECT_FALSE(QFileInfo::exists(dir.FilePath("vokatel.lock")));
    InstanceLock later(dir.Path());
    EXPECT_EQ(later.TryLock(), Outcome::Locked);
}

TEST(InstanceLock, LockOfADeadCopyIsTakenOver) {
    TempDataDir dir;
    const QString path = dir.FilePath("vokatel.lock");
    // The child dies holding the lock, as a crashed copy would.
    const int code = InChild([&] {
        QLockFile lock(path);
        _exit(lock.tryLock(0) ? 0 : 1);  // before the destructor can unlock
        return 2;
    });
    ASSERT_EQ(code, 0);
    ASSERT_TRUE(QFileInfo::exists(path));

    InstanceLock lock(dir.Path());
    EXPECT_EQ(lock.TryLock(), Outcome::Locked);
}

TEST(InstanceLock, LongRunningCopyKeepsItsLock) {
    TempDataDir dir;
    const QString path = dir.FilePath("vokatel.lock");
    int ready[2];
    int release[2];
    ASSERT_EQ(pipe(ready), 0);
    ASSERT_EQ(pipe(release), 0);
    const pid_t pid = fork();
    if (pid == 0) {
        close(ready[0]);
        close(release[1]);
        InstanceLock lock(dir.Path());
        const char ok = lock.TryLock() == Outcome::Locked ? 'y' : 'n';
        if (write(ready[1], &ok, 1) != 1) _exit(2);
        char c;
        while (read(release[0], &c, 1) > 0) {
        }
        _exit(0);
    }
    close(ready[1]);
    close(release[0]);
    char ok = 0;
    ASSERT_EQ(read(ready[0], &ok, 1), 1);
    ASSERT_EQ(ok, 'y');

    // A lock an hour old: age alone must not make it stale.
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    ASSERT_TRUE(file.setFileTime(QDateTime::currentDateTime().addSecs(-3600),
                                 QFileDevice::FileModificationTime));
    file.close();

    InstanceLock second(dir.Path());
    EXPECT_EQ(second.TryLock(), Outcome::HeldByOther);

    close(release[1]);
    close(ready[0]);
    int status = 0;
    waitpid(pid, &status, 0);
}

class LeftLock : public testing::TestWithParam<LockLeft> {};

TEST_P(LeftLock, NoRunningCopyHoldsItSoItIsTakenOver) {
    TempDataDir dir;
    const QString path = dir.FilePath("vokatel.lock");
    WriteLock(path, GetParam().contents(), GetParam().ageSeconds);
    {
        InstanceLock lock(dir.Path());
        ASSERT_EQ(lock.TryLock(), Outcome::Locked);
        EXPECT_EQ(HolderPid(path), getpid());
        InstanceLock second(dir.Path());
        EXPECT_EQ(second.TryLock(), Outcome::HeldByOther);
    }
    EXPECT_EQ(QDir(dir.Path()).entryList(QDir::Files | QDir::Hidden), QStringList());
}

// The same contents in the file of a copy that runs: its lock on the file
// tells, whatever the file says and however old it is.
TEST_P(LeftLock, ARunningCopyKeepsItsLockWhateverItsFileSays) {
    TempDataDir dir;
    const QString path = dir.FilePath("vokatel.lock");
    Copies holder(dir.Path(), 1);
    ASSERT_EQ(holder.Start(), "L");
    const QByteArray contents = GetParam().contents();
    WriteLock(path, contents, 3600);

    InstanceLock second(dir.Path());
    EXPECT_EQ(second.TryLock(), Outcome::HeldByOther);
    EXPECT_EQ(TempDataDir::Read(path), contents);
}

// Many copies started at once on a left lock (or none): exactly one runs,
// and its lock is still in place afterwards.
// A race shows only now and then: a few rounds.
TEST_P(LeftLock, EightyCopiesStartedAtOnceGiveOneWinner) {
    TempDataDir dir;
    for (int round = 1; round <= 3; ++round) {
        SCOPED_TRACE(round);
        WriteLock(dir.FilePath("vokatel.lock"), GetParam().contents(), GetParam().ageSeconds);
        Copies copies(dir.Path(), 80);
        EXPECT_EQ(copies.Start(), std::string(79, 'H') + 'L');
        InstanceLock late(dir.Path());
        EXPECT_EQ(late.TryLock(), Outcome::HeldByOther);
    }
}

INSTANTIATE_TEST_SUITE_P(InstanceLock, LeftLock, testing::ValuesIn(kLocksLeft), CaseName);

TEST(InstanceLock, EightyCopiesStartedAtOnceOnAFreeDirectoryGiveOneWinner) {
    TempDataDir dir;
    for (int round = 1; round <= 3; ++round) {
        SCOPED_TRACE(round);
        Copies copies(dir.Path(), 80);
        EXPECT_EQ(copies.Start(), std::string(79, 'H') + 'L');
    }
}

// A starting copy creates its lock file empty and locks it a moment later:
// a new empty file is left to it.
TEST(InstanceLock, AnEmptyLockOfAMomentAgoIsLeftToTheCopyCreatingIt) {
    TempDataDir dir;
    const QString path = dir.FilePath("vokatel.lock");
    WriteLock(path, "", 0);
    InstanceLock lock(dir.Path());
    EXPECT_EQ(lock.TryLock(), Outcome::HeldByOther);
    EXPECT_TRUE(QFileInfo::exists(path));
    WriteLock(path, "", 30);
    EXPECT_EQ(lock.TryLock(), Outcome::Locked);
}

struct Unwritable {
    const char* name;
    const char* reason;
    bool fillDisk;
    bool readOnly;
    const char* leftLock;  // contents of a lock file there before, or none
};

void PrintTo(const Unwritable& c, std::ostream* out) {
    *out << c.name;
}

class UnwritableLock : public testing::TestWithParam<Unwritable> {};

TEST_P(UnwritableLock, IsReportedWithTheSystemsReason) {
    const Unwritable& c = GetParam();
    TmpfsMount fs;
    QString why;
    if (!fs.Mount(256 * 1024, &why)) GTEST_SKIP() << why.toStdString();
    const QString path = fs.DataPath() + "/vokatel.lock";
    if (c.leftLock) WriteLock(path, c.leftLock, 60);
    if (c.fillDisk) {
        ASSERT_TRUE(fs.FillLeaving(0, &why)) << why.toStdString();
    }
    if (c.readOnly) {
        ASSERT_TRUE(fs.RemountReadOnly(&why)) << why.toStdString();
    }

    InstanceLock lock(fs.DataPath());
    EXPECT_EQ(lock.TryLock(), Outcome::CannotWrite);
    EXPECT_EQ(lock.Reason(), c.reason);
    EXPECT_EQ(lock.FileName(), path);
    EXPECT_EQ(QFileInfo::exists(path), c.leftLock != nullptr);
    EXPECT_EQ(QDir(fs.DataPath()).entryList(QDir::Files | QDir::Hidden).size(),
              c.leftLock ? 1 : 0);  // nothing of ours left behind
}

INSTANTIATE_TEST_SUITE_P(
    InstanceLock, UnwritableLock,
    testing::Values(Unwritable{"FullDisk", "No space left on device", true, false, nullptr},
                    Unwritable{"ReadOnlyFileSystem", "Read-only file system", false, true, nullptr},
                    Unwritable{"ReadOnlyWithALockLeftOnIt", "Read-only file system", false, true,
                               "garbage"}),
    [](const testing::TestParamInfo<Unwritable>& info) { return std::string(info.param.name); });

TEST(InstanceLock, ADirectoryThatCannotBeWrittenIsReportedWithTheSystemsReason) {
    TempDataDir dir;
    InstanceLock missing(dir.FilePath("missing"));
    EXPECT_EQ(missing.TryLock(), Outcome::CannotWrite);
    EXPECT_EQ(missing.Reason(), "No such file or directory");

    // Root writes anyway: the copy runs as an ordinary user then.
    ASSERT_EQ(chmod(QFile::encodeName(dir.Path()).constData(), 0555), 0);
    const int code = InChild([&] {
        if (geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0)) return 3;
        InstanceLock lock(dir.Path());
        if (lock.TryLock() != Outcome::CannotWrite) return 1;
        if (lock.Reason() != "Permission denied") {
            fprintf(stderr, "reason: %s\n", qPrintable(lock.Reason()));
            return 2;
        }
        return 0;
    });
    chmod(QFile::encodeName(dir.Path()).constData(), 0700);
    EXPECT_EQ(code, 0);
}

}  // namespace
