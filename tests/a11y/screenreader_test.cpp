// The real program as a screen reader reads it: `vokatel` started on a data
// directory of the test's own, on an X display with the accessibility bus,
// and read from this separate process over that bus only. Keys are typed at
// the X server, as a person types them.
#include <gtest/gtest.h>

#include <QDate>
#include <QDir>
#include <QProcess>
#include <QTemporaryDir>
#include <regex>
#include <string>
#include <vector>

#include "atspiclient.h"
#include "base/bookrecord.h"
#include "bookfile.h"
#include "platform/profilefile.h"

namespace {

// A value a window shows and the role the control plays. The control must
// read the value: its name is "<role>: <value>", or the value itself with the
// role in its description. A row with no role is a button or field whose
// name is the value.
struct Shown {
    const char* role;
    std::string value;  // a regular expression
};

std::string Trimmed(std::string s) {
    const auto first = s.find_first_not_of(' ');
    if (first == std::string::npos) return "";
    return s.substr(first, s.find_last_not_of(' ') - first + 1);
}

std::string Lower(std::string s) {
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

bool Reads(const Accessible& a, const Shown& shown) {
    const std::string name = Trimmed(a.Name());
    const std::regex value(" *" + shown.value + " *");
    std::smatch m;
    if (std::regex_match(name, value)) {
        return !*shown.role || Lower(a.Description()).find(Lower(shown.role)) != std::string::npos;
    }
    if (!*shown.role) return false;
    const std::string prefix = std::string(shown.role) + ": ";
    return Lower(name.substr(0, prefix.size())) == Lower(prefix) &&
           std::regex_match(name.substr(prefix.size()), value);
}

// Every name and description in a window, for a failure's message.
std::string Everything(const Accessible& window) {
    std::string out;
    for (const Accessible& a : window.Showing()) {
        out += "\n  " + a.Describe();
        const std::string d = a.Description();
        if (!d.empty()) out += " (" + d + ")";
    }
    return out;
}

// The program's main window brought to the front, as a person clicks it in
// the task bar: it starts minimized.
void Activate(qint64 pid) {
    QProcess xdotool;
    xdotool.start("xdotool", {"search", "--sync", "--pid", QString::number(pid), "--name",
                              "^Vokari$", "windowactivate", "--sync"});
    xdotool.waitForFinished(5000);
    Pump(300);
}

std::string Heard(const EventLog& log) {
    std::string out;
    for (const SeenEvent& e : log.events())
        out += "\n  " + e.type + " from " + e.sourceRole + " '" + e.sourceName + "' " + e.detail;
    return out;
}

// Keys typed at the X server, xdotool's names ("alt+h", "Escape").
void PressKeys(const std::vector<std::string>& keys) {
    for (const std::string& key : keys) {
        QProcess xdotool;
        xdotool.start("xdotool", {"key", "--clearmodifiers", QString::fromStdString(key)});
        xdotool.waitForFinished(5000);
        Pump(150);
    }
}

class ScreenReader : public ::testing::Test {
protected:
    void SetUp() override {
        if (qgetenv("QT_QPA_PLATFORM") != "xcb" || qgetenv("DISPLAY").isEmpty())
            GTEST_SKIP() << "needs an X display with the accessibility bus (run through "
                            "on-a11y-bus.sh)";
        static const bool ready = atspi_init() >= 0;
        ASSERT_TRUE(ready);
        ASSERT_TRUE(dir_.isValid());
        const QString previous = QDir::currentPath();
        QDir::setCurrent(dir_.path());
        WriteBook(1, {Entry("Smith, Alice", "555-0101"), Entry("Jones, Bob", "555-0102"),
                      Entry("Brown, Carol", "555-0103")});
        {
            ProfileFile ini("Vokari.ini");
            ini.Write(u"SpeedData", u"Name1", QStringLiteral("Alice"));
            ini.Write(u"SpeedData", u"Num1", QStringLiteral("555-0101"));
        }
        QDir::setCurrent(previous);

        const QByteArray binary = qgetenv("VOKATEL_BINARY");
        ASSERT_FALSE(binary.isEmpty()) << "VOKATEL_BINARY is not set";
        program_.setProcessChannelMode(QProcess::ForwardedChannels);
        program_.start(QString::fromLocal8Bit(binary), {"--data-dir", dir_.path()});
        ASSERT_TRUE(program_.waitForStarted(5000));
        app_ = FindApplication(static_cast<int>(program_.processId()), 15000);
        ASSERT_TRUE(app_) << "the program never reached the accessibility bus";
        main_ = WindowCalled("Vokari", 15000);
        ASSERT_TRUE(main_) << "no main window on the bus";
    }

    void TearDown() override {
        if (program_.state() != QProcess::NotRunning) {
            program_.kill();
            program_.waitForFinished(5000);
        }
    }

    static BookRecord Entry(const QString& name, const QString& number) {
        BookRecord r;
        r.Name = name;
        r.PhoneNumber[0] = number;
        return r;
    }

    // The program's top-level window (frame or dialog) with this caption, once shown.
    Accessible WindowCalled(const std::string& caption, int timeoutMs) {
        return ::WindowCalled(app_, caption, timeoutMs);
    }

    bool Gone(const std::string& caption, int timeoutMs) {
        return WaitFor(
            [&] {
                for (const Accessible& w : app_.Children())
                    if (w.Name() == caption && w.Has(ATSPI_STATE_SHOWING)) return false;
                return true;
            },
            timeoutMs);
    }

    void ExpectReadsEveryValue(const Accessible& window, const std::vector<Shown>& table,
                               const std::string& where) {
        for (const Shown& shown : table) {
            const Accessible a =
                FindShowing(window, [&](const Accessible& x) { return Reads(x, shown); });
            EXPECT_TRUE(a) << where << ": nothing reads " << (*shown.role ? shown.role : "") << " /"
                           << shown.value << "/; it holds:" << Everything(window);
        }
    }

    void ExpectEveryFocusableNamed(const Accessible& window, const std::string& where) {
        for (const Accessible& a : window.Showing()) {
            if (a.Has(ATSPI_STATE_FOCUSABLE)) {
                EXPECT_FALSE(Trimmed(a.Name()).empty())
                    << where << ": a " << a.RoleName() << " without a name";
            }
        }
    }

    QTemporaryDir dir_;
    QProcess program_;
    Accessible app_;
    Accessible main_;
};

TEST_F(ScreenReader, TheMainWindowReadsEveryValueItShows) {
    const QDate today = QDate::currentDate();
    const std::string day = today.toString("dd").toStdString();
    const std::string year = today.toString("yyyy").toStdString();
    const std::vector<Shown> table = {
        {"Call status", "No Call in Progress"},
        {"Modem status", "No Modem|Modem Off Line \\(.*\\)"},
        {"Password", "No Password Protection"},
        {"Elapsed Time", "00:00:00"},
        {"Date", "\\S+ " + day + " \\S+ " + year},
        {"Time", "\\d{1,2}:\\d{2}(:\\d{2})?( ?[AaPp][Mm])?"},
        {"", "Alice"},
        {"", "Speed dial 2, empty"},
        {"", "Start"},
    };
    ExpectReadsEveryValue(main_, table, "main window");
    ExpectEveryFocusableNamed(main_, "main window");
}

// Each window opened from the keyboard as a person opens it: every value it
// shows is read, every control it can focus has a name, and Esc closes it.
TEST_F(ScreenReader, EveryWindowReadsItsValuesAndClosesOnEscape) {
    struct Window {
        std::vector<std::string> keys;
        std::string caption;
        std::vector<Shown> shows;
    };
    const std::vector<Window> windows = {
        {{"alt+h", "a"},
         "About Vokari",
         {{"Version", "\\d+\\.\\d+.*"}, {"System figures", "Free Memory: \\d+ KB.*"}}},
        {{"alt+1"}, "Book 1", {{"total records", "3"}, {"", "Brown, Carol"}}},
        {{"alt+f", "o"}, "Vokari Options", {}},
        {{"alt+f", "g"}, "Vokari Colors", {}},
        {{"ctrl+p"}, "Com Port Setup", {}},
        {{"ctrl+t"}, "Set System Time", {}},
        {{"ctrl+d"}, "Vokari Appointment Book1", {}},
        {{"ctrl+w"}, "World Clock", {}},
        {{"alt+h", "h"}, "Vokari Help System", {}},
        {{"alt+f", "b", "a", "1"}, "Book 1 Input", {}},
        {{"alt+1", "shift+s", "m", "Return", "alt+a"},
         "Address Book 1",
         {{"", "Prev Rec / Next Rec"}}},
        {{"alt+n"}, "Book1 Notes", {}},
        // The advice shown before a password is set, through the program's own message window.
        {{"alt+f", "w", "Return"}, "Vokari Message", {{"", ".*Do not proceed unless.*"}}},
    };
    for (const Window& w : windows) {
        Activate(program_.processId());
        PressKeys(w.keys);
        const Accessible window = WindowCalled(w.caption, 5000);
        if (!window) {
            ADD_FAILURE() << w.caption << " did not open; open:" << Everything(app_);
            PressKeys({"Escape", "Escape"});
            continue;
        }
        ExpectReadsEveryValue(window, w.shows, w.caption);
        ExpectEveryFocusableNamed(window, w.caption);
        PressKeys({"Escape"});
        if (!Gone(w.caption, 3000)) {
            ADD_FAILURE() << "Esc left " << w.caption << " open";
            PressKeys({"alt+F4"});
            EXPECT_TRUE(Gone(w.caption, 3000));
        }
        ASSERT_TRUE(WindowCalled("Vokari", 3000));
    }
}

// A screen reader hears a change: starting the call timer announces the call
// status and the key's new caption, and the elapsed time is not announced
// every second.
TEST_F(ScreenReader, StartingTheCallTimerIsAnnounced) {
    EventLog log({"object:property-change:accessible-name",
                  "object:property-change:accessible-value", "object:value-changed",
                  "object:text-changed"});
    const Accessible start = FindShowing(main_, [](const Accessible& a) {
        return a.Role() == ATSPI_ROLE_PUSH_BUTTON && Trimmed(a.Name()).rfind("Start", 0) == 0;
    });
    ASSERT_TRUE(start) << "no Start key:" << Everything(main_);
    ASSERT_TRUE(start.DoAction("Press"));
    auto heard = [&log](const std::string& word) {
        for (const SeenEvent& e : log.events())
            if (e.sourceName.find(word) != std::string::npos ||
                e.detail.find(word) != std::string::npos)
                return true;
        return false;
    };
    EXPECT_TRUE(WaitFor([&] { return heard("Timer running"); }, 3000))
        << "the call status change was not announced; heard:" << Heard(log);
    auto renamed = [&log](const std::string& name) {
        for (const SeenEvent& e : log.events())
            if (Trimmed(e.detail) == name || Trimmed(e.sourceName) == name) return true;
        return false;
    };
    EXPECT_TRUE(WaitFor([&] { return renamed("Stop"); }, 1000))
        << "the call timer key's new caption was not announced; heard:" << Heard(log);
    log.Clear();
    Pump(3500);
    int elapsed = 0;
    const std::regex clock(".*\\d\\d:\\d\\d:\\d\\d.*");
    for (const SeenEvent& e : log.events())
        if (std::regex_match(e.sourceName, clock) || std::regex_match(e.detail, clock) ||
            e.sourceName.find("Elapsed") != std::string::npos)
            ++elapsed;
    EXPECT_LE(elapsed, 1) << "the elapsed time was announced every second";
}

}  // namespace
