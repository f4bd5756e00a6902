#pragma once
// The text of a call log: the six heading lines of a new log and the
// fixed-column line of one call. Columns 1-20 (date, time) and 21-44 (name)
// are what the log sorter and printer rely on.
#include <QDate>
#include <QLocale>
#include <QString>
#include <QStringList>
#include <QTime>

inline constexpr int kNormalLogWidth = 84;
inline constexpr int kExtendedLogWidth = 155;

// Where each column of a call line stands, counted from 0, and its width.
inline constexpr qsizetype kLogDatePos = 0, kLogDateWidth = 10;
inline constexpr qsizetype kLogTimePos = 10, kLogTimeWidth = 10;
inline constexpr qsizetype kLogNamePos = 20, kLogNameWidth = 24;
inline constexpr qsizetype kLogNumberPos = 44, kLogNumberWidth = 18;
inline constexpr qsizetype kLogMinutesPos = 62, kLogMinutesWidth = 8;
inline constexpr qsizetype kLogJobPos = 70, kLogJobWidth = 14;
inline constexpr qsizetype kLogCompanyPos = 84, kLogCompanyWidth = 25;
inline constexpr qsizetype kLogCityPos = 109, kLogCityWidth = 17;
inline constexpr qsizetype kLogStatePos = 126, kLogStateWidth = 4;
inline constexpr qsizetype kLogPurposePos = 130;

// "Vokatel3.txt"
QString LogFileNameOf(int book);

// The six heading lines (without line ends) of a new log.
QStringList LogHeaderLines(const QString& title, bool extended);

// Columns 1-10: the short date of `locale`, a 10-character one with a
// two-digit year, blank-padded to 10.
QString LogDateColumn(QDate date, const QLocale& locale);
// Columns 11-20: the 24-hour short time followed by blanks, or "hh:mm AM".
QString LogTimeColumn(QTime time, bool clock24h, const QLocale& locale);
// That column's format off the 24-hour clock, in the C locale.
inline const QString kLogAmPmFormat = QStringLiteral("hh:mm AP");
// The time format of that column on the 24-hour clock: the short time of
// `locale` without seconds.
QString LogClockFormat(const QLocale& locale);
// The minutes of an elapsed time in seconds: whole minutes, any started minute
// counting ("" for 0), or with `logSeconds` "m:ss" of at least 1:00.
QString MinutesText(qint64 elapsedSeconds, bool logSeconds);

struct CallLineFields {
    QDate date;  // the day the line is written
    QTime callStart;
    QString name;    // the main window's name box
    QString number;  // the main window's number box
    qint64 elapsed = 0;
    QString jobCode;  // empty: no code
    bool clock24h = true;
    bool logSeconds = false;
};

// Columns 1-84, untrimmed.
QString CallLineColumns(const CallLineFields& fields, const QLocale& locale);
// The line of a normal log: the columns without leading and trailing blanks.
QString NormalLogLine(const QString& columns);
// The line of an extended log: the columns, company, city and state, and the
// purpose when one was given.
QString ExtendedLogLine(const QString& columns, const QString& company, const QString& city,
                        const QString& state, const QString& purpose);
