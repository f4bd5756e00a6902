/*
 * Merges events into a book's text by noting, per day, where in the original the new text belongs,
 * and assembling the result in one pass at the end. Nothing is inserted while the entries are gone
 * through, so positions taken from the parsed book stay valid. An entry is first compared with
 * what its day holds, then measured against the limit, and changes the pending text only if it
 * passes both. The counts and leftovers gathered on the way feed the message to the user and the
 * clipboard text.
 */
#include "appointments/icalendarimport.h"

#include <algorithm>
#include <map>

#include "appointments/appointmentbook.h"
#include "appointments/daynumber.h"
#include "platform/prompter.h"

namespace {

const QLatin1StringView kCrLf("\r\n");

// What goes into the text at one place of the book.
struct Insertion {
    // Counts in the original book text, not in the merged one, so one insertion does not shift
    // another.
    qsizetype at = 0;
    int day = 0;
    QString text;
};

// At most this many names of events in one message.
constexpr qsizetype kNamesShown = 5;

// Seven names give the first five and an ellipsis; exactly five are shown without one.
QString Names(const QStringList& names) {
    QStringList shown = names.mid(0, kNamesShown);
    if (names.size() > kNamesShown) shown << QString(QChar(0x2026));
    return shown.join(QStringLiteral(", "));
}

}  // namespace

BookMerge MergeIntoBook(QStringView bookText, const std::vector<ICalendarEntry>& entries,
                        qsizetype limit) {
    BookMerge merge;
    const std::vector<DayEntry> days = ParseDayEntries(bookText);
    // A day's text is where the book shows it: its last entry.
    std::map<int, const DayEntry*> lastOf;
    for (const DayEntry& e : days) lastOf[e.dayNumber] = &e;
    // The running largest day number: a new day goes before the first entry
    // of a later day, as storing a day puts it.
    std::vector<int> largest;
    largest.reserve(days.size());
    // Entries on days 5, 9, 7 give 5, 9, 9. The sequence never falls, so it can be binary searched
    // even when the book is out of order.
    for (const DayEntry& e : days)
        largest.push_back(largest.empty() ? e.dayNumber : std::max(largest.back(), e.dayNumber));

    std::map<int, Insertion> inserts;
    std::map<int, QString> dayText;  // what each touched day holds by now
    qsizetype size = bookText.size();
    for (size_t i = 0; i < entries.size(); ++i) {
        const ICalendarEntry& entry = entries[i];
        // Done before measuring and comparing, so that the size, the duplicate check and the
        // stored text all use the same form.
        const QString text = KeepHeadersOut(entry.text);
        auto found = inserts.find(entry.day);
        const bool first = found == inserts.end();
        qsizetype cost = text.size();
        // Built aside and stored only once the entry is accepted: a day whose events are all
        // duplicates or do not fit gets no header and is not counted.
        Insertion insertion;
        if (first) {
            insertion.day = entry.day;
            if (auto old = lastOf.find(entry.day); old != lastOf.end()) {
                const DayEntry& e = *old->second;
                insertion.at = e.end;
                dayText[entry.day] = bookText.mid(e.textStart, e.end - e.textStart).toString();
                // A last line (or header) without its line break gets one.
                if (bookText[e.end - 1] != u'\n') insertion.text = kCrLf;
            } else {
                // With days 5, 9, 7 in the book, a new day 8 finds index 1 and goes before the
                // entry of day 9.
                const auto later = std::upper_bound(largest.begin(), largest.end(), entry.day);
                insertion.at = later == largest.end()
                                   ? bookText.size()
                                   : days[static_cast<size_t>(later - largest.begin())].start;
                insertion.text = DayHeader(entry.day);
            }
            // The header or missing line break is charged once, to the first event accepted for
            // the day.
            cost += insertion.text.size();
        }
        // The leading line break makes a match start at a line start: "Dentist" is not found
        // inside "10:00 Dentist".
        const QString held = kCrLf + dayText[entry.day];
        if (held.contains(kCrLf + text)) {
            ++merge.duplicates;
            continue;
        }
        if (size + cost > limit) {
            // Stops at the first entry that does not fit, even if a later, shorter one would. The
            // entries are handed over as they were read.
            merge.leftOut.assign(entries.begin() + static_cast<std::ptrdiff_t>(i), entries.end());
            break;
        }
        size += cost;
        if (first) found = inserts.emplace(entry.day, std::move(insertion)).first;
        found->second.text += text;
        // Keeps the day's text current, so an event repeated within the same import is caught as
        // well.
        dayText[entry.day] += text;
        merge.lost.Check(LongDate(entry.day), text);
        ++merge.added;
    }

    std::vector<const Insertion*> order;
    for (const auto& [day, insertion] : inserts) order.push_back(&insertion);
    // Several new days can share one position, such as the end of the book. The map yields them by
    // day, and a stable sort keeps that order.
    std::stable_sort(order.begin(), order.end(),
                     [](const Insertion* a, const Insertion* b) { return a->at < b->at; });
    merge.text.reserve(size);
    qsizetype cursor = 0;
    for (const Insertion* insertion : order) {
        merge.text += bookText.mid(cursor, insertion->at - cursor);
        merge.text += insertion->text;
        cursor = insertion->at;
    }
    // Copies what follows the last insertion, or the whole book when nothing was added.
    merge.text += bookText.mid(cursor);
    merge.days = static_cast<int>(inserts.size());
    return merge;
}

QString LeftOutText(const std::vector<ICalendarEntry>& leftOut) {
    QString out;
    for (const ICalendarEntry& e : leftOut) out += LongDate(e.day) + kCrLf + e.text;
    return out;
}

QString ImportReport(const QString& fileName, int bookNumber, const ICalendarRead& read,
                     const BookMerge& merge) {
    const QString book = QStringLiteral("Book") + QString::number(bookNumber);
    QStringList lines;
    lines << QStringLiteral("%1 event(s) from %2 added to %3 on %4 day(s).")
                 .arg(merge.added)
                 .arg(Excerpt(fileName), book)
                 .arg(merge.days);
    if (read.truncated)
        lines << QStringLiteral("The file ends before its calendar does; what it holds was read.");
    if (merge.duplicates > 0)
        lines << QStringLiteral("%1 event(s) were in the book already.").arg(merge.duplicates);
    if (!merge.leftOut.empty())
        lines << QStringLiteral(
                     "%1 is full: %2 event(s) from %3 on did not fit and have been "
                     "placed on the Clipboard.")
                     .arg(book)
                     .arg(merge.leftOut.size())
                     .arg(LongDate(merge.leftOut.front().day));
    // Names() shortens the list, so a file with many such events still gives a message of moderate
    // length.
    if (!read.capped.isEmpty())
        lines << QStringLiteral("Repeats stopped after at most %1 occurrences: %2")
                     .arg(kMaxOccurrences)
                     .arg(Names(read.capped));
    if (read.outsideWindow > 0)
        lines << QStringLiteral("%1 repeating event(s) have no occurrence in the next year.")
                     .arg(read.outsideWindow);
    if (read.cancelled > 0)
        lines << QStringLiteral("%1 cancelled event(s) were left out.").arg(read.cancelled);
    if (!read.unreadable.isEmpty())
        lines << QStringLiteral("%1 event(s) could not be read: %2")
                     .arg(read.unreadable.size())
                     .arg(Names(read.unreadable));
    if (!read.unknownZones.isEmpty())
        lines << QStringLiteral("Unknown time zone(s), their times taken as local time: %1")
                     .arg(Names(read.unknownZones));
    if (merge.lost.Any()) lines << merge.lost.Message();
    return lines.join(u'\r');
}
