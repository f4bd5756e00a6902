#pragma once
// The 24 speed-dial entries: dialer 1 holds 0..11, dialer 2 holds 12..23.
#include <array>
#include <QString>

struct SpeedEntry {
    QString name;
    QString number;
    QString logBook;  // "1".."4", blank = not logged
    qint16 askJobCode = 0;
};

using SpeedTable = std::array<SpeedEntry, 24>;
