#include "dialer/dialsequence.h"

#include <algorithm>
#include <optional>

#include "base/appcontext.h"
#include "base/entrystate.h"
#include "base/stopmessage.h"
#include "dialer/callline.h"
#include "dialer/callreset.h"
#include "dialer/dialcommand.h"
#include "dialer/sipdial.h"
#include "platform/flagscope.h"

namespace {

const QString kBusy = QStringLiteral("Busy");
const QString kStopCaption = QStringLiteral("&Stop");
const QString kStartCaption = QStringLiteral("&Start");

int RedialDelayMs(double seconds) {
    // Fractions allowed; the clamp keeps a silly setting from overflowing.
    return qRound(std::clamp(seconds, 0.0, 86400.0) * 1000.0);
}

}  // namespace

Dialer::Dialer(AppContext& ctx, ModemLink& link, DialProgress& progress)
    : ctx_(ctx), link_(link), progress_(progress) {}

void Dialer::ConvertPhoneWords() {
    bool replaced = false;
    const QString digits = PhoneWordsToDigits(ctx_.main.numberText, &replaced);
    if (!replaced) return;
    ctx_.main.numberText = digits;
    ctx_.call.NumberText = digits;
    ctx_.Refresh();
}

void Dialer::DialKey() {
    // The redial delay and the tone keypad run the event loop, from which the
    // keypad could ask for a second dial on the same port: one at a time.
    if (inDialKey_) {
        StopMessage(ctx_.prompter);
        return;
    }
    FlagScope running(inDialKey_);
    CallState& call = ctx_.call;
    if (ctx_.main.nameText.isEmpty()) call.LogThisCall = false;
    ConvertPhoneWords();
    if (ctx_.settings.NoModem) {
        ManualDial();
        return;
    }
    const bool onLine = IsSipPort(ctx_.settings.PortName) && line_ != nullptr;
    if (!onLine && !ctx_.settings.PortName.contains(QLatin1String("COM"), Qt::CaseInsensitive)) {
        ctx_.prompter.Show({QStringLiteral("No COM Port selected.\r\r"
                                           "Select 'File' and then 'ComPort Setup' from menu."),
                            QStringLiteral("Dial Problem"), Prompter::Icon::Critical,
                            Prompter::Buttons::Ok, std::nullopt});
        return;
    }
    progressOpen_ = false;
    callConnected_ = false;
    onLine_ = onLine;
    while ((onLine ? LineDial() : ModemDial()) && !ctx_.closing) {
        call.RedialPending = true;
        progress_.SetResult(QString());
        progress_.SetStatus(QStringLiteral("Redialing - hang up receiver"));
        call.Dialing = false;
        if (!ctx_.clock.WaitYielding(RedialDelayMs(ctx_.settings.RedialDelay)) || ctx_.closing)
            break;
    }
    // Only while a redial is due: the books are free again once the loop ends.
    call.RedialPending = false;
    progress_.Close();
    progressOpen_ = false;
    onLine_ = false;
    if (ctx_.main.startStopCaption == kStopCaption) ctx_.FocusStartStop();
}

bool Dialer::ModemDial() {
    CallState& call = ctx_.call;
    const Settings& s = ctx_.settings;
    MainWindowState& m = ctx_.main;
    bool busy = false;
    if (ctx_.closing) {
        // Closed while a dial was under way: nothing more goes to the modem.
    } else if (call.Dialing || call.TimerRunning) {
        StopMessage(ctx_.prompter);
    } else {
        call.SavedNumber = m.numberText;
        if (link_.OpenPort()) {
            ShowDialing();
            {
                // Each command waits half a second without handling events.
                BusyCursor hourglass(ctx_.prompter);
                const int volume = s.VolumeHi != 0 ? s.VolumeHi : s.VolumeLo;
                link_.WriteModem(QStringLiteral("ATQ0X4V0E1M1L") + QString::number(volume) + u'\r');
                const QString pre = CommandText(s.PreModemString).trimmed();
                if (!pre.isEmpty()) {
                    ctx_.Refresh();
                    link_.WriteModem(pre + u'\r');
                }
                link_.WriteModem(DialCommandFor(s, call, m.numberText));
            }
            // A port lost on the way never dialled: nothing to wait for.
            if (!link_.LinkLost()) {
                OpenProgress();
                progress_.ShowModal();
                ctx_.Refresh();
                // The result as the window closed; a late reply must not turn it into a redial.
                busy = progress_.Result() == kBusy;
            }
            // Without its modem the dial is over unless the user took the call.
            if (link_.LinkLost() && !callConnected_) {
                busy = false;
                Cancel();
            }
            // After a busy line the hang-up runs under the hourglass; the
            // redial wait that follows has the normal pointer.
            std::optional<BusyCursor> hangingUp;
            if (busy) hangingUp.emplace(ctx_.prompter);
            if (call.SpecialOn && !busy && call.Dialing && !link_.LinkLost() && !ctx_.closing) {
                SendFollowOn([this] { return !link_.LinkLost(); },
                             [this](const QString& part) {
                                 link_.WriteModem(ToneCommandFor(ctx_.settings, part));
                             });
                // Tones need the modem; a port lost on the way ends the sequence.
                if (!link_.LinkLost() && !ctx_.closing) RunToneKeypad();
            }
            HangUp();
            link_.ClosePort();
        }
    }
    EndIfTimerOff();
    return busy;
}

