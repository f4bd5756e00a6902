// Runs the real program on a fresh data directory.
#include <gtest/gtest.h>

#include <QDeadlineTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <csignal>

namespace {

// Polls every 50 ms, because the tests can see the other process only through the files it leaves.
bool WaitFor(const std::function<bool()>& done, int ms) {
    QDeadlineTimer deadline(ms);
    while (!deadline.hasExpired()) {
        if (done()) return true;
        QThread::msleep(50);
    }
    // One last look, so that a condition met during the final sleep still counts.
    return done();
}

class Program {
public:
    explicit Program(const QString& dataDir) {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // Lets the program run without a display, as on a build machine.
        env.insert("QT_QPA_PLATFORM", "offscreen");
        process_.setProcessEnvironment(env);
        process_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        process_.start(QStringLiteral(VOKATEL_BINARY), {"--data-dir", dataDir});
    }
    // A failed ASSERT leaves the test early; killing here keeps the program from outliving it.
    ~Program() {
        if (process_.state() != QProcess::NotRunning) {
            process_.kill();
            process_.waitForFinished(5000);
        }
    }
    QProcess& process() { return process_; }

private:
    QProcess process_;
};

TEST(Program, StartsOnANewDataDirectoryAndTakesOverTheLockOfACopyThatDied) {
    // Declared before the Program objects and so destroyed after them: the directory is removed
    // only once no copy works in it.
    QTemporaryDir base;
    const QString data = base.filePath("vokari");
    const QString book1 = data + "/VokaLst1.dat";
    const QString workFile = data + "/Voka.Tmp";
    {
        Program first(data);
        ASSERT_TRUE(first.process().waitForStarted(5000));
        // The file may exist before it is complete, so the wait is for its full size.
        ASSERT_TRUE(WaitFor([&] { return QFile(book1).size() == 1488; }, 20000));
        ASSERT_TRUE(QFile::exists(data + "/vokatel.lock"));
        // Vokari.ini is written after book 1.
        ASSERT_TRUE(WaitFor([&] { return QFile::exists(data + "/Vokari.ini"); }, 20000));
        // Killed without a chance to clean up: its lock file stays behind.
        ::kill(static_cast<pid_t>(first.process().processId()), SIGKILL);
        // Waits for the killed process to be gone, so that the second copy does not meet one that
        // is still ending.
        first.process().waitForFinished(5000);
    }
    ASSERT_TRUE(QFile::exists(data + "/vokatel.lock"));
    // An empty work file serves as the marker: its disappearance shows how far the second copy has
    // come.
    QFile work(workFile);
    ASSERT_TRUE(work.open(QIODevice::WriteOnly));
    work.close();
    Program second(data);
    ASSERT_TRUE(second.process().waitForStarted(5000));
    // The last start-up step deletes the work files: the second copy got that far.
    EXPECT_TRUE(WaitFor([&] { return !QFile::exists(workFile); }, 20000));
    // A copy that had refused to start or crashed after the clean-up would have ended by now.
    EXPECT_EQ(second.process().state(), QProcess::Running);
}

TEST(Program, ADataDirectoryThatCannotBeMadeEndsWithStatusOne) {
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("QT_QPA_PLATFORM", "offscreen");
    p.setProcessEnvironment(env);
    // No directory can be made under /proc, not even by root, so this fails whoever runs the test.
    p.start(QStringLiteral(VOKATEL_BINARY), {"--data-dir", "/proc/no-such-place/vokari"});
    ASSERT_TRUE(p.waitForFinished(10000));
    EXPECT_EQ(p.exitCode(), 1);
    EXPECT_TRUE(p.readAllStandardError().contains("cannot be created"));
}

}  // namespace
