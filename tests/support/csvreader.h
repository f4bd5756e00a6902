#pragma once
// A strict reader of CSV as RFC 4180 defines it, written for the tests apart
// from the program's writer: records end with CR LF, a field holding a comma,
// a quote or a line end is quoted and its quotes doubled, every record has
// the header's number of fields. Anything else is an error with its offset.
#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

struct CsvTable {
    QList<QStringList> records;
    QString error;  // empty when the text is well-formed
};

inline CsvTable ReadCsv(const QByteArray& bytes) {
    CsvTable table;
    const QString text = QString::fromUtf8(bytes);
    if (text.toUtf8() != bytes) {
        table.error = QStringLiteral("not UTF-8");
        return table;
    }
    auto fail = [&table](qsizetype at, const char* what) {
        table.error = QStringLiteral("%1 at %2").arg(QLatin1String(what)).arg(at);
        return table;
    };
    QStringList record;
    qsizetype i = 0;
    const qsizetype n = text.size();
    while (i < n) {
        QString field;
        if (text[i] == u'"') {
            ++i;
            for (;;) {
                if (i >= n) return fail(i, "unterminated quoted field");
                if (text[i] == u'"') {
                    if (i + 1 < n && text[i + 1] == u'"') {
                        field += u'"';
                        i += 2;
                        continue;
                    }
                    ++i;
                    break;
                }
                field += text[i++];
            }
        } else {
            while (i < n && text[i] != u',' && text[i] != u'\r' && text[i] != u'\n') {
                if (text[i] == u'"') return fail(i, "quote inside an unquoted field");
                field += text[i++];
            }
        }
        record << field;
        if (i >= n) break;  // a last record without its line end
        if (text[i] == u',') {
            ++i;
            if (i >= n) return fail(i, "a comma ends the text");
            continue;
        }
        if (text[i] == u'\r' && i + 1 < n && text[i + 1] == u'\n') {
            i += 2;
            table.records << record;
            record.clear();
            continue;
        }
        return fail(i, "a bare line end or text after a closing quote");
    }
    if (!record.isEmpty()) table.records << record;
    for (qsizetype r = 1; r < table.records.size(); ++r) {
        if (table.records[r].size() != table.records[0].size())
            return fail(r, "record with another number of fields than the header");
    }
    return table;
}
