/*
 * Converts between dates and day counts by measuring from one fixed date; 1 January 1900, for
 * example, is day 2.
 */
#include "appointments/daynumber.h"

#include <QLocale>

namespace {
const QDate kDayZero(1899, 12, 30);
}

int DayNumber(const QDate& date) {
    return static_cast<int>(kDayZero.daysTo(date));
}

QDate DateOfDay(int dayNumber) {
    return kDayZero.addDays(dayNumber);
}

QString LongDate(int dayNumber) {
    return QLocale().toString(DateOfDay(dayNumber), QLocale::LongFormat);
}

QString ShortDate(int dayNumber) {
    return QLocale().toString(DateOfDay(dayNumber), QLocale::ShortFormat);
}
