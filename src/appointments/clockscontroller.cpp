/*
 * Installs handlers on the main window that open the alarm, system-time and world-clock windows.
 * The time and setup windows live on the stack for one call, while the world clock window is
 * created at first use, then kept and reused. Clicking a place there leads to EditPlaces, which
 * hides it during the edit.
 */
#include "appointments/clockscontroller.h"

#include "appointments/alarmclock.h"
#include "appointments/timesetting.h"
#include "appointments/timesetwindow.h"
#include "appointments/worldclock.h"
#include "appointments/worldclocksetupwindow.h"
#include "appointments/worldclockwindow.h"
#include "base/appcontext.h"
#include "mainwin/mainwindow.h"

ClocksController::ClocksController(AppContext& ctx, MainWindow& main, Launcher& launcher)
    : ctx_(ctx), main_(main), launcher_(launcher) {
    MainMenu& menu = main_.menu();
    menu.SetHandler(MenuCommand::AlarmSetFile, [this](int) { SetAlarm(true); });
    menu.SetHandler(MenuCommand::AlarmSetMessage, [this](int) { SetAlarm(false); });
    menu.SetHandler(MenuCommand::AlarmClear, [this](int) { ClearAlarm(); });
    menu.SetHandler(MenuCommand::ChangeSysTime, [this](int) { OpenSetSystemTime(); });
    menu.SetHandler(MenuCommand::WorldClock, [this](int) { OpenWorldClock(); });
    main_.onAlarmIndicator = [this] { ClearAlarm(); };
    main_.onTimePanel = [this] { OpenSetSystemTime(); };
}

// worldClock_ is a QPointer, so it is null if the window was already deleted elsewhere, and the
// delete then does nothing.
ClocksController::~ClocksController() {
    // The window's click handler refers to this controller.
    delete worldClock_;
}

WorldClockWindow* ClocksController::worldClockWindow() const {
    return worldClock_;
}

bool ClocksController::CheckAlarm() {
    // The `::` is needed because the member of the same name hides the free function.
    return ::CheckAlarm(ctx_, launcher_);
}

void ClocksController::SetAlarm(bool playFile) {
    TimeSetWindow window(ctx_, &main_);
    window.Open(TimeSetting::kAlarmTag, playFile);
    main_.FocusNumber();
}

void ClocksController::ClearAlarm() {
    ::ClearAlarm(ctx_);
    main_.FocusNumber();
}

void ClocksController::OpenSetSystemTime() {
    TimeSetWindow window(ctx_, &main_);
    window.Open(TimeSetting::kSystemTimeTag);
}

void ClocksController::OpenWorldClock() {
    if (!worldClock_) {
        worldClock_ = new WorldClockWindow(ctx_, &main_);
        worldClock_->onPlaceClicked = [this](int row) { EditPlaces(row); };
    }
    // Values are loaded only when the window comes up from hidden; an open one is just brought
    // forward.
    if (!worldClock_->isVisible()) {
        worldClock_->Load();
        worldClock_->show();
    }
    worldClock_->raise();
    worldClock_->activateWindow();
}

bool ClocksController::OpenWorldClockSetup(int row) {
    WorldClockSetupWindow window(ctx_, &main_);
    return window.Open(row);
}

void ClocksController::EditPlaces(int row) {
    worldClock_->hide();
    bool changed = false;
    if (optionsRoute_) {
        changed = optionsRoute_(row);
    } else if (OpenWorldClockSetup(row)) {
        // The record write reports its own failure; the clocks show the new
        // values either way.
        SaveWorldClockRecord(ctx_);
        changed = true;
    }
    // The edit may run its own event loop, in which the world clock window can be deleted; the
    // QPointer shows that as null.
    if (!worldClock_) return;
    // After a cancelled edit the window returns without reloading.
    if (changed) worldClock_->Load();
    worldClock_->show();
    worldClock_->raise();
    worldClock_->activateWindow();
}
