/*
 * Connects the main window's poll and keypad, the dialer and the progress window through
 * callbacks. Buttons in the progress window go to the dialer, and each poll hands modem replies to
 * that window before the dialer checks its line. StartStopKey serves both the key and a far-end
 * hang-up, with inStartStop_ keeping the second from starting while the first runs.
 */
#include "dialer/dialercontroller.h"

#include "base/appcontext.h"
#include "dialer/callline.h"
#include "dialer/dialprogresswindow.h"
#include "dialer/modemlink.h"
#include "mainwin/mainwindow.h"

// The window is created before the dialer, which is given a reference to it; the member order also
// destroys it after the dialer.
DialerController::DialerController(AppContext& ctx, MainWindow& mainWindow, ModemLink& link)
    : ctx_(ctx),
      main_(mainWindow),
      link_(link),
      window_(std::make_unique<DialProgressWindow>(&mainWindow)),
      dialer_(std::make_unique<Dialer>(ctx, link, *window_)) {
    window_->onConnected = [this] { dialer_->Connected(); };
    window_->onCancel = [this] { dialer_->Cancel(); };
    // The poll runs all the time; while the port is closed it reads nothing.
    main_.SetReplyPoll([this] {
        link_.PollModemReplies(*window_);
        dialer_->PollLine();
    });
    main_.keypad().SetActions(this);
    main_.Refresh();
}

DialerController::~DialerController() {
    // The main window outlives this object, so its poll and keypad must let go of it here.
    main_.SetReplyPoll(nullptr);
    main_.keypad().SetActions(nullptr);
}

void DialerController::SetSystemTimeWindow(std::function<void()> open) {
    window_->SetSystemTimeHook(std::move(open));
}

void DialerController::DialKey() {
    dialer_->DialKey();
}

void DialerController::UseLine(CallLine& line) {
    line_ = &line;
    dialer_->SetLine(&line);
    dialer_->onLineCallEnded = [this] {
        const CallState& call = ctx_.call;
        // Not again while "&Stop" is ending this call (its job code and
        // purpose windows run the event loop).
        if (inStartStop_ || !(call.Dialing || call.TimerRunning)) return;
        // Dialer::Connected sets this caption only for a timed call, so an untimed one does not
        // run the key.
        if (ctx_.main.startStopCaption == QLatin1String("&Stop")) StartStopKey();
    };
}

void DialerController::StartStopKey() {
    if (line_ && line_->InCall() && ctx_.main.startStopCaption == QLatin1String("&Stop"))
        line_->HangUp();
    // A nested call must leave the flag set, since the outer one is still running.
    const bool outermost = !inStartStop_;
    inStartStop_ = true;
    if (startStop_) startStop_();
    if (outermost) inStartStop_ = false;
}

void DialerController::SendTone(QChar key) {
    dialer_->SendTone(key);
}
