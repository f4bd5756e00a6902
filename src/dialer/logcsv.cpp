/*
 * Turns the fixed-column lines of a call log into CSV text. Each call line is cut at the positions
 * given in loglines.h, and its date and time are parsed back with the short formats of the locale;
 * what cannot be parsed goes out as text. The date reader splits the format into parts and walks
 * the column along them, comparing names and literals in the form Windows-1252 leaves them.
 * UnsortedLayout undoes the name-first arrangement, so that a sorted log can be cut at the same
 * positions.
 */
#include "dialer/logcsv.h"

#include <vector>

#include "base/constants.h"
#include "dialer/loglines.h"
#include "dialer/logpages.h"
#include "platform/codec.h"

namespace {

QStringView Blanked(QStringView text) {
    qsizetype begin = 0, end = text.size();
    while (begin < end && text[begin] == u' ') ++begin;
    while (end > begin && text[end - 1] == u' ') --end;
    return text.sliced(begin, end - begin);
}

// Cuts one field and drops its outer blanks; a negative width takes the rest of the line. Normal
// log lines are stored without trailing blanks, so a line may end before a column starts. That
// case must return early, as sliced() may not start past the end, while mid() clips a width that
// runs over.
QString Column(QStringView line, qsizetype pos, qsizetype width = -1) {
    if (pos >= line.size()) return {};
    return Blanked(width < 0 ? line.sliced(pos) : line.mid(pos, width)).toString();
}

// What a text of the format looks like once it went through the log file,
// which holds Windows-1252 only.
QString AsStored(const QString& text) {
    return Ansi::Decode(Ansi::Encode(text));
}

// A Qt date format as its parts: a run of one field letter, or literal text.
struct FormatPart {
    char16_t field = 0;  // u'd', u'M', u'y'; 0 for literal text
    qsizetype count = 0;
    QString literal;
};

std::vector<FormatPart> PartsOf(const QString& format) {
    std::vector<FormatPart> parts;
    auto literal = [&parts](const QString& text) {
        // Neighbouring literals are merged into one part, so that ReadWith can compare the whole
        // run with what is left of the column.
        if (parts.empty() || parts.back().field != 0) parts.push_back({});
        parts.back().literal += text;
    };
    for (qsizetype i = 0; i < format.size();) {
        const char16_t c = format[i].unicode();
        if (c == u'd' || c == u'M' || c == u'y') {
            qsizetype n = 1;
            while (i + n < format.size() && format[i + n] == c) ++n;
            parts.push_back({c, n, {}});
            i += n;
        } else if (c == u'\'') {
            // Quoted text; two quotes stand for one.
            qsizetype j = i + 1;
            QString text;
            while (j < format.size()) {
                if (format[j] == u'\'') {
                    if (j + 1 < format.size() && format[j + 1] == u'\'') {
                        text += u'\'';
                        j += 2;
                        continue;
                    }
                    break;
                }
                text += format[j++];
            }
            // A quote closed at once stands for a quote character. The test of j against the size
            // keeps a lone quote at the end of the format from counting as such a pair.
            literal(j == i + 1 && j < format.size() ? QStringLiteral("'") : text);
            i = j + 1;
        } else {
            literal(QString(format[i]));
            ++i;
        }
    }
    return parts;
}

// Takes at most `most` digits from `pos`. With fewer than `least` it fails and leaves `pos` and
// `*value` untouched. On "5/12", a least of 1 gives 5 and stops at the slash, while a least of 2
// fails.
bool ReadDigits(QStringView text, qsizetype& pos, qsizetype least, qsizetype most, int* value) {
    qsizetype n = 0;
    int v = 0;
    while (n < most && pos + n < text.size() && text[pos + n] >= u'0' && text[pos + n] <= u'9') {
        v = v * 10 + (text[pos + n].unicode() - u'0');
        ++n;
    }
    if (n < least) return false;
    pos += n;
    *value = v;
    return true;
}

// The longest of `names` that the text holds at `pos`, letter case aside:
// its index, or -1.
int ReadName(QStringView text, qsizetype& pos, const QStringList& names) {
    // The longest match has to win because one name may begin another; stopping at the shorter
    // would leave letters that the next part cannot read. An empty name is never longer than
    // bestSize and so cannot match, and without a match `pos` stays where it was.
    int best = -1;
    qsizetype bestSize = 0;
    for (int i = 0; i < names.size(); ++i) {
        const QString& name = names[i];
        if (name.size() > bestSize && text.sliced(pos).startsWith(name, Qt::CaseInsensitive)) {
            best = i;
            bestSize = name.size();
        }
    }
    pos += bestSize;
    return best;
}

// Two entries per month, the form used inside a date and the standalone form, so index i belongs
// to month i / 2 + 1: indexes 4 and 5 are both March. ReadWith relies on this order.
QStringList MonthNames(const QLocale& locale, QLocale::FormatType type) {
    QStringList names;
    for (int m = 1; m <= 12; ++m) {
        names << AsStored(locale.monthName(m, type))
              << AsStored(locale.standaloneMonthName(m, type));
    }
    return names;
}

// Holds the long and short forms together, as ReadWith only steps over a weekday. Its index is not
// used, and the weekday is not checked against the date.
QStringList DayNames(const QLocale& locale) {
    QStringList names;
    for (int d = 1; d <= 7; ++d) {
        for (QLocale::FormatType type : {QLocale::LongFormat, QLocale::ShortFormat}) {
            names << AsStored(locale.dayName(d, type))
                  << AsStored(locale.standaloneDayName(d, type));
        }
    }
    return names;
}

// Day and month 0 and year -1 mean "not read". Year 0 is a real reading, since "00" under "yy"
// gives it.
struct DateFields {
    int day = 0, month = 0, year = -1;
    bool twoDigitYear = false;
};

// The text read with the format's parts, exactly as QLocale::toString writes
// them: "dd" two digits, "yy" two, "yyyy" four. The column may have cut the
// format's trailing literal text.
std::optional<DateFields> ReadWith(QStringView text, const std::vector<FormatPart>& parts,
                                   const QLocale& locale) {
    DateFields f;
    qsizetype pos = 0;
    for (const FormatPart& part : parts) {
        if (part.field == 0) {
            const QString literal = AsStored(part.literal);
            const QStringView rest = text.sliced(pos);
            // Either the whole literal is there and is stepped over, or the text ends inside it
            // and the position moves to the end, or the format does not fit. Blanking may also
            // have removed a literal's last blanks. A field still due after a cut literal fails at
            // the end-of-text test below.
            if (rest.startsWith(literal)) {
                pos += literal.size();
            } else if (!QStringView(literal).startsWith(rest)) {
                return std::nullopt;
            } else {
                pos = text.size();
            }
            continue;
        }
        if (pos >= text.size()) return std::nullopt;
        // For day and month, one or two letters mean digits and more mean a name. The count
        // doubles as the least number of digits: "d" accepts "5" and "05", "dd" needs "05".
        const bool numeric = part.count <= 2;
        switch (part.field) {
            case u'd':
                if (numeric) {
                    if (!ReadDigits(text, pos, part.count, 2, &f.day)) return std::nullopt;
                } else if (ReadName(text, pos, DayNames(locale)) < 0) {
                    return std::nullopt;
                }
                break;
            case u'M':
                if (numeric) {
                    if (!ReadDigits(text, pos, part.count, 2, &f.month)) return std::nullopt;
                } else {
                    const int i =
                        ReadName(text, pos,
                                 MonthNames(locale, part.count == 3 ? QLocale::ShortFormat
                                                                    : QLocale::LongFormat));
                    if (i < 0) return std::nullopt;
                    f.month = i / 2 + 1;
                }
                break;
            default:
                // The exact widths keep the two year forms apart. "yy" on "03/05/2024" reads 20
                // and leaves "24" over, so the reading is refused below.
                f.twoDigitYear = part.count == 2;
                if (!ReadDigits(text, pos, f.twoDigitYear ? 2 : 4, f.twoDigitYear ? 2 : 4, &f.year))
                    return std::nullopt;
                break;
        }
    }
    // The whole column must be used up. A date with something added by hand is thus refused, and
    // LogAsCsv then writes the column as it stands.
    if (pos != text.size() || f.day == 0 || f.month == 0 || f.year < 0) return std::nullopt;
    return f;
}

QStringList CsvHeader(bool extended) {
    QStringList header{QStringLiteral("Date"),    QStringLiteral("Time"),
                       QStringLiteral("Name"),    QStringLiteral("Number"),
                       QStringLiteral("Minutes"), QStringLiteral("Job Code")};
    if (extended) {
        header << QStringLiteral("Company") << QStringLiteral("City") << QStringLiteral("State")
               << QStringLiteral("Purpose");
    }
    return header;
}

QString CsvRow(const QStringList& fields) {
    QStringList quoted;
    for (const QString& field : fields) quoted << CsvField(field);
    return quoted.join(u',') + kCrLf;
}

}  // namespace

