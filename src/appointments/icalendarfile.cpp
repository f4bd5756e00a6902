#include "appointments/icalendarfile.h"

#include <libical/ical.h>

#include <algorithm>
#include <map>
#include <memory>
#include <set>
#include <utility>

#include "appointments/appointmentbook.h"
#include "appointments/calendarlogic.h"
#include "appointments/daynumber.h"
#include "appointments/daytext.h"
#include "platform/prompter.h"

namespace {

struct ComponentFree {
    void operator()(icalcomponent* c) const { icalcomponent_free(c); }
};
using Component = std::unique_ptr<icalcomponent, ComponentFree>;

struct IteratorFree {
    void operator()(icalrecur_iterator* i) const { icalrecur_iterator_free(i); }
};
using Iterator = std::unique_ptr<icalrecur_iterator, IteratorFree>;

// Every step of every rule of one file together: a rule that matches rarely
// or a long COUNT from long ago may not keep the import busy for minutes.
constexpr int kMaxRuleSteps = 200000;

// ---------------------------------------------------------------- writing

// TEXT values may hold no control characters but the tab (and the line
// breaks, which libical escapes).
QString WithoutControls(QString s) {
    for (QChar& c : s) {
        if ((c.unicode() < 0x20 && c != u'\t' && c != u'\n') || c.unicode() == 0x7F) c = u' ';
    }
    return s;
}

icaltimetype DateValue(const QDate& date) {
    icaltimetype t = icaltime_null_date();
    t.year = date.year();
    t.month = date.month();
    t.day = date.day();
    return t;
}

// ---------------------------------------------------------------- reading

struct ParserFree {
    void operator()(icalparser* p) const { icalparser_free(p); }
};

// The text handed to the parser a line at a time, as libical's own string
// reader does: up to the next LF, or as much as the buffer holds.
struct LineSource {
    const char* pos;
    const char* end;
};

char* NextLine(char* out, size_t size, void* data) {
    auto* source = static_cast<LineSource*>(data);
    if (source->pos >= source->end || size < 2) return nullptr;
    size_t n = 0;
    while (source->pos < source->end && n < size - 1) {
        const char c = *source->pos++;
        out[n++] = c;
        if (c == '\n') break;
    }
    out[n] = '\0';
    return out;
}

// Text as the calendar window keeps it: LF line breaks here, no control
// characters but the tab.
QString CleanText(const char* utf8) {
    if (!utf8) return QString();
    QString s = QString::fromUtf8(utf8);
    s.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    s.replace(u'\r', u'\n');
    return WithoutControls(std::move(s));
}

// Blank lines and blanks at both ends go.
QString TrimLines(const QString& s) {
    qsizetype begin = 0;
    qsizetype end = s.size();
    while (begin < end && (s[begin] == u'\n' || s[begin] == u' ' || s[begin] == u'\t')) ++begin;
    while (end > begin && (s[end - 1] == u'\n' || s[end - 1] == u' ' || s[end - 1] == u'\t')) --end;
    return s.mid(begin, end - begin);
}

QString FirstLine(const QString& s) {
    return s.section(u'\n', 0, 0).trimmed();
}

// Only a plain zone name goes to the system's time-zone data, which is read
// from a file named after it: no way up and out of that folder.
bool SafeZoneName(const QByteArray& name) {
    if (name.isEmpty() || name.size() > 64 || name.startsWith('/')) return false;
    for (const QByteArray& part : name.split('/')) {
        if (part.isEmpty() || part.startsWith('.')) return false;
        for (char c : part) {
            const bool ok = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') ||
                            (c >= '0' && c <= '9') || c == '_' || c == '-' || c == '+' || c == '.';
            if (!ok) return false;
        }
    }
    return true;
}

struct Event {
    icalcomponent* component = nullptr;
    icaltimetype start{};
    icaltimezone* zone = nullptr;  // null: floating or a date
    QString uid;
    QString body;   // LF line breaks
    QString title;  // for messages
};

// Occurrences that are not to be placed: excluded dates and times, and the
// instances that an event of their own (RECURRENCE-ID) replaces.
struct Exclusions {
    std::set<qint64> instants;
    std::set<qint64> dates;  // Julian days
};

class Reader {
public:
    Reader(const ICalendarOptions& options, ICalendarRead& out) : options_(options), out_(out) {}

