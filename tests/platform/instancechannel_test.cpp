/*
 * Drives a channel on which a running copy of the program listens on a local socket and a later
 * copy sends it one line. The fixture keeps the data and temporary folders under one temporary
 * directory and points the environment there, so the socket's place depends on nothing outside the
 * test. The listener lives on the test's thread and works only while events are processed there,
 * so a line is sent from a second thread while Pump runs the events. The tests then compare the
 * lines collected by onLine, the reason for a failure and the folder SocketPath chose.
 */
#include "platform/instancechannel.h"

#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QLocalServer>
#include <QLocalSocket>
#include <QTemporaryDir>
#include <cstring>
#include <future>
#include <optional>

namespace {

// QCoreApplication keeps a reference to argc and the argv pointer, so both are static and outlive
// this call. The object is made once and shared by all tests of the process.
void EnsureCoreApplication() {
    if (QCoreApplication::instance()) return;
    static int argc = 1;
    static char name[] = "platform_channel_tests";
    static char* argv[] = {name, nullptr};
    new QCoreApplication(argc, argv);
}

// Runs the listener's events until `done` holds or the time is up.
bool Pump(const std::function<bool()>& done, int ms = 15000) {
    // Each round handles events for at most about 20 ms, so `done` is asked again soon even when
    // nothing happens.
    QDeadlineTimer deadline(ms);
    while (!done() && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    // Asked once more, so a condition met in the last round before the deadline still counts.
    return done();
}

// lstat does not follow a symbolic link, so a link shows as a link. For a path that does not exist
// the zeroed struct stays, and its mode is no file type at all.
mode_t Mode(const QString& path) {
    struct stat st {};
    ::lstat(QFile::encodeName(path).constData(), &st);
    return st.st_mode;
}

// A socket file no one listens on, as a copy that died leaves it.
void LeaveDeadSocket(const QString& path) {
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un addr{};
    addr.sun_family = AF_UNIX;
    const QByteArray name = QFile::encodeName(path);
    // The path must be shorter than sun_path. No terminator is copied, since the zeroed struct
    // already supplies it.
    std::memcpy(addr.sun_path, name.constData(), static_cast<size_t>(name.size()));
    // bind creates the socket file and close does not remove it. With no listen in between, a
    // connection to it is refused.
    ASSERT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0) << path.toStdString();
    ::close(fd);
}

// Where the socket lives is worked out from the environment of each call.
class Environment {
public:
    // A null value unsets the variable, which differs from setting it to an empty string.
    Environment(const char* name, const QString& value) : name_(name) {
        if (qEnvironmentVariableIsSet(name)) old_ = qgetenv(name);
        if (value.isNull())
            qunsetenv(name);
        else
            qputenv(name, QFile::encodeName(value));
    }
    // Objects for the same variable must nest: each puts back what it found, so the inner one has
    // to go first.
    ~Environment() {
        if (old_)
            qputenv(name_, *old_);
        else
            qunsetenv(name_);
    }

private:
    // Only the pointer is kept, so the name must outlive the object, as a string literal does.
    const char* name_;
    // Empty when the variable was not set, so the destructor can tell that from a variable set to
    // nothing.
    std::optional<QByteArray> old_;
};

// The environment is changed while the members are constructed, before SetUp makes the folders,
// and put back when they are destroyed.
class InstanceChannelTest : public ::testing::Test {
protected:
    void SetUp() override {
        EnsureCoreApplication();
        ASSERT_TRUE(base.isValid());
        QDir().mkpath(data);
        QDir().mkpath(temp);
        ::chmod(QFile::encodeName(base.path()).constData(), 0700);
    }

    // A later copy's Send, while this thread runs the listener's events.
    bool SendFromLaterCopy(const QString& line, QString* why = nullptr) {
        // `why` is written on the other thread, so the caller may read it only after this method
        // has returned.
        auto sent = std::async(std::launch::async,
                               [this, line, why] { return InstanceChannel(data).Send(line, why); });
        // Waiting in get() straight away would block the thread that has to serve the sender. A
        // wait of zero seconds only asks whether Send has returned.
        Pump([&] { return sent.wait_for(std::chrono::seconds(0)) == std::future_status::ready; });
        return sent.get();
    }

