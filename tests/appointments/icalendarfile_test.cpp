// Appointment books as iCalendar files: what the writer makes, read back by
// libical and by a small reader of this test's own that knows only the
// RFC's content lines; what the reader takes from files as calendar
// programs write them; and how their events go into a book.
#include "appointments/icalendarfile.h"

#include <gtest/gtest.h>
#include <libical/ical.h>

#include <QStringDecoder>
#include <map>
#include <memory>

#include "appointments/appointmentbook.h"
#include "appointments/daynumber.h"
#include "appointments/icalendarimport.h"
#include "scopedlocale.h"

using namespace Qt::StringLiterals;

namespace {

// Gives the number that a book's day headers and the import entries use for a date.
int Day(int y, int m, int d) {
    return DayNumber(QDate(y, m, d));
}

// ------------------------------------------------ a reader of content lines

struct ContentLine {
    // Kept exactly as it stands in the file, so lookups by name are sensitive to case.
    QString name;
    // Values are stored without their quotes. A parameter given twice keeps the later value.
    std::map<QString, QString> params;
    QString value;  // TEXT escapes undone
};

// The result of the plain reader. Faults are collected instead of stopping the parse, so one run
// shows everything that is wrong, and an empty list means the form was kept.
struct Parsed {
    // Properties of nested components other than events, such as time zones, are read but not
    // stored.
    std::vector<ContentLine> calendar;             // the VCALENDAR's own properties
    std::vector<std::vector<ContentLine>> events;  // each VEVENT's
    QStringList faults;
};

// Undoes TEXT escaping: a backslash with n or N becomes a newline, and before any other character
// the backslash just goes, so \"a\\, b\" gives \"a, b\". A backslash at the very end has nothing
// to escape and is kept.
QString Unescape(const QString& v) {
    QString out;
    for (qsizetype i = 0; i < v.size(); ++i) {
        if (v[i] == u'\\' && i + 1 < v.size()) {
            const QChar n = v[++i];
            out += (n == u'n' || n == u'N') ? QChar(u'\n') : n;
        } else {
            out += v[i];
        }
    }
    return out;
}

// Lines end in CR LF and hold at most 75 octets of whole UTF-8 characters;
// a line that starts with a blank continues the one before.
Parsed ParseContentLines(const QByteArray& bytes) {
    // Works in two passes: physical lines are checked and joined to logical ones, then the logical
    // lines are split into name, parameters and value.
    Parsed p;
    if (!bytes.endsWith("\r\n")) p.faults << u"no CR LF at the end"_s;
    QList<QByteArray> physical = bytes.split('\n');
    // After the final line feed the split leaves an empty piece, which is no line.
    physical.removeLast();
    QStringList logical;
    for (QByteArray line : physical) {
        if (!line.endsWith('\r')) p.faults << u"a line without CR LF"_s;
        // Takes off the CR, so the CR LF is not part of the 75 octets counted below.
        line.chop(1);
        if (line.contains('\r')) p.faults << u"a lone CR"_s;
        if (line.size() > 75) p.faults << u"a line of %1 octets"_s.arg(line.size());
        // A decoder made afresh for each line carries nothing over. If a character were cut in
        // two, its remaining bytes would turn up on the continuation line and be an error there.
        QStringDecoder utf8(QStringDecoder::Utf8);
        const QString text = utf8(line);
        if (utf8.hasError()) p.faults << u"a line cut inside a character"_s;
        // Exactly one blank belongs to the fold; a second one is part of the text and must
        // survive.
        if (!text.isEmpty() && (text[0] == u' ' || text[0] == u'\t')) {
            if (logical.isEmpty())
                p.faults << u"a continuation first"_s;
            else
                logical.last() += text.mid(1);
        } else {
            logical << text;
        }
    }
    // The stack of components that are open at this point; it decides where a property belongs.
    QStringList open;
    for (const QString& l : logical) {
        ContentLine c;
        qsizetype i = 0;
        while (i < l.size() && l[i] != u';' && l[i] != u':') c.name += l[i++];
        while (i < l.size() && l[i] == u';') {
            ++i;
            QString key;
            while (i < l.size() && l[i] != u'=') key += l[i++];
            // Steps over the equals sign. On a line that ends early the index runs past the end,
            // which the bounds checks in the loops and the test for the colon catch.
            ++i;
            QString value;
            bool quoted = false;
            // Inside quotes a colon or semicolon is part of the value, so a quoted zone name may
            // hold either without ending the parameter.
            while (i < l.size() && (quoted || (l[i] != u';' && l[i] != u':'))) {
                if (l[i] == u'"')
                    quoted = !quoted;
                else
                    value += l[i];
                ++i;
            }
            c.params[key] = value;
        }
        if (i >= l.size() || l[i] != u':') {
            p.faults << u"no value in: "_s + l;
            continue;
        }
        // Everything behind the first unquoted colon is the value, further colons included.
        c.value = Unescape(l.mid(i + 1));
        if (c.name == u"BEGIN"_s) {
            open << c.value;
            if (c.value == u"VEVENT"_s) p.events.emplace_back();
        } else if (c.name == u"END"_s) {
            // The emptiness test comes first because takeLast needs an element. It removes the
            // innermost component even if the names differ.
            if (open.isEmpty() || open.takeLast() != c.value) p.faults << u"END without BEGIN"_s;
        } else if (open == QStringList{u"VCALENDAR"_s}) {
            // The whole stack is compared, so just properties directly inside the calendar match,
            // not those of a component within it.
            p.calendar.push_back(c);
        } else if (open == QStringList{u"VCALENDAR"_s, u"VEVENT"_s}) {
            // The matching BEGIN has already added an element, so back() is valid here.
            p.events.back().push_back(c);
        }
    }
    if (!open.isEmpty()) p.faults << u"unclosed "_s + open.join(u',');
    return p;
}

// Returns the first property of that name, or null. The pointer goes into the caller's vector and
// is good as long as that vector is unchanged.
const ContentLine* Property(const std::vector<ContentLine>& lines, const QString& name) {
    for (const ContentLine& c : lines)
        if (c.name == name) return &c;
    return nullptr;
}

QString Value(const std::vector<ContentLine>& lines, const QString& name) {
    const ContentLine* c = Property(lines, name);
    // A visible marker makes a missing property different from one that is present but empty.
    return c ? c->value : u"(none)"_s;
}

// ------------------------------------------------------------ fixtures

QString Book(const std::vector<std::pair<int, QString>>& days) {
    QString text;
    // Nothing is added or sorted here: callers end each body in CR LF and list the days in
    // ascending order, as a book holds them.
    for (const auto& [day, body] : days) text += DayHeader(day) + body;
    return text;
}

// Works like a template: bodies are written with plain \\n, and the last step turns all line ends
// into CR LF. The argument ends at the first NUL, so a test that needs one builds its bytes
// itself.
QByteArray Calendar(const char* body) {
    QByteArray text = "BEGIN:VCALENDAR\nVERSION:2.0\nPRODID:-//Test//Test//EN\n";
    text += body;
    text += "END:VCALENDAR\n";
    return text.replace("\n", "\r\n");
}

// A fixed moment in UTC, so the stamp in written files is known: 20261221T140500Z.
const QDateTime kStamp(QDate(2026, 12, 21), QTime(14, 5, 0), QTimeZone::utc());

// The zone argument plays the computer's local zone. The window for repeats runs from 21 December
// 2026 to 20 December 2027, both included, and the C locale fixes how times are written.
ICalendarRead Read(const QByteArray& ics, const char* zone = "UTC") {
    ICalendarOptions options;
    options.zone = QTimeZone(zone);
    options.firstDay = Day(2026, 12, 21);
    options.lastDay = Day(2027, 12, 20);
    options.locale = QLocale::c();
    return ReadICalendar(ics, options);
}

// "2027-01-15 10:00 Dentist/Room 4": the day and the text, lines joined by "/".
QStringList Shown(const ICalendarRead& read) {
    QStringList out;
    for (const ICalendarEntry& e : read.entries) {
        QString text = e.text;
        // Removes the CR LF that ends an entry's text, so that no slash appears at the end. Line
        // breaks inside the text become slashes.
        text.chop(2);
        out << DateOfDay(e.day).toString(Qt::ISODate) + u' ' + text.replace(u"\r\n"_s, u"/"_s);
    }
    return out;
}

class ICalendarTest : public testing::Test {
protected:
    ScopedLocale c{"C"};
};

// ------------------------------------------------------------ writing

TEST_F(ICalendarTest, WrittenBooksReadBackThroughLibicalAndAPlainReader) {
    // One repetition is 11 characters but 14 octets, since the umlaut takes two and the euro sign
    // three. Twelve of them make 168 octets, so the line must be folded at least twice, and a
    // careless fold could land inside a character.
    const QString longLine = QString(u"Zahnärzt € "_s).repeated(12);
    const QString book = Book({
        {Day(2027, 1, 15),
         u"10:00 Dentist, Dr. Müller; bring X-rays\r\nCall 555-0101\\office\r\n"_s},
        {Day(2027, 2, 1), longLine + u"\r\nTyped:\u02DC as it was\r\n"_s},
        {Day(2027, 3, 1), u"   \r\n"_s},  // a day without text is no event
        {Day(2027, 3, 2), u"\r\n  Holiday  \r\n\r\n"_s},
    });
    // Without a range the whole book is written. Four days go in and three come out, because the
    // day of blanks gives no event.
    const std::optional<ICalendarExport> out = BuildICalendar(book, std::nullopt, 1, kStamp);
    ASSERT_TRUE(out);
    EXPECT_EQ(out->days, 3);

    struct Expected {
        QDate date;
        QString summary;
        QString description;
    };
    // The summary is the first line that has text, trimmed. The description is the whole entry
    // without surrounding blank lines, and the U+02DC that stands for a tilde after a colon is
    // turned back into one.
    const std::vector<Expected> expected = {
        {QDate(2027, 1, 15), u"10:00 Dentist, Dr. Müller; bring X-rays"_s,
         u"10:00 Dentist, Dr. Müller; bring X-rays\nCall 555-0101\\office"_s},
        {QDate(2027, 2, 1), longLine.trimmed(), longLine + u"\nTyped:~ as it was"_s},
        {QDate(2027, 3, 2), u"Holiday"_s, u"Holiday"_s},
    };

    // The plain reader.
    const Parsed p = ParseContentLines(out->bytes);
    EXPECT_EQ(p.faults, QStringList());
    EXPECT_EQ(Value(p.calendar, u"VERSION"_s), u"2.0"_s);
    EXPECT_TRUE(Value(p.calendar, u"PRODID"_s).contains(u"Vokatel"_s));
    // Asserted, as the loop uses the same index for both lists.
    ASSERT_EQ(p.events.size(), expected.size());
    QStringList uids;
    for (size_t i = 0; i < expected.size(); ++i) {
        const auto& e = p.events[i];
        const ContentLine* start = Property(e, u"DTSTART"_s);
        ASSERT_NE(start, nullptr);
        EXPECT_EQ(start->params.at(u"VALUE"_s), u"DATE"_s);
        EXPECT_EQ(start->value, expected[i].date.toString(u"yyyyMMdd"_s));
        // DTEND names the first day that no longer belongs to the event, so a one-day entry ends
        // on the next date.
        EXPECT_EQ(Value(e, u"DTEND"_s), expected[i].date.addDays(1).toString(u"yyyyMMdd"_s));
        EXPECT_EQ(Value(e, u"SUMMARY"_s), expected[i].summary);
        EXPECT_EQ(Value(e, u"DESCRIPTION"_s), expected[i].description);
        EXPECT_EQ(Value(e, u"DTSTAMP"_s), u"20261221T140500Z"_s);
        uids << Value(e, u"UID"_s);
    }
    // A set drops equal values, so three remain only if all the identifiers differ.
    EXPECT_EQ(QSet<QString>(uids.begin(), uids.end()).size(), 3);

    // libical.
    std::unique_ptr<icalcomponent, void (*)(icalcomponent*)> root(
        icalparser_parse_string(out->bytes.constData()), icalcomponent_free);
    // The tree belongs to the smart pointer and is freed on each way out, including a failed
    // assertion.
    ASSERT_TRUE(root);
    EXPECT_EQ(icalcomponent_isa(root.get()), ICAL_VCALENDAR_COMPONENT);
    // libical marks properties it cannot parse inside the tree instead of failing, so a successful
    // parse alone would not prove the file correct.
    EXPECT_EQ(icalcomponent_count_errors(root.get()), 0);
    size_t i = 0;
    for (icalcomponent* e = icalcomponent_get_first_component(root.get(), ICAL_VEVENT_COMPONENT); e;
         e = icalcomponent_get_next_component(root.get(), ICAL_VEVENT_COMPONENT), ++i) {
        // Guards the lookups below if libical finds more events than expected; the comparison
        // after the loop catches too few.
        ASSERT_LT(i, expected.size());
        const icaltimetype start = icalcomponent_get_dtstart(e);
        EXPECT_TRUE(start.is_date);
        EXPECT_EQ(QDate(start.year, start.month, start.day), expected[i].date);
        EXPECT_EQ(QString::fromUtf8(icalcomponent_get_summary(e)), expected[i].summary);
        EXPECT_EQ(QString::fromUtf8(icalcomponent_get_description(e)), expected[i].description);
        // Both readers must see the same identifiers, in the same order.
        EXPECT_EQ(QString::fromUtf8(icalcomponent_get_uid(e)), uids[static_cast<qsizetype>(i)]);
    }
    EXPECT_EQ(i, expected.size());
}

TEST_F(ICalendarTest, TheSameDayOfTheSameBookKeepsItsUid) {
    const QString book = Book({{Day(2027, 1, 15), u"Dentist\r\n"_s}});
    // Builds the book's file and picks out the identifier of its single event. The result is used
    // without a check because this book always has an entry to write.
    auto uid = [&book](int bookNumber, const QDateTime& stamp) {
        const Parsed p =
            ParseContentLines(BuildICalendar(book, std::nullopt, bookNumber, stamp)->bytes);
        return p.events.empty() ? QString() : Value(p.events[0], u"UID"_s);
    };
    // Written again a month later, the event keeps its identifier, so a calendar program can
    // update it instead of adding a copy. The book number is part of it, as two books may have
    // entries on the same day.
    EXPECT_EQ(uid(1, kStamp), uid(1, kStamp.addDays(30)));
    EXPECT_NE(uid(1, kStamp), uid(2, kStamp));
}

TEST_F(ICalendarTest, OnlyTheDaysOfTheRangeAreWritten) {
    const QString book = Book({{Day(2027, 1, 1), u"one\r\n"_s},
                               {Day(2027, 1, 2), u"two\r\n"_s},
                               {Day(2027, 1, 5), u"five\r\n"_s}});
    // Both ends of a range belong to it: 2 to 5 January gives \"two\" and \"five\", and a range of
    // one day works. A range that falls into the gap gives no file at all rather than an empty
    // calendar.
    struct Case {
        std::optional<DayRange> range;
        QStringList summaries;  // empty: nothing written
    } cases[] = {
        {std::nullopt, {u"one"_s, u"two"_s, u"five"_s}},
        {DayRange{Day(2027, 1, 2), Day(2027, 1, 5)}, {u"two"_s, u"five"_s}},
        {DayRange{Day(2027, 1, 5), Day(2027, 1, 5)}, {u"five"_s}},
        {DayRange{Day(2027, 1, 3), Day(2027, 1, 4)}, {}},
    };
    for (const Case& c : cases) {
        const std::optional<ICalendarExport> out = BuildICalendar(book, c.range, 1, kStamp);
        if (c.summaries.isEmpty()) {
            EXPECT_FALSE(out);
            continue;
        }
        ASSERT_TRUE(out);
        QStringList summaries;
        for (const auto& e : ParseContentLines(out->bytes).events)
            summaries << Value(e, u"SUMMARY"_s);
        EXPECT_EQ(summaries, c.summaries);
    }
    EXPECT_FALSE(BuildICalendar(QString(), std::nullopt, 1, kStamp));
}

// Export, then import into an empty book: the same book, and a second
// import into it changes nothing.
TEST_F(ICalendarTest, AWrittenBookImportedIntoAnEmptyOneGivesTheSameBook) {
    // The texts hold what could be damaged on the way: a replaced tilde, a leading tab, accents,
    // and the comma-like signs and backslash that the format escapes.
    const QString book = Book({
        {Day(1999, 12, 31), u"Party:\u02DC all night\r\n"_s},
        {Day(2027, 1, 15),
         u"10:00 Dentist\r\n\tbring the X-rays\r\nCaf\u00E9 \u20AC5, a; b\\c\r\n"_s},
        {Day(2027, 1, 16), u"Holiday\r\n"_s},
    });
    // The entry of 1999 lies far before the window and still comes back, since the window limits
    // repeating events and not single ones.
    const ICalendarRead read = Read(BuildICalendar(book, std::nullopt, 1, kStamp)->bytes);
    const BookMerge merge = MergeIntoBook(QString(), read.entries, kTypingWarning);
    // \"10:00 Dentist\" returns without a second time in front, because it was written as an event
    // for the whole day with the time as part of its text.
    EXPECT_EQ(merge.text, book);
    EXPECT_EQ(merge.added, 3);
    EXPECT_FALSE(merge.lost.Any());
    // The second merge starts from the first one's result and finds all three entries already
    // there.
    const BookMerge again = MergeIntoBook(merge.text, read.entries, kTypingWarning);
    EXPECT_EQ(again.text, book);
    EXPECT_EQ(again.added, 0);
    EXPECT_EQ(again.duplicates, 3);
}

// ------------------------------------------------------------ reading

// Files as calendar programs write them, read in a local zone of the
// test's choosing.
TEST_F(ICalendarTest, EventsGoToTheirLocalDayWithTheirTimeWrittenFirst) {
    // The zone's name is not one from the system's zone data, so the offsets have to come from
    // these rules: one hour ahead of UTC in winter, two in summer.
    const QByteArray outlookZone =
        "BEGIN:VTIMEZONE\n"
        "TZID:W. Europe Standard Time\n"
        "BEGIN:STANDARD\nDTSTART:16010101T030000\nTZOFFSETFROM:+0200\nTZOFFSETTO:+0100\n"
        "RRULE:FREQ=YEARLY;BYDAY=-1SU;BYMONTH=10\nEND:STANDARD\n"
        "BEGIN:DAYLIGHT\nDTSTART:16010101T020000\nTZOFFSETFROM:+0100\nTZOFFSETTO:+0200\n"
        "RRULE:FREQ=YEARLY;BYDAY=-1SU;BYMONTH=3\nEND:DAYLIGHT\n"
        "END:VTIMEZONE\n";
    // Results are ordered by day, and within a day entries without a time come first, whatever the
    // order in the file. The text is built from summary, location and description. If the
    // description already begins with the summary it replaces all of that, and the location is
    // left out.
    struct Case {
        const char* what;
        QByteArray body;
        // The local zone decides the day: 23:30 UTC on 15 January is 00:30 on the 16th in Berlin
        // but 15:30 on the 15th in Los Angeles. Dates without a time do not move.
        const char* zone;
        // With UTC as local zone, 10:00 in the Outlook zone becomes 08:00 in June and 09:00 in
        // January. Where the file itself gives Berlin an offset of three and a half hours, 10:00
        // becomes 06:30, not the 08:00 that the system's data would give.
        QStringList shown;
    } cases[] = {
        {"all-day and UTC, east of Greenwich",
         "BEGIN:VEVENT\nUID:a\nDTSTART;VALUE=DATE:20270115\nDTEND;VALUE=DATE:20270116\n"
         "SUMMARY:Holiday\nEND:VEVENT\n"
         "BEGIN:VEVENT\nUID:b\nDTSTART:20270115T233000Z\nSUMMARY:Late call\nEND:VEVENT\n",
         "Europe/Berlin",
         {u"2027-01-15 Holiday"_s, u"2027-01-16 00:30 Late call"_s}},
        {"all-day and UTC, west of Greenwich",
         "BEGIN:VEVENT\nUID:b\nDTSTART:20270115T233000Z\nSUMMARY:Late call\nEND:VEVENT\n"
         "BEGIN:VEVENT\nUID:a\nDTSTART;VALUE=DATE:20270115\nSUMMARY:Holiday\nEND:VEVENT\n",
         "America/Los_Angeles",
         {u"2027-01-15 Holiday"_s, u"2027-01-15 15:30 Late call"_s}},
        {"a VTIMEZONE of Outlook's, summer and winter",
         outlookZone +
             "BEGIN:VEVENT\nUID:c\nDTSTART;TZID=\"W. Europe Standard Time\":20270615T100000\n"
             "SUMMARY:Team meeting\nLOCATION:Room 4\nDESCRIPTION:Agenda:\\n1. Budget\nEND:VEVENT\n"
             "BEGIN:VEVENT\nUID:d\nDTSTART;TZID=\"W. Europe Standard Time\":20270115T100000\n"
             "SUMMARY:Team meeting\nEND:VEVENT\n",
         "UTC",
         {u"2027-01-15 09:00 Team meeting"_s,
          u"2027-06-15 08:00 Team meeting/Room 4/Agenda:/1. Budget"_s}},
        {"the file's VTIMEZONE wins over the system's data",
         "BEGIN:VTIMEZONE\nTZID:Europe/Berlin\nBEGIN:STANDARD\nDTSTART:19700101T000000\n"
         "TZOFFSETFROM:+0330\nTZOFFSETTO:+0330\nEND:STANDARD\nEND:VTIMEZONE\n"
         "BEGIN:VEVENT\nUID:e\nDTSTART;TZID=Europe/"
         "Berlin:20270615T100000\nSUMMARY:Call\nEND:VEVENT\n",
         "UTC",
         {u"2027-06-15 06:30 Call"_s}},
        {"a TZID without its VTIMEZONE, also behind a prefix",
         "BEGIN:VEVENT\nUID:f\nDTSTART;TZID=Europe/"
         "Berlin:20270615T100000\nSUMMARY:Berlin\nEND:VEVENT\n"
         "BEGIN:VEVENT\nUID:g\nDTSTART;TZID=/mozilla.org/20050126_1/America/"
         "New_York:20270115T090000\n"
         "SUMMARY:New York\nEND:VEVENT\n",
         "UTC",
         {u"2027-01-15 14:00 New York"_s, u"2027-06-15 08:00 Berlin"_s}},
        {"floating time stays as written",
         "BEGIN:VEVENT\nUID:h\nDTSTART:20270115T100000\nSUMMARY:Anywhere\nEND:VEVENT\n",
         "Asia/Tokyo",
         {u"2027-01-15 10:00 Anywhere"_s}},
        {"a description that begins with the summary is the whole text",
         "BEGIN:VEVENT\nUID:i\nDTSTART;VALUE=DATE:20270115\nSUMMARY:Trip\n"
         "DESCRIPTION:Trip\\nPack the bags\nLOCATION:Airport\nEND:VEVENT\n",
         "UTC",
         {u"2027-01-15 Trip/Pack the bags"_s}},
        {"no text at all",
         "BEGIN:VEVENT\nUID:j\nDTSTART:20270115T100000Z\nEND:VEVENT\n"
         "BEGIN:VEVENT\nUID:k\nDTSTART;VALUE=DATE:20270115\nEND:VEVENT\n",
         "UTC",
         {u"2027-01-15 (no title)"_s, u"2027-01-15 10:00"_s}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const ICalendarRead read = Read(Calendar(c.body.constData()), c.zone);
        // Checked in all rows together with the empty lists below, so a result that looks right
        // cannot hide a zone that was guessed or an event that was dropped.
        EXPECT_TRUE(read.isCalendar);
        EXPECT_EQ(Shown(read), c.shown);
        EXPECT_EQ(read.unknownZones, QStringList());
        EXPECT_EQ(read.unreadable, QStringList());
    }
}

TEST_F(ICalendarTest, AnUnknownZoneIsTakenAsLocalTimeAndReported) {
    const ICalendarRead read =
        Read(Calendar("BEGIN:VEVENT\nUID:a\nDTSTART;TZID=Mars/"
                      "Olympus_Mons:20270115T100000\nSUMMARY:Mars\nEND:VEVENT\n"
                      // Never a file outside the system's zone data.
                      "BEGIN:VEVENT\nUID:b\nDTSTART;TZID=../../../../etc/"
                      "passwd:20270116T100000\nSUMMARY:Up\nEND:VEVENT\n"
                      "BEGIN:VEVENT\nUID:c\nDTSTART;TZID=Mars/"
                      "Olympus_Mons:20270117T100000\nSUMMARY:Mars\nEND:VEVENT\n"));
    // No event is dropped for its zone: the 10:00 of the file stays 10:00 local time.
    EXPECT_EQ(Shown(read), (QStringList{u"2027-01-15 10:00 Mars"_s, u"2027-01-16 10:00 Up"_s,
                                        u"2027-01-17 10:00 Mars"_s}));
    // A name is listed once, in the order of first use, although two events refer to the first
    // one.
    EXPECT_EQ(read.unknownZones,
              (QStringList{u"Mars/Olympus_Mons"_s, u"../../../../etc/passwd"_s}));
}

// Recurring events over the window from 21 December 2026 to 20 December 2027.
TEST_F(ICalendarTest, RecurringEventsAreExpandedOverTheNextYear) {
    // Local time is UTC here. The weekly class falls on 4, 11, 18 and 25 January; the excluded
    // date removes the 11th and the extra date adds the 20th. The daily call stays at 09:00 in New
    // York, which is 14:00 UTC before the clocks change on 14 March 2027 and 13:00 after it, and
    // the occurrence exactly at UNTIL still counts.
    struct Case {
        const char* what;
        const char* body;
        // A count runs from the series' own start, not from the window: five weeks from 1 December
        // are the 1st, 8th, 15th, 22nd and 29th, and the last two are left. A replaced instance
        // appears at its new time and no longer at the old one.
        QStringList shown;
        // Counts repeating events with no occurrence in the window. The single event of 2020 is
        // kept, so it is not counted.
        int outside = 0;
        // Counts the events marked as cancelled; the instance they refer to disappears from its
        // series.
        int cancelled = 0;
    } cases[] = {
        {"COUNT with EXDATE and RDATE",
         "BEGIN:VEVENT\nUID:y\nDTSTART;VALUE=DATE:20270104\nRRULE:FREQ=WEEKLY;COUNT=4\n"
         "EXDATE;VALUE=DATE:20270111\nRDATE;VALUE=DATE:20270120\nSUMMARY:Yoga\nEND:VEVENT\n",
         {u"2027-01-04 Yoga"_s, u"2027-01-18 Yoga"_s, u"2027-01-20 Yoga"_s, u"2027-01-25 Yoga"_s}},
        {"UNTIL across the change to summer time, in the event's zone",
         "BEGIN:VEVENT\nUID:d\nDTSTART;TZID=America/New_York:20270312T090000\n"
         "RRULE:FREQ=DAILY;UNTIL=20270316T130000Z\n"
         "EXDATE;TZID=America/New_York:20270313T090000\nSUMMARY:Call NY\nEND:VEVENT\n",
         {u"2027-03-12 14:00 Call NY"_s, u"2027-03-14 13:00 Call NY"_s,
          u"2027-03-15 13:00 Call NY"_s, u"2027-03-16 13:00 Call NY"_s}},
        {"a birthday since 1980",
         "BEGIN:VEVENT\nUID:b\nDTSTART;VALUE=DATE:19800305\nRRULE:FREQ=YEARLY\nSUMMARY:Ann\nEND:"
         "VEVENT\n",
         {u"2027-03-05 Ann"_s}},
        {"a series begun before the window, counted from its start",
         "BEGIN:VEVENT\nUID:s\nDTSTART:20261201T080000Z\nRRULE:FREQ=WEEKLY;COUNT=5\nSUMMARY:Gym\n"
         "END:VEVENT\n",
         {u"2026-12-22 08:00 Gym"_s, u"2026-12-29 08:00 Gym"_s}},
        {"an instance moved and one cancelled",
         "BEGIN:VEVENT\nUID:standup\nDTSTART:20270104T090000Z\nRRULE:FREQ=DAILY;COUNT=3\n"
         "SUMMARY:Standup\nEND:VEVENT\n"
         "BEGIN:VEVENT\nUID:standup\nRECURRENCE-ID:20270105T090000Z\nDTSTART:20270105T110000Z\n"
         "SUMMARY:Standup (moved)\nEND:VEVENT\n"
         "BEGIN:VEVENT\nUID:standup\nRECURRENCE-ID:20270106T090000Z\nDTSTART:20270106T090000Z\n"
         "STATUS:CANCELLED\nSUMMARY:Standup\nEND:VEVENT\n",
         {u"2027-01-04 09:00 Standup"_s, u"2027-01-05 11:00 Standup (moved)"_s},
         0,
         1},
        {"a series over before the window",
         "BEGIN:VEVENT\nUID:o\nDTSTART;VALUE=DATE:20200106\nRRULE:FREQ=WEEKLY;UNTIL=20210101\n"
         "SUMMARY:Old\nEND:VEVENT\n",
         {},
         1},
        {"a single event in the past is kept, a series' past is not",
         "BEGIN:VEVENT\nUID:p\nDTSTART;VALUE=DATE:20200106\nSUMMARY:Then\nEND:VEVENT\n",
         {u"2020-01-06 Then"_s}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const ICalendarRead read = Read(Calendar(c.body));
        EXPECT_EQ(Shown(read), c.shown);
        EXPECT_EQ(read.outsideWindow, c.outside);
        EXPECT_EQ(read.cancelled, c.cancelled);
        // None of these series comes near the limit on occurrences, so no title may be reported as
        // cut short.
        EXPECT_EQ(read.capped, QStringList());
        EXPECT_EQ(read.unreadable, QStringList());
    }
}

TEST_F(ICalendarTest, ARepeatStopsAtItsThousandthOccurrence) {
    // The hourly event has run since 2020, but the limit counts occurrences inside the window. It
    // therefore starts at midnight on 21 December 2026, and the thousandth falls 41 days and 15
    // hours later, on 31 January.
    const ICalendarRead read = Read(Calendar(
        "BEGIN:VEVENT\nUID:h\nDTSTART:20200101T000000Z\nRRULE:FREQ=HOURLY\nSUMMARY:Tick\nEND:"
        "VEVENT\n"
        "BEGIN:VEVENT\nUID:w\nDTSTART:20270101T000000Z\nRRULE:FREQ=WEEKLY;COUNT=3\nSUMMARY:Tock\n"
        "END:VEVENT\n"));
    const QStringList shown = Shown(read);
    EXPECT_EQ(shown.filter(u"Tick"_s).size(), kMaxOccurrences);
    // The limit applies to each event by itself: the weekly one behind it still gets its three
    // dates.
    EXPECT_EQ(shown.filter(u"Tock"_s).size(), 3);
    EXPECT_EQ(shown.first(), u"2026-12-21 00:00 Tick"_s);
    // The title is reported so that the user knows which series is incomplete.
    EXPECT_EQ(read.capped, QStringList{u"Tick"_s});
}

TEST_F(ICalendarTest, BrokenFilesAreReadAsFarAsTheyGoAndWhatFailsIsNamed) {
    // A damaged event costs just itself. Month 13 and day 45 make a start unreadable, while a rule
    // that cannot be understood leaves the event with its start and its extra date.
    struct Case {
        const char* what;
        // A byte array, not a C string, so that the row with a NUL can carry bytes behind it.
        QByteArray bytes;
        bool isCalendar;
        // Counts the events found, including those that could not be used: three in the row where
        // two of them fail.
        int events;
        QStringList shown;
        // Names the event by its summary, followed by the reason.
        QStringList unreadable;
        // Set when the input ends inside a component. The event read so far is still delivered.
        // What follows a NUL is ignored, so the opening line behind it neither adds an event nor
        // sets this.
        bool truncated = false;
    } cases[] = {
        {"no calendar", "Hello, world\r\n", false, 0, {}, {}},
        {"an address card", "BEGIN:VCARD\r\nFN:Al\r\nEND:VCARD\r\n", false, 0, {}, {}},
        {"a calendar without events", Calendar(""), true, 0, {}, {}},
        {"no start, a start that is no date, a rule that is none",
         Calendar("BEGIN:VEVENT\nUID:1\nSUMMARY:Lunch\nEND:VEVENT\n"
                  "BEGIN:VEVENT\nUID:2\nDTSTART:20271345T100000\nSUMMARY:Bad date\nEND:VEVENT\n"
                  "BEGIN:VEVENT\nUID:3\nDTSTART:20270115T100000Z\nRRULE:FREQ=SOMETIMES\n"
                  "RDATE:20270116T100000Z\nSUMMARY:Odd rule\nEND:VEVENT\n"),
         true,
         3,
         {u"2027-01-15 10:00 Odd rule"_s, u"2027-01-16 10:00 Odd rule"_s},
         {u"Lunch: no start date"_s, u"Bad date: the start date cannot be read"_s}},
        {"cut off inside an event",
         "BEGIN:VCALENDAR\r\nBEGIN:VEVENT\r\nDTSTART;VALUE=DATE:20270115\r\nSUMMARY:Cut",
         true,
         1,
         {u"2027-01-15 Cut"_s},
         {},
         true},
        {"a byte-order mark, bare LF, folding and a NUL",
         QByteArray("\xEF\xBB\xBF"
                    "BEGIN:VCALENDAR\nBEGIN:VEVENT\nDTSTART;VALUE=DATE:20270115\n"
                    "SUMMARY:Fol\n ded\nEND:VEVENT\nEND:VCALENDAR\n") +
             QByteArray(1, '\0') + "BEGIN:VEVENT",
         true,
         1,
         {u"2027-01-15 Folded"_s},
         {}},
        {"control characters",
         Calendar("BEGIN:VEVENT\nUID:1\nDTSTART;VALUE=DATE:20270115\nSUMMARY:A\x01"
                  "B\x1b"
                  "C\tD\n"
                  "END:VEVENT\n"),
         true,
         1,
         {u"2027-01-15 A B C\tD"_s},
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const ICalendarRead read = Read(c.bytes);
        EXPECT_EQ(read.isCalendar, c.isCalendar);
        EXPECT_EQ(read.events, c.events);
        // Control characters come out as blanks while a tab is kept, and a folded summary is
        // joined without the fold's blank.
        EXPECT_EQ(Shown(read), c.shown);
        EXPECT_EQ(read.unreadable, c.unreadable);
        EXPECT_EQ(read.truncated, c.truncated);
    }
}

// ------------------------------------------------------------ merging

ICalendarEntry Entry(int day, const QString& text, int minute = -1) {
    // Adds the CR LF that an entry's text ends with, so that the tests can name the bare words.
    return {day, minute, text + u"\r\n"_s};
}

TEST_F(ICalendarTest, EventsAreAppendedToTheirDaysAndTheBookStaysSorted) {
    // The five events cover a day before the first, an existing day, a text that is there already,
    // a gap between two days and a day after the last.
    const QString book = Book({{100, u"Old\r\n"_s}, {300, u"Later\r\n"_s}});
    const BookMerge merge =
        MergeIntoBook(book,
                      {Entry(50, u"A"_s), Entry(100, u"B"_s), Entry(100, u"Old"_s),
                       Entry(200, u"C:~D"_s), Entry(400, u"E"_s)},
                      kTypingWarning);
    EXPECT_EQ(merge.text, Book({{50, u"A\r\n"_s},
                                {100, u"Old\r\nB\r\n"_s},
                                {200, u"C:\u02DCD\r\n"_s},
                                {300, u"Later\r\n"_s},
                                {400, u"E\r\n"_s}}));
    // The repeated \"Old\" is counted as a duplicate and not as added. The days are those that
    // gained something: 50, 100, 200 and 400.
    EXPECT_EQ(merge.added, 4);
    EXPECT_EQ(merge.duplicates, 1);
    EXPECT_EQ(merge.days, 4);

    // A last line without its line break, and a bare header, get one.
    EXPECT_EQ(MergeIntoBook(u":~100\r\nOld"_s, {Entry(100, u"B"_s)}, kTypingWarning).text,
              u":~100\r\nOld\r\nB\r\n"_s);
    EXPECT_EQ(MergeIntoBook(u":~100"_s, {Entry(100, u"B"_s)}, kTypingWarning).text,
              u":~100\r\nB\r\n"_s);
    // A line that only begins like the event is no copy of it.
    EXPECT_EQ(MergeIntoBook(u":~100\r\n10:00 Dentist at 10\r\n"_s, {Entry(100, u"10:00 Dentist"_s)},
                            kTypingWarning)
                  .added,
              1);
}

TEST_F(ICalendarTest, WhatDoesNotFitIsLeftOutFromTheFirstEventThatDoesNot) {
    // ":~100" CR LF and a text of 10 with its CR LF: 17 characters a day.
    const std::vector<ICalendarEntry> entries = {
        Entry(100, u"aaaaaaaa"_s), Entry(101, u"bbbbbbbb"_s), Entry(102, QString(200, u'c')),
        Entry(103, u"d"_s)};
    // Two days fill 34 of the 40 characters. The third needs 5 for its header, 2 for the line
    // break and 202 for its text, so it is refused and filling stops there.
    const BookMerge merge = MergeIntoBook(QString(), entries, 40);
    EXPECT_EQ(merge.text, Book({{100, u"aaaaaaaa\r\n"_s}, {101, u"bbbbbbbb\r\n"_s}}));
    ASSERT_EQ(merge.leftOut.size(), 2u);
    EXPECT_EQ(merge.leftOut[0].day, 102);
    EXPECT_EQ(merge.leftOut[1].day, 103);  // it would fit, but the book is full from 102 on
    // The text meant for the Clipboard gives each entry its date in words on a line of its own,
    // then the entry's text.
    EXPECT_EQ(LeftOutText(merge.leftOut), LongDate(102) + u"\r\n"_s + QString(200, u'c') +
                                              u"\r\n"_s + LongDate(103) + u"\r\nd\r\n"_s);
    // A book over the limit already takes nothing.
    EXPECT_EQ(MergeIntoBook(QString(50, u'x'), entries, 40).leftOut.size(), entries.size());
}

TEST_F(ICalendarTest, TheReportSaysWhatWasAddedAndWhatWasNot) {
    // Filled in by hand to bring all the notes into one report without a file that would cause
    // them. The event total of 9 does not appear in it: the first line counts what the merge
    // added.
    ICalendarRead read;
    read.events = 9;
    read.capped = {u"Tick"_s};
    read.outsideWindow = 1;
    read.cancelled = 1;
    read.unreadable = {u"Lunch: no start date"_s};
    read.unknownZones = {u"Mars/Olympus_Mons"_s};
    // The first text holds a character that the book's character set cannot represent, which the
    // merge records as a loss. The second is longer than the whole limit of 30 and is left out.
    const BookMerge merge = MergeIntoBook(
        QString(),
        {Entry(Day(2027, 1, 15), u"Caf\uFFFD"_s), Entry(Day(2027, 1, 16), QString(100, u'x'))}, 30);
    // Notes appear in a fixed order, separated by CR, with the loss of characters last.
    EXPECT_EQ(ImportReport(u"cal.ics"_s, 2, read, merge).split(u'\r'),
              (QStringList{
                  u"1 event(s) from cal.ics added to Book2 on 1 day(s)."_s,
                  u"Book2 is full: 1 event(s) from Saturday, 16 January 2027 on did not fit and "
                  "have been placed on the Clipboard."_s,
                  u"Repeats stopped after at most 1000 occurrences: Tick"_s,
                  u"1 repeating event(s) have no occurrence in the next year."_s,
                  u"1 cancelled event(s) were left out."_s,
                  u"1 event(s) could not be read: Lunch: no start date"_s,
                  u"Unknown time zone(s), their times taken as local time: Mars/Olympus_Mons"_s,
                  merge.lost.Message(),
              }));
    // Confirms that the last line compared above came from a real loss; both sides of that
    // comparison take it from the same object.
    EXPECT_TRUE(merge.lost.Any());
}

}  // namespace