    void ReadCalendar(icalcomponent* calendar);

private:
    icaltimezone* Zone(const icaltimetype& t, icalproperty* prop);
    icaltimezone* ZoneNamed(const char* tzid);
    std::optional<Event> Prepare(icalcomponent* component);
    qint64 Instant(const icaltimetype& t, icaltimezone* zone) const;
    static qint64 JulianDay(const icaltimetype& t) {
        return QDate(t.year, t.month, t.day).toJulianDay();
    }
    void Exclude(Exclusions& into, const icaltimetype& t, icaltimezone* zone, bool allDay) const;
    bool Excluded(const Exclusions& ex, const icaltimetype& t, icaltimezone* zone) const;
    // The day and minute in local time; false for a time no day holds.
    bool Place(const icaltimetype& t, icaltimezone* zone, int* day, int* minute) const;
    void Add(const Event& e, int day, int minute);
    void AddSingle(const Event& e, bool inWindowOnly);
    void AddRecurring(const Event& e, const Exclusions& ex);
    bool InWindow(int day) const { return day >= options_.firstDay && day <= options_.lastDay; }

    const ICalendarOptions& options_;
    ICalendarRead& out_;
    icalcomponent* calendar_ = nullptr;
    int steps_ = 0;
};

icaltimezone* Reader::ZoneNamed(const char* tzid) {
    if (!tzid || !*tzid) return nullptr;
    if (icaltimezone* z = icalcomponent_get_timezone(calendar_, tzid)) return z;
    // The system's data knows the Olson names, also behind the prefix some
    // programs put before them ("/mozilla.org/20050126_1/Europe/Berlin").
    QByteArray name(tzid);
    while (!name.isEmpty()) {
        while (name.startsWith('/')) name.remove(0, 1);
        if (SafeZoneName(name)) {
            if (icaltimezone* z = icaltimezone_get_builtin_timezone(name.constData())) return z;
        }
        const qsizetype slash = name.indexOf('/');
        if (slash < 0) break;
        name.remove(0, slash + 1);
    }
    const QString shown = Excerpt(QString::fromUtf8(tzid));
    if (!out_.unknownZones.contains(shown)) out_.unknownZones << shown;
    return nullptr;
}

icaltimezone* Reader::Zone(const icaltimetype& t, icalproperty* prop) {
    if (t.is_date) return nullptr;
    if (icaltime_is_utc(t)) return icaltimezone_get_utc_timezone();
    icalparameter* param = icalproperty_get_first_parameter(prop, ICAL_TZID_PARAMETER);
    return param ? ZoneNamed(icalparameter_get_tzid(param)) : nullptr;
}

qint64 Reader::Instant(const icaltimetype& t, icaltimezone* zone) const {
    if (zone) return static_cast<qint64>(icaltime_as_timet_with_zone(t, zone));
    // Floating: the wall time itself stands for the moment.
    return QDateTime(QDate(t.year, t.month, t.day), QTime(t.hour, t.minute, t.second),
                     QTimeZone::utc())
        .toSecsSinceEpoch();
}

void Reader::Exclude(Exclusions& into, const icaltimetype& t, icaltimezone* zone,
                     bool allDay) const {
    if (!QDate::isValid(t.year, t.month, t.day)) return;
    if (t.is_date || allDay) {
        into.dates.insert(JulianDay(t));
    } else {
        into.instants.insert(Instant(t, zone));
    }
}

bool Reader::Excluded(const Exclusions& ex, const icaltimetype& t, icaltimezone* zone) const {
    if (ex.dates.count(JulianDay(t))) return true;
    return !t.is_date && ex.instants.count(Instant(t, zone));
}

bool Reader::Place(const icaltimetype& t, icaltimezone* zone, int* day, int* minute) const {
    if (!QDate::isValid(t.year, t.month, t.day)) return false;
    const QDate date(t.year, t.month, t.day);
    if (t.is_date) {
        *day = DayNumber(date);
        *minute = -1;
        return true;
    }
    if (!QTime::isValid(t.hour, t.minute, std::min(t.second, 59))) return false;
    QDateTime local;
    if (zone) {
        local = QDateTime::fromSecsSinceEpoch(Instant(t, zone), options_.zone);
    } else {
        local = QDateTime(date, QTime(t.hour, t.minute));
    }
    if (!local.isValid()) return false;
    *day = DayNumber(local.date());
    *minute = local.time().hour() * 60 + local.time().minute();
    return true;
}

std::optional<Event> Reader::Prepare(icalcomponent* component) {
    Event e;
    e.component = component;
    e.uid = QString::fromUtf8(icalcomponent_get_uid(component));
    const QString summary = TrimLines(CleanText(icalcomponent_get_summary(component)));
    const QString description = TrimLines(CleanText(icalcomponent_get_description(component)));
    const QString location = TrimLines(CleanText(icalcomponent_get_location(component)));
    // A description that begins with the summary (as this program writes
    // them) already holds all of the text.
    if (!description.isEmpty() && FirstLine(description) == FirstLine(summary)) {
        e.body = description;
    } else {
        QStringList parts;
        for (const QString& part : {summary, location, description})
            if (!part.isEmpty()) parts << part;
        e.body = parts.join(u'\n');
    }
    const QString first = FirstLine(e.body);
    e.title = first.isEmpty() ? QStringLiteral("(no title)") : Excerpt(first);

    icalproperty* dtstart = icalcomponent_get_first_property(component, ICAL_DTSTART_PROPERTY);
    if (!dtstart) {
        out_.unreadable << e.title + QStringLiteral(": no start date");
        return std::nullopt;
    }
    e.start = icalproperty_get_dtstart(dtstart);
    if (icaltime_is_null_time(e.start) ||
        !QDate::isValid(e.start.year, e.start.month, e.start.day) || e.start.year < 1600 ||
        e.start.year > 2400) {
        out_.unreadable << e.title + QStringLiteral(": the start date cannot be read");
        return std::nullopt;
    }
    e.zone = Zone(e.start, dtstart);
    e.start.zone = e.zone;
    if (!e.start.is_date && !QTime::isValid(e.start.hour, e.start.minute, 0)) {
        out_.unreadable << e.title + QStringLiteral(": the start time cannot be read");
        return std::nullopt;
    }
    return e;
}

void Reader::Add(const Event& e, int day, int minute) {
    QString text = e.body;
    if (minute >= 0) {
        const QString time =
            TimeWithoutSeconds(SystemTimeText(QTime(minute / 60, minute % 60), options_.locale));
        text = text.isEmpty() ? time : time + u' ' + text;
    } else if (text.isEmpty()) {
        text = QStringLiteral("(no title)");
    }
    out_.entries.push_back({day, minute, FromEditorText(text) + QStringLiteral("\r\n")});
}

void Reader::AddSingle(const Event& e, bool inWindowOnly) {
    int day = 0;
    int minute = -1;
    if (!Place(e.start, e.zone, &day, &minute)) {
        out_.unreadable << e.title + QStringLiteral(": the start date cannot be read");
        return;
    }
    if (inWindowOnly && !InWindow(day)) return;
    Add(e, day, minute);
}

void Reader::AddRecurring(const Event& e, const Exclusions& ex) {
    const bool allDay = e.start.is_date;
    Exclusions excluded = ex;
    for (icalproperty* p = icalcomponent_get_first_property(e.component, ICAL_EXDATE_PROPERTY); p;
         p = icalcomponent_get_next_property(e.component, ICAL_EXDATE_PROPERTY)) {
        const icaltimetype t = icalproperty_get_exdate(p);
        if (!icaltime_is_null_time(t)) Exclude(excluded, t, Zone(t, p), allDay);
    }

    std::set<std::pair<bool, qint64>> seen;
    int placed = 0;
    bool any = false;
    bool capped = false;
    // One occurrence: placed once, unless excluded or outside the window.
    // False once no more may be placed.
    auto occur = [&](icaltimetype t, icaltimezone* zone) {
        t.zone = zone;
        if (Excluded(excluded, t, zone)) return true;
        if (!seen.insert({bool(t.is_date), t.is_date ? JulianDay(t) : Instant(t, zone)}).second)
            return true;
        int day = 0;
        int minute = -1;
        if (!Place(t, zone, &day, &minute) || !InWindow(day)) return true;
        any = true;
        if (placed == kMaxOccurrences) {
            capped = true;
            return false;
        }
        ++placed;
        Add(e, day, minute);
        return true;
    };

    // The start is always the first occurrence.
    occur(e.start, e.zone);
    for (icalproperty* p = icalcomponent_get_first_property(e.component, ICAL_RDATE_PROPERTY);
         p && !capped; p = icalcomponent_get_next_property(e.component, ICAL_RDATE_PROPERTY)) {
        const icaldatetimeperiodtype rdate = icalproperty_get_rdate(p);
        const icaltimetype t = icaltime_is_null_time(rdate.time) ? rdate.period.start : rdate.time;
        if (icaltime_is_null_time(t) || !QDate::isValid(t.year, t.month, t.day)) continue;
        occur(t, Zone(t, p));
    }

    // A day before the window in the event's own wall time: the rule may
    // start there rather than at the event's start (not with COUNT, which
    // counts from the start).
    const QDate from = DateOfDay(options_.firstDay - 2);
    for (icalproperty* p = icalcomponent_get_first_property(e.component, ICAL_RRULE_PROPERTY);
         p && !capped; p = icalcomponent_get_next_property(e.component, ICAL_RRULE_PROPERTY)) {
        const icalrecurrencetype rule = icalproperty_get_rrule(p);
        Iterator it(rule.freq == ICAL_NO_RECURRENCE ? nullptr
                                                    : icalrecur_iterator_new(rule, e.start));
        if (!it) {
            out_.unreadable << e.title + QStringLiteral(": the repeat rule cannot be read");
            continue;
        }
        if (rule.count == 0 && QDate(e.start.year, e.start.month, e.start.day) < from) {
            icaltimetype skip = e.start;
            skip.year = from.year();
            skip.month = from.month();
            skip.day = from.day();
            icalrecur_iterator_set_start(it.get(), skip);
        }
        while (!capped) {
            if (++steps_ > kMaxRuleSteps) {
                capped = true;
                break;
            }
            icaltimetype t = icalrecur_iterator_next(it.get());
            if (icaltime_is_null_time(t) || !QDate::isValid(t.year, t.month, t.day)) break;
            // Two days past the window in any zone: nothing later can fall in it.
            if (QDate(t.year, t.month, t.day) > DateOfDay(options_.lastDay + 2)) break;
            occur(t, e.zone);
        }
    }
    if (capped) out_.capped << e.title;
    if (!any) ++out_.outsideWindow;
}

void Reader::ReadCalendar(icalcomponent* calendar) {
    calendar_ = calendar;
    // The instances that have an event of their own, or were cancelled.
    std::map<QString, Exclusions> replaced;
    std::vector<icalcomponent*> events;
    for (icalcomponent* c = icalcomponent_get_first_component(calendar, ICAL_VEVENT_COMPONENT); c;
         c = icalcomponent_get_next_component(calendar, ICAL_VEVENT_COMPONENT))
        events.push_back(c);
    out_.events += static_cast<int>(events.size());

    for (icalcomponent* c : events) {
        icalproperty* rid = icalcomponent_get_first_property(c, ICAL_RECURRENCEID_PROPERTY);
        const bool cancelled = icalcomponent_get_status(c) == ICAL_STATUS_CANCELLED;
        if (cancelled) ++out_.cancelled;
        if (rid) {
            const icaltimetype t = icalproperty_get_recurrenceid(rid);
            if (!icaltime_is_null_time(t))
                Exclude(replaced[QString::fromUtf8(icalcomponent_get_uid(c))], t, Zone(t, rid),
                        false);
        }
        if (cancelled) continue;
        const bool recurring = icalcomponent_get_first_property(c, ICAL_RRULE_PROPERTY) ||
                               icalcomponent_get_first_property(c, ICAL_RDATE_PROPERTY);
        if (recurring && !rid) continue;  // below, once every replaced instance is known
        std::optional<Event> e = Prepare(c);
        // An instance moved out of a series lies in the window as the series does.
        if (e) AddSingle(*e, rid != nullptr);
    }
    for (icalcomponent* c : events) {
        if (icalcomponent_get_status(c) == ICAL_STATUS_CANCELLED ||
            icalcomponent_get_first_property(c, ICAL_RECURRENCEID_PROPERTY))
            continue;
        if (!icalcomponent_get_first_property(c, ICAL_RRULE_PROPERTY) &&
            !icalcomponent_get_first_property(c, ICAL_RDATE_PROPERTY))
            continue;
        std::optional<Event> e = Prepare(c);
        if (!e) continue;
        AddRecurring(*e, replaced[e->uid]);
    }
}

}  // namespace

