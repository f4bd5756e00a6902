#pragma once
// Wires the dial sequence into the main window: the keypad's "&Dial" and
// tone keys, the 500 ms reply poll on the dial-progress window, and the
// "&Start"/"&Stop" key handed on to the call timer.
#include <functional>
#include <memory>

#include "dialer/dialsequence.h"
#include "mainwin/keypad.h"

struct AppContext;
class CallLine;
class DialProgressWindow;
class MainWindow;
class ModemLink;

class DialerController : public KeypadActions {
public:
    // Must be destroyed before `mainWindow`, which parents the progress window.
    DialerController(AppContext& ctx, MainWindow& mainWindow, ModemLink& link);
    ~DialerController() override;
    DialerController(const DialerController&) = delete;
    DialerController& operator=(const DialerController&) = delete;

    Dialer& dialer() { return *dialer_; }
    DialProgressWindow& progressWindow() { return *window_; }

    // What "&Start"/"&Stop" does (the call timer's StartStopKey).
    void SetStartStopKey(std::function<void()> startStop) { startStop_ = std::move(startStop); }
    // Ctrl+T in the progress window: opens the "Set System Time" window.
    void SetSystemTimeWindow(std::function<void()> open);
    // The line of the port "SIP:": "&Stop" hangs it up, and the far end's
    // hang-up ends the call as "&Stop" does.
    void UseLine(CallLine& line);

    void DialKey() override;
    void StartStopKey() override;
    void SendTone(QChar key) override;

private:
    AppContext& ctx_;
    MainWindow& main_;
    ModemLink& link_;
    CallLine* line_ = nullptr;
    bool inStartStop_ = false;
    std::unique_ptr<DialProgressWindow> window_;
    std::unique_ptr<Dialer> dialer_;
    std::function<void()> startStop_;
};