std::optional<QDate> ReadLogDate(QStringView column, const QLocale& locale, QDate today) {
    const QStringView text = Blanked(column);
    if (text.isEmpty()) return std::nullopt;
    const QString format = locale.dateFormat(QLocale::ShortFormat);
    // The log shortens a four-digit year to two digits when the date would
    // not fit in its column; both forms are tried.
    QStringList formats{format};
    if (format.contains(QStringLiteral("yyyy")))
        formats << QString(format).replace(QStringLiteral("yyyy"), QStringLiteral("yy"));
    for (const QString& f : formats) {
        const std::optional<DateFields> read = ReadWith(text, PartsOf(f), locale);
        if (!read) continue;
        if (!read->twoDigitYear) {
            const QDate date(read->year, read->month, read->day);
            if (date.isValid()) return date;
            continue;
        }
        // With today as 2024-06-10, 3 May of year 24 becomes 2024-05-03, but 3 July of year 24
        // would lie ahead and becomes 1924-07-03. Today itself still counts as 20yy.
        const QDate recent(2000 + read->year, read->month, read->day);
        if (recent.isValid() && recent <= today) return recent;
        const QDate older(1900 + read->year, read->month, read->day);
        if (older.isValid()) return older;
    }
    return std::nullopt;
}

std::optional<QTime> ReadLogTime(QStringView column, const QLocale& locale) {
    const QString text = Blanked(column).toString();
    if (text.isEmpty()) return std::nullopt;
    // The AM/PM form is tried first, in the C locale that LogTimeColumn writes it with. A 24-hour
    // "14:05" lacks the marker, fails here and is read with the clock format of the locale.
    QTime time = QLocale::c().toTime(text, kLogAmPmFormat);
    if (!time.isValid()) time = locale.toTime(text, LogClockFormat(locale));
    if (!time.isValid()) return std::nullopt;
    return time;
}

