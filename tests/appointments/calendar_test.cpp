/*
 * Runs the appointment window's logic against a scripted view, prompter, clock and launcher, with
 * real book files in a data directory. A test writes a book, opens the calendar, acts as the user
 * through clicks, typing and commands, then checks the view, the messages and the saved bytes.
 * Text typed into the box passes into the book in memory when the calendar moves on, and reaches
 * the file when the book is saved. The view uses bare line feeds while book and file use CR LF, so
 * offsets and texts differ between the two sides.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include "appointments/appointmentcalendar.h"
#include "appointments/calendarlogic.h"
#include "appointments/daytext.h"
#include "calendarfixture.h"

using namespace Qt::StringLiterals;
using namespace calendartest;

namespace {

// A book file of (day, text) entries; each text ends in CR LF already.
QByteArray BookBytes(const std::vector<std::pair<int, QString>>& entries) {
    QByteArray out;
    for (const auto& [day, text] : entries)
        out += ":~" + QByteArray::number(day) + "\r\n" + text.toLatin1();
    return out;
}

// Fills the main window's name and number before any test opens the calendar, since opening is the
// moment that settles which insert buttons are enabled.
class CalendarTest : public CalendarFixture {
protected:
    void SetUp() override {
        CalendarFixture::SetUp();
        ctx.main.nameText = u"Smith, Al"_s;
        ctx.main.numberText = u"555-1234"_s;
    }

    void WriteBook(int n, const std::vector<std::pair<int, QString>>& entries) {
        TempDataDir::Write(u"ApptDat%1.dat"_s.arg(n), BookBytes(entries));
    }
    // What a click on a day of the calendar does.
    void Click(int day) {
        // The view changes its selected day before the calendar is told, the order a real click
        // has; the box still holds the old day's text at that point, ready to be stored.
        view.SelectDay(day);
        cal.DayChanged(day);
    }
    // The user's typing: the box holds `text`, the caret at its end.
    void Type(const QString& text) {
        // Text and caret are set in the view first, so the calendar finds the box as the user left
        // it when it hears of the typing.
        view.text = text;
        view.caret = text.size();
        cal.Typed(text);
    }
    static QByteArray File(int n) { return TempDataDir::Read(u"ApptDat%1.dat"_s.arg(n)); }

    ScriptedCalendarView view;
    // Declared after the view because it is built on it, and so destroyed before it.
    AppointmentCalendar cal{ctx, view, clipboard, messages, launcher};

    const int dec2 = Day(2026, 12, 2);
    const int dec24 = Day(2026, 12, 24);
    const int jan5 = Day(2027, 1, 5);
    // Four days in ascending order, with Bob four times on three of them. The first day has no
    // Bob, so a search for him has to skip an entry.
    void WriteBobBook() {
        WriteBook(1, {{dec2, u"dentist\r\n"_s},
                      {today, u"call Bob\r\n"_s},
                      {dec24, u"party for Bob\r\nbring Bob a gift\r\n"_s},
                      {jan5, u"Bob returns\r\n"_s}});
    }
};

TEST(DayMarkingsTest, WeekendsFollowTheWeekdayOnBothSidesOfDayZero) {
    // Day 0 (30 December 1899) lies inside the first month; the formula has
    // to agree with the real weekdays before, across and after it.
    for (const QDate first :
         {QDate(1899, 11, 1), QDate(1899, 12, 1), QDate(1900, 1, 1), QDate(1900, 3, 1),
          QDate(1927, 5, 1), QDate(2026, 12, 1), QDate(2027, 2, 1), QDate(2028, 2, 1)}) {
        SCOPED_TRACE(first.toString(Qt::ISODate).toStdString());
        // Without entries the markings show weekdays as 1 and weekend days as 2. The first date is
        // day -59, where the remainder operator of C++ gives negative results, so a plain
        // remainder by 7 would go wrong there.
        const std::vector<int> m = DayMarkings(DayNumber(first), first.daysInMonth(), {});
        ASSERT_EQ(m.size(), static_cast<size_t>(first.daysInMonth()));
        for (int i = 1; i <= first.daysInMonth(); ++i) {
            // Qt counts Monday as 1 and Sunday as 7, so 6 and above is the weekend.
            const int weekday = first.addDays(i - 1).dayOfWeek();
            EXPECT_EQ(m[static_cast<size_t>(i - 1)], weekday >= 6 ? 2 : 1) << "day " << i;
        }
    }
}

// Entries just outside the month must be ignored: 30 November and 1 January would fall one place
// before and one place after December's 31 markings. An entry also outranks the weekend, as 19
// December 2026 is a Saturday and still gets 3.
TEST(DayMarkingsTest, EntriesMarkTheirDayOfTheShownMonthOnly) {
    struct Case {
        QDate first;
        std::vector<QDate> entries;
        std::vector<int> marked;  // days of the month with marking 3
    } cases[] = {
        {QDate(2026, 12, 1),
         {QDate(2026, 11, 30), QDate(2026, 12, 1), QDate(2026, 12, 19), QDate(2026, 12, 31),
          QDate(2027, 1, 1)},
         {1, 19, 31}},
        // Before day 0: negative day numbers, and day 0 itself (a Saturday).
        {QDate(1899, 12, 1),
         {QDate(1899, 11, 30), QDate(1899, 12, 1), QDate(1899, 12, 30), QDate(1899, 12, 31)},
         {1, 30, 31}},
        {QDate(1900, 1, 1), {QDate(1899, 12, 31), QDate(1900, 1, 1), QDate(1900, 1, 31)}, {1, 31}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.first.toString(Qt::ISODate).toStdString());
        std::vector<int> days;
        for (const QDate& d : c.entries) days.push_back(DayNumber(d));
        const std::vector<int> m = DayMarkings(DayNumber(c.first), c.first.daysInMonth(), days);
        for (int i = 1; i <= c.first.daysInMonth(); ++i) {
            // Days without an entry may be 1 or 2, so for them the check is just that they are not
            // 3; the weekday test covers the rest.
            const bool entry = std::find(c.marked.begin(), c.marked.end(), i) != c.marked.end();
            if (entry)
                EXPECT_EQ(m[static_cast<size_t>(i - 1)], 3) << "day " << i;
            else
                EXPECT_NE(m[static_cast<size_t>(i - 1)], 3) << "day " << i;
        }
    }
}

TEST_F(CalendarTest, OpeningShowsTheDefaultBookAtToday) {
    WriteBook(2, {{dec2, u"dentist\r\n"_s}, {today, u"call Bob\r\nat noon\r\n"_s}});
    // Settings have to be in place before Open, which reads the book number, week start and clock
    // format from them.
    ctx.settings.ApptBook = 2;
    ctx.settings.FirstDayOfWeek = 2;
    ctx.Clock24h = false;
    cal.Open();

    EXPECT_EQ(view.caption, u"Vokari Appointment Book2"_s);
    EXPECT_EQ(view.selectedDay, today);
    EXPECT_EQ(view.text, u"call Bob\nat noon\n"_s);
    EXPECT_EQ(view.caret, view.text.size());
    EXPECT_EQ(view.focus, 0);  // nothing takes the focus while loading
    EXPECT_EQ(view.firstDay, 2);
    EXPECT_FALSE(view.clock24);
    EXPECT_EQ(view.datePanel, LongDate(today) + u"    (Bk2)"_s);
    EXPECT_EQ(view.Marking(2), 3);
    EXPECT_EQ(view.Marking(21), 3);
    EXPECT_EQ(view.Marking(19), 2);  // a Saturday
    EXPECT_EQ(view.Marking(22), 1);
    EXPECT_FALSE(cal.IsLoading());
    EXPECT_TRUE(prompter.shown.empty());
}

TEST_F(CalendarTest, EmptyMainWindowBoxesDisableTheirInsertButtonsForGood) {
    struct Case {
        QString name, number;
        // The address button goes with the name box: an empty name disables both, while an empty
        // number disables the phone button alone.
        std::array<bool, 4> enabled;  // time, name, phone, address
    } cases[] = {
        {u"Smith, Al"_s, u"555"_s, {true, true, true, true}},
        {QString(), u"555"_s, {true, false, true, false}},
        {u"Smith, Al"_s, QString(), {true, true, false, true}},
    };
    for (const Case& c : cases) {
        ScriptedCalendarView v;
        // Each case needs a calendar of its own, because the buttons are settled once, on opening,
        // and neither going to today nor changing books settles them anew.
        AppointmentCalendar calendar(ctx, v, clipboard, messages, launcher);
        ctx.main.nameText = c.name;
        ctx.main.numberText = c.number;
        calendar.Open();
        // Filling the main window later changes nothing.
        ctx.main.nameText = u"Later"_s;
        ctx.main.numberText = u"999"_s;
        calendar.GoToToday();
        calendar.OpenBook(2);
        EXPECT_EQ(v.insertEnabled, c.enabled)
            << c.name.toStdString() << "/" << c.number.toStdString();
        ASSERT_TRUE(calendar.Close());
    }
}

TEST_F(CalendarTest, ClickingAnotherDayStoresTheShownOneAndSwitchingBackShowsIt) {
    WriteBobBook();
    cal.Open();
    Type(u"call Bob\nand Ann"_s);
    Click(dec24);
    EXPECT_EQ(view.text, u"party for Bob\nbring Bob a gift\n"_s);
    EXPECT_EQ(view.datePanel, LongDate(dec24) + u"    (Bk1)"_s);
    EXPECT_GT(view.focus, 0);
    Click(today);
    // Storing a day ends its last line with a line break, so the text comes back with one more
    // than was typed.
    EXPECT_EQ(view.text, u"call Bob\nand Ann\n"_s);
    // Kept in memory until the book is saved.
    EXPECT_EQ(File(1), BookBytes({{dec2, u"dentist\r\n"_s},
                                  {today, u"call Bob\r\n"_s},
                                  {dec24, u"party for Bob\r\nbring Bob a gift\r\n"_s},
                                  {jan5, u"Bob returns\r\n"_s}}));

    // A new day is marked once the calendar moves on; clearing a day unmarks it.
    const int dec22 = Day(2026, 12, 22);
    Click(dec22);
    Type(u"new"_s);
    Click(dec2);
    EXPECT_EQ(view.Marking(22), 3);
    // Blanks alone count as no text, so storing this removes the entry of 2 December instead of
    // keeping an empty one.
    Type(u"  "_s);
    Click(jan5);
    EXPECT_EQ(view.month, QDate(2027, 1, 1));
    EXPECT_EQ(view.Marking(5), 3);
    // January is on display after the last click; the marking of 2 December can be read again once
    // December is shown. The day is a Wednesday and falls back to 1.
    Click(today);
    EXPECT_EQ(view.Marking(2), 1);

    ASSERT_TRUE(cal.Close());
    // Closing writes what was held in memory: 2 December is gone, and 22 December stands in day
    // order although it was typed last.
    EXPECT_EQ(File(1), BookBytes({{today, u"call Bob\r\nand Ann\r\n"_s},
                                  {dec22, u"new\r\n"_s},
                                  {dec24, u"party for Bob\r\nbring Bob a gift\r\n"_s},
                                  {jan5, u"Bob returns\r\n"_s}}));
}

TEST_F(CalendarTest, InsertButtonsPutTheirTextAtTheCaret) {
    // Address parts carry trailing blanks, as fixed-width record fields do. The padding of the
    // second part and the city must not reach the box, where the expected gaps are three blanks
    // and then two.
    ctx.selection.DialRecord.Addr1 = u"12 Main St   "_s;
    ctx.selection.DialRecord.Addr2 = u"Apt 4"_s.leftJustified(25);
    ctx.selection.DialRecord.City = u"Springfield"_s.leftJustified(20);
    cal.Open();
    // Carets count a line break in the view as one character: in "ab", break, "cd" the caret 3
    // stands before "cd", and the nine characters of the name move it to 12. The second case has
    // its caret at 5 in an empty box; the text goes in at 0 and the caret ends at 8.
    struct Case {
        QString box;
        qsizetype caret;
        int button;
        QString text;
        qsizetype caretAfter;
    } cases[] = {
        {QString(), 0, AppointmentCalendar::kPrintName, u"Smith, Al"_s, 9},
        {QString(), 5, AppointmentCalendar::kPrintPhone, u"555-1234"_s, 8},
        {u"lunch"_s, 0, AppointmentCalendar::kPrintPhone, u"555-1234lunch"_s, 8},
        {u"ab\ncd"_s, 3, AppointmentCalendar::kPrintName, u"ab\nSmith, Alcd"_s, 12},
        {u"x"_s, 1, AppointmentCalendar::kPrintAddress, u"x12 Main St   Apt 4  Springfield"_s, 32},
        {u"at "_s, 3, AppointmentCalendar::kPrintTime, u"at 10:00"_s, 8},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.box.toStdString());
        view.text = c.box;
        view.caret = c.caret;
        // The counter is compared before and after, because each insertion must hand the focus
        // back to the box exactly once.
        const int focus = view.focus;
        cal.Insert(c.button);
        EXPECT_EQ(view.text, c.text);
        EXPECT_EQ(view.caret, c.caretAfter);
        EXPECT_EQ(view.focus, focus + 1);
        // Inserted text must reach the book as typing does, with CR LF line breaks. The copy is
        // there because replace changes the string it is called on.
        EXPECT_EQ(cal.Book().BoxText(), QString(c.text).replace(u"\n"_s, u"\r\n"_s));
    }
}

TEST_F(CalendarTest, PrintTimeDropsTheSecondsInEveryTimeFormat) {
    // The 59 seconds would show up in the result if they were cut in the wrong place or rounded
    // into the minutes.
    clock.Set(QDateTime(QDate(2026, 12, 21), QTime(15, 4, 59)));
    struct Case {
        QLocale locale;
        QString expected;
    } cases[] = {
        {QLocale::c(), u"15:04"_s},
        {QLocale(QLocale::English, QLocale::UnitedStates), u"3:04 PM"_s},
        {QLocale(QLocale::German, QLocale::Germany), u"15:04"_s},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.locale.name().toStdString());
        // The locale changes while the calendar exists, so Insert has to format with the default
        // locale of the moment. In the American format the seconds stand before "PM", which must
        // survive the cut.
        QLocale::setDefault(c.locale);
        // Only the text is emptied; the caret stays where the last round left it, past the end of
        // the box.
        view.text.clear();
        cal.Insert(AppointmentCalendar::kPrintTime);
        EXPECT_EQ(view.text, c.expected);
    }
    // A format without seconds loses its minutes all the same.
    EXPECT_EQ(TimeWithoutSeconds(u"15:04"_s), u"15"_s);
}

TEST_F(CalendarTest, TodayStoresTheShownDayAndComesBackToToday) {
    WriteBobBook();
    cal.Open();
    Click(dec2);
    Type(u"dentist at 9"_s);
    clock.Set(QDateTime(QDate(2026, 12, 24), QTime(8, 0)));  // the window stayed open
    // Today is read from the clock again here and not remembered from Open, so the calendar lands
    // on the 24th. The unsaved text of 2 December must be stored before the move, as the last
    // check shows.
    cal.GoToToday();
    EXPECT_EQ(view.selectedDay, dec24);
    EXPECT_EQ(cal.TodayDay(), dec24);
    EXPECT_EQ(view.text, u"party for Bob\nbring Bob a gift\n"_s);
    EXPECT_EQ(view.caret, view.text.size());
    Click(dec2);
    EXPECT_EQ(view.text, u"dentist at 9\n"_s);
}

TEST_F(CalendarTest, FindAndAgainWalkTheHitsThroughTheCalendar) {
    WriteBobBook();
    cal.Open();
    prompter.Type(u"Bob"_s);
    cal.Find();
    EXPECT_EQ(prompter.inputPrompts, QStringList{u"Enter search string"_s});

    // Starts are offsets in the view's text. On 24 December the first line with its single line
    // feed takes 14 characters and "bring " six more, giving 20; counted with CR LF it would be
    // 21, one too far to the right.
    struct Hit {
        int day;
        qsizetype start;
    } hits[] = {{today, 5}, {dec24, 10}, {dec24, 20}, {jan5, 0}};
    for (size_t i = 0; i < std::size(hits); ++i) {
        SCOPED_TRACE(i);
        // Find already goes to the first hit by itself, so Again is called from the second one on.
        if (i > 0) cal.Again();
        EXPECT_EQ(view.selectedDay, hits[i].day);
        ASSERT_TRUE(view.selection);
        EXPECT_EQ(*view.selection, std::make_pair(hits[i].start, qsizetype{3}));
        EXPECT_EQ(view.datePanel, LongDate(hits[i].day) + u"    (Bk1)"_s);
    }
    EXPECT_TRUE(prompter.shown.empty());
    cal.Again();
    EXPECT_EQ(prompter.Texts(), QStringList{u"Nothing found matching: 'Bob' in book1"_s});
    EXPECT_EQ(view.selectedDay, jan5);
    EXPECT_EQ(prompter.busyDepth, 0);

    // A hit in a header line shows its day with nothing selected.
    prompter.Type(u":~%1"_s.arg(dec24));
    cal.Find();
    EXPECT_EQ(view.selectedDay, dec24);
    EXPECT_FALSE(view.selection);

    // Cancel, and an empty string, do nothing.
    const int shown = view.selectedDay;
    prompter.Type(std::nullopt);
    cal.Find();
    prompter.Type(QString());
    cal.Find();
    // The empty string replaced the earlier one, so Again has nothing to look for and must stay
    // silent; the one message counted below is the earlier "Nothing found".
    cal.Again();
    EXPECT_EQ(view.selectedDay, shown);
    EXPECT_EQ(prompter.shown.size(), 1u);
}

TEST_F(CalendarTest, WhatWasJustTypedIsFound) {
    WriteBobBook();
    cal.Open();
    Click(dec2);
    Type(u"dentist\nthen Zoe"_s);
    Click(jan5);
    Type(u"Bob returns\nZoe too"_s);
    prompter.Type(u"Zoe"_s);
    // The text of 5 January is still just in the box. Find must store it without starting from it:
    // the search begins at the front of the book, so 2 December comes first.
    cal.Find();
    EXPECT_EQ(view.selectedDay, dec2);
    // "dentist" and its line feed take 8 characters and "then " five more, which gives 13.
    EXPECT_EQ(view.selection, std::make_pair(qsizetype{13}, qsizetype{3}));
    cal.Again();
    EXPECT_EQ(view.selectedDay, jan5);
    EXPECT_EQ(view.text, u"Bob returns\nZoe too\n"_s);
}

TEST_F(CalendarTest, StatusCountsTheDaysWithEntries) {
    WriteBobBook();
    cal.Open();
    Click(Day(2026, 12, 30));
    Type(u"new year's eve eve"_s);
    // Status has to count the text still in the box: four stored days and the one just typed make
    // 5. Emptying the box for 2 December then brings it to 4, again without a click in between.
    cal.Status();
    Click(dec2);
    Type(QString());
    cal.Status();
    cal.OpenBook(3);
    cal.Status();
    EXPECT_EQ(prompter.Texts(),
              (QStringList{u"5 day(s) in Book1 have entries"_s, u"4 day(s) in Book1 have entries"_s,
                           u"0 day(s) in Book3 have entries"_s}));
}

TEST_F(CalendarTest, OpeningAnotherBookSavesTheOpenOneAndGoesToToday) {
    WriteBobBook();
    WriteBook(2, {{dec24, u"book two\r\n"_s}});
    cal.Open();
    Click(dec2);
    Type(u"dentist moved"_s);
    cal.OpenBook(2);
    EXPECT_EQ(view.caption, u"Vokari Appointment Book2"_s);
    EXPECT_EQ(view.selectedDay, today);
    EXPECT_EQ(view.text, QString());
    EXPECT_EQ(view.datePanel, LongDate(today) + u"    (Bk2)"_s);
    // Changing books saved the old one. Its first entry is enough to show that, since 2 December
    // is the earliest day.
    EXPECT_TRUE(File(1).startsWith(BookBytes({{dec2, u"dentist moved\r\n"_s}})));
    Click(dec24);
    EXPECT_EQ(view.text, u"book two\n"_s);
    // The default book stays what the options say.
    EXPECT_EQ(ctx.settings.ApptBook, 1);
    EXPECT_EQ(File(2), BookBytes({{dec24, u"book two\r\n"_s}}));
}

TEST_F(CalendarTest, TheWeekStartIsSharedAndKeptInSettingsRecordTwoOnClosing) {
    cal.Open();
    EXPECT_EQ(view.firstDay, 1);
    cal.StartWeekOn(2);
    EXPECT_EQ(view.firstDay, 2);
    // The new week start goes at once into the shared settings and the main window, while the
    // options record on disk keeps the old value until the window closes.
    EXPECT_EQ(ctx.settings.FirstDayOfWeek, 2);
    EXPECT_EQ(ctx.main.firstDayOfWeek, 2);
    EXPECT_GT(refreshes, 0);
    EXPECT_EQ(OptionsRecord().Spare2.trimmed(), u"1"_s);  // written when the window closes

    Type(u"closing saves"_s);
    ASSERT_TRUE(cal.Close());
    EXPECT_EQ(OptionsRecord().Spare2.trimmed(), u"2"_s);
    EXPECT_EQ(File(1), BookBytes({{today, u"closing saves\r\n"_s}}));
    EXPECT_TRUE(cal.IsClosed());
    // A second Close succeeds without doing the work again, so callers need not check whether the
    // window is closed already.
    EXPECT_TRUE(cal.Close());  // once only
    EXPECT_TRUE(prompter.shown.empty());
}

TEST_F(CalendarTest, ABookThatCannotBeSavedKeepsTheWindowOpen) {
    // A directory where the book file should be: the save fails.
    cal.Open();
    ASSERT_TRUE(QDir().mkdir(u"ApptDat1.dat"_s));
    Type(u"do not lose me"_s);
    EXPECT_FALSE(cal.Close());
    EXPECT_FALSE(cal.IsClosed());
    ASSERT_FALSE(prompter.shown.empty());
    EXPECT_EQ(prompter.shown.back().title, u"Error"_s);
    ASSERT_TRUE(QDir().rmdir(u"ApptDat1.dat"_s));
    // After the obstacle is removed the same text can be saved, which shows that the failed
    // attempt lost nothing and left the calendar usable.
    EXPECT_TRUE(cal.Close());
    EXPECT_EQ(File(1), BookBytes({{today, u"do not lose me\r\n"_s}}));
}

TEST_F(CalendarTest, TheDeletionsSayWhenTheBookHasNoFile) {
    cal.Open();
    cal.DeleteSingleDay();
    cal.DeleteRangeOfDates();
    cal.DeleteAllEntries();
    // Output gives the same message as the three deletions. The test for a file comes before the
    // range window, so none of them opens it.
    cal.OutputBookEntries();
    EXPECT_EQ(prompter.Texts(), QStringList(4, u"There are no entries in Book1"_s));
    EXPECT_TRUE(view.rangeCaptions.isEmpty());
}

TEST_F(CalendarTest, DeletingTheShownDayAsksFirst) {
    WriteBobBook();
    cal.Open();
    Click(dec24);
    // After No the calendar must still show the 24th, since the second round deletes that same day
    // without another click.
    for (Prompter::Answer answer : {Prompter::Answer::No, Prompter::Answer::Yes}) {
        prompter.Next(answer);
        cal.DeleteSingleDay();
    }
    ASSERT_EQ(prompter.shown.size(), 2u);
    const Prompter::Message& q = prompter.shown[0];
    EXPECT_EQ(q.text, u"Are you sure you want to delete ALL entries in Book1 for "_s +
                          LongDate(dec24) + u" ?"_s);
    EXPECT_EQ(q.buttons, Prompter::Buttons::YesNo);
    EXPECT_EQ(q.icon, Prompter::Icon::Exclamation);
    EXPECT_EQ(q.defaultButton, Prompter::Answer::No);
    EXPECT_EQ(view.selectedDay, today);
    Click(dec24);
    EXPECT_EQ(view.text, QString());
    EXPECT_NE(view.Marking(24), 3);
    ASSERT_TRUE(cal.Close());
    EXPECT_EQ(File(1), BookBytes({{dec2, u"dentist\r\n"_s},
                                  {today, u"call Bob\r\n"_s},
                                  {jan5, u"Bob returns\r\n"_s}}));
}

TEST_F(CalendarTest, DeletingEverythingRemovesTheFile) {
    WriteBobBook();
    cal.Open();
    // Answers are queued before the call that asks, because the prompter replies from its script
    // while the command is running.
    prompter.Next(Prompter::Answer::No);
    cal.DeleteAllEntries();
    EXPECT_TRUE(TempDataDir::Exists(u"ApptDat1.dat"_s));
    EXPECT_EQ(view.text, u"call Bob\n"_s);
    prompter.Next(Prompter::Answer::Yes);
    cal.DeleteAllEntries();
    EXPECT_EQ(prompter.Texts(),
              QStringList(
                  2, u"Are you sure you want to delete ALL entries in your appointment book1?"_s));
    EXPECT_EQ(prompter.shown[1].defaultButton, Prompter::Answer::No);
    EXPECT_FALSE(TempDataDir::Exists(u"ApptDat1.dat"_s));
    EXPECT_EQ(view.text, QString());
    EXPECT_NE(view.Marking(2), 3);
    // Closing saves the book again, and a book without entries must not bring the deleted file
    // back.
    ASSERT_TRUE(cal.Close());
    EXPECT_FALSE(TempDataDir::Exists(u"ApptDat1.dat"_s));
}

TEST_F(CalendarTest, DeletingARangeTakesItFromTheRangeWindowAndAsks) {
    WriteBobBook();
    cal.Open();
    Click(dec24);
    Type(u"typed before the deletion"_s);

    // Left without a range: back to today, nothing asked.
    cal.DeleteRangeOfDates();
    EXPECT_EQ(view.rangeCaptions, QStringList{u"Appointment Book1  Delete"_s});
    EXPECT_EQ(view.selectedDay, today);
    EXPECT_TRUE(prompter.shown.empty());
    EXPECT_TRUE(File(1).contains("typed before the deletion"));  // saved first

    // Stands in for the user of the range window and stays set for both calls below. Picking two
    // days makes them the ends of the range, and Act then tells the window to close.
    view.onRange = [this](RangeSelection& s) {
        EXPECT_EQ(s.Mode(), RangeMode::Delete);
        EXPECT_EQ(s.Today(), today);
        s.Pick(today);
        s.Pick(dec24);
        EXPECT_EQ(s.Act(), RangeSelection::Step::Close);
    };
    prompter.Next(Prompter::Answer::No);
    cal.DeleteRangeOfDates();
    ASSERT_EQ(prompter.shown.size(), 1u);
    EXPECT_EQ(prompter.shown[0].text,
              u"Are you sure you want to delete ALL entries in Book1 from "_s + ShortDate(today) +
                  u" thru "_s + ShortDate(dec24) + u" ?"_s);
    EXPECT_EQ(prompter.shown[0].defaultButton, Prompter::Answer::No);
    // Answering No leaves the entries alone, although the range had been chosen.
    EXPECT_EQ(cal.Book().EntryDays(), (std::vector<int>{dec2, today, dec24, jan5}));

    prompter.Next(Prompter::Answer::Yes);
    cal.DeleteRangeOfDates();
    // Both ends belong to the range: the entries of the 21st and the 24th are gone, their
    // neighbours outside it remain.
    EXPECT_EQ(cal.Book().EntryDays(), (std::vector<int>{dec2, jan5}));
    EXPECT_EQ(view.selectedDay, today);
    EXPECT_EQ(view.text, QString());
    EXPECT_EQ(view.Marking(2), 3);
    EXPECT_NE(view.Marking(24), 3);
    ASSERT_TRUE(cal.Close());
    EXPECT_EQ(File(1), BookBytes({{dec2, u"dentist\r\n"_s}, {jan5, u"Bob returns\r\n"_s}}));
}

TEST_F(CalendarTest, OutputGoesThroughTheRangeWindowToTheEditor) {
    WriteBobBook();
    cal.Open();
    Type(u"call Bob\nand Ann"_s);
    // No day is picked, so the range window must start out with the entire book selected; Act then
    // reports the step that goes to today.
    view.onRange = [this](RangeSelection& s) {
        EXPECT_EQ(s.Mode(), RangeMode::Output);
        EXPECT_TRUE(s.EntireBook());
        EXPECT_EQ(s.Act(), RangeSelection::Step::Today);
    };
    cal.OutputBookEntries();
    EXPECT_EQ(view.rangeCaptions, QStringList{u"Appointment Book1  Output"_s});
    EXPECT_EQ(notices.texts, QStringList{RangeSelection::NoticeText()});
    ASSERT_EQ(launcher.opened.size(), 1u);
    EXPECT_EQ(launcher.opened[0].opener, RecordingLauncher::Opener::Editor);
    EXPECT_EQ(launcher.opened[0].fileName, u"Vokatemp.tmp"_s);
    // What was typed is saved before the listing is made from the file.
    EXPECT_TRUE(TempDataDir::Read(u"Vokatemp.tmp"_s).contains("call Bob\r\nand Ann\r\n"));
    // Back on today, the box shows the saved text with the line break that storing added.
    EXPECT_EQ(view.text, u"call Bob\nand Ann\n"_s);
    EXPECT_TRUE(prompter.shown.empty());
}

}  // namespace
