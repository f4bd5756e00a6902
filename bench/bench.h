#pragma once
// The rows of the table, by area.
#include "harness.h"

void AddBookRows(Rows& rows, const Options& options);
void AddTextRows(Rows& rows, const Options& options);
// False, with the reason, when the start-up cannot be timed here.
bool AddStartupRows(Rows& rows, const Options& options, QString* why);
