#include <gtest/gtest.h>

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <sys/wait.h>
#include <unistd.h>

#include "platform/instancelock.h"
#include "tempdatadir.h"

namespace {

// Runs `body` in a child process and returns its exit code.
template <typename Body>
int InChild(Body body) {
    const pid_t pid = fork();
    if (pid == 0) _exit(body());
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(InstanceLock, SecondCopyIsRefusedWhileTheFirstRuns) {
    TempDataDir dir;
    {
        InstanceLock first(dir.Path());
        ASSERT_TRUE(first.TryLock());
        EXPECT_TRUE(first.TryLock());  // asking again does not lose it
        EXPECT_TRUE(QFileInfo::exists(dir.FilePath("vokatel.lock")));
        InstanceLock second(dir.Path());
        EXPECT_FALSE(second.TryLock());
    }
    EXPECT_FALSE(QFileInfo::exists(dir.FilePath("vokatel.lock")));
    InstanceLock later(dir.Path());
    EXPECT_TRUE(later.TryLock());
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
    EXPECT_TRUE(lock.TryLock());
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
        const char ok = lock.TryLock() ? 'y' : 'n';
        if (write(ready[1], &ok, 1) != 1) _exit(2);
        char c;
        while (read(release[0], &c, 1) > 0) {}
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
    EXPECT_FALSE(second.TryLock());

    close(release[1]);
    close(ready[0]);
    int status = 0;
    waitpid(pid, &status, 0);
}

}  // namespace
