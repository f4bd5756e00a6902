// The iCalendar reader on arbitrary text, in a local zone of the input's
// choosing, and its events merged into a well-formed book built from the
// input. The reader's entries must be sorted and clean; the merged book must
// stay well-formed and within its limit, keep every day's old text in front,
// and take nothing twice when the same events come again.
#include <QTimeZone>
#include <array>

#include "appointments/appointmentbook.h"
#include "appointments/daynumber.h"
#include "appointments/icalendarfile.h"
#include "appointments/icalendarimport.h"
#include "fuzzsupport.h"

namespace {

bool CleanText(const QString& text) {
    if (!text.endsWith(QLatin1String("\r\n")) || text.size() < 3) return false;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        if (c == u'\r' && (i + 1 >= text.size() || text[i + 1] != u'\n')) return false;
        if (c == u'\n' && (i == 0 || text[i - 1] != u'\r')) return false;
        if ((c < 0x20 && c != u'\t' && c != u'\r' && c != u'\n') || c == 0x7F) return false;
    }
    return true;
}

bool WellFormed(const QString& text) {
    if (text.isEmpty()) return true;
    const std::vector<DayEntry> entries = ParseDayEntries(text);
    if (entries.empty() || entries.front().start != 0) return false;
    for (size_t i = 0; i < entries.size(); ++i) {
        const DayEntry& e = entries[i];
        if (i > 0 && entries[i - 1].dayNumber >= e.dayNumber) return false;
        if (text.mid(e.start, e.textStart - e.start) != DayHeader(e.dayNumber)) return false;
        if (!QStringView(text).mid(e.textStart, e.end - e.textStart).endsWith(u"\r\n"))
            return false;
    }
    return true;
}

QString BuildBook(fuzz::Bytes& in) {
    QString text;
    int day = DayNumber(QDate(2026, 12, 1));
    const int entries = in.Byte() % 6;
    for (int i = 0; i < entries; ++i) {
        day += 1 + in.Byte() % 20;
        QString body = in.Text(30);
        body.replace(u'~', u'-').replace(u'\r', u' ').replace(u'\n', u' ');
        if (body.trimmed().isEmpty()) body = QStringLiteral("Lunch");
        text += DayHeader(day) + body + QStringLiteral("\r\n");
    }
    return text;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const std::array<QTimeZone, 4> zones = {QTimeZone::utc(), QTimeZone("Europe/Berlin"),
                                                   QTimeZone("America/New_York"),
                                                   QTimeZone("Pacific/Chatham")};
    fuzz::Bytes in(data, size);
    ICalendarOptions options;
    options.zone = zones[in.Byte() % zones.size()];
    options.firstDay = DayNumber(QDate(2026, 12, 21));
    options.lastDay = DayNumber(QDate(2027, 12, 20));
    options.locale = QLocale::c();
    const QString book = BuildBook(in);
    const qsizetype limit = 200 + in.Word() % 2000;
    const QByteArray file = in.Rest();

    const ICalendarRead read = ReadICalendar(file, options);
    if (!read.isCalendar) FUZZ_CHECK(read.entries.empty() && read.events == 0);
    FUZZ_CHECK(read.entries.size() <= size_t(read.events) * kMaxOccurrences);
    for (size_t i = 0; i < read.entries.size(); ++i) {
        const ICalendarEntry& e = read.entries[i];
        FUZZ_CHECK(e.minute >= -1 && e.minute < 24 * 60);
        FUZZ_CHECK(CleanText(e.text));
        if (i > 0) {
            const ICalendarEntry& p = read.entries[i - 1];
            FUZZ_CHECK(p.day < e.day || (p.day == e.day && p.minute <= e.minute));
        }
    }

    const BookMerge merge = MergeIntoBook(book, read.entries, limit);
    FUZZ_CHECK(merge.added + merge.duplicates + merge.leftOut.size() == read.entries.size());
    FUZZ_CHECK(WellFormed(merge.text));
    FUZZ_CHECK(merge.text.size() <= std::max(limit, book.size()));
    // Every day keeps its old text in front of what was added.
    const std::vector<DayEntry> merged = ParseDayEntries(merge.text);
    for (const DayEntry& old : ParseDayEntries(book)) {
        const QStringView before = QStringView(book).mid(old.textStart, old.end - old.textStart);
        bool kept = false;
        for (const DayEntry& e : merged) {
            if (e.dayNumber != old.dayNumber) continue;
            kept = QStringView(merge.text).mid(e.textStart, e.end - e.textStart).startsWith(before);
        }
        FUZZ_CHECK(kept);
    }
    // What went in is there: the same events again add nothing.
    const std::vector<ICalendarEntry> taken(
        read.entries.begin(),
        read.entries.end() - static_cast<std::ptrdiff_t>(merge.leftOut.size()));
    const BookMerge again = MergeIntoBook(merge.text, taken, limit);
    FUZZ_CHECK(again.added == 0);
    FUZZ_CHECK(again.text == merge.text);
    return 0;
}
