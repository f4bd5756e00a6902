#pragma once
// The idle state of the call and what the main window shows of it.
#include <QString>

#include "base/callstate.h"    // ElapsedText
#include "dialer/modemlink.h"  // ModemStatusText

struct AppContext;

// Clears the boxes and the call flags and shows "No Call in Progress".
void ResetCallState(AppContext& ctx);
