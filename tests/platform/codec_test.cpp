/*
 * Checks the conversion between Unicode text and one-byte characters, in which 0x80 is the euro
 * sign as in Windows-1252 and each of the 256 byte values decodes to a character of its own.
 * Encode is the lossy direction: what has no byte becomes "?", Holds tells whether that would
 * happen, and LostCharacters gathers the names of the fields concerned into one message. Excerpt
 * stands apart from this and shortens long text without splitting a surrogate pair.
 */
#include "platform/codec.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "platform/prompter.h"
#include "qtprint.h"

TEST(Codec, EveryByteRoundTripsThroughOneCharacter) {
    QByteArray all;
    // The counter is an int because a byte-sized one would wrap before 256 and the loop would not
    // end.
    for (int b = 0; b < 256; ++b) all.append(static_cast<char>(b));
    const QString text = Ansi::Decode(all);
    ASSERT_EQ(text.size(), 256);
    EXPECT_EQ(Ansi::Encode(text), all);
    for (int b = 0; b < 256; ++b) {
        const char byte = static_cast<char>(b);
        EXPECT_EQ(Ansi::Encode(Ansi::Decode(QByteArrayView(&byte, 1))), QByteArray(1, byte))
            << "byte " << b;
    }
}

// Both directions are compared with fixed bytes, since matching mistakes in Encode and Decode
// would still pass a round trip.
TEST(Codec, KnownCharacters) {
    struct Case {
        const char* utf8;
        QByteArray bytes;
    } cases[] = {
        {"\u20AC", QByteArray("\x80", 1)},         // euro sign
        {"M\u00FCller", QByteArray("M\xFCller")},  // u umlaut is 0xFC
        {"\u2026", QByteArray("\x85", 1)},         // ellipsis
        {"\u0178", QByteArray("\x9F", 1)},         // Y diaeresis
        {"\u00A0", QByteArray("\xA0", 1)},         // no-break space
        {"", QByteArray()},
    };
    for (const Case& c : cases) {
        const QString text = QString::fromUtf8(c.utf8);
        EXPECT_EQ(Ansi::Encode(text), c.bytes) << c.utf8;
        EXPECT_EQ(Ansi::Decode(c.bytes), text) << c.utf8;
    }
}

// A lone surrogate costs one "?" and does not swallow its neighbour: 0xD800 followed by "z" gives
// "?z".
TEST(Codec, UnencodableCharactersBecomeOneQuestionMarkEach) {
    struct Case {
        QString text;
        QByteArray bytes;
    } cases[] = {
        {QString::fromUtf8("a\u0100b"), "a?b"},      // Latin Extended-A
        {QString::fromUtf8("x\U0001F600y"), "x?y"},  // emoji: a surrogate pair, one "?"
        {QString::fromUtf8("\u4E2D\u6587"), "??"},
        {QString(QChar(0xD800)) + QLatin1Char('z'), "?z"},  // lone high surrogate
        {QString(QChar(0xDC00)), "?"},                      // lone low surrogate
    };
    for (const Case& c : cases) EXPECT_EQ(Ansi::Encode(c.text), c.bytes) << c.text.toStdString();
}

TEST(Codec, HoldsTellsWhetherEncodeKeepsEveryCharacter) {
    struct Case {
        const char* utf8;
        bool holds;
    } cases[] = {
        {"", true},
        {"Plain text, 123", true},
        {"\u20AC M\u00FCller \u2026 \u0178", true},  // all of them have a byte
        {"\xC2\x81", true},                          // a C1 control stands for its byte
        {"\u0141\u00F3d\u017A", false},              // Polish L with stroke
        {"\u0080", false},                           // the euro's byte, not the euro
        {"\xF0\x9F\x93\x9E", false},                 // a telephone receiver, outside the BMP
    };
    for (const Case& c : cases) {
        const QString text = QString::fromUtf8(c.utf8);
        SCOPED_TRACE(c.utf8);
        EXPECT_EQ(Ansi::Holds(text), c.holds);
        // A "?" in the bytes proves a loss only when the text had none itself. A new case must
        // therefore not mix a real "?" with an unencodable character: Holds would be false while
        // the right side is true.
        EXPECT_EQ(Ansi::Holds(text), !Ansi::Encode(text).contains('?') || text.contains(u'?'));
    }
}

TEST(LostCharacters, NamesEachFieldOnceInTheOrderChecked) {
    const QString lossy = QString::fromUtf8("\u0141\u00F3d\u017A");
    struct Case {
        std::vector<std::pair<const char*, QString>> checks;
        const char* message;
    } cases[] = {
        {{{"Name", QStringLiteral("Anna")}}, ""},
        {{{"City", lossy}}, "Some characters of City cannot be stored and were saved as \"?\"."},
        {{{"Name", lossy}, {"City", QStringLiteral("Oslo")}, {"Remarks", lossy}},
         "Some characters of Name and Remarks cannot be stored and were saved as \"?\"."},
        {{{"Name", lossy}, {"Addr 1", lossy}, {"Name", lossy}, {"Zip", lossy}},
         "Some characters of Name, Addr 1 and Zip cannot be stored and were saved as \"?\"."},
    };
    for (const Case& c : cases) {
        LostCharacters lost;
        for (const auto& [field, text] : c.checks) lost.Check(QString::fromLatin1(field), text);
        // An empty expected message stands for a case in which nothing was lost.
        EXPECT_EQ(lost.Any(), *c.message != 0);
        EXPECT_EQ(lost.Message(), QString::fromLatin1(c.message));
    }
}

TEST(Excerpt, LongTextIsCutToSixtyCharactersAndAnEllipsis) {
    const QString sixty(60, u'a');
    EXPECT_EQ(Excerpt(QString()), QString());
    EXPECT_EQ(Excerpt(sixty), sixty);
    EXPECT_EQ(Excerpt(sixty + u'b'), sixty + QChar(0x2026));
    EXPECT_EQ(Excerpt(QString(1000000, u'x')).size(), 61);
    // A character outside the BMP is not cut in half.
    const QString receiver = QString::fromUtf8("\xF0\x9F\x93\x9E");
    // The receiver takes two UTF-16 units, the 60th and 61st, so a cut after 60 would keep only
    // its first half. The whole character goes instead, leaving 59 letters and the ellipsis.
    const QString text = QString(59, u'a') + receiver + QStringLiteral("tail");
    EXPECT_EQ(Excerpt(text), QString(59, u'a') + QChar(0x2026));
}
