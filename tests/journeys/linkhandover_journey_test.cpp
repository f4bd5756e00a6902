// A telephone link clicked while the program runs: copies of the real
// `vokatel` started on one data directory, as a browser starts them, on an X
// display with the accessibility bus. The running copy is read from this
// process over that bus only, as a person sees it.
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <cstring>
#include <memory>
#include <string>

#include "atspiclient.h"
#include "platform/instancechannel.h"

namespace {

const std::string kStopMessage = "Timer running or Redial in progress - Stop it first";

// A socket bound at the path; listening, or left as a copy that died leaves it.
int Bound(const QString& path) {
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK, 0);
    sockaddr_un addr{};
    addr.sun_family = AF_UNIX;
    const QByteArray name = QFile::encodeName(path);
    std::memcpy(addr.sun_path, name.constData(), static_cast<size_t>(name.size()));
    if (::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0) {
        ::close(fd);
        return -1;
    }
    ::chmod(name.constData(), 0777);
    return fd;
}

// Someone else's socket: whether anyone spoke to it.
class Eavesdropper {
public:
    explicit Eavesdropper(const QString& path) : fd_(Bound(path)) {
        if (fd_ >= 0) ::listen(fd_, 8);
    }
    ~Eavesdropper() {
        if (fd_ >= 0) ::close(fd_);
    }
    bool Listening() const { return fd_ >= 0; }
    bool Heard() const {
        const int caller = ::accept(fd_, nullptr, nullptr);
        if (caller < 0) return false;
        ::close(caller);
        return true;
    }

private:
    int fd_;
};

bool Contains(const Accessible& a, const std::string& text) {
    return a.Name().find(text) != std::string::npos;
}

class LinkHandOver : public ::testing::Test {
protected:
    void SetUp() override {
        if (qgetenv("QT_QPA_PLATFORM") != "xcb" || qgetenv("DISPLAY").isEmpty())
            GTEST_SKIP() << "needs an X display with the accessibility bus (run through "
                            "on-a11y-bus.sh)";
        static const bool ready = atspi_init() >= 0;
        ASSERT_TRUE(ready);
        ASSERT_TRUE(base.isValid());
        binary = QString::fromLocal8Bit(qgetenv("VOKATEL_BINARY"));
        ASSERT_FALSE(binary.isEmpty()) << "VOKATEL_BINARY is not set";
        QDir().mkpath(temp);
        ::chmod(QFile::encodeName(temp).constData(), 0700);
        // The sockets go into the test's own temporary folder, and nowhere else.
        env = QProcessEnvironment::systemEnvironment();
        env.remove("XDG_RUNTIME_DIR");
        env.insert("TMPDIR", temp);
        qunsetenv("XDG_RUNTIME_DIR");
        qputenv("TMPDIR", QFile::encodeName(temp));
    }

    void TearDown() override {
        for (auto& copy : copies) {
            if (copy->state() != QProcess::NotRunning) {
                copy->kill();
                copy->waitForFinished(5000);
            }
        }
    }

    QProcess& Start(const QStringList& link) {
        copies.push_back(std::make_unique<QProcess>());
        QProcess& p = *copies.back();
        p.setProcessEnvironment(env);
        p.setProcessChannelMode(QProcess::ForwardedOutputChannel);
        p.start(binary, QStringList{"--data-dir", data} + link);
        EXPECT_TRUE(p.waitForStarted(5000));
        return p;
    }

    // The copy that runs: on the bus with its main window shown.
    void StartRunningCopy(const QStringList& link = {}) {
        QProcess& p = Start(link);
        app = FindApplication(static_cast<int>(p.processId()), 15000);
        ASSERT_TRUE(app) << "the program never reached the accessibility bus";
        main = WindowOf(app, "Vokari", 15000);
        ASSERT_TRUE(main) << "no main window on the bus";
    }

    // A later copy given a link, as the browser starts it: how it ended.
    int LaterCopyWith(const QString& link) {
        QProcess& p = Start({link});
        const bool ended = WaitFor([&p] { return p.waitForFinished(50); }, 20000);
        EXPECT_TRUE(ended) << "the later copy with " << link.toStdString()
                           << " did not end; its windows:" << Windows(p);
        if (!ended) return -1;
        EXPECT_FALSE(p.readAllStandardError().contains("already running"));
        return p.exitCode();
    }

    static Accessible WindowOf(const Accessible& application, const std::string& caption,
                               int timeoutMs) {
        return WindowCalled(application, caption, timeoutMs);
    }

    static std::string Windows(QProcess& p) {
        std::string out;
        if (const Accessible a = FindApplication(static_cast<int>(p.processId()), 1000))
            for (const Accessible& w : a.Children()) out += " '" + w.Name() + "'";
        return out;
    }

    std::string Box(const std::string& name) const {
        const Accessible box = FindShowing(main, [&name](const Accessible& a) {
            return a.Role() == ATSPI_ROLE_TEXT && a.Name() == name;
        });
        return box ? box.Text() : "(no " + name + " box)";
    }

    static bool Press(const Accessible& window, const std::string& caption) {
        const Accessible button = FindShowing(window, [&caption](const Accessible& a) {
            return a.Role() == ATSPI_ROLE_PUSH_BUTTON && a.Name() == caption;
        });
        return button && button.DoAction("Press");
    }

