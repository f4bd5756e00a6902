#pragma once
// The program state of one test: a data directory of its own (made current
// before the context opens its settings file there), scripted answers and a
// clock that moves only when the test moves it.
#include <gtest/gtest.h>

#include <QDateTime>

#include "base/appcontext.h"
#include "fakeclock.h"
#include "scriptedprompter.h"
#include "tempdatadir.h"

class ContextFixture : public testing::Test {
protected:
    ContextFixture() = default;
    // The clock starts at `start` instead of FakeClock's own moment.
    explicit ContextFixture(const QDateTime& start) : clock(start) {}

    TempDataDir dir;
    ScriptedPrompter prompter;
    FakeClock clock;
    AppContext ctx{prompter, clock};
};
