#pragma once
// Wires the call-log commands into the main window: "&Lg" and, per log, the
// four submenus of "Phone Log &Utils" (each item enabled while its log
// exists, as the command state says).
#include "base/logchooserwindow.h"
#include "dialer/logutils.h"

struct AppContext;
class Launcher;
class MainWindow;
class MessageControl;
class Printer;

class LogController {
public:
    // The services are used for as long as the main window's menu can call.
    LogController(AppContext& ctx, MainWindow& mainWindow, Launcher& launcher,
                  MessageControl& messages, Printer& printer);
    LogController(const LogController&) = delete;
    LogController& operator=(const LogController&) = delete;

    LogUtils& logs() { return logs_; }

private:
    MainWindow& main_;
    WindowTaskChooserView chooser_;
    LogUtils logs_;
};
