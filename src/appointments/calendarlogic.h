#pragma once
// What the calendar window shows, worked out without the window: the looks of
// the days of a month, the date panel's text and the time that "Print Time"
// inserts.
#include <QLocale>
#include <QString>
#include <QTime>
#include <vector>

// The marking of each day of a month (index 0 = the 1st): 2 for Saturdays
// and Sundays, 3 for days with an entry, 1 for the rest. `firstDay` is the
// day number of the 1st, `entryDays` the day numbers of the book's entries.
std::vector<int> DayMarkings(int firstDay, int daysInMonth, const std::vector<int>& entryDays);

// The long date of the shown day and the book: "…    (Bk2)".
QString CalendarDateText(int day, int bookNumber);

// The time in the locale's long time format (without Qt's time zone), as the
// system formats it.
QString SystemTimeText(QTime time, const QLocale& locale = QLocale());
