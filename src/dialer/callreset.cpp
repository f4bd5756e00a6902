/*
 * Puts the shared call state and the main window's texts back to idle, and calls Refresh once,
 * after the last field is set, so that the window is never refreshed from a half-cleared call.
 */
#include "dialer/callreset.h"

#include "base/appcontext.h"

void ResetCallState(AppContext& ctx) {
    CallState& call = ctx.call;
    call.NumberText.clear();
    call.Elapsed = 0;
    call.Dialing = call.TimerRunning = call.TimerDisplay = false;
    call.RedialPending = call.ToneKeypadMode = call.ToneKeypadDone = false;
    call.SpeedDialCall = call.LogThisCall = call.JobCodeWanted = call.SpecialOn = false;
    call.BeepCounter = 0;
    MainWindowState& main = ctx.main;
    main.nameText.clear();
    main.numberText.clear();
    main.bookLabel.clear();
    main.elapsedText = ElapsedText(0);
    main.callStatus = QStringLiteral("No Call in Progress");
    main.modemStatus = ModemStatusText(ctx.settings);
    ctx.Refresh();
}
