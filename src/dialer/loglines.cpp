/*
 * Builds the text that goes into a call log. CallLineColumns joins date, time, name, number,
 * minutes and job code into 84 fixed characters, and NormalLogLine or ExtendedLogLine finishes
 * that string as a log line. The widths used here must agree with the positions in loglines.h, by
 * which the CSV export cuts the lines again. LogClockFormat serves both writing and reading, so
 * changing it also changes which times can be read back.
 */
#include "dialer/loglines.h"

#include <QRegularExpression>

namespace {

const QChar kBlank = u' ';

QString Blanks(qsizetype n) {
    return QString(std::max<qsizetype>(0, n), kBlank);
}

// Exactly `width` characters: cut or blank-padded on the right.
QString Fit(const QString& text, qsizetype width) {
    return text.leftJustified(width, kBlank, true);
}

// Only blanks count, as in the stored formats; tabs and other white space stay.
QString TrimBlanks(const QString& text) {
    qsizetype begin = 0, end = text.size();
    while (begin < end && text.at(begin) == kBlank) ++begin;
    while (end > begin && text.at(end - 1) == kBlank) --end;
    return text.mid(begin, end - begin);
}

// Halves go to the even neighbour, as the printed log's page number does.
int HalfOfRoundedEven(int n) {
    // Odd n only: 5 is 2.5 when halved and stays at 2, while 7 is 3.5 and goes up to 4.
    int half = n / 2;
    if (n % 2 != 0 && half % 2 != 0) ++half;
    return half;
}

}  // namespace

QString LogFileNameOf(int book) {
    return QStringLiteral("Vokatel%1.txt").arg(book);
}

QStringList LogHeaderLines(const QString& title, bool extended) {
    const int width = extended ? kExtendedLogWidth : kNormalLogWidth;
    const QString shown = title.trimmed();
    QString columns = QStringLiteral("Date") + Blanks(6) + QStringLiteral("Time") + Blanks(6) +
                      QStringLiteral("Name") + Blanks(20) + QStringLiteral("Number") + Blanks(11) +
                      QStringLiteral("Minutes") + Blanks(2) + QStringLiteral("Job Code");
    if (extended) {
        columns += Blanks(6) + QStringLiteral("Company") + Blanks(18) + QStringLiteral("City") +
                   Blanks(11) + QStringLiteral("State") + Blanks(3) + QStringLiteral("Purpose");
    }
    const QString rule(width, u'=');
    // An 11-character title in a normal log leaves 73, halved to 36. A title wider than the log
    // gets no indent.
    const int indent = std::max(0, HalfOfRoundedEven(width - static_cast<int>(shown.size())));
    return {Blanks(indent) + shown, QString(), rule, columns, rule, QString()};
}

QString LogDateColumn(QDate date, const QLocale& locale) {
    QString format = locale.dateFormat(QLocale::ShortFormat);
    QString text = locale.toString(date, format);
    // A four-digit year becomes two digits, wherever the format puts it. A
    // date without one is left whole: cutting out its middle would write
    // another day.
    if (text.size() >= 10 && format.contains(QStringLiteral("yyyy"))) {
        // "03/05/2024" fills all ten characters and would touch the time; it becomes "03/05/24"
        // and two blanks. "3/5/2024" has eight and keeps its long year.
        format.replace(QStringLiteral("yyyy"), QStringLiteral("yy"));
        text = locale.toString(date, format);
    }
    return Fit(text, 10);
}

QString LogClockFormat(const QLocale& locale) {
    QString format = locale.timeFormat(QLocale::ShortFormat);
    // The column holds hours and minutes on the 24-hour clock only.
    if (format.contains(u'a', Qt::CaseInsensitive)) format = QStringLiteral("HH:mm");
    // Removes the seconds together with the separator before them: "HH:mm:ss" becomes "HH:mm".
    format.remove(QRegularExpression(QStringLiteral("[^Hhm]*s+")));
    return format;
}

QString LogTimeColumn(QTime time, bool clock24h, const QLocale& locale) {
    if (!clock24h) return QLocale::c().toString(time, kLogAmPmFormat) + Blanks(2);
    return Fit(locale.toString(time, LogClockFormat(locale)) + Blanks(5), 10);
}

QString MinutesText(qint64 elapsedSeconds, bool logSeconds) {
    const qint64 total = std::max<qint64>(0, elapsedSeconds);
    qint64 h = total / 3600, m = (total / 60) % 60, s = total % 60;
    if (!logSeconds) {
        // 61 seconds give "2". m may reach 60 here, which the sum below absorbs: 3599 seconds give
        // "60".
        if (s != 0) ++m;
        const qint64 minutes = h * 60 + m;
        return minutes == 0 ? QString() : QString::number(minutes);
    }
    // Anything under a minute, zero included, is written as "1:00". Hours are folded into the
    // minutes, so 3665 seconds give "61:05".
    if (h == 0 && m == 0) {
        m = 1;
        s = 0;
    }
    return QStringLiteral("%1:%2").arg(h * 60 + m).arg(s, 2, 10, QLatin1Char('0'));
}

QString CallLineColumns(const CallLineFields& f, const QLocale& locale) {
    QString line = LogDateColumn(f.date, locale);
    line += LogTimeColumn(f.callStart, f.clock24h, locale);
    line += Fit(f.name.left(24), 24);
    // A number that is too long loses its front and keeps the last 18 characters, whereas a long
    // name loses its end.
    line += f.number.right(18).rightJustified(18, kBlank);
    line += MinutesText(f.elapsed, f.logSeconds).rightJustified(8, kBlank, true);
    line += f.jobCode.isEmpty() ? Blanks(14) : Blanks(2) + Fit(f.jobCode, 12);
    return line;
}

QString NormalLogLine(const QString& columns) {
    return TrimBlanks(columns);
}

QString ExtendedLogLine(const QString& columns, const QString& company, const QString& city,
                        const QString& state, const QString& purpose) {
    QString line = columns + Blanks(2) + Fit(company, 23) + Blanks(2) + Fit(city, 15) + Blanks(2) +
                   Fit(state, 2);
    // Without a purpose the line is 130 characters long; with one it reaches at most 153, within
    // the extended width of 155.
    if (!purpose.isEmpty()) line += Blanks(4) + purpose.left(19);
    return line;
}
