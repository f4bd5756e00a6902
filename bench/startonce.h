#pragma once
// One start of the program in the current directory, through its own
// start-up path up to the main window shown and painted (offscreen), with
// windows that answer every message with its default and a clock whose
// waits pass at once: the splash screen's pause is the program's choice, not
// its cost. True when the program runs with its main window shown.
// `whenShown`, if given, runs at that moment, before anything is torn down.
#include <QString>
#include <functional>

bool StartOnce(const QString& dataDir, const std::function<void()>& whenShown = {});
