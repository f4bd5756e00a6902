#include "app/linknumber.h"

#include "app/phonelink.h"
#include "base/appcontext.h"
#include "base/entrystate.h"
#include "base/stopmessage.h"

bool TakeLinkNumber(AppContext& ctx, const QString& link) {
    CallState& call = ctx.call;
    // A redial dials what the number box holds when its delay ends.
    if (call.Dialing || call.TimerRunning || call.RedialPending || call.ToneKeypadMode) {
        StopMessage(ctx.prompter);
        return false;
    }
    const PhoneLink parsed = ParsePhoneLink(link);
    if (!parsed.error.isEmpty()) {
        ctx.prompter.Refuse(parsed.error);
        return false;
    }
    // As the CLR key leaves it, then the number typed: no entry is shown, so
    // the call is neither logged to an entry nor followed by its sequence.
    ResetKeys(ctx);
    call.LogThisCall = call.SpecialOn = false;
    ctx.main.numberText = call.NumberText = parsed.number;
    ctx.main.clrEnabled = ctx.main.dialEnabled = true;
    ctx.Refresh();
    ctx.FocusNumber();
    return true;
}
