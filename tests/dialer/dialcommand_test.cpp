#include "dialer/dialcommand.h"

#include <gtest/gtest.h>

namespace {

TEST(PhoneWords, LettersBecomeKeypadDigits) {
    struct Case {
        const char* text;
        const char* digits;
        bool replaced;
    };
    const Case cases[] = {
        {"1-800-GO-CAB", "1-800-46-222", true},
        {"ABCDEFGHIJKLMNOPQRSTUVWXYZ", "2223334445556667Q77888999Z", true},
        // The number stays as typed with its "~"; the dial drops the "~" later.
        {"~1-800-GO-CAB", "~1-800-GO-CAB", false},
        {"  555-012  ", "555-012", false},
        {"QZ qz go-cab", "QZ qz go-cab", false},  // no key for Q and Z; lower case stays
        {" Call 1-800-FLOWERS ", "2all 1-800-3569377", true},
        {"", "", false},
        {"\u00C4BC", "\u00C422", true},  // only A..Z count as letters
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        bool replaced = !c.replaced;
        EXPECT_EQ(PhoneWordsToDigits(QString::fromUtf8(c.text), &replaced),
                  QString::fromUtf8(c.digits));
        EXPECT_EQ(replaced, c.replaced);
    }
}

TEST(CommandText, DropsEveryCharacterBelowThirtyTwo) {
    QString all;
    for (char16_t c = 0; c < 40; ++c) all += QChar(c);
    EXPECT_EQ(CommandText(all), QStringLiteral(" !\"#$%&'"));
    EXPECT_EQ(CommandText(u"555\r\nATH1\x1b;"), QStringLiteral("555ATH1;"));
    EXPECT_EQ(CommandText(u"\u00E9*#,"), QStringLiteral("\u00E9*#,"));
}

}  // namespace
