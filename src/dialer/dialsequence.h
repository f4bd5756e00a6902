#pragma once
// The dial sequence: letters to digits, the modem dial with its redial loop,
// the follow-on sequence and the tone keypad, and manual dialing without a
// modem. The dial-progress window is reached through DialProgress.
#include <QString>

#include "dialer/modemlink.h"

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

private:
    void OpenProgress();
    void ShowIdle();
    void SendFollowOn();
    void RunToneKeypad();
    void HangUp();
    void EndIfTimerOff();

    AppContext& ctx_;
    ModemLink& link_;
    DialProgress& progress_;
    bool inDialKey_ = false;
    bool progressOpen_ = false;  // filled for this dial; a redial shows it as it was left
    bool callConnected_ = false;
};
