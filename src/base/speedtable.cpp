/*
 * Cleans speed-dial names and sorts the named entries of one part of the table, returning copies
 * and leaving the table as it was.
 */
#include "base/speedtable.h"

#include <algorithm>

#include "base/namecollator.h"

QString SpeedName(const QString& name) {
    // The cut comes before the trim, so "Ann " followed by a NUL and "x" gives "Ann".
    const qsizetype nul = name.indexOf(QChar(u'\0'));
    return (nul < 0 ? name : name.left(nul)).trimmed();
}

std::vector<SpeedEntry> SortedSpeedRange(const SpeedTable& table, int start, int count) {
    std::vector<SpeedEntry> named;
    // The range is not checked here: start + count must not exceed the table's 24 entries.
    for (int i = start; i < start + count; ++i) {
        const SpeedEntry& e = table[static_cast<size_t>(i)];
        if (!SpeedName(e.name).isEmpty()) named.push_back(e);
    }
    const NameCollator collator;
    std::stable_sort(named.begin(), named.end(), [&](const SpeedEntry& a, const SpeedEntry& b) {
        return collator.Less(SpeedName(a.name), SpeedName(b.name));
    });
    return named;
}