std::optional<ICalendarExport> BuildICalendar(QStringView bookText, std::optional<DayRange> range,
                                              int bookNumber, const QDateTime& stamp) {
    // A day held twice (a damaged book) is one event all the same.
    std::map<int, QString> days;
    for (const DayEntry& e : ParseDayEntries(bookText)) {
        if (range && (e.dayNumber < range->first || e.dayNumber > range->last)) continue;
        const QDate date = DateOfDay(e.dayNumber);
        if (date.year() < 1 || date.year() > 9999) continue;  // no iCalendar date holds it
        QString text = ToEditorText(bookText.mid(e.textStart, e.end - e.textStart));
        // What was typed as ":~" is kept with the small tilde; it leaves as typed.
        text.replace(QStringLiteral(":\u02DC"), QStringLiteral(":~"));
        text = TrimLines(WithoutControls(text));
        if (text.isEmpty()) continue;
        QString& day = days[e.dayNumber];
        day = day.isEmpty() ? text : day + u'\n' + text;
    }
    if (days.empty()) return std::nullopt;

    Component calendar(icalcomponent_new_vcalendar());
    icalcomponent_add_property(calendar.get(),
                               icalproperty_new_prodid("-//Vokatel//Vokari Appointment Book//EN"));
    icalcomponent_add_property(calendar.get(), icalproperty_new_version("2.0"));
    icalcomponent_add_property(calendar.get(), icalproperty_new_calscale("GREGORIAN"));
    const icaltimetype dtstamp = icaltime_from_timet_with_zone(
        static_cast<time_t>(stamp.toSecsSinceEpoch()), 0, icaltimezone_get_utc_timezone());
    for (const auto& [dayNumber, text] : days) {
        const QDate date = DateOfDay(dayNumber);
        icalcomponent* event = icalcomponent_new_vevent();
        // The same day of the same book keeps its UID, so a calendar program
        // updates the event when the book is written again.
        const QByteArray uid = date.toString(QStringLiteral("yyyyMMdd")).toLatin1() +
                               "-appointment-book" + QByteArray::number(bookNumber) + "@vokatel";
        icalcomponent_add_property(event, icalproperty_new_uid(uid.constData()));
        icalcomponent_add_property(event, icalproperty_new_dtstamp(dtstamp));
        icalcomponent_add_property(event, icalproperty_new_dtstart(DateValue(date)));
        if (date.year() < 9999 || date.month() < 12 || date.day() < 31)
            icalcomponent_add_property(event, icalproperty_new_dtend(DateValue(date.addDays(1))));
        icalcomponent_add_property(event,
                                   icalproperty_new_summary(FirstLine(text).toUtf8().constData()));
        icalcomponent_add_property(event, icalproperty_new_description(text.toUtf8().constData()));
        icalcomponent_add_component(calendar.get(), event);
    }
    char* ics = icalcomponent_as_ical_string_r(calendar.get());
    ICalendarExport out;
    out.bytes = QByteArray(ics);
    out.days = static_cast<int>(days.size());
    icalmemory_free_buffer(ics);
    return out;
}

