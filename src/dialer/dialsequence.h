#pragma once
// The dial sequence: letters to digits, the modem dial with its redial loop,
// the follow-on sequence and the tone keypad, and manual dialing without a
// modem. The dial-progress window is reached through DialProgress.
#include <QDateTime>
#include <QString>
#include <functional>

#include "dialer/modemlink.h"

class CallLine;

struct AppContext;

// The modal dial-progress window. The reply poll drives it through the
// DialProgressView part while it is open.
class DialProgress : public DialProgressView {
public:
    // Shows the window modally; returns once it has been closed (Close()).
    virtual void ShowModal() = 0;
    virtual void SetThirdLine(const QString& text) = 0;
    virtual QString Result() const = 0;
};

class Dialer {
public:
    static constexpr int kToneKeypadPollMs = 50;
    static constexpr int kLastPartWaitMs = 2000;
    static constexpr int kPartWaitMs = 6000;  // plus PauseDigit seconds
    // How long a call on the line may ring before it counts as not answered.
    static constexpr int kRingMs = 60000;

    Dialer(AppContext& ctx, ModemLink& link, DialProgress& progress);
    Dialer(const Dialer&) = delete;
    Dialer& operator=(const Dialer&) = delete;

    // The letters of the number box as keypad digits (a number that starts
    // with "~" is left alone); the box changes only when a letter was replaced.
    void ConvertPhoneWords();
    // The "&Dial" key: manual dialing without a modem, else modem dials until
    // a reply other than busy (or the user) ends the redial loop.
    void DialKey();
    // One modem dial attempt; true when it ended on a busy line.
    bool ModemDial();
    void ManualDial();
    // A key of the tone keypad: its single tone through the modem.
    void SendTone(QChar key);

    // "C&onnected": the call is timed from now; with the call timer off it
    // goes on untimed.
    void Connected();
    // "&Cancel": the call is given up and no longer counts as dialing.
    void Cancel();

    // The last dial was reported as connected, whether or not it was timed.
    bool CallConnected() const { return callConnected_; }

    // The line that dials the port "SIP:" (none: that port cannot dial). Its
    // reports drive the progress window and the call as the user would.
    void SetLine(CallLine* line);
    // The reply poll's part for the line: a call that rings too long is given up.
    void PollLine();
    // The far end ended the answered call: what "&Stop" does is run by this.
    std::function<void()> onLineCallEnded;

private:
    void OpenProgress();
    void ShowIdle();
    // The follow-on sequence, its parts ("~" between them) sent while
    // `online` holds, with the pause after each.
    void SendFollowOn(const std::function<bool()>& online,
                      const std::function<void(const QString& part)>& send);
    // The main window as a dial starts: dialing colours, the timer at zero.
    void ShowDialing();
    void RunToneKeypad();
    void HangUp();
    void EndIfTimerOff();
    bool LineDial();
    void LineReport(int report, const QString& text);
    void LineCallEnded();

    AppContext& ctx_;
    ModemLink& link_;
    DialProgress& progress_;
    bool inDialKey_ = false;
    bool progressOpen_ = false;  // filled for this dial; a redial shows it as it was left
    bool callConnected_ = false;
    CallLine* line_ = nullptr;
    bool onLine_ = false;         // the dial under way goes through the line
    bool waitingOnLine_ = false;  // its progress window is shown
    bool ringing_ = false;        // its ring time runs, until ringUntil_
    bool lineLost_ = false;
    QDateTime ringUntil_;
};
