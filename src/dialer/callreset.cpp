#include "dialer/callreset.h"

#include "app/appcontext.h"

QString ElapsedText(qint64 seconds) {
    const qint64 h = seconds / 3600, m = (seconds / 60) % 60, s = seconds % 60;
    return QStringLiteral("%1:%2:%3")
        .arg(h, 2, 10, QLatin1Char('0'))
        .arg(m, 2, 10, QLatin1Char('0'))
        .arg(s, 2, 10, QLatin1Char('0'));
}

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