void Dialer::ManualDial() {
    CallState& call = ctx_.call;
    MainWindowState& m = ctx_.main;
    if (m.numberText.trimmed().isEmpty()) {
        ctx_.prompter.Refuse(QStringLiteral("No Number to dial"));
        ctx_.FocusNumber();
        return;
    }
    if (call.Dialing || call.TimerRunning) {
        StopMessage(ctx_.prompter);
    } else {
        m.modemStatus = QStringLiteral("Dialing Manually");
        m.dialColours = true;
        call.Elapsed = 0;
        m.elapsedText = ElapsedText(0);
        call.TimerDisplay = false;
        call.Dialing = true;
        ctx_.Refresh();
        callConnected_ = false;
        progressOpen_ = false;
        OpenProgress();
        progress_.ShowModal();
        progressOpen_ = false;
    }
    EndIfTimerOff();
}

void Dialer::SendTone(QChar key) {
    if (!ctx_.call.ToneKeypadMode) return;
    if (onLine_) {
        line_->SendTone(key);
        return;
    }
    link_.WriteModem(ToneCommandFor(ctx_.settings, QString(key)));
}

void Dialer::Connected() {
    callConnected_ = true;
    if (!ctx_.settings.CallTimerOn) {
        // Untimed: the window goes as on Cancel, but the call goes on, with
        // its follow-on digits.
        ShowIdle();
        return;
    }
    CallState& call = ctx_.call;
    MainWindowState& m = ctx_.main;
    call.TimerDisplay = true;
    call.BeepCounter = 0;
    call.CallStart = ctx_.clock.Now();
    progress_.Close();
    m.callStatus = QStringLiteral(" Call in Progress ");
    m.timerColours = true;
    m.modemStatus = ModemStatusText(ctx_.settings);
    m.dialColours = false;
    m.startStopCaption = kStopCaption;
    ctx_.Refresh();
}

void Dialer::Cancel() {
    // The call is given up: nothing more is dialled for it, and there is no
    // call left for "&Stop" to end and log.
    ctx_.call.Dialing = false;
    ShowIdle();
}

void Dialer::ShowIdle() {
    CallState& call = ctx_.call;
    MainWindowState& m = ctx_.main;
    call.TimerDisplay = false;
    progress_.Close();
    m.modemStatus = ModemStatusText(ctx_.settings);
    m.dialColours = false;
    call.Elapsed = 0;
    m.elapsedText = ElapsedText(0);
    m.startStopCaption = kStartCaption;
    m.timerColours = false;
    if (call.SpeedDialCall) {
        call.SpeedDialCall = false;
        ResetKeys(ctx_);
    }
    ctx_.Refresh();
    ctx_.FocusNumber();
}

void Dialer::OpenProgress() {
    if (progressOpen_) return;
    progressOpen_ = true;
    const Settings& s = ctx_.settings;
    progress_.SetResult(QString());
    progress_.SetPrompt(QStringLiteral("Press Button when connected"));
    progress_.SetThirdLine(QString());
    if (s.NoModem) {
        progress_.SetStatus(QStringLiteral("Dial Number"));
        // Without a modem the user dials the follow-on digits by hand.
        if (ctx_.call.SpecialOn) progress_.SetThirdLine(ctx_.call.SpecialText);
    } else if (s.DialCommand.endsWith(QLatin1String("DP"))) {
        progress_.SetStatus(QStringLiteral("Lift Receiver after dialing is completed"));
    } else {
        progress_.SetStatus(QStringLiteral("Lift Receiver"));
    }
}

void Dialer::ShowDialing() {
    ctx_.main.modemStatus = QStringLiteral(" Modem Dialing ");
    ctx_.main.dialColours = true;
    ctx_.call.Elapsed = 0;
    ctx_.main.elapsedText = ElapsedText(0);
    ctx_.call.TimerDisplay = false;
    ctx_.call.Dialing = true;
    ctx_.Refresh();
}

void Dialer::SendFollowOn(const std::function<bool()>& online,
                          const std::function<void(const QString& part)>& send) {
    const QStringList parts = ctx_.call.SpecialText.split(u'~');
    const int pauseMs = kPartWaitMs + std::max(0, ctx_.call.PauseDigit) * 1000;
    for (qsizetype i = 0; i < parts.size() && online(); ++i) {
        send(parts[i]);
        ctx_.clock.Wait(i + 1 < parts.size() ? pauseMs : kLastPartWaitMs);
    }
}

void Dialer::RunToneKeypad() {
    CallState& call = ctx_.call;
    MainWindowState& m = ctx_.main;
    m.datePanelVisible = false;
    m.dialKeysVisible = false;
    m.toneKeypadVisible = true;
    // A "D&one" of an earlier call must not end this one at once.
    call.ToneKeypadDone = false;
    call.ToneKeypadMode = true;
    call.NumberText.clear();
    m.numberText.clear();
    ctx_.Refresh();
    ctx_.FocusNumber();
    // "D&one" ends it, and so do the end of the call and the program's close.
    while (!call.ToneKeypadDone && call.Dialing && !ctx_.closing) {
        if (!ctx_.clock.WaitYielding(kToneKeypadPollMs)) break;
    }
    call.ToneKeypadMode = false;
    m.datePanelVisible = true;
    m.dialKeysVisible = true;
    m.toneKeypadVisible = false;
    m.numberText = call.SavedNumber;
    call.NumberText = call.SavedNumber;
    ctx_.Refresh();
}

void Dialer::HangUp() {
    const Settings& s = ctx_.settings;
    link_.WriteModem(QStringLiteral("ATV1H0\r"));
    const QString post = CommandText(s.PostModemString).trimmed();
    if (!post.isEmpty()) link_.WriteModem(post + u'\r');
    if (s.VolumeHi != 0)
        link_.WriteModem(QStringLiteral("ATL") + QString::number(s.VolumeLo) + u'\r');
}

void Dialer::EndIfTimerOff() {
    if (!ctx_.settings.CallTimerOn) ctx_.call.Dialing = false;
}
