#include <gtest/gtest.h>

#include "qtprint.h"
#include "platform/codec.h"

TEST(Codec, EveryByteRoundTripsThroughOneCharacter) {
    QByteArray all;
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

TEST(Codec, UnencodableCharactersBecomeOneQuestionMarkEach) {
    struct Case {
        QString text;
        QByteArray bytes;
    } cases[] = {
        {QString::fromUtf8("a\u0100b"), "a?b"},         // Latin Extended-A
        {QString::fromUtf8("x\U0001F600y"), "x?y"},     // emoji: a surrogate pair, one "?"
        {QString::fromUtf8("\u4E2D\u6587"), "??"},
        {QString(QChar(0xD800)) + QLatin1Char('z'), "?z"},  // lone high surrogate
        {QString(QChar(0xDC00)), "?"},                      // lone low surrogate
    };
    for (const Case& c : cases) EXPECT_EQ(Ansi::Encode(c.text), c.bytes) << c.text.toStdString();
}
