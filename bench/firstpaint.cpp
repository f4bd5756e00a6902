/*
 * Measures how long a program takes from its launch to the first drawing in a window that is not a
 * splash screen. Start launches a private Xvfb, connects to it and asks to be told of new
 * top-level windows; Time then spawns the program on that display, attaches a DAMAGE watch to each
 * such window and waits for the first report. Both work over the one connection kept in X, so
 * programs are timed one after another. The destructor closes the connection and ends the server.
 */
#include "firstpaint.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>
#include <xcb/damage.h>
#include <xcb/xcb.h>

#include <QFile>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "harness.h"

extern char** environ;

struct FirstPaint::X {
    xcb_connection_t* c = nullptr;
    xcb_window_t root = 0;
    // The server assigns extension event numbers when it runs, so this base is asked for in Start.
    uint8_t damageEvent = 0;
    xcb_atom_t windowType = 0;
    xcb_atom_t splash = 0;
    std::string display;
    // A connection that failed still has to be given to xcb_disconnect, which frees it.
    ~X() {
        if (c) xcb_disconnect(c);
    }
    // Creates the atom if the server does not know it yet, which is usual on a fresh display.
    // Waits for the answer, and gives 0 when there is none.
    xcb_atom_t Atom(const char* name) {
        auto* reply = xcb_intern_atom_reply(
            c, xcb_intern_atom(c, 0, static_cast<uint16_t>(std::strlen(name)), name), nullptr);
        const xcb_atom_t atom = reply ? reply->atom : 0;
        std::free(reply);
        return atom;
    }
    // Which window it was, for checking the measurement.
    void SayWhich(const xcb_damage_notify_event_t* e) {
        // The length is counted in units of 4 bytes, so up to 256 bytes of the title are fetched.
        auto* reply = xcb_get_property_reply(
            c, xcb_get_property(c, 0, e->drawable, XCB_ATOM_WM_NAME, XCB_ATOM_ANY, 0, 64), nullptr);
        const QByteArray name =
            reply ? QByteArray(static_cast<const char*>(xcb_get_property_value(reply)),
                               xcb_get_property_value_length(reply))
                  : QByteArray();
        std::free(reply);
        std::fprintf(stderr, "first paint: \"%s\", %dx%d of %dx%d\n", name.constData(),
                     e->area.width, e->area.height, e->geometry.width, e->geometry.height);
    }
    // A window may list several types, and one match is enough. A window without the property, or
    // already gone, counts as not a splash.
    bool IsSplash(xcb_window_t window) {
        auto* reply = xcb_get_property_reply(
            c, xcb_get_property(c, 0, window, windowType, XCB_ATOM_ATOM, 0, 32), nullptr);
        bool splashWindow = false;
        if (reply) {
            const auto* atoms = static_cast<const xcb_atom_t*>(xcb_get_property_value(reply));
            // The value length is in bytes and an atom takes 4: two types give 8 / 4 = 2.
            const int n = xcb_get_property_value_length(reply) / 4;
            for (int i = 0; i < n; ++i) splashWindow = splashWindow || atoms[i] == splash;
        }
        std::free(reply);
        return splashWindow;
    }
};

