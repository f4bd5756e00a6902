#pragma once
// The rewrites of the two settings stores (Vokari.ini and the settings records
// of book 1) and of the saves that write one of them together with another
// file; rewrites.cpp hands these operations over to here.
#include <functional>

#include "rewrites.h"

struct AppContext;

void PrepareSettingsRewrite(Rewrite op, bool small);
// Reads the settings as start-up does, makes the user's edits, calls `begin`
// and runs the save.
void RunSettingsRewrite(Rewrite op, AppContext& ctx, const std::function<void()>& begin);
QString SettingsRewriteLoss(Rewrite op, const DirState& before, const DirState& after);
