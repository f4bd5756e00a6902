/*
 * Pins down how the raw text of an appointment book becomes a readable listing, and when no
 * listing is made. The first test feeds book text straight to the builder; the second goes through
 * book files and the work file Vokatemp.tmp, and also checks the messages. Expected headings are
 * formatted with the default locale, so they hold on a machine with other regional settings.
 */
#include "appointments/apptoutput.h"

#include <gtest/gtest.h>

#include <QLocale>

#include "appointments/daynumber.h"
#include "scriptedprompter.h"
#include "tempdatadir.h"

using namespace Qt::StringLiterals;

namespace {

QString Heading(int day) {
    return u">> "_s + QLocale().toString(DateOfDay(day), QLocale::LongFormat) + u" <<\r\n"_s;
}

// Day 20 has an empty line inside its text, which must not be taken for the end of the entry.
const QString kBook = u":~-2\r\nold\r\n:~10\r\na\r\n:~20\r\nb1\r\n\r\nb3\r\n:~30\r\nc1\r\nc2\r\n"_s;

TEST(ApptOutput, ListsTheDaysOfTheRange) {
    struct Case {
        const char* name;
        std::optional<DayRange> range;
        std::optional<QString> expected;
    } cases[] = {
        {"entire book", std::nullopt,
         Heading(-2) + u"\r\nold\r\n\r\n"_s + Heading(10) + u"\r\na\r\n\r\n"_s + Heading(20) +
             u"\r\nb1\r\n\r\nb3\r\n\r\n"_s + Heading(30) + u"\r\nc1\r\nc2\r\n"_s},
        {"one day in the middle", DayRange{11, 29}, Heading(20) + u"\r\nb1\r\n\r\nb3\r\n"_s},
        {"only the last day", DayRange{25, 40}, Heading(30) + u"\r\nc1\r\nc2\r\n"_s},
        {"a single day", DayRange{10, 10}, Heading(10) + u"\r\na\r\n"_s},
        {"negative days", DayRange{-5, 0}, Heading(-2) + u"\r\nold\r\n"_s},
        {"nothing in range", DayRange{31, 99}, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A blank line parts two days but does not follow the last one, so the expected text
        // depends on which day ends the range.
        EXPECT_EQ(BuildApptOutput(kBook, c.range), c.expected);
    }
    // A last line without its line break is listed all the same.
    EXPECT_EQ(BuildApptOutput(u":~30\r\nc1\r\nc2"_s, DayRange{30, 30}),
              Heading(30) + u"\r\nc1\r\nc2\r\n"_s);
}

TEST(ApptOutput, WritesTheWorkFileOrSaysWhyNot) {
    TempDataDir dir;
    ScriptedPrompter prompter;
    EXPECT_EQ(WriteApptOutput(3, std::nullopt, prompter), OutputResult::NoEntries);
    // An empty file has to count as no entries, just like the absent file before it.
    TempDataDir::Write("apptdat3.DAT", "");
    EXPECT_EQ(WriteApptOutput(3, std::nullopt, prompter), OutputResult::NoEntries);
    EXPECT_EQ(prompter.Texts(), QStringList(2, u"There are no entries in Book3"_s));

    // The byte e9 must come out as the same single byte, so the listing is Latin-1 and not UTF-8.
    TempDataDir::Write("apptdat3.DAT", ":~10\r\ncaf\xe9\r\n");
    ASSERT_EQ(WriteApptOutput(3, DayRange{1, 10}, prompter), OutputResult::Written);
    EXPECT_EQ(TempDataDir::Read("Vokatemp.tmp"), Heading(10).toLatin1() + "\r\ncaf\xe9\r\n");

    // An earlier listing does not survive an output with nothing to list.
    EXPECT_EQ(WriteApptOutput(3, DayRange{11, 20}, prompter), OutputResult::NothingInRange);
    EXPECT_EQ(prompter.Texts().back(), u"There are no entries in the selected range"_s);
    EXPECT_FALSE(TempDataDir::Exists("Vokatemp.tmp"));
}

}  // namespace