std::unique_ptr<FirstPaint> FirstPaint::Start(QString* why) {
    // With -displayfd, Xvfb picks a free display itself and writes its number and a newline to
    // this pipe once it is ready, so no number has to be guessed and no delay is needed.
    int fds[2];
    if (::pipe(fds) != 0) return nullptr;
    const std::string fd = std::to_string(fds[1]);
    std::vector<std::string> args = {"Xvfb", "-displayfd",   fd,          "-screen",
                                     "0",    "1280x1024x24", "-nolisten", "tcp"};
    // These pointers lead into the strings of args, which must stay unchanged until the spawn.
    std::vector<char*> raw;
    for (std::string& a : args) raw.push_back(a.data());
    raw.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addclose(&actions, fds[0]);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    const int rc = posix_spawnp(&pid, raw[0], &actions, nullptr, raw.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    ::close(fds[1]);
    // Made before the checks that follow, so that each later return of null also ends the server,
    // through the destructor.
    std::unique_ptr<FirstPaint> p(new FirstPaint);
    if (rc != 0) {
        ::close(fds[0]);
        *why = QStringLiteral("Xvfb cannot be started");
        return nullptr;
    }
    p->xvfb_ = pid;
    // An answer of "99" and a newline becomes display ":99". This process has closed its own
    // writing end, so if Xvfb exits without an answer the read ends and number stays empty,
    // instead of waiting forever.
    std::string number;
    char ch = 0;
    while (::read(fds[0], &ch, 1) == 1 && ch != '\n') number += ch;
    ::close(fds[0]);
    if (number.empty()) {
        *why = QStringLiteral("Xvfb gave no display");
        return nullptr;
    }
    p->x_ = std::make_unique<X>();
    X& x = *p->x_;
    x.display = ":" + number;
    x.c = xcb_connect(x.display.c_str(), nullptr);
    if (xcb_connection_has_error(x.c)) {
        *why = QStringLiteral("no connection to Xvfb");
        return nullptr;
    }
    // This reply belongs to xcb's cache and must not be freed, unlike the others here.
    const xcb_query_extension_reply_t* damage = xcb_get_extension_data(x.c, &xcb_damage_id);
    if (!damage || !damage->present) {
        *why = QStringLiteral("Xvfb has no DAMAGE extension");
        return nullptr;
    }
    x.damageEvent = damage->first_event;
    // DAMAGE expects the client to state its version before its other requests. The answer itself
    // is not used.
    std::free(xcb_damage_query_version_reply(
        x.c, xcb_damage_query_version(x.c, XCB_DAMAGE_MAJOR_VERSION, XCB_DAMAGE_MINOR_VERSION),
        nullptr));
    x.root = xcb_setup_roots_iterator(xcb_get_setup(x.c)).data->root;
    // On the root window this mask reports the creation of its direct children, the top-level
    // windows. The Atom calls below wait for replies, so the server has taken the mask before a
    // program is started.
    const uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
    xcb_change_window_attributes(x.c, x.root, XCB_CW_EVENT_MASK, &mask);
    x.windowType = x.Atom("_NET_WM_WINDOW_TYPE");
    x.splash = x.Atom("_NET_WM_WINDOW_TYPE_SPLASH");
    xcb_flush(x.c);
    return p;
}

FirstPaint::~FirstPaint() {
    // Disconnects while the server still runs; only then is it told to stop, and waited for so
    // that no zombie remains.
    x_.reset();
    if (xvfb_ > 0) {
        ::kill(xvfb_, SIGTERM);
        ::waitpid(xvfb_, nullptr, 0);
    }
}

// The program needs a path in argv[0], as PATH is not searched here. It is killed after the
// measurement, painted or not, and its peak memory is read before that, while the process still
// exists.
bool FirstPaint::Time(const QStringList& argv, const QString& dir, const QStringList& env,
                      double* ms, long* peakKb) {
    X& x = *x_;
    std::vector<std::string> args, vars;
    for (const QString& a : argv) args.push_back(a.toStdString());
    // The entries of `env` follow these two, so they cannot replace the display or the platform.
    std::vector<std::string> own = {"DISPLAY=" + x.display, "QT_QPA_PLATFORM=xcb"};
    for (const QString& e : env) own.push_back(e.toStdString());
    // The first of two equal names wins: this process's own platform
    // (offscreen) must not reach the child.
    for (char** e = environ; *e; ++e) {
        const std::string var = *e;
        // The "=" is kept so that only whole names match: "DISPLAY=:0" gives "DISPLAY=", which is
        // already in `own`, and is dropped. An entry without "=" gives an empty name, which
        // matches too and is dropped.
        const std::string name = var.substr(0, var.find('=') + 1);
        if (std::none_of(own.begin(), own.end(),
                         [&name](const std::string& o) { return o.rfind(name, 0) == 0; }))
            vars.push_back(var);
    }
    vars.insert(vars.end(), own.begin(), own.end());
    // Pointers are taken only now that both lists are complete, since adding to a vector can move
    // its strings.
    std::vector<char*> rawArgs, rawVars;
    for (std::string& a : args) rawArgs.push_back(a.data());
    for (std::string& v : vars) rawVars.push_back(v.data());
    rawArgs.push_back(nullptr);
    rawVars.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // Changes the directory of the child alone; this process stays where it is.
    posix_spawn_file_actions_addchdir_np(&actions, QFile::encodeName(dir).constData());
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    // Read just before the spawn, so creating the process and loading its libraries count.
    const auto start = std::chrono::steady_clock::now();
    const int rc = posix_spawn(&pid, rawArgs[0], &actions, nullptr, rawArgs.data(), rawVars.data());
    posix_spawn_file_actions_destroy(&actions);
    if (rc != 0) return false;

    bool painted = false;
    const auto deadline = start + std::chrono::seconds(20);
    while (!painted && std::chrono::steady_clock::now() < deadline) {
        xcb_generic_event_t* event = xcb_poll_for_event(x.c);
        if (!event) {
            // Without this a lost server would keep the loop turning until the deadline.
            if (xcb_connection_has_error(x.c)) break;
            // An event ends the wait at once, so the 100 ms add nothing to the result; they only
            // make sure the deadline is looked at when nothing happens.
            pollfd p{xcb_get_file_descriptor(x.c), POLLIN, 0};
            ::poll(&p, 1, 100);
            continue;
        }
        // The top bit marks events sent by another client and is not part of the type.
        const uint8_t type = event->response_type & 0x7f;
        if (type == XCB_CREATE_NOTIFY) {
            // Watched from its creation: its first paint cannot come before.
            const auto* e = reinterpret_cast<xcb_create_notify_event_t*>(event);
            // Override-redirect windows, such as menus and tooltips, are not watched.
            if (e->parent == x.root && !e->override_redirect) {
                const xcb_damage_damage_t damage = xcb_generate_id(x.c);
                // At this level a report comes when the damage goes from empty to not empty. It is
                // never cleared here, so a splash screen reports once and then stays quiet.
                xcb_damage_create(x.c, damage, e->window, XCB_DAMAGE_REPORT_LEVEL_NON_EMPTY);
                // Polling for events does not send buffered requests, so without this the watch
                // could wait here while the window is painted.
                xcb_flush(x.c);
            }
        } else if (type == x.damageEvent + XCB_DAMAGE_NOTIFY) {
            const auto* e = reinterpret_cast<xcb_damage_notify_event_t*>(event);
            // Taken before IsSplash, whose round trip to the server would otherwise be counted.
            const auto end = std::chrono::steady_clock::now();
            if (!x.IsSplash(e->drawable)) {
                painted = true;
                if (qEnvironmentVariableIsSet("VOKATEL_BENCH_VERBOSE")) x.SayWhich(e);
                *ms = std::chrono::duration<double, std::milli>(end - start).count();
            }
        }
        std::free(event);
    }
    *peakKb = PeakResidentKbOf(pid);
    ::kill(pid, SIGKILL);
    ::waitpid(pid, nullptr, 0);
    // The damage objects went with their windows. Whatever is left over from this process goes
    // before the next one starts.
    for (xcb_generic_event_t* e; (e = xcb_poll_for_event(x.c));) std::free(e);
    // False after 20 seconds without a paint or a lost connection; *ms is then untouched, though
    // *peakKb has been set.
    return painted;
}