    // The running copy's window behind an icon, as a person leaves it.
    void Minimize() {
        QProcess xdotool;
        xdotool.start("xdotool",
                      {"search", "--sync", "--pid", QString::number(copies.front()->processId()),
                       "--name", "^Vokari$", "windowminimize", "--sync"});
        xdotool.waitForFinished(5000);
        ASSERT_TRUE(WaitFor([this] { return !main.Has(ATSPI_STATE_ACTIVE); }, 5000));
    }

    bool RaisedShowing(const std::string& number) {
        return WaitFor(
            [&] {
                return main.Has(ATSPI_STATE_SHOWING) && main.Has(ATSPI_STATE_ACTIVE) &&
                       Box("Number") == number;
            },
            10000);
    }

    // A refusal shown by the running copy: its box with the text, closed with OK.
    void ExpectRefusal(const std::string& text) {
        const Accessible box = WindowOf(app, "Error", 10000);
        ASSERT_TRUE(box) << "no refusal shown";
        EXPECT_TRUE(FindShowing(box, [&text](const Accessible& a) { return Contains(a, text); }))
            << "the refusal does not say: " << text;
        ASSERT_TRUE(Press(box, "OK"));
        ASSERT_TRUE(WaitFor([&box] { return !box.Has(ATSPI_STATE_SHOWING); }, 5000));
    }

    QTemporaryDir base;
    const QString data = base.filePath("vokari");
    const QString temp = base.filePath("tmp");
    QString binary;
    QProcessEnvironment env;
    std::vector<std::unique_ptr<QProcess>> copies;
    Accessible app;
    Accessible main;
};

TEST_F(LinkHandOver, ALinkClickedWhileTheProgramRunsReachesItsNumberBoxAndNeverDials) {
    StartRunningCopy();
    Minimize();
    EXPECT_EQ(LaterCopyWith("tel:+1-555-0100;ext=12"), 0);
    EXPECT_TRUE(RaisedShowing("+15550100,12"))
        << "number box '" << Box("Number") << "', active " << main.Has(ATSPI_STATE_ACTIVE);
    EXPECT_EQ(Box("Name"), "");
    EXPECT_FALSE(WindowOf(app, "Dial Progress", 500)) << "the link dialled by itself";

    // A bad link: the later copy ends all the same, the running one says why.
    EXPECT_EQ(LaterCopyWith("callto:alice.smith"), 0);
    ExpectRefusal("names an account");
    EXPECT_EQ(Box("Number"), "+15550100,12");

    // During a call the running copy refuses the number and keeps its own.
    ASSERT_TRUE(Press(main, "Dial"));
    const Accessible progress = WindowOf(app, "Dial Progress", 10000);
    ASSERT_TRUE(progress) << "Dial did not start the call";
    EXPECT_EQ(LaterCopyWith("tel:555-0199"), 0);
    ExpectRefusal(kStopMessage);
    EXPECT_EQ(Box("Number"), "+15550100,12");
    ASSERT_TRUE(Press(progress, "Cancel"));

    // Without a link a later copy is refused as it always was.
    QProcess& bare = Start({});
    const Accessible later = FindApplication(static_cast<int>(bare.processId()), 15000);
    ASSERT_TRUE(later);
    const Accessible refusal = WindowOf(later, "Vokari", 15000);
    ASSERT_TRUE(refusal);
    EXPECT_TRUE(FindShowing(refusal, [](const Accessible& a) {
        return Contains(a, "A copy of this program is already running!");
    }));
    ASSERT_TRUE(Press(refusal, "OK"));
    ASSERT_TRUE(WaitFor([&bare] { return bare.waitForFinished(50); }, 10000));
    EXPECT_EQ(bare.exitCode(), 1);
}

// Left over from before: another user's folder where the socket would go, with
// a socket of theirs listening in it, and in the next folder a socket of a copy
// that died. The copy given a link starts with its number, and a later link
// reaches it, not the other user.
TEST_F(LinkHandOver, ASocketOfAnotherUserOrOfACopyThatDiedNeitherBlocksNorHearsALink) {
    const QString planted = temp + "/vokatel-" + QString::number(::geteuid());
    QDir().mkpath(planted);
    ::chmod(QFile::encodeName(planted).constData(), 0777);
    const QString name = QFileInfo(InstanceChannel::SocketPath(data, true, nullptr)).fileName();
    ASSERT_EQ(QFileInfo(InstanceChannel::SocketPath(data, true, nullptr)).absolutePath(),
              planted + ".1");
    const Eavesdropper eavesdropper(planted + "/" + name);
    ASSERT_TRUE(eavesdropper.Listening());
    if (::geteuid() == 0) {
        ASSERT_EQ(::chown(QFile::encodeName(planted).constData(), 65534, 65534), 0);
        ASSERT_EQ(::chown(QFile::encodeName(planted + "/" + name).constData(), 65534, 65534), 0);
    }
    const int dead = Bound(planted + ".1/" + name);
    ASSERT_GE(dead, 0);
    ::close(dead);

    StartRunningCopy({"tel:(555) 010-0"});
    EXPECT_TRUE(RaisedShowing("5550100")) << "number box '" << Box("Number") << "'";
    EXPECT_EQ(LaterCopyWith("callto://+1-555-0177/"), 0);
    EXPECT_TRUE(RaisedShowing("+15550177")) << "number box '" << Box("Number") << "'";
    EXPECT_FALSE(eavesdropper.Heard());
}

}  // namespace
