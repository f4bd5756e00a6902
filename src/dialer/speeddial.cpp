/*
 * Turns a press of a speed-dial button into a filled-in call and then runs the dial key, and
 * switches the window between one and two dialers. The number, log and job code settings go into
 * the shared context before dialKey_ runs, so the dial finds them in place.
 */
#include "dialer/speeddial.h"

#include "base/appcontext.h"
#include "base/entrystate.h"
#include "base/speedtable.h"
#include "base/stopmessage.h"
#include "platform/numbers.h"

SpeedDial::SpeedDial(AppContext& ctx, std::function<void()> dialKey,
                     std::function<void()> applyWidth)
    : ctx_(ctx), dialKey_(std::move(dialKey)), applyWidth_(std::move(applyWidth)) {}

void SpeedDial::SpeedButtonClicked(int index) {
    if (index < 0 || index >= kSpeedEntries) return;
    const SpeedEntry& entry = ctx_.speed[static_cast<size_t>(index)];
    const QString name = SpeedName(entry.name);
    if (name.isEmpty()) {
        ctx_.FocusNumber();
        return;
    }
    CallState& call = ctx_.call;
    // The boxes and flags belong to the call under way until it ends; the
    // dial would be refused anyway, after they had been overwritten.
    if (call.Dialing || call.TimerRunning) {
        StopMessage(ctx_.prompter);
        return;
    }
    ResetKeys(ctx_);
    call.SpecialOn = false;
    call.SpeedDialCall = true;
    MainWindowState& m = ctx_.main;
    m.nameText = name;
    m.numberText = entry.number.trimmed();
    call.NumberText = m.numberText;
    m.clrEnabled = m.dialEnabled = !m.numberText.isEmpty();
    // Only books 1 to 4 are logged: a TargetLog of 3 sets LogThisCall, while 0 or 5 leaves it off.
    call.TargetLog = LeadingInt(entry.logBook);
    call.LogThisCall = call.TargetLog >= 1 && call.TargetLog <= 4;
    call.JobCodeWanted = entry.askJobCode != 0;
    ctx_.Refresh();
    ctx_.FocusNumber();
    if (dialKey_) dialKey_();
}

void SpeedDial::ToggleSecondDialer() {
    // The toggle follows its own flag rather than main.wide, so a window that started wide stays
    // wide on the first press.
    secondShown_ = !secondShown_;
    ctx_.main.wide = secondShown_;
    if (applyWidth_) applyWidth_();
    ctx_.Refresh();
}
