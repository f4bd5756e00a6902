#pragma once
// The idle state of the call and what the main window shows of it.
#include <QString>

#include "dialer/modemlink.h"  // ModemStatusText

struct AppContext;

// Elapsed seconds as "hh:mm:ss".
QString ElapsedText(qint64 seconds);
// Clears the boxes and the call flags and shows "No Call in Progress".
void ResetCallState(AppContext& ctx);
