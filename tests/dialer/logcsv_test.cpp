/*
 * Checks that a call log in its fixed-column text form becomes CSV without losing or altering a
 * call. The first tests take single date and time columns, written by the log's own functions, and
 * parse them again. The row tests build whole logs, run them through LogAsCsv and parse the bytes
 * with ReadCsv, so the writer is judged by a separate reader. The last group drives
 * LogUtils::SaveLogAs on files in the test's data folder, with typed names and answers queued
 * before the call that uses them.
 */
#include "dialer/logcsv.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QSet>

#include "base/messagecontrol.h"
#include "contextfixture.h"
#include "csvreader.h"
#include "dialer/loglines.h"
#include "dialer/logutils.h"
#include "logfixture.h"
#include "recordinglauncher.h"
#include "recordingprinter.h"
#include "scriptedmessageview.h"

// GoogleTest finds a printer by argument-dependent lookup, so this has to stand in the global
// namespace beside QString and not in the unnamed one below.
[[maybe_unused]] static void PrintTo(const QString& s, std::ostream* os) {
    *os << '"' << s.toStdString() << '"';
}

[[maybe_unused]] static void PrintTo(const QStringList& list, std::ostream* os) {
    *os << '{';
    for (const QString& s : list) PrintTo(s, os), *os << ' ';
    *os << '}';
}