ICalendarRead ReadICalendar(QByteArrayView bytes, const ICalendarOptions& options) {
    ICalendarRead out;
    QByteArray text = bytes.toByteArray();
    if (text.startsWith("\xEF\xBB\xBF")) text.remove(0, 3);
    // libical reads a C string: a NUL ends the text.
    const qsizetype nul = text.indexOf('\0');
    if (nul >= 0) text.truncate(nul);
    if (!text.trimmed().toUpper().startsWith("BEGIN:VCALENDAR")) return out;
    icalerror_set_errors_are_fatal(0);
    std::unique_ptr<icalparser, ParserFree> parser(icalparser_new());
    LineSource source{text.constData(), text.constData() + text.size()};
    icalparser_set_gen_data(parser.get(), &source);
    Component root(icalparser_parse(parser.get(), NextLine));
    if (!root) {
        // A file cut short: what it holds up to there, with every open
        // component closed. The parser keeps what it cleaned and frees it.
        if (icalcomponent* cleaned = icalparser_clean(parser.get()))
            root.reset(icalcomponent_new_clone(cleaned));
        out.truncated = root != nullptr;
    }
    if (!root) return out;

    Reader reader(options, out);
    if (icalcomponent_isa(root.get()) == ICAL_VCALENDAR_COMPONENT) {
        out.isCalendar = true;
        reader.ReadCalendar(root.get());
    } else {
        // Several calendars in one file come under one root.
        std::vector<icalcomponent*> calendars;
        for (icalcomponent* c =
                 icalcomponent_get_first_component(root.get(), ICAL_VCALENDAR_COMPONENT);
             c; c = icalcomponent_get_next_component(root.get(), ICAL_VCALENDAR_COMPONENT))
            calendars.push_back(c);
        out.isCalendar = !calendars.empty();
        for (icalcomponent* c : calendars) reader.ReadCalendar(c);
    }
    std::stable_sort(out.entries.begin(), out.entries.end(),
                     [](const ICalendarEntry& a, const ICalendarEntry& b) {
                         return a.day != b.day ? a.day < b.day : a.minute < b.minute;
                     });
    return out;
}
