/*
 * Each tick takes the time once, updates the running call from it, then fills the date and time
 * panels. Refresh comes last, so that it follows all the new texts.
 */
#include "mainwin/clocktick.h"

#include <QRegularExpression>

#include "base/appcontext.h"
#include "base/callstate.h"

QString DatePanelText(QDate date, const QLocale& locale) {
    return locale.toString(date, QStringLiteral("ddd dd MMM yyyy"));
}

QString TimePanelText(QTime time, const QLocale& locale) {
    QString format = locale.timeFormat(QLocale::LongFormat);
    // Qt's long format ends in the time zone; the panel shows the time only.
    format.remove(QRegularExpression(QStringLiteral("\\s*t+\\s*")));
    return locale.toString(time, format.trimmed());
}

void ClockTick(AppContext& ctx) {
    const QDateTime now = ctx.clock.Now();
    CallState& call = ctx.call;
    if (call.TimerDisplay) {
        // A clock set back before the call's start shows 0, not a negative time.
        call.Elapsed = std::max<qint64>(0, call.CallStart.secsTo(now));
        ctx.main.elapsedText = ElapsedText(call.Elapsed);
        // The test precedes the count: from 0 with an interval of 3, the fourth tick beeps, then
        // every third.
        if (ctx.settings.TimerBeep && call.BeepCounter >= ctx.settings.BeepInterval) {
            ctx.prompter.Beep();
            call.BeepCounter = 0;
        }
        ++call.BeepCounter;
    }
    ctx.main.dateText = DatePanelText(now.date());
    ctx.main.timeText = TimePanelText(now.time());
    ctx.Refresh();
}
