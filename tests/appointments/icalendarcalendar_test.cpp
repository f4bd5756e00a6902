// The calendar's iCalendar commands: importing a file into the shown book
// and writing the book, or a range of it, from the range window.
#include <gtest/gtest.h>

#include <QFile>

#include "appointments/appointmentcalendar.h"
#include "appointments/rangeselection.h"
#include "calendarfixture.h"
#include "platform/files.h"

using namespace Qt::StringLiterals;
using namespace calendartest;

namespace {

// Wraps the events in a calendar and turns all line feeds into CR LF at the end. Callers therefore
// write plain \\n; a CR LF passed in would come out with two carriage returns.
QByteArray Ics(const char* events) {
    QByteArray text = "BEGIN:VCALENDAR\nVERSION:2.0\nPRODID:-//Test//Test//EN\n";
    text += events;
    text += "END:VCALENDAR\n";
    return text.replace("\n", "\r\n");
}

class ICalendarCommandTest : public CalendarFixture {
protected:
    void SetUp() override {
        CalendarFixture::SetUp();
        // Written before a test calls Open, so the calendar finds one entry on the fake clock's
        // day.
        TempDataDir::Write(u"ApptDat1.dat"_s, ":~" + QByteArray::number(today) + "\r\nLunch\r\n");
    }

