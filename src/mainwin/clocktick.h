#pragma once
// The main window's one-second clock: the running call time with its
// reminder beep, and the date and time panels.
#include <QDateTime>
#include <QLocale>
#include <QString>

struct AppContext;

// "Mon 21 Dec 2026"
QString DatePanelText(QDate date, const QLocale& locale = QLocale());
// The time with the locale's long time format, without the time zone.
QString TimePanelText(QTime time, const QLocale& locale = QLocale());

void ClockTick(AppContext& ctx);
