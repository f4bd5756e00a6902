#pragma once
// Day numbers: whole days since 30 December 1899 (day 0), the date form of the
// appointment files and the calendar. Days before it are negative.
#include <QDate>
#include <QString>

int DayNumber(const QDate& date);
QDate DateOfDay(int dayNumber);
// The date in the user's long and short date formats.
QString LongDate(int dayNumber);
QString ShortDate(int dayNumber);
