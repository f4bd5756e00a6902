#pragma once
// The refusal shown wherever an action would disturb a dial or a timed call.
#include "base/constants.h"
#include "platform/prompter.h"

inline void StopMessage(Prompter& prompter) {
    prompter.Refuse(kStopMessageText);
}