    // The order of these members matters: `base` comes before TMPDIR is changed, so it is made in
    // the real temporary folder, and the later members build their paths from it.
    QTemporaryDir base;
    const QString data = base.filePath("vokari");
    const QString temp = base.filePath("tmp");
    // The folder expected when the runtime folder will not do, for example tmp/vokatel-1000 for
    // user id 1000.
    const QString own = temp + "/vokatel-" + QString::number(::geteuid());
    Environment noRuntime{"XDG_RUNTIME_DIR", QString()};
    Environment tmpdir{"TMPDIR", temp};
};

TEST_F(InstanceChannelTest, ALineFromALaterCopyArrivesWholeOnceItsSenderIsTold) {
    InstanceChannel running(data);
    QStringList lines;
    running.onLine = [&](const QString& line) { lines << line; };
    QString why;
    ASSERT_TRUE(running.Listen(&why)) << why.toStdString();
    EXPECT_TRUE(SendFromLaterCopy("tel:+1-555-0100"));
    // A line break cannot end the line early or start another.
    EXPECT_TRUE(SendFromLaterCopy("tel:555\n0100"));
    // There is no further wait before this check, so a true from Send has to mean that onLine has
    // run. The line break arrives as U+FFFD and the digits after it stay in the same line.
    EXPECT_EQ(lines, (QStringList{"tel:+1-555-0100", QString("tel:555") + QChar(0xFFFD) + "0100"}));

    // Only this user may reach the socket.
    const QString socket = InstanceChannel::SocketPath(data, false, nullptr);
    // The mask keeps the bits for group and others: 0600 gives 0, while 0644 would give 044.
    EXPECT_EQ(Mode(socket) & 077, 0u);
    EXPECT_TRUE(S_ISSOCK(Mode(socket)));
    running.Close();
    EXPECT_FALSE(QFile::exists(socket));
    EXPECT_FALSE(SendFromLaterCopy("tel:1", &why));
    EXPECT_FALSE(why.isEmpty());
}

TEST_F(InstanceChannelTest, TheSocketGoesWhereOnlyThisUserMayReachItAndItsPathFits) {
    const QString runtime = base.filePath("run");
    const QString open = base.filePath("open");
    // Ninety characters on top of the base path leave too little room for the socket's own name.
    const QString deep = base.filePath(QString(90, u'd'));
    for (const QString& d : {runtime, open, deep}) QDir().mkpath(d);
    ::chmod(QFile::encodeName(runtime).constData(), 0700);
    ::chmod(QFile::encodeName(open).constData(), 0755);
    ::chmod(QFile::encodeName(deep).constData(), 0700);
    struct Case {
        const char* what;
        QString runtimeDir;
        QString folder;  // where the socket goes
    };
    const Case cases[] = {
        {"the user's runtime folder", runtime, runtime},
        {"a runtime folder others may enter", open, own},
        {"a runtime folder too deep for a socket", deep, own},
        {"a relative runtime folder", "run", own},
        {"no runtime folder", QString(), own},
    };
    for (const Case& c : cases) {
        // Lasts for one round; its destructor unsets the variable again, as the fixture had it.
        Environment env("XDG_RUNTIME_DIR", c.runtimeDir);
        QString why;
        // With true the folder is made if it is missing. The second case makes `own`, and the
        // cases after it find it there.
        const QString path = InstanceChannel::SocketPath(data, true, &why);
        EXPECT_EQ(QFileInfo(path).absolutePath(), c.folder) << c.what << ": " << why.toStdString();
        // sun_path holds 108 bytes on Linux, one of them for the terminating null.
        EXPECT_LE(QFile::encodeName(path).size(), 107) << c.what;
        EXPECT_EQ(Mode(QFileInfo(path).absolutePath()) & 0777, 0700u) << c.what;
        // A later copy finds the same place without making anything.
        EXPECT_EQ(InstanceChannel::SocketPath(data, false, nullptr), path) << c.what;
    }
    // Two spellings of one data directory share one socket; another directory has its own.
    const QString link = base.filePath("books");
    ASSERT_TRUE(QFile::link(data, link));
    // The link leads to vokari, so this path goes up from there to the base and down into vokari
    // again.
    EXPECT_EQ(InstanceChannel::SocketPath(link + "/../vokari", false, nullptr),
              InstanceChannel::SocketPath(data, false, nullptr));
    EXPECT_NE(InstanceChannel::SocketPath(temp, false, nullptr),
              InstanceChannel::SocketPath(data, false, nullptr));
}

// Another user who makes the folder first, with a socket of theirs in it,
// hears nothing: both copies pass over the folder and meet in the next.
TEST_F(InstanceChannelTest, AFolderPlantedByAnotherUserIsPassedOverAndHearsNothing) {
    struct Plant {
        const char* what;
        std::function<void(const QString& folder)> make;
    };
    const QString elsewhere = base.filePath("elsewhere");
    const Plant plants[] = {
        {"open to everyone",
         [](const QString& f) {
             QDir().mkpath(f);
             ::chmod(QFile::encodeName(f).constData(), 0777);
         }},
        {"a symbolic link to a folder of the user's own",
         [&elsewhere](const QString& f) {
             QDir().mkpath(elsewhere);
             ::chmod(QFile::encodeName(elsewhere).constData(), 0700);
             QFile::link(elsewhere, f);
         }},
        {"another user's",
         [](const QString& f) {
             QDir().mkpath(f);
             ::chmod(QFile::encodeName(f).constData(), 0700);
             // Only root can give a folder away, so the loop below skips this plant for other
             // users.
             if (::geteuid() == 0) {
                 ASSERT_EQ(::chown(QFile::encodeName(f).constData(), 65534, 65534), 0);
             }
         }},
    };
    for (const Plant& plant : plants) {
        if (std::strcmp(plant.what, "another user's") == 0 && ::geteuid() != 0) continue;
        // Clears the plant and the fallback folder of the round before, so each plant is met
        // afresh.
        QDir(temp).removeRecursively();
        QDir().mkpath(temp);
        plant.make(own);
        // SocketPath already passes over the planted folder here, so only the file name is taken
        // from its answer and put into `own`.
        const QString planted =
            own + "/" + QFileInfo(InstanceChannel::SocketPath(data, true, nullptr)).fileName();
        // The planted socket is where the first folder would have put it.
        QLocalServer eavesdropper;
        // Lets every user connect, so that permissions on the socket are not what keeps the
        // senders away from it.
        eavesdropper.setSocketOptions(QLocalServer::WorldAccessOption);
        ASSERT_TRUE(eavesdropper.listen(planted)) << plant.what;
        if (::geteuid() == 0) ::chown(QFile::encodeName(planted).constData(), 65534, 65534);

        InstanceChannel running(data);
        QStringList lines;
        running.onLine = [&](const QString& line) { lines << line; };
        QString why;
        ASSERT_TRUE(running.Listen(&why)) << plant.what << ": " << why.toStdString();
        EXPECT_TRUE(SendFromLaterCopy("tel:5550100", &why))
            << plant.what << ": " << why.toStdString();
        EXPECT_EQ(lines, QStringList{"tel:5550100"}) << plant.what;
        // Sending has run this thread's events, so a connection to the planted socket would have
        // been noticed by now.
        EXPECT_FALSE(eavesdropper.hasPendingConnections()) << plant.what;
        EXPECT_EQ(QFileInfo(InstanceChannel::SocketPath(data, false, nullptr)).absolutePath(),
                  own + ".1")
            << plant.what;
    }
}

TEST_F(InstanceChannelTest, ASocketLeftByACopyThatDiedIsReplacedByTheLocksHolder) {
    // True makes the folder, without which the dead socket could not be bound.
    const QString path = InstanceChannel::SocketPath(data, true, nullptr);
    ASSERT_FALSE(path.isEmpty());
    LeaveDeadSocket(path);
    QString why;
    // Nobody listens there: a later copy gives up instead of waiting on it.
    EXPECT_FALSE(SendFromLaterCopy("tel:1", &why));
    EXPECT_FALSE(why.isEmpty());

    // bind refuses a path that already exists, so Listen must clear the dead socket away before it
    // can serve there.
    InstanceChannel running(data);
    QStringList lines;
    running.onLine = [&](const QString& line) { lines << line; };
    ASSERT_TRUE(running.Listen(&why)) << why.toStdString();
    EXPECT_TRUE(SendFromLaterCopy("tel:5550100", &why)) << why.toStdString();
    EXPECT_EQ(lines, QStringList{"tel:5550100"});
}

TEST_F(InstanceChannelTest, ASenderThatFloodsOrSaysNothingIsDroppedAndOthersStillReachIt) {
    InstanceChannel running(data);
    QStringList lines;
    running.onLine = [&](const QString& line) { lines << line; };
    ASSERT_TRUE(running.Listen(nullptr));
    const QString path = InstanceChannel::SocketPath(data, false, nullptr);

    QLocalSocket quiet;
    quiet.connectToServer(path);
    // The kernel queues the connection, so this succeeds before the listener on the same thread
    // has accepted it.
    ASSERT_TRUE(quiet.waitForConnected(5000));
    QLocalSocket flood;
    flood.connectToServer(path);
    ASSERT_TRUE(flood.waitForConnected(5000));
    // Too long and without a line end, so the listener must give up on its size instead of waiting
    // for the end.
    flood.write(QByteArray(InstanceChannel::kMaxLine + 100, '5'));
    flood.flush();
    EXPECT_TRUE(Pump([&] { return flood.state() == QLocalSocket::UnconnectedState; }));

    EXPECT_TRUE(SendFromLaterCopy("tel:5550100"));
    EXPECT_FALSE(SendFromLaterCopy(QString(InstanceChannel::kMaxLine + 1, u'5')));
    EXPECT_EQ(lines, QStringList{"tel:5550100"});
    // The quiet socket never writes, so the listener has to close it by its own time limit, within
    // Pump's 15 seconds.
    EXPECT_TRUE(Pump([&] { return quiet.state() == QLocalSocket::UnconnectedState; }));
}

}  // namespace
