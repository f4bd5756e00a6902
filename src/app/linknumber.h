#pragma once
// A telephone link reaching the running program: its number goes into the
// number box like a number typed there, ready for Dial; nothing is dialled.
#include <QString>

struct AppContext;

// Refused with the Stop message while a call is dialled, redialled or timed,
// and with the link's own refusal when it holds no plain number. True when
// the number was put into the box.
bool TakeLinkNumber(AppContext& ctx, const QString& link);
