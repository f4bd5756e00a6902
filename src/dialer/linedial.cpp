// The dial sequence on a line that places the call itself (the port "SIP:"):
// the same steps as a modem dial, with the line's reports standing in for
// the modem's result codes and for the user's "C&onnected" and "&Stop".
#include <algorithm>

#include "base/appcontext.h"
#include "base/stopmessage.h"
#include "dialer/callline.h"
#include "dialer/dialsequence.h"
#include "dialer/sipdial.h"
#include "platform/flagscope.h"

namespace {

const QString kBusy = QStringLiteral("Busy");

}  // namespace

void Dialer::SetLine(CallLine* line) {
    if (line_) line_->onReport = nullptr;
    line_ = line;
    if (line_) {
        line_->onReport = [this](CallLine::Report report, const QString& text) {
            LineReport(static_cast<int>(report), text);
        };
    }
}

bool Dialer::LineDial() {
    CallState& call = ctx_.call;
    MainWindowState& m = ctx_.main;
    bool busy = false;
    if (ctx_.closing) {
        // Closed while a dial was under way: nothing more is dialled.
    } else if (call.Dialing || call.TimerRunning) {
        StopMessage(ctx_.prompter);
    } else {
        call.SavedNumber = m.numberText;
        const QString digits = SipDialDigits(ctx_.settings, call, m.numberText);
        if (digits.isEmpty()) {
            // A SIP request needs someone to call; a modem would just go off hook.
            ctx_.prompter.Refuse(QStringLiteral("No Number to dial"));
            ctx_.FocusNumber();
        } else if (line_->Open()) {
            lineLost_ = false;
            ShowDialing();
            if (line_->Dial(SipRequestUri(ReadSipSettings(ctx_.ini), digits))) {
                ringUntil_ = ctx_.clock.Now().addMSecs(kRingMs);
                ringing_ = true;
                OpenProgress();
                {
                    FlagScope waiting(waitingOnLine_);
                    progress_.ShowModal();
                }
                ringing_ = false;
                ctx_.Refresh();
                busy = progress_.Result() == kBusy;
            } else {
                Cancel();
            }
            if (lineLost_ && !callConnected_) {
                busy = false;
                Cancel();
            }
            if (call.SpecialOn && !busy && call.Dialing && line_->InCall() && !ctx_.closing) {
                SendFollowOn([this] { return line_->InCall(); },
                             [this](const QString& part) {
                                 for (const QChar c : part) line_->SendTone(c);
                             });
                if (line_->InCall() && !ctx_.closing) RunToneKeypad();
            }
            // An answered call goes on on the line until "&Stop" or the far
            // end ends it; any other is over.
            if (!callConnected_ || ctx_.closing) line_->HangUp();
        }
    }
    EndIfTimerOff();
    return busy;
}

void Dialer::PollLine() {
    if (!waitingOnLine_ || !ringing_ || callConnected_) return;
    if (ctx_.clock.Now() < ringUntil_) return;
    ringing_ = false;
    line_->HangUp();
    progress_.SetStatus(QStringLiteral("No Answer"));
    progress_.SetPrompt(QString());
    ctx_.prompter.Beep();
}

void Dialer::LineReport(int report, const QString& text) {
    using Report = CallLine::Report;
    switch (static_cast<Report>(report)) {
        case Report::Ringing:
            if (waitingOnLine_ && !callConnected_) progress_.SetStatus(QStringLiteral("Ringing"));
            return;
        case Report::Answered:
            ringing_ = false;
            // As if the user had pressed "C&onnected"; a call the user
            // reported already goes on as it is.
            if (waitingOnLine_ && !callConnected_ && ctx_.call.Dialing) Connected();
            return;
        case Report::Busy:
            ringing_ = false;
            if (!waitingOnLine_) return;
            if (ctx_.settings.VolumeHi != 0) {
                progress_.SetResult(kBusy);
                progress_.Close();
                return;
            }
            progress_.SetStatus(kBusy);
            progress_.SetPrompt(QString());
            ctx_.prompter.Beep();
            return;
        case Report::Failed:
            ringing_ = false;
            if (!waitingOnLine_) return;
            progress_.SetStatus(text);
            progress_.SetPrompt(QString());
            ctx_.prompter.Beep();
            return;
        case Report::HungUp:
            LineCallEnded();
            return;
        case Report::Lost:
            ringing_ = false;
            lineLost_ = true;
            if (callConnected_) {
                LineCallEnded();
            } else if (waitingOnLine_) {
                progress_.Close();
            }
            return;
        case Report::ToneSent:
            return;
    }
}

void Dialer::LineCallEnded() {
    CallState& call = ctx_.call;
    // The call lasted until the line said it ended, whenever the clock last ticked.
    if (call.TimerDisplay && call.CallStart.isValid()) {
        call.Elapsed = std::max<qint64>(0, call.CallStart.secsTo(ctx_.clock.Now()));
        ctx_.main.elapsedText = ElapsedText(call.Elapsed);
    }
    if (onLineCallEnded) onLineCallEnded();
}
