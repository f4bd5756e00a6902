#pragma once
// Appointment books as iCalendar (RFC 5545), the format calendar programs
// exchange, read and written through libical.
//
// Written: one all-day event per day of the book, its first line the
// summary, the whole text the description. A line that starts with a time
// ("10:00 Dentist") stays in the day's text and does not become a timed event:
// a day is one free text, its times have no end and no fixed form, and
// keeping the day whole lets a file read back give the same book.
//
// Read: every event goes to the day it starts on in the user's local time,
// a timed one with its start time written first. Recurring events are
// expanded over a window of days (the next year), at most kMaxOccurrences
// times each.
#include <QByteArray>
#include <QDateTime>
#include <QLocale>
#include <QString>
#include <QStringList>
#include <QTimeZone>
#include <optional>
#include <vector>

#include "appointments/apptoutput.h"

// The occurrences one recurring event may add.
inline constexpr int kMaxOccurrences = 1000;

struct ICalendarExport {
    QByteArray bytes;  // UTF-8, CR LF, folded
    int days = 0;
};

// The days of a book text (all of them without a range) as a VCALENDAR;
// nothing when no day with text lies in the range. `stamp` is the moment of
// writing (DTSTAMP).
std::optional<ICalendarExport> BuildICalendar(QStringView bookText, std::optional<DayRange> range,
                                              int bookNumber, const QDateTime& stamp);

struct ICalendarOptions {
    QTimeZone zone = QTimeZone::systemTimeZone();  // where "local time" is
    int firstDay = 0;                              // recurring events are expanded over these days
    int lastDay = 0;
    QLocale locale;  // writes the time in front of a timed event
};

struct ICalendarEntry {
    int day = 0;
    int minute = -1;  // of the day; -1 for an all-day event
    QString text;     // CR LF line breaks, ending in CR LF
};

struct ICalendarRead {
    bool isCalendar = false;  // the text holds a VCALENDAR
    bool truncated = false;   // it ends before its components do
    int events = 0;           // VEVENTs found
    // By day, all-day events first, then by time, otherwise in file order.
    std::vector<ICalendarEntry> entries;
    QStringList unreadable;    // events without a usable start
    QStringList capped;        // recurring events stopped at kMaxOccurrences
    QStringList unknownZones;  // TZIDs found nowhere; their times are taken as local
    int outsideWindow = 0;     // recurring events with no occurrence in the window
    int cancelled = 0;
};

ICalendarRead ReadICalendar(QByteArrayView bytes, const ICalendarOptions& options);
