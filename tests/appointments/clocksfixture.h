#pragma once
// A program context for the clocks on a temporary data directory, a fake
// clock, scripted answers and a launcher that records what it was asked to
// start. Times are written in the C locale so that texts are fixed.
#include <gtest/gtest.h>

#include <QLocale>

#include "base/appcontext.h"
#include "base/inisettings.h"
#include "fakeclock.h"
#include "recordinglauncher.h"
#include "scriptedprompter.h"
#include "tempdatadir.h"

class ClocksFixture : public ::testing::Test {
protected:
    ClocksFixture() {
        QLocale::setDefault(QLocale::c());
        ctx.alarm.PlayPath = QString::fromLatin1(kDefaultPlayPath);
        ctx.alarm.AlarmMsg = QString::fromLatin1(kDefaultAlarmMsg);
        ctx.onRefresh = [this] { ++refreshes; };
    }
    ~ClocksFixture() override { QLocale::setDefault(QLocale::system()); }

    void SetNow(int year, int month, int day, int h, int m, int s = 0) {
        clock.Set(QDateTime(QDate(year, month, day), QTime(h, m, s)));
    }

    TempDataDir dir;
    ScriptedPrompter prompter;
    FakeClock clock;
    AppContext ctx{prompter, clock};
    RecordingLauncher launcher;
    int refreshes = 0;
};