namespace {

const QDate kToday(2026, 12, 20);
const QStringList kHeader{"Date", "Time", "Name", "Number", "Minutes", "Job Code"};
const QStringList kExtendedHeader = kHeader + QStringList{"Company", "City", "State", "Purpose"};

// As the log file holds it: Windows-1252, "?" for what it cannot hold.
QString Stored(const QString& text) {
    return Ansi::Decode(Ansi::Encode(text));
}

// Puts a heading before the calls, converts and reads back. EXPECT is used because ASSERT needs a
// function returning void, so after a parse error the caller still gets the table and must check
// its size before indexing.
CsvTable TableOf(const QStringList& calls, bool extended, const QLocale& locale) {
    const QByteArray csv = LogAsCsv(LogHeading(extended) + calls, extended, locale, kToday);
    CsvTable table = ReadCsv(csv);
    EXPECT_TRUE(table.error.isEmpty()) << table.error.toStdString() << "\n" << csv.toStdString();
    EXPECT_TRUE(csv.endsWith("\r\n"));
    return table;
}

TEST(LogCsvDates, EveryLocalesShortDateReadsBackAsTheDayThatWroteIt) {
    // Within the hundred years a two-digit year can tell apart: up to today,
    // the day after today a century ago, a leap day of 2000.
    const QDate days[] = {kToday,
                          kToday.addDays(-1),
                          QDate(2026, 1, 1),
                          QDate(2000, 2, 29),
                          QDate(1999, 12, 31),
                          QDate(1926, 12, 21),
                          QDate(1977, 7, 4),
                          QDate(2009, 10, 9)};
    // Locales whose dates the log file holds whole must read back; any other
    // may fail to read, but never as another day.
    const QSet<QString> mustRead{"C",     "en_US", "en_GB", "de_DE", "fr_FR", "sv_SE", "ko_KR",
                                 "bg_BG", "hu_HU", "nl_NL", "ja_JP", "pl_PL", "ru_RU", "fi_FI"};
    QSet<QString> formats;
    int read = 0;
    QList<QLocale> locales =
        QLocale::matchingLocales(QLocale::AnyLanguage, QLocale::AnyScript, QLocale::AnyTerritory);
    locales.prepend(QLocale::c());
    for (const QLocale& locale : locales) {
        const QString format = locale.dateFormat(QLocale::ShortFormat);
        const bool required =
            mustRead.contains(locale.name()) || (locale == QLocale::c() && mustRead.contains("C"));
        // Many locales share a short format, so one already tried is skipped; the required locales
        // are tested whatever their format.
        if (!required && formats.contains(format)) continue;
        formats.insert(format);
        for (const QDate& day : days) {
            // The column goes through the file's encoding first, as a reader of the log would get
            // it: letters outside Windows-1252 come back as "?" and may make the date unreadable.
            const QString column = Stored(LogDateColumn(day, locale));
            SCOPED_TRACE(locale.name().toStdString() + " " + format.toStdString() + " \"" +
                         column.toStdString() + "\"");
            // No value means the column was refused, which optional locales may do. A value has to
            // be the same day, since a wrong date in the table would go unnoticed.
            const std::optional<QDate> back = ReadLogDate(column, locale, kToday);
            if (back) {
                EXPECT_EQ(*back, day);
                ++read;
            } else {
                EXPECT_FALSE(required) << "not read back";
            }
        }
    }
    // Keeps the test from passing by refusing nearly everything: the fourteen required names over
    // eight days come to 112 reads by themselves.
    EXPECT_GT(read, 100);
}

// A two-digit year depends on today, which is why kToday is a set day and not the clock. 12/20/26
// is today and stays in 2026, while 12/21/26 would be tomorrow and becomes 1926.
TEST(LogCsvDates, ATwoDigitYearIsThisCenturyUnlessThatLiesAfterToday) {
    const QLocale us(QLocale::English, QLocale::UnitedStates);  // M/d/yy
    struct Case {
        const char* column;
        QDate expected;
    };
    // Padding blanks are ignored, but other trailing text, a four-digit year and days that do not
    // exist are refused. QDate() stands for a refusal.
    const Case cases[] = {
        {"12/20/26", QDate(2026, 12, 20)},
        {"12/21/26", QDate(1926, 12, 21)},
        {"1/1/27", QDate(1927, 1, 1)},
        {"12/19/26  ", QDate(2026, 12, 19)},
        {"2/29/00", QDate(2000, 2, 29)},
        {"6/15/99", QDate(1999, 6, 15)},
        {"6/15/00", QDate(2000, 6, 15)},
        {"2/30/26", QDate()},
        {"13/1/26", QDate()},
        {"12/20/2026", QDate()},
        {"yesterday", QDate()},
        {"", QDate()},
        {"12/20/26x", QDate()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.column);
        EXPECT_EQ(ReadLogDate(QString::fromLatin1(c.column), us, kToday).value_or(QDate()),
                  c.expected);
    }
}

TEST(LogCsvTimes, BothClocksReadBack) {
    const QLocale de(QLocale::German, QLocale::Germany);
    struct Case {
        QTime time;
        bool clock24h;
    };
    // Half past midnight and noon both show hour 12 on the 12-hour clock, so simply adding twelve
    // for PM would break them.
    for (const Case& c :
         {Case{QTime(14, 5), false}, Case{QTime(0, 30), false}, Case{QTime(12, 0), false},
          Case{QTime(9, 5), true}, Case{QTime(23, 59), true}}) {
        const QString column = LogTimeColumn(c.time, c.clock24h, de);
        SCOPED_TRACE(column.toStdString());
        EXPECT_EQ(ReadLogTime(column, de).value_or(QTime()), c.time);
    }
    EXPECT_FALSE(ReadLogTime(u"noon", de));
}

// Every awkward call line, written as the call timer writes it, comes back as
// its row.
TEST(LogCsvRows, EachCallLineIsOneRowReadBackByAnRfc4180Reader) {
    const QLocale us(QLocale::English, QLocale::UnitedStates);
    struct Case {
        const char* what;
        CallLineFields fields;
        QStringList row;
    };
    // Fills in what most cases share. elapsed is in seconds, and the defaults give no job code,
    // the 12-hour clock and whole minutes.
    auto call = [](QDate date, QTime start, const QString& name, const QString& number,
                   qint64 elapsed, const QString& job = {}, bool clock24h = false,
                   bool seconds = false) {
        return CallLineFields{date, start, name, number, elapsed, job, clock24h, seconds};
    };
    const QTime t(14, 5);
    // Whole minutes count each started one: 65 seconds give 2, 60 give 1 and 0 leaves the field
    // empty, while 725 with seconds logged gives 12:05. Names keep their first 24 characters but
    // numbers their last 18, so the 20-character number loses "+4" in front.
    const Case cases[] = {
        {"a comma in the name",
         call(kToday, t, "Jones, Bo", "555-0101", 65),
         {"2026-12-20", "14:05", "Jones, Bo", "555-0101", "2", ""}},
        {"quotes in the name",
         call(kToday, t, "Bo \"Sly\" Jones", "555-0102", 720),
         {"2026-12-20", "14:05", "Bo \"Sly\" Jones", "555-0102", "12", ""}},
        {"a line end in the name",
         call(kToday, t, "Ann\rLee", "555-0103", 60),
         {"2026-12-20", "14:05", "Ann\rLee", "555-0103", "1", ""}},
        {"seconds logged",
         call(kToday, t, "Kim", "555-0104", 725, {}, false, true),
         {"2026-12-20", "14:05", "Kim", "555-0104", "12:05", ""}},
        {"no minutes",
         call(kToday, t, "Lu", "555-0105", 0),
         {"2026-12-20", "14:05", "Lu", "555-0105", "", ""}},
        {"a job code, the 24-hour clock",
         call(kToday, QTime(9, 5), "Ng", "1-800-555-0106", 61, "ACME,01", true),
         {"2026-12-20", "09:05", "Ng", "1-800-555-0106", "2", "ACME,01"}},
        {"tomorrow a century ago",
         call(QDate(1926, 12, 21), t, "Old", "555", 60),
         {"1926-12-21", "14:05", "Old", "555", "1", ""}},
        {"yesterday",
         call(kToday.addDays(-1), QTime(0, 1), "New", "555", 60),
         {"2026-12-19", "00:01", "New", "555", "1", ""}},
        {"a long name and number, cut as the log cuts them",
         call(kToday, t, "Abcdefghijklmnopqrstuvwxyz0123", "+44 20 7946 0958 123", 60),
         {"2026-12-20", "14:05", "Abcdefghijklmnopqrstuvwx", "4 20 7946 0958 123", "1", ""}},
        {"accents",
         call(kToday, t, "M\u00fcller, J\u00fcrgen", "555", 60),
         {"2026-12-20", "14:05", "M\u00fcller, J\u00fcrgen", "555", "1", ""}},
    };
    QStringList lines;
    for (const Case& c : cases) lines << Stored(NormalLogLine(CallLineColumns(c.fields, us)));
    // A blank line is no call; a line edited by hand keeps what it holds.
    lines << ""
          << QStringLiteral("yesterday").leftJustified(10) +
                 QStringLiteral("noon").leftJustified(10) +
                 QStringLiteral("Someone").leftJustified(24) +
                 QStringLiteral("555").rightJustified(18);
    const CsvTable table = TableOf(lines, false, us);
    // One row for each case, plus the header and the hand-edited line; the blank line adds none.
    // It is an ASSERT because the checks below index into the records.
    ASSERT_EQ(table.records.size(), std::size(cases) + 2);
    EXPECT_EQ(table.records[0], kHeader);
    for (size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(cases[i].what);
        EXPECT_EQ(table.records[i + 1], cases[i].row);
    }
    // A date or time that cannot be parsed is passed on as text. The line ends after 62 columns
    // (10 + 10 + 24 + 18), so minutes and job code come out empty.
    EXPECT_EQ(table.records.back(), (QStringList{"yesterday", "noon", "Someone", "555", "", ""}));
}

TEST(LogCsvRows, AnExtendedLogGivesItsCompanyCityStateAndPurpose) {
    const QLocale gb(QLocale::English, QLocale::UnitedKingdom);  // dd/MM/yyyy, cut to yy
    const QString columns = CallLineColumns(
        {kToday, QTime(16, 45), "Smith, Al", "555-0199", 725, "JOB-7", true, true}, gb);
    const QStringList lines{
        ExtendedLogLine(columns, "Acme, Inc. \"West\"", "Springfield", "IL", "Quote \"Q-7\", rush"),
        ExtendedLogLine(columns, "", "", "", ""),
    };
    const CsvTable table = TableOf(lines, true, gb);
    ASSERT_EQ(table.records.size(), 3);
    EXPECT_EQ(table.records[0], kExtendedHeader);
    EXPECT_EQ(table.records[1],
              (QStringList{"2026-12-20", "16:45", "Smith, Al", "555-0199", "12:05", "JOB-7",
                           "Acme, Inc. \"West\"", "Springfield", "IL", "Quote \"Q-7\", rush"}));
    EXPECT_EQ(table.records[2], (QStringList{"2026-12-20", "16:45", "Smith, Al", "555-0199",
                                             "12:05", "JOB-7", "", "", "", ""}));

    // A normal log whose mode was switched later holds extended lines too:
    // their columns are not dropped.
    const CsvTable mixed = TableOf({NormalLogLine(columns), lines[0]}, false, gb);
    ASSERT_EQ(mixed.records.size(), 3);
    EXPECT_EQ(mixed.records[0], kExtendedHeader);
    EXPECT_EQ(mixed.records[1].mid(6), (QStringList{"", "", "", ""}));
    EXPECT_EQ(mixed.records[2][9], "Quote \"Q-7\", rush");
}

TEST(LogCsvRows, AnEmptyLogIsTheHeaderRowAlone) {
    EXPECT_EQ(LogAsCsv(LogHeading(false), false, QLocale::c(), kToday),
              "Date,Time,Name,Number,Minutes,Job Code\r\n");
    EXPECT_EQ(LogAsCsv({}, true, QLocale::c(), kToday),
              "Date,Time,Name,Number,Minutes,Job Code,Company,City,State,Purpose\r\n");
}

// "Save Logs" with a name ending in ".csv".
class LogCsvSaveTest : public ContextFixture {
protected:
    LogCsvSaveTest()
        : ContextFixture(QDateTime(kToday, QTime(9, 30))),
          messages(ctx.ini, prompter, messageView),
          logs(ctx, launcher, messages, printer, us) {}

