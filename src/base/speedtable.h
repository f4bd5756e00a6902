#pragma once
// The 24 speed-dial entries: dialer 1 holds 0..11, dialer 2 holds 12..23.
#include <QString>
#include <array>
#include <vector>

struct SpeedEntry {
    QString name;
    QString number;
    QString logBook;  // "1".."4", blank = not logged
    qint16 askJobCode = 0;
};

using SpeedTable = std::array<SpeedEntry, 24>;

inline constexpr int kSpeedEntries = 24;
inline constexpr int kSpeedDialerSize = 12;

// Table index of the first entry of dialer 1 or 2.
constexpr int SpeedDialerBase(int dialer) {
    return (dialer - 1) * kSpeedDialerSize;
}

// The name as it counts: cut at its first NUL (a name that begins with one is
// blank), blanks around it removed.
QString SpeedName(const QString& name);

// The entries of table[start .. start + count) that carry a name, in the
// order of the name lists (the user's alphabet, without regard to letter
// case); entries with equal names keep their order. Entries with a blank
// name are left out.
std::vector<SpeedEntry> SortedSpeedRange(const SpeedTable& table, int start, int count);
