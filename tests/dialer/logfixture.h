#pragma once
// Call logs for the log viewer's tests, in the layout the call timer writes:
// the six heading lines, then one fixed-column line per call.
#include <QByteArray>
#include <QString>
#include <QStringList>

#include "base/constants.h"
#include "dialer/loglines.h"
#include "platform/codec.h"

inline QStringList LogHeading(bool extended, int book = 1) {
    return LogHeaderLines(kLogTitleBase + QString::number(book), extended);
}

// Columns 1-84 of a call, trimmed as a normal log writes them.
inline QString CallLine(const QString& date, const QString& time, const QString& name,
                        const QString& number = QStringLiteral("555-0100"),
                        const QString& minutes = QStringLiteral("3")) {
    return (date.leftJustified(10) + time.leftJustified(10) + name.leftJustified(24) +
            number.rightJustified(18) + minutes.rightJustified(8))
        .trimmed();
}

inline QString ExtendedCallLine(const QString& date, const QString& time, const QString& name) {
    return (date.leftJustified(10) + time.leftJustified(10) + name.leftJustified(24) +
            QStringLiteral("555-0100").rightJustified(18) + QStringLiteral("3").rightJustified(8) +
            QString(14, u' ')) +
           QStringLiteral("  ") + QStringLiteral("Acme Tools").leftJustified(23) +
           QStringLiteral("  ") + QStringLiteral("Springfield").leftJustified(15) +
           QStringLiteral("  IL");
}

// A log of `calls` calls to names that differ from call to call.
inline QStringList LogWithCalls(int calls, bool extended, int book = 1) {
    QStringList log = LogHeading(extended, book);
    for (int i = 1; i <= calls; ++i) {
        const QString date = QStringLiteral("12/%1/26").arg(1 + i % 28, 2, 10, QLatin1Char('0'));
        const QString name =
            QStringLiteral("Caller %1").arg(calls + 1 - i, 3, 10, QLatin1Char('0'));
        log << (extended ? ExtendedCallLine(date, QStringLiteral("10:15 AM"), name)
                         : CallLine(date, QStringLiteral("10:15 AM"), name));
    }
    return log;
}

inline QByteArray LogBytes(const QStringList& lines) {
    return Ansi::Encode(lines.join(kCrLf) + kCrLf);
}
