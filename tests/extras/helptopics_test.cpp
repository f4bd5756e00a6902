/*
 * Checks how the bytes of a help file become a list of topics and how a requested topic is found.
 * Decode turns bytes into text with plain '\n' breaks, HelpTopicFile splits that text at its
 * markers, and TopicText gives one topic's text with the closing line added. FirstContaining then
 * picks a row from the names, and HelpFileOfTopic says which file to look in. The expected values
 * are tables of cases, traced by SCOPED_TRACE.
 */
#include "extras/helptopics.h"

#include <gtest/gtest.h>

namespace {

QStringList Names(const HelpTopicFile& f) {
    QStringList names;
    for (const HelpTopic& t : f.topics()) names << t.name;
    return names;
}

// Added straight after the topic's text with no line break of its own, so for a last topic without
// a final break it lands on the same line as the text.
const QString kEnd = QString(45, QLatin1Char(' ')) + QStringLiteral("--- End of Topic ---");

TEST(HelpTopicFileTest, ListsTopicsInFileOrderAndEachTextRunsToTheNextMarker) {
    struct Case {
        const char* what;
        QByteArray bytes;
        // Names keep their leading blank, which marks a sub-topic, while the shown text drops it:
        // " Beta Sub" here goes with "Beta Sub:\nsecond\n" below.
        QStringList names;
        QStringList texts;  // TopicText without the end marker
    };
    const Case cases[] = {
        {"no marker", "Just some text: with a colon.\r\n", {}, {}},
        {"empty file", "", {}, {}},
        {"topics and a sub-topic, CR LF",
         "preamble\r\n.TOPIC:\r\nAlpha:\r\nfirst\r\n.TOPIC:\r\n Beta Sub:\r\nsecond\r\n"
         ".TOPIC:\r\nGamma:\r\nlast line without break",
         {"Alpha", " Beta Sub", "Gamma"},
         {"Alpha:\nfirst\n", "Beta Sub:\nsecond\n", "Gamma:\nlast line without break"}},
        {"LF only, lone CR",
         ".TOPIC:\nOne:\ra\n.TOPIC:\nTwo:\nb\n",
         {"One", "Two"},
         {"One:\na\n", "Two:\nb\n"}},
        {"blanks after the marker, name on the marker's line",
         ".TOPIC:  \r\nOne:x\r\n.TOPIC:Two: y",
         {"One", "Two"},
         {"One:x\n", "Two: y"}},
        {"a marker without a name ends the list",
         ".TOPIC:\r\nOne:a\r\n.TOPIC:\r\nno colon",
         {"One"},
         {"One:a\n"}},
        {"marker at the very end", ".TOPIC:\r\nOne:a\r\n.TOPIC:", {"One"}, {"One:a\n"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const HelpTopicFile file(HelpTopicFile::Decode(c.bytes));
        EXPECT_EQ(Names(file), c.names);
        // Must stop the test on a mismatch, because the loop passes indexes up to texts.size() - 1
        // to TopicText.
        ASSERT_EQ(file.topics().size(), static_cast<size_t>(c.texts.size()));
        for (int i = 0; i < c.texts.size(); ++i) {
            EXPECT_EQ(file.TopicText(i), c.texts[i] + kEnd);
        }
        // An index one past the last topic gives an empty string, without even the closing line;
        // for a file with no topics that index is 0.
        EXPECT_EQ(file.TopicText(static_cast<int>(file.topics().size())), QString());
    }
}

TEST(HelpTopicFileTest, SubTopicsAndTrailingBlanksAreTrimmedOnlyForTheShownText) {
    const HelpTopicFile file(HelpTopicFile::Decode(".TOPIC:\r\n   Deep One  :\r\ntext\r\n"));
    ASSERT_EQ(file.topics().size(), 1u);
    EXPECT_EQ(file.topics()[0].name, QStringLiteral("   Deep One  "));
    EXPECT_TRUE(file.topics()[0].IsSubTopic());
    EXPECT_TRUE(file.TopicText(0).startsWith(QStringLiteral("Deep One  :\ntext\n")));
}

TEST(HelpTopicFileTest, DecodesWindows1252) {
    // Byte 0x80 is the euro sign in Windows-1252 but a control character in Latin-1, so this tells
    // the two apart. The blank and the colon also end the hex escapes.
    const HelpTopicFile file(HelpTopicFile::Decode(".TOPIC:\r\nCaf\xe9 \x80:\r\n"));
    ASSERT_EQ(file.topics().size(), 1u);
    EXPECT_EQ(file.topics()[0].name, QStringLiteral("Caf\u00e9 \u20ac"));
}

TEST(HelpTopicFileTest, AMegabyteFileWithTwoThousandTopicsIsListedWhole) {
    QByteArray bytes;
    bytes.reserve(1100000);
    const QByteArray body(480, 'x');
    for (int i = 0; i < 2000; ++i) {
        bytes += ".TOPIC:\r\n";
        // Multiples of 3 become main topics and the rest start with a blank: 0, 3, ... 1998 makes
        // the 667 expected below. The "Topic 1:" inside each body follows no marker and must not
        // be listed.
        bytes += (i % 3 ? " Sub " : "Topic ") + QByteArray::number(i) + ":\r\n";
        bytes += body + " see Topic 1: here\r\n";
    }
    ASSERT_GT(bytes.size(), 1000000);
    const HelpTopicFile file(HelpTopicFile::Decode(bytes));
    QStringList names;
    for (const HelpTopic& t : file.topics()) {
        if (!t.IsSubTopic()) names << t.name;
    }
    EXPECT_EQ(file.topics().size(), 2000u);
    EXPECT_EQ(names.size(), 667);
}

TEST(FirstContainingTest, FindsTheFirstNameHoldingTheRequestCaseSensitive) {
    const QStringList names{QStringLiteral("Overview"), QStringLiteral(" Calendar Keys"),
                            QStringLiteral("Calendar"), QStringLiteral("Alarm")};
    struct Case {
        QString wanted;
        int row;
    };
    const Case cases[] = {
        {QStringLiteral("Calendar"), 1},    // a sub-topic that merely contains it comes first
        {QStringLiteral("  Calendar"), 1},  // leading blanks of the request are dropped
        {QStringLiteral("calendar"), -1},   // letter case counts
        {QStringLiteral("Alarm"), 3},
        {QStringLiteral("Nothing"), -1},
        {QString(), 0},  // no request: the first topic
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.wanted.toStdString());
        EXPECT_EQ(FirstContaining(names, c.wanted), c.row);
    }
    // An empty request picks row 0 only if there is a row; an empty list gives -1.
    EXPECT_EQ(FirstContaining({}, QString()), -1);
}

// Blanks around the request are ignored, and an unknown topic falls back to the main file. The
// user's own file has no fixed name, so NameOf gives an empty string for it.
TEST(HelpFileOfTopicTest, MapsTheCallersTopicsToTheirFiles) {
    EXPECT_EQ(HelpFileOfTopic(QStringLiteral("Add Name")), HelpFile::kMain);
    EXPECT_EQ(HelpFileOfTopic(QStringLiteral("Select Delete Range")), HelpFile::kRead);
    EXPECT_EQ(HelpFileOfTopic(QStringLiteral("OverView")), HelpFile::kRead);
    EXPECT_EQ(HelpFileOfTopic(QStringLiteral(" Password ")), HelpFile::kMain);
    EXPECT_EQ(HelpFileOfTopic(QStringLiteral("Something else")), HelpFile::kMain);
    EXPECT_EQ(HelpFile::NameOf(HelpFile::kMain), QStringLiteral("VokaHelp.hlp"));
    EXPECT_EQ(HelpFile::NameOf(HelpFile::kRead), QStringLiteral("VokaRead.hlp"));
    EXPECT_EQ(HelpFile::NameOf(HelpFile::kUser), QString());
}

}  // namespace