QString CsvField(const QString& text) {
    if (!text.contains(u',') && !text.contains(u'"') && !text.contains(u'\r') &&
        !text.contains(u'\n'))
        return text;
    // Al "Bo" goes out as "Al ""Bo""", the inner quotes doubled before the outer pair is added.
    return u'"' + QString(text).replace(u'"', QStringLiteral("\"\"")) + u'"';
}

QByteArray LogAsCsv(const QStringList& logLines, bool extended, const QLocale& locale,
                    QDate today) {
    // A log with no lines beyond its heading leaves this list empty, and the result is the header
    // row alone.
    const QStringList calls = logLines.mid(kLogHeadingLines);
    // A log written in normal mode and switched to extended later, or the
    // other way round, still gives every column it holds.
    for (const QString& line : calls) extended = extended || line.size() > kNormalLogWidth;

    // `extended` must be settled for the whole log before this point, as the header and all rows
    // share it. In a mixed log the shorter lines give empty fields for the columns they lack, so
    // each row has as many fields as the header.
    QString csv = CsvRow(CsvHeader(extended));
    for (const QString& line : calls) {
        if (Blanked(line).isEmpty()) continue;
        const QString dateText = Column(line, kLogDatePos, kLogDateWidth);
        const QString timeText = Column(line, kLogTimePos, kLogTimeWidth);
        const std::optional<QDate> date = ReadLogDate(dateText, locale, today);
        const std::optional<QTime> time = ReadLogTime(timeText, locale);
        QStringList row{date ? date->toString(Qt::ISODate) : dateText,
                        time ? time->toString(QStringLiteral("HH:mm")) : timeText,
                        Column(line, kLogNamePos, kLogNameWidth),
                        Column(line, kLogNumberPos, kLogNumberWidth),
                        Column(line, kLogMinutesPos, kLogMinutesWidth),
                        Column(line, kLogJobPos, kLogJobWidth)};
        if (extended) {
            // These columns start with the blanks that part them from the column before, two for
            // company, city and state and four for purpose. Column strips them.
            row << Column(line, kLogCompanyPos, kLogCompanyWidth)
                << Column(line, kLogCityPos, kLogCityWidth)
                << Column(line, kLogStatePos, kLogStateWidth) << Column(line, kLogPurposePos);
        }
        csv += CsvRow(row);
    }
    return csv.toUtf8();
}

QStringList UnsortedLayout(const QStringList& sortedLog) {
    QStringList log = sortedLog;
    // A sorted call line is the name field (24), the date and time (20), then
    // the rest of the line.
    for (qsizetype i = kLogHeadingLines; i < log.size(); ++i) {
        const QString& line = sortedLog[i];
        if (line.isEmpty()) continue;
        // The second argument of mid() is a length, 20 here, not an end position. From character
        // 44 on both layouts are the same.
        log[i] = line.mid(kLogNameWidth, kLogTimePos + kLogTimeWidth) + line.left(kLogNameWidth) +
                 line.mid(kLogNameWidth + kLogTimePos + kLogTimeWidth);
    }
    return log;
}
