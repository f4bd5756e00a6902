// The help files and the sample import file shipped in data/.
#include <gtest/gtest.h>

#include <QFile>
#include <QRegularExpression>

#include "extras/helptopics.h"

namespace {

// A failed open is recorded but does not end the test, since ASSERT cannot be used in a function
// that returns a value; readAll() on the unopened file then yields an empty array.
QByteArray Shipped(const QString& name) {
    QFile f(QStringLiteral(VOKATEL_DATA_DIR "/") + name);
    EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << name.toStdString();
    return f.readAll();
}

QStringList AllNames(const HelpTopicFile& file) {
    QStringList names;
    for (const HelpTopic& t : file.topics()) names << t.name;
    return names;
}

// Every topic the Help buttons and menu items ask for, with its file.
struct Wanted {
    const char* topic;
    // Counts from 1: files[w.file - 1] below takes kMainName for 1 and kReadName for 2, so the
    // order of that array must not change.
    int file;
};
const Wanted kTable[] = {
    {"Speed Keys", 1},
    {"GETTING STARTED", 1},
    {"DISCLAIMER", 2},
    {"OVERVIEW", 2},
    {"OverView", 2},
    {"Calendar", 2},
    {"Change Colors", 2},
    {"Search Books", 2},
    {"World Clock", 2},
    {"VendInfo", 2},
    {"Vokari Version Changes", 2},
    {"Speed Dialing", 2},
    {"Calling Card", 2},
    {"Vokari Options", 1},
    {"Other Programs", 2},
    {"N(otes)", 1},
    {"Select Delete Range", 2},
    {"Alarm", 1},
    {"Change System Time", 1},
    {"Add Name", 1},
    {"Job Codes", 1},
    {"Print Envelopes", 1},
    {"Com Port Setup", 1},
    {"Password", 1},
};

TEST(ShippedHelpFilesTest, EveryRequestedTopicOpensAtItselfInItsFile) {
    const HelpTopicFile files[] = {
        HelpTopicFile(HelpTopicFile::Decode(Shipped(HelpFile::kMainName))),
        HelpTopicFile(HelpTopicFile::Decode(Shipped(HelpFile::kReadName))),
    };
    for (const Wanted& w : kTable) {
        const QString topic = QString::fromLatin1(w.topic);
        SCOPED_TRACE(topic.toStdString());
        EXPECT_EQ(HelpFileOfTopic(topic), w.file);
        // The viewer opens at the first listed topic containing the request,
        // so that one has to be the topic itself.
        const QStringList names = AllNames(files[w.file - 1]);
        const int row = FirstContaining(names, topic);
        ASSERT_GE(row, 0);
        EXPECT_EQ(names[row], topic);
    }
    // HelpFileOfTopic falls back to the main file for a topic it does not know, so a file 1 topic
    // dropped from its table would still pass above. Comparing the sizes catches that, and also a
    // new table entry without a row here.
    EXPECT_EQ(HelpTopicTable().size(), std::size(kTable));
    for (const HelpTopicFile& file : files) {
        const QStringList names = AllNames(file);
        // The viewer's own Help menu asks for these two topics while either file may be shown, so
        // both files need them.
        for (const char* own : {"Display SubTopics", "OutPut Topic"}) {
            const int row = FirstContaining(names, QString::fromLatin1(own));
            ASSERT_GE(row, 0) << own;
            EXPECT_EQ(names[row], QString::fromLatin1(own));
        }
    }
}

TEST(ShippedHelpFilesTest, FilesAreWellFormedWindowsTextWithCrLf) {
    for (const QString& name : {HelpFile::kMainName, HelpFile::kReadName}) {
        SCOPED_TRACE(name.toStdString());
        const QByteArray bytes = Shipped(name);
        ASSERT_FALSE(bytes.isEmpty());
        EXPECT_TRUE(bytes.endsWith("\r\n"));
        // Each CR LF holds one of both characters, so equal counts leave no bare LF here and no
        // bare CR on the next line: "a\r\nb\n" would give 2 against 1.
        EXPECT_EQ(bytes.count("\n"), bytes.count("\r\n"));
        EXPECT_EQ(bytes.count("\r"), bytes.count("\r\n"));
        const HelpTopicFile file(HelpTopicFile::Decode(bytes));
        const QString& text = file.text();
        // Decode turns CR LF into a single '\n'. This first marker has no line break before it,
        // which is why the count below adds 1.
        EXPECT_TRUE(text.startsWith(HelpTopicFile::kMarker + QLatin1Char('\n')));
        // A marker stands alone on its line, and nowhere else.
        EXPECT_EQ(text.count(HelpTopicFile::kMarker),
                  text.count(QLatin1Char('\n') + HelpTopicFile::kMarker + QLatin1Char('\n')) + 1);
        // A marker without a name ends the topic list early, so equal counts show that the list
        // reached the last marker.
        EXPECT_EQ(static_cast<qsizetype>(file.topics().size()), text.count(HelpTopicFile::kMarker));
        QStringList seen;
        for (int i = 0; i < static_cast<int>(file.topics().size()); ++i) {
            const HelpTopic& t = file.topics()[static_cast<size_t>(i)];
            SCOPED_TRACE(t.name.toStdString());
            EXPECT_FALSE(t.name.contains(QLatin1Char('\n')));
            EXPECT_FALSE(t.name.trimmed().isEmpty());
            // Compared without outer blanks, so a sub-topic " Alarm" would clash with a main topic
            // "Alarm".
            EXPECT_FALSE(seen.contains(t.name.trimmed()));
            seen << t.name.trimmed();
            // Some text beyond the name line.
            EXPECT_GT(t.textEnd - t.textStart, t.name.size() + 40);
        }
        EXPECT_FALSE(file.topics().front().IsSubTopic());
        for (const QString& line : text.split(QLatin1Char('\n'))) EXPECT_LE(line.size(), 72);
    }
}

TEST(ShippedSampleImportTest, EveryLineHoldsTheThirteenQuotedFieldsTheHelpNames) {
    const QByteArray bytes = Shipped(QStringLiteral("SmplImpt.txt"));
    ASSERT_TRUE(bytes.endsWith("\r\n"));
    EXPECT_EQ(bytes.count("\n"), bytes.count("\r\n"));
    // Dropping the final CR LF first keeps split() from adding an empty last line, which would
    // fail the pattern.
    QList<QByteArray> lines = bytes.chopped(2).split('\n');
    ASSERT_GE(lines.size(), 3);
    // Last, First, Company, Addr1, City, State, Zip, Country, Ph1 and its
    // identifier, Ph2 and its identifier, Remarks.
    const QRegularExpression form(QStringLiteral("^\"[^\",]*\"(,\"[^\",]*\"){12}$"));
    int companyNamed = 0;
    for (QByteArray line : lines) {
        // Splitting at '\n' leaves the CR on each line but the last, whose CR went with
        // chopped(2).
        if (line.endsWith('\r')) line.chop(1);
        SCOPED_TRACE(line.toStdString());
        // One quoted field plus 12 more, each led by a comma, makes 13. A comma inside the quotes
        // fails the match too.
        EXPECT_TRUE(form.match(QString::fromLatin1(line)).hasMatch());
        if (line.startsWith("\"\",\"\",\"")) ++companyNamed;
    }
    EXPECT_EQ(companyNamed, 1);  // the entry whose company becomes its name

    const QString help = HelpTopicFile::Decode(Shipped(HelpFile::kMainName));
    EXPECT_TRUE(help.contains(QStringLiteral(
        "  Last, First, Company, Addr1, City, State, Zip, Country,\n  Ph1, 2 (the second phone), "
        "Remarks\n")));
}

}  // namespace
