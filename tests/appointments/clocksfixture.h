#pragma once
// A program context for the clocks on a temporary data directory, a fake
// clock, scripted answers and a launcher that records what it was asked to
// start. Times are written in the C locale so that texts are fixed.
#include <gtest/gtest.h>

#include <QLocale>

#include "base/inisettings.h"
#include "contextfixture.h"
#include "recordinglauncher.h"

class ClocksFixture : public ContextFixture {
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

    RecordingLauncher launcher;
    int refreshes = 0;
};