    // Declared before the calendar, whose constructor takes it by reference.
    ScriptedCalendarView view;
    AppointmentCalendar cal{ctx, view, clipboard, messages, launcher};
};

TEST_F(ICalendarCommandTest, ImportingAddsTheEventsToTheirDaysAndSavesTheBook) {
    TempDataDir::Write(u"work.ics"_s,
                       Ics("BEGIN:VEVENT\nUID:1\nDTSTART:20261221T100000\nSUMMARY:Dentist\n"
                           "END:VEVENT\n"
                           "BEGIN:VEVENT\nUID:2\nDTSTART;VALUE=DATE:20270115\nSUMMARY:Holiday\n"
                           "END:VEVENT\n"
                           "BEGIN:VEVENT\nUID:3\nDTSTART;VALUE=DATE:20261221\n"
                           "SUMMARY:Typed :~ in a file\nEND:VEVENT\n"));
    cal.Open();
    // The import has to store the text of the box before it adds events. Otherwise this line would
    // be missing from the saved file or lost when the box is refreshed.
    view.text = u"Lunch\nCall Bob"_s;  // typed, not stored yet
    // The blanks around the name are dropped before the file is looked for; the report shows the
    // bare name.
    prompter.Type(u" work.ics "_s);
    cal.ImportICalendar();

    EXPECT_EQ(prompter.inputPrompts, QStringList{u"Enter iCalendar file name"_s});
    EXPECT_EQ(prompter.inputDefaults, QStringList{u"Import.ics"_s});
    EXPECT_EQ(prompter.Texts(),
              QStringList{u"3 event(s) from work.ics added to Book1 on 2 day(s)."_s});
    // Events are appended below the day's own text, the one without a time before the one at
    // 10:00, although the file lists them the other way round. A \":~\" inside an event would read
    // as a day header, so its tilde becomes U+02DC, which is byte 0x98 in the file's character
    // set.
    const QByteArray expected =
        ":~" + QByteArray::number(today) +
        "\r\nLunch\r\nCall Bob\r\nTyped :\x98 in a file\r\n10:00 Dentist\r\n"
        ":~" +
        QByteArray::number(Day(2027, 1, 15)) + "\r\nHoliday\r\n";
    EXPECT_EQ(TempDataDir::Read(u"ApptDat1.dat"_s), expected);
    EXPECT_EQ(view.text, u"Lunch\nCall Bob\nTyped :\u02DC in a file\n10:00 Dentist\n"_s);
    // The scripted view only records the selection, so the test also has to tell the calendar that
    // the day changed.
    view.SelectDay(Day(2027, 1, 15));
    cal.DayChanged(Day(2027, 1, 15));
    EXPECT_EQ(view.text, u"Holiday\n"_s);

    // The same file again adds nothing; the name is offered again.
    prompter.Type(u"work.ics"_s);
    // All three events are recognised as present, which makes a repeated import harmless: the file
    // keeps exactly the same bytes.
    cal.ImportICalendar();
    EXPECT_EQ(prompter.inputDefaults.last(), u"work.ics"_s);
    EXPECT_EQ(prompter.Texts().last(),
              u"0 event(s) from work.ics added to Book1 on 0 day(s).\r"
              "3 event(s) were in the book already."_s);
    EXPECT_EQ(TempDataDir::Read(u"ApptDat1.dat"_s), expected);
}

TEST_F(ICalendarCommandTest, AFileThatCannotBeUsedChangesNothing) {
    TempDataDir::Write(u"card.vcf"_s, "BEGIN:VCARD\r\nFN:Al\r\nEND:VCARD\r\n");
    TempDataDir::Write(u"empty.ics"_s, Ics(""));
    struct Case {
        // No value stands for a cancelled prompt, which ends the command silently. An empty string
        // is an answer and leads to the message about a file that was not found.
        std::optional<QString> typed;
        QStringList texts;
    } cases[] = {
        {std::nullopt, {}},
        {u""_s, {u"Unable to find file "_s}},
        {u"nothere.ics"_s, {u"Unable to find file nothere.ics"_s}},
        {u"card.vcf"_s, {u"card.vcf is not an iCalendar file."_s}},
        {u"empty.ics"_s, {u"empty.ics holds no events."_s}},
    };
    cal.Open();
    for (const Case& c : cases) {
        // Messages pile up in the prompter, so they are cleared to compare just those of this
        // case.
        prompter.shown.clear();
        prompter.Type(c.typed);
        cal.ImportICalendar();
        EXPECT_EQ(prompter.Texts(), c.texts);
        EXPECT_EQ(TempDataDir::Read(u"ApptDat1.dat"_s),
                  ":~" + QByteArray::number(today) + "\r\nLunch\r\n");
    }
}

TEST_F(ICalendarCommandTest, WhatDoesNotFitGoesToTheClipboardAndIsReported) {
    // Two days of 20 000 characters each: the second one cannot fit.
    const QByteArray big(20000, 'x');
    // The joined byte array is a temporary that lives until the whole statement ends, so the
    // pointer handed to Ics stays valid while it is read.
    TempDataDir::Write(
        u"big.ics"_s,
        Ics(QByteArray("BEGIN:VEVENT\nUID:1\nDTSTART;VALUE=DATE:20270101\nSUMMARY:" + big +
                       "\nEND:VEVENT\n"
                       "BEGIN:VEVENT\nUID:2\nDTSTART;VALUE=DATE:20270102\n"
                       "SUMMARY:" +
                       big + "\nEND:VEVENT\n")
                .constData()));
    cal.Open();
    prompter.Type(u"big.ics"_s);
    cal.ImportICalendar();
    ASSERT_EQ(prompter.Texts().size(), 1);
    // The report puts its parts in one message separated by CR; splitting there gives one string
    // for each part.
    EXPECT_EQ(prompter.Texts().first().split(u'\r'),
              (QStringList{u"1 event(s) from big.ics added to Book1 on 1 day(s)."_s,
                           u"Book1 is full: 1 event(s) from Saturday, 2 January 2027 on did not "
                           "fit and have been placed on the Clipboard."_s}));
    // What was left out is headed by its date in words, since the day headers of the book format
    // would mean nothing to a reader.
    EXPECT_EQ(clipboard.text,
              u"Saturday, 2 January 2027\r\n"_s + QString::fromLatin1(big) + u"\r\n"_s);
    // The first big day is saved in full, and the file still stays within the limit at which
    // typing is warned about.
    EXPECT_LE(TempDataDir::Read(u"ApptDat1.dat"_s).size(), kTypingWarning);
    EXPECT_TRUE(TempDataDir::Read(u"ApptDat1.dat"_s).contains(big));
}

TEST_F(ICalendarCommandTest, TheRangeWindowWritesTheBookAsAnICalendarFile) {
    TempDataDir::Write(u"ApptDat1.dat"_s, ":~" + QByteArray::number(today) + "\r\nLunch\r\n:~" +
                                              QByteArray::number(today + 3) + "\r\nParty\r\n");
    RangeSelection selection(RangeMode::Output, 1, today, prompter, messages, launcher);
    // With the fake clock the DTSTAMP written into the file is predictable.
    selection.SetClock(&clock);
    // A name without an extension gets .ics added, as the report and the file read back below
    // show.
    prompter.Type(u"mybook"_s);
    EXPECT_EQ(selection.WriteICalendar(), RangeSelection::Step::Today);
    EXPECT_EQ(prompter.inputDefaults, QStringList{u"ApptBk1.ics"_s});
    EXPECT_EQ(prompter.Texts(), QStringList{u"2 day(s) of Book1 written to mybook.ics"_s});
    const QByteArray ics = TempDataDir::Read(u"mybook.ics"_s);
    EXPECT_TRUE(ics.startsWith("BEGIN:VCALENDAR\r\n"));
    EXPECT_TRUE(ics.contains("SUMMARY:Lunch\r\n"));
    // Three days after 21 December is the 24th, written as a plain date because book entries have
    // no start time of their own in the format.
    EXPECT_TRUE(ics.contains("DTSTART;VALUE=DATE:20261224\r\n"));
    EXPECT_TRUE(ics.contains(
        "DTSTAMP:" + clock.Now().toUTC().toString(u"yyyyMMddTHHmmssZ"_s).toLatin1() + "\r\n"));

    // Only the days picked.
    selection.ChooseSelectedDates();
    // The range runs from 22 to 26 December, so the party on the 24th is inside it and lunch on
    // the 21st is not.
    selection.Pick(today + 1);
    selection.Pick(today + 5);
    // The extension is accepted in capitals and the name is used as typed, with no second
    // extension behind it.
    prompter.Type(u"later.ICS"_s);
    EXPECT_EQ(selection.WriteICalendar(), RangeSelection::Step::Today);
    EXPECT_FALSE(TempDataDir::Read(u"later.ICS"_s).contains("Lunch"));
    EXPECT_TRUE(TempDataDir::Read(u"later.ICS"_s).contains("Party"));
}

TEST_F(ICalendarCommandTest, TheFileNameMustSuitAnICalendarFile) {
    // The contents serve as a marker: as long as they read \"keep\", nothing has replaced the
    // file.
    TempDataDir::Write(u"old.ics"_s, "keep");
    struct Case {
        std::optional<QString> typed;
        // Set just for the rows that reach the question, so no unused answer is left for a later
        // row.
        std::optional<Prompter::Answer> answer;  // to the question about an existing file
        QStringList texts;
        // Only compared with null: it tells whether the marker in old.ics must be gone. The row
        // that replaces the file comes last, because the rows before it rely on the marker.
        const char* written;  // the file that holds the calendar, if any
    } cases[] = {
        {std::nullopt, std::nullopt, {}, nullptr},
        {u"book.txt"_s,
         std::nullopt,
         {u"An iCalendar file name ends in .ics: book.txt"_s},
         nullptr},
        {u"../up.ics"_s, std::nullopt, {NotBareFileNameText(u"../up.ics"_s, u"file"_s)}, nullptr},
        {u"old.ics"_s,
         Prompter::Answer::No,
         {u"File old.ics already exists.\r\rOK to replace it?"_s},
         nullptr},
        {u"old.ics"_s,
         Prompter::Answer::Yes,
         {u"File old.ics already exists.\r\rOK to replace it?"_s,
          u"1 day(s) of Book1 written to old.ics"_s},
         "old.ics"},
    };
    for (const Case& c : cases) {
        prompter.shown.clear();
        // A new selection for each row, so no name or state from the row before takes part.
        RangeSelection selection(RangeMode::Output, 1, today, prompter, messages, launcher);
        prompter.Type(c.typed);
        if (c.answer) prompter.Next(*c.answer);
        selection.WriteICalendar();
        EXPECT_EQ(prompter.Texts(), c.texts);
        EXPECT_EQ(TempDataDir::Read(u"old.ics"_s) == "keep", c.written == nullptr);
    }
}

TEST_F(ICalendarCommandTest, WritingNeedsDatesWhenPickingAndEntriesInTheRange) {
    RangeSelection selection(RangeMode::Output, 1, today, prompter, messages, launcher);
    selection.ChooseSelectedDates();
    // Missing dates are reported and the window stays open, so the user can still pick them.
    EXPECT_EQ(selection.WriteICalendar(), RangeSelection::Step::Stay);
    // 22 and 23 December are both empty, which is a different message from having picked nothing.
    selection.Pick(today + 1);
    selection.Pick(today + 2);
    EXPECT_EQ(selection.WriteICalendar(), RangeSelection::Step::Stay);
    EXPECT_EQ(prompter.Texts(), (QStringList{u"You have not selected start and end dates"_s,
                                             u"There are no entries in the selected range"_s}));
    // Both checks come before the file name is asked for, so the user never names a file that
    // cannot be written.
    EXPECT_TRUE(prompter.inputPrompts.isEmpty());

    // The bare name relies on the data directory being the current one. With no book at all there
    // is nothing left to choose, and the result is Close instead of Stay.
    ASSERT_TRUE(QFile::remove(u"ApptDat1.dat"_s));
    RangeSelection none(RangeMode::Output, 1, today, prompter, messages, launcher);
    EXPECT_EQ(none.WriteICalendar(), RangeSelection::Step::Close);
    EXPECT_EQ(prompter.Texts().last(), u"There are no entries in Book1"_s);
}

}  // namespace
