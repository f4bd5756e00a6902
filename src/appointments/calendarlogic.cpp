#include "appointments/calendarlogic.h"

#include <QRegularExpression>
#include <cstdlib>

#include "appointments/daynumber.h"

std::vector<int> DayMarkings(int firstDay, int daysInMonth, const std::vector<int>& entryDays) {
    std::vector<int> markings(static_cast<size_t>(std::max(daysInMonth, 0)), 1);
    // Day 0 was a Saturday, so a day number that is 0 or 1 modulo 7 is a
    // weekend day. The modulo of a negative number counts from the other end,
    // which the shift by one puts right for the months before day 0.
    const int first = firstDay < 0 ? firstDay - 1 : firstDay;
    for (int i = 1; i <= daysInMonth; ++i) {
        const int r = std::abs(first + i - 1) % 7;
        if (r == 0 || r == 1) markings[static_cast<size_t>(i - 1)] = 2;
    }
    for (int entry : entryDays) {
        const int d = entry - first + (first > 0 ? 1 : 0);
        if (d >= 1 && d <= daysInMonth) markings[static_cast<size_t>(d - 1)] = 3;
    }
    return markings;
}

QString CalendarDateText(int day, int bookNumber) {
    return LongDate(day) + QStringLiteral("    (Bk") + QString::number(bookNumber) + u')';
}

QString SystemTimeText(QTime time, const QLocale& locale) {
    QString format = locale.timeFormat(QLocale::LongFormat);
    format.remove(QRegularExpression(QStringLiteral("\\s*t+\\s*")));
    return locale.toString(time, format.trimmed());
}
