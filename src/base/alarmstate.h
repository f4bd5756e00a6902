#pragma once
// The one-shot alarm clock; the program always starts with it off.
#include <QString>
#include <QTime>

struct AlarmState {
    bool armed = false;
    bool playFile = false;
    QTime alarmTime;
    int alarmDay = 0;
    QString PlayPath;
    QString AlarmMsg;
};
