#pragma once
// The state of the call being dialled or timed, shared by the keypad, the
// dialer and the call log.
#include <QDateTime>
#include <QString>

struct ActiveCard {
    bool cardActive = false;
    int order1 = 0;
    QString number1;
    int order2 = 0;
    QString number2;
};

struct CallState {
    QString NumberText;
    QString SavedNumber;
    bool Dialing = false;
    bool TimerRunning = false;
    bool TimerDisplay = false;
    qint64 Elapsed = 0;  // seconds
    QDateTime CallStart;
    bool RedialPending = false;
    bool ToneKeypadMode = false;
    bool ToneKeypadDone = false;
    bool SpeedDialCall = false;
    bool LogThisCall = false;
    bool JobCodeWanted = false;
    bool SpecialOn = false;
    QString SpecialText;
    int PauseDigit = 0;
    int BeepCounter = 0;
    int TargetLog = 0;
    int ManualTargetLog = 0;
    ActiveCard activeCard;
};

// Elapsed seconds as "hh:mm:ss", as the main window shows the call's time.
QString ElapsedText(qint64 seconds);
