#pragma once
// The whole program in this process, made as main() makes it: the real
// prompter, windows, serial port and event loop, on a data directory of the
// test's own, with a modem on a pseudo-terminal as COM1. A journey queues what
// the person does, then Run() starts the program and runs its event loop
// until the main window is closed. A watchdog ends a journey that hangs.
#include <gtest/gtest.h>

#include <QString>
#include <memory>

#include "app/startup.h"
#include "base/bookrecord.h"
#include "fakeclock.h"
#include "modempeer.h"
#include "person.h"
#include "platform/clock.h"
#include "platform/qtprompter.h"
#include "ptymodem.h"
#include "tempdatadir.h"

enum class MenuCommand;
struct AppContext;
class MainWindow;
class Program;
class Watchdog;

class Journey : public ::testing::Test {
protected:
    Journey();
    ~Journey() override;

    // The clock the program runs on: real time and event loops, or fake time
    // that jumps through every wait (the event loop itself stays real).
    void UseSystemClock() { realClock_ = true; }
    // Starts the program, runs until the main window closes; the start's result.
    StartResult Run();

    AppContext& ctx() { return *ctx_; }
    MainWindow& main() { return *main_; }
    Clock& clock() { return realClock_ ? static_cast<Clock&>(systemClock_) : fakeClock_; }

    // The main window is up and nothing modal is open over it.
    bool Idle() const;
    // Person steps on the main window.
    void Press(const QString& what, const QString& caption);
    // Chooses a menu item of the main window once it is idle; a person can
    // choose only an enabled one.
    void Choose(const QString& what, MenuCommand command, int book = 0);
    // Sets the modem up through File ▸ Com Port Setup: COM1, tone, volume Hi.
    void ChooseModem(const QString& volumeHi = QStringLiteral("2"));
    // Closes the program through its close box once `ready` holds, noting the moment.
    void CloseWhen(const QString& what, std::function<bool()> ready);
    // The program's own work after the close: modem commands sent since.
    QList<QByteArray> CommandsAfterClose() const;
    // The captions of the program's windows still shown.
    static QStringList OpenWindows();
    // An entry as the user's books hold one: a name, its first number, logged.
    static BookRecord Entry(const QString& name, const QString& number, qint16 recNo,
                            const QString& city = QString());
    // B&n, `typed` into the Select Name box, Enter.
    void ChooseFromBook(int book, const QString& typed);
    // What a text box of the main window shows, and the elapsed-time panel.
    QString Shown(const QString& box);
    QString ElapsedShown();

    TempDataDir dir;
    // Where the program keeps its data: the test's directory unless set
    // before Run() (a directory that does not exist yet, for a first start).
    QString dataPath;
    PtyModem pty;
    std::unique_ptr<ModemPeer> modem;
    Person person;
    qint64 closedAtMs = -1;  // on the modem's clock

private:
    bool realClock_ = false;
    SystemClock systemClock_;
    FakeClock fakeClock_{QDateTime(QDate(2026, 12, 21), QTime(14, 5, 0))};
    QtPrompter prompter_;
    std::unique_ptr<AppContext> ctx_;
    std::unique_ptr<MainWindow> main_;
    std::unique_ptr<Program> program_;
    std::unique_ptr<Startup> startup_;
    std::unique_ptr<Watchdog> watchdog_;
};
