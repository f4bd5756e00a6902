#pragma once
// Bringing the events of an iCalendar file into an appointment book: each
// one appended to the text of its day, the book kept sorted, and no larger
// than the calendar window lets a book grow. What does not fit is handed
// back to be reported, never dropped unseen.
#include <QString>
#include <vector>

#include "appointments/icalendarfile.h"
#include "platform/codec.h"

struct BookMerge {
    QString text;  // the book with the events in it
    int added = 0;
    int days = 0;        // days that received an event
    int duplicates = 0;  // events whose text the day already held
    // From the first event that did not fit on, all later ones (in date order).
    std::vector<ICalendarEntry> leftOut;
    LostCharacters lost;  // days whose new text Windows-1252 cannot hold whole
};

// Appends `entries` (sorted as ReadICalendar sorts them) to the days of
// `bookText` while the book stays within `limit` characters. A day that
// already holds an event's text as whole lines does not get it twice, so a
// file imported again changes nothing.
BookMerge MergeIntoBook(QStringView bookText, const std::vector<ICalendarEntry>& entries,
                        qsizetype limit);

// The user's message after an import of `fileName` into book `bookNumber`.
QString ImportReport(const QString& fileName, int bookNumber, const ICalendarRead& read,
                     const BookMerge& merge);
// The events that did not fit, for the clipboard: each day's long date, then
// the event's text.
QString LeftOutText(const std::vector<ICalendarEntry>& leftOut);