    void WriteLog(int book, const QStringList& lines) {
        TempDataDir::Write(LogFileNameOf(book), LogBytes(lines));
    }
    // The seconds flag is left out of the braces and stays false, so 725 seconds give 13 and not
    // 12:05.
    QString Line(const QString& name, qint64 elapsed, QDate date = kToday) {
        return NormalLogLine(
            CallLineColumns({date, QTime(10, 15), name, "555-0100", elapsed, {}, false}, us));
    }

    // Members are built in the order declared, whatever the initialiser list says, so this and the
    // recording doubles must stay above logs, which is constructed from them.
    const QLocale us{QLocale::English, QLocale::UnitedStates};
    ScriptedMessageView messageView;
    MessageControl messages;
    RecordingLauncher launcher;
    RecordingPrinter printer;
    LogUtils logs;
};

TEST_F(LogCsvSaveTest, ANameEndingInCsvSavesTheCallsAsATable) {
    const QStringList log =
        LogHeading(false, 2) + QStringList{Line("Smith, Al", 60), Line("Brown, Jo", 725)};
    WriteLog(2, log);
    // The upper-case ending has to count as .csv too, and success is silent: no message may be
    // shown.
    prompter.Type(QStringLiteral("Billing.CSV"));
    logs.SaveLogAs(2);
    EXPECT_TRUE(prompter.shown.empty());
    const CsvTable table = ReadCsv(TempDataDir::Read(QStringLiteral("Billing.CSV")));
    ASSERT_TRUE(table.error.isEmpty()) << table.error.toStdString();
    EXPECT_EQ(table.records,
              (QList<QStringList>{kHeader,
                                  {"2026-12-20", "10:15", "Smith, Al", "555-0100", "1", ""},
                                  {"2026-12-20", "10:15", "Brown, Jo", "555-0100", "13", ""}}));
    EXPECT_EQ(TempDataDir::Read(LogFileNameOf(2)), LogBytes(log));

    // A ".txt" name still copies the log as it stands.
    prompter.Type(QStringLiteral("copy.txt"));
    logs.SaveLogAs(2);
    EXPECT_EQ(TempDataDir::Read(QStringLiteral("copy.txt")), LogBytes(log));
}

TEST_F(LogCsvSaveTest, SortedByNameTheRowsComeInTheOrderOfTheSortedCopy) {
    ctx.settings.SortLogsByName = true;
    // The two Smith calls show what follows the name in the sort: 12/19 comes before 12/20. The
    // small b of "brown" must still sort between "Adams" and "Smith", which plain character codes
    // would not give.
    WriteLog(1, LogHeading(false) + QStringList{Line("Smith, Al", 60, kToday.addDays(-1)),
                                                Line("brown, Jo", 120), Line("Smith, Al", 180),
                                                Line("Adams", 240)});
    prompter.Type(QStringLiteral("byname.csv"));
    logs.SaveLogAs(1);
    const CsvTable table = ReadCsv(TempDataDir::Read(QStringLiteral("byname.csv")));
    ASSERT_TRUE(table.error.isEmpty()) << table.error.toStdString();
    QStringList order;
    // The indexes are those of the normal column order, which the table keeps although sorting
    // puts the name in front.
    for (const QStringList& row : table.records.mid(1))
        order << row[2] + " " + row[0] + " " + row[4];
    EXPECT_EQ(order, (QStringList{"Adams 2026-12-20 4", "brown, Jo 2026-12-20 2",
                                  "Smith, Al 2026-12-19 1", "Smith, Al 2026-12-20 3"}));
}

TEST_F(LogCsvSaveTest, TheBooksExtendedModeGivesTheExtendedColumns) {
    // An extended book has bit book - 1 set.
    ctx.settings.LogModeBits = 1 << 2;  // book 3
    const QString columns = CallLineColumns({kToday, QTime(8, 0), "Lee", "555", 60, {}, false}, us);
    WriteLog(3, LogHeading(true, 3) +
                    QStringList{ExtendedLogLine(columns, "Acme", "Rome", "NY", "Order, \"big\"")});
    prompter.Type(QStringLiteral("ext.csv"));
    logs.SaveLogAs(3);
    const CsvTable table = ReadCsv(TempDataDir::Read(QStringLiteral("ext.csv")));
    ASSERT_TRUE(table.error.isEmpty()) << table.error.toStdString();
    EXPECT_EQ(table.records, (QList<QStringList>{kExtendedHeader,
                                                 {"2026-12-20", "08:00", "Lee", "555", "1", "",
                                                  "Acme", "Rome", "NY", "Order, \"big\""}}));
}

TEST_F(LogCsvSaveTest, WhatStopsATextCopyStopsATableAndKeepsTheOldFile) {
    TempDataDir::Write(QStringLiteral("old.csv"), "keep me");
    logs.SaveLogAs(1);  // no log
    EXPECT_EQ(prompter.Texts(), QStringList{"File Vokatel1.txt does not exist."});

    QStringList broken = LogHeading(false) + QStringList{Line("Smith, Al", 60)};
    // Index 3 is the column header line. Without "Name" in it the log cannot be sorted, which
    // matters once sorting is switched on below.
    broken[3] = QStringLiteral("Date");
    WriteLog(1, broken);
    prompter.shown.clear();
    prompter.Type(QStringLiteral("old.csv"));
    prompter.Next(Prompter::Answer::No);
    logs.SaveLogAs(1);
    EXPECT_EQ(prompter.Texts(),
              (QStringList{"File old.csv already exists.\r\rDelete it first?", "File NOT saved"}));

    // A heading the sort cannot use: nothing is saved.
    ctx.settings.SortLogsByName = true;
    prompter.shown.clear();
    prompter.Type(QStringLiteral("old.csv"));
    // This time replacing the file is agreed to, yet the sort fails, so old.csv may be given up
    // only once the new content is ready.
    prompter.Next(Prompter::Answer::Yes);
    logs.SaveLogAs(1);
    ASSERT_EQ(prompter.shown.size(), 2u);
    EXPECT_TRUE(prompter.shown[1].text.startsWith("Unable to sort by Name."));
    EXPECT_EQ(TempDataDir::Read(QStringLiteral("old.csv")), "keep me");

    // A file that cannot be written is reported and left as it was.
    ctx.settings.SortLogsByName = false;
    // A folder under the target name makes opening it for writing fail. The write error has to be
    // the one message, with no question about an existing file before it.
    QDir().mkdir(QStringLiteral("taken.csv"));
    prompter.shown.clear();
    prompter.Type(QStringLiteral("taken.csv"));
    logs.SaveLogAs(1);
    ASSERT_EQ(prompter.shown.size(), 1u);
    EXPECT_EQ(prompter.shown[0].icon, Prompter::Icon::Exclamation);
    EXPECT_TRUE(QFileInfo(QStringLiteral("taken.csv")).isDir());
}

}  // namespace
