#include "dialer/dialercontroller.h"

#include "base/appcontext.h"
#include "dialer/dialprogresswindow.h"
#include "dialer/modemlink.h"
#include "mainwin/mainwindow.h"

DialerController::DialerController(AppContext& ctx, MainWindow& mainWindow, ModemLink& link)
    : main_(mainWindow),
      link_(link),
      window_(std::make_unique<DialProgressWindow>(&mainWindow)),
      dialer_(std::make_unique<Dialer>(ctx, link, *window_)) {
    window_->onConnected = [this] { dialer_->Connected(); };
    window_->onCancel = [this] { dialer_->Cancel(); };
    // The poll runs all the time; while the port is closed it reads nothing.
    main_.SetReplyPoll([this] { link_.PollModemReplies(*window_); });
    main_.keypad().SetActions(this);
    main_.Refresh();
}

DialerController::~DialerController() {
    main_.SetReplyPoll(nullptr);
    main_.keypad().SetActions(nullptr);
}

void DialerController::SetSystemTimeWindow(std::function<void()> open) {
    window_->SetSystemTimeHook(std::move(open));
}

void DialerController::DialKey() {
    dialer_->DialKey();
}

void DialerController::StartStopKey() {
    if (startStop_) startStop_();
}

void DialerController::SendTone(QChar key) {
    dialer_->SendTone(key);
}
