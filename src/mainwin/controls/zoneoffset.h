#pragma once
// The display offset of a time-of-day display: a 16-bit value whose low byte
// is hours and whose high byte is minutes, each a signed byte. 7680 (0x1E00)
// is +30 minutes; 0xE2FB is -5 hours -30 minutes. A plain negative number is
// not a whole-hour offset (-3 is 0xFFFD: -3 hours and -1 minute), so negative
// hours go through MakeZoneOffset.
#include <QString>
#include <QTime>

// Packs hours and minutes; each is cut to a signed byte (-128..127).
qint16 MakeZoneOffset(int hours, int minutes);
int ZoneOffsetHours(qint16 offset);
int ZoneOffsetMinutes(qint16 offset);

// Local time plus the offset, wrapped into the day (23:50 + 0:30 is 00:20).
// An invalid time stays invalid.
QTime ApplyZoneOffset(QTime local, qint16 offset);

// Moves the hours byte only. Adding 1 to the whole 16-bit value would carry
// into the minutes when the hours byte is -1 (0xFF + 1), so that a clock of
// -0:30 would turn into one of +0:29. The hours are kept within -23..23, which
// shows the same time and never overflows the byte.
qint16 ShiftZoneOffsetHours(qint16 offset, int hours);

// timeMode 1: 24-hour "HH:mm:ss"; any other: 12-hour "h:mm:ss" (0:30 shows as
// 12:30). amPmLabel 1 appends " AM" or " PM"; the callers set 12-hour mode
// with the marker and 24-hour mode without it.
QString FormatTimeOfDay(QTime time, int timeMode, int amPmLabel);
