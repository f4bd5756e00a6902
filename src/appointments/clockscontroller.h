#pragma once
// Wires the alarm clock, the system-time window and the world clock into the
// main window: the "Alar&m" items, "Change Sys &Time", "World Cloc&k", the
// time panel and the alarm picture.
#include <QPointer>
#include <functional>

class Launcher;
class MainWindow;
class WorldClockWindow;
struct AppContext;

// The handlers it sets on the main window refer to it, so it lives as long as
// the main window does.
class ClocksController {
public:
    ClocksController(AppContext& ctx, MainWindow& main, Launcher& launcher);
    ~ClocksController();
    ClocksController(const ClocksController&) = delete;
    ClocksController& operator=(const ClocksController&) = delete;

    // The alarm check of the one-second tick; true when the alarm rang.
    bool CheckAlarm();

    // "Set (&File)" (true) and "&Set (Message)" (false).
    void SetAlarm(bool playFile);
    // "&Clear" and a double-click on the alarm picture.
    void ClearAlarm();
    // "Change Sys &Time", the time panel, and Ctrl+T of the dial progress.
    void OpenSetSystemTime();
    // "World Cloc&k": opens the window, or brings it forward when it is open.
    void OpenWorldClock();
    // The "World Clock Setup" window, modal, with the focus on `row` (1..5,
    // 0 = 1). The values go into the settings in memory only; true on "&Set".
    // The Options window's "&World Clock Setup" button calls this too.
    bool OpenWorldClockSetup(int row);

    // How a click on a place edits the places. Unset: the setup window opens
    // at once and its "&Set" stores the clock fields of settings record 2.
    // Set (the Options window with the tag "Clock"): `route(row)` shows that
    // window, which opens the setup itself and stores the record when it is
    // confirmed; it returns true then.
    void SetOptionsRoute(std::function<bool(int row)> route) { optionsRoute_ = std::move(route); }

    WorldClockWindow* worldClockWindow() const;

private:
    void EditPlaces(int row);

    AppContext& ctx_;
    MainWindow& main_;
    Launcher& launcher_;
    QPointer<WorldClockWindow> worldClock_;
    std::function<bool(int)> optionsRoute_;
};
