/*
 * Feeds phone links to ParsePhoneLink and checks the two fields of its result, number and error,
 * of which exactly one is filled in these cases. The accepted links are compared with the exact
 * text to dial, the refused ones with a part of the reason given. Two further tests cover how a
 * refusal quotes a hostile or huge link and which program arguments IsPhoneLink takes for links at
 * all. The tables hold the rules, so a new case is normally one more row.
 */
#include "app/phonelink.h"

#include <gtest/gtest.h>

namespace {

struct Good {
    const char* link;
    const char* number;
};

TEST(PhoneLink, NumbersOfTelAndCalltoLinksReachTheBoxAsTheyAreDialled) {
    // Percent codes are decoded and the visual marks dropped: "%2B1%20555%200100" reads as "+1 555
    // 0100" and gives "+15550100". Of the parameters only ext adds to the number, behind a comma;
    // isub and phone-context leave no trace. The last two rows sit right on the limit of 25
    // characters: 25 digits, and 20 digits plus a comma plus 4.
    const Good cases[] = {
        {"tel:+1-555-0100", "+15550100"},
        {"TEL:+1.555.0100", "+15550100"},
        {"tel:+1 (555) 010-0", "+15550100"},
        {"tel:%2B1%20555%200100", "+15550100"},
        {"tel:(+44) 20 7946 0958", "+442079460958"},
        // The extension follows a pause, once the line has answered.
        {"tel:+1-201-555-0123;ext=1234", "+12015550123,1234"},
        {"tel:+1-201-555-0123;EXT=1-2", "+12015550123,12"},
        {"tel:555-0100;isub=%31234;ext=7", "5550100,7"},
        // Where a local number belongs is nothing to dial.
        {"tel:7042;phone-context=example.com", "7042"},
        {"tel:863-1234;phone-context=+1-914-555", "8631234"},
        // Phone words stay letters, in capitals, for Dial to convert.
        {"tel:+1-800-go-cab", "+1800GOCAB"},
        {"tel:*31#555,,12", "*31#555,,12"},
        {"callto:+15550100", "+15550100"},
        {"callto://+1-555-0100/", "+15550100"},
        {"CallTo:5550100", "5550100"},
        {"tel:1234567890123456789012345", "1234567890123456789012345"},
        {"tel:12345678901234567890;ext=1234", "12345678901234567890,1234"},
    };
    for (const Good& c : cases) {
        const PhoneLink parsed = ParsePhoneLink(c.link);
        EXPECT_EQ(parsed.number, c.number) << c.link;
        EXPECT_EQ(parsed.error, "") << c.link;
    }
}

struct Bad {
    const char* link;
    const char* says;  // part of the refusal
};

TEST(PhoneLink, ALinkHoldingAnythingButANumberIsRefusedWithItsReason) {
    // The last two rows are one character over the limit: 26 digits, and 21 digits plus a comma
    // plus 4, so the comma and the extension count too. An encoded semicolon (%3B) is refused
    // rather than read as the start of a parameter. The é row is split into two literals because
    // the hex escape would otherwise swallow the digits after it.
    const Bad cases[] = {
        {"tel:555<b>0100</b>", "is not a telephone number"},
        {"tel:555%0A0100", "is not a telephone number"},
        {"tel:555~0100", "is not a telephone number"},
        {"tel:~5550100", "is not a telephone number"},
        {"tel:555+0100", "is not a telephone number"},
        {"tel:555_0100", "is not a telephone number"},
        {"tel:555%FF0100", "is not a telephone number"},
        {"tel:555%3B0100", "is not a telephone number"},
        {"tel:5550100?call", "is not a telephone number"},
        {"tel:5550100;ext=", "is not a telephone number"},
        {"tel:5550100;ext=12a", "is not a telephone number"},
        {"tel:5550100;ext=1;ext=2", "is not a telephone number"},
        {"tel:5550100;my param=1", "is not a telephone number"},
        {"tel:5550100;x=<", "is not a telephone number"},
        {"tel:\xc3\xa9"
         "5550100",
         "is not a telephone number"},
        {"mailto:someone@example.com", "is not a telephone number"},
        // An account name, not a number.
        {"callto:john.smith", "names an account"},
        {"callto://john-smith/", "names an account"},
        {"tel:", "holds no telephone number"},
        {"tel:+", "holds no telephone number"},
        {"tel:-.()", "holds no telephone number"},
        {"tel:,,#", "holds no telephone number"},
        {"callto:", "holds no telephone number"},
        {"tel:12345678901234567890123456", "longer than the 25 characters of the number box"},
        {"tel:123456789012345678901;ext=1234", "longer than the 25 characters"},
    };
    for (const Bad& c : cases) {
        const PhoneLink parsed = ParsePhoneLink(QString::fromUtf8(c.link));
        EXPECT_EQ(parsed.number, "") << c.link;
        // Only a part is compared, since the message also quotes the link, which differs from row
        // to row.
        EXPECT_TRUE(parsed.error.contains(c.says)) << c.link << ": " << parsed.error.toStdString();
    }
}

TEST(PhoneLink, ARefusalQuotesTheLinkShortAndOnOneLine) {
    // The link is 5004 characters long, so a message under 200 can only quote a piece of it.
    const QString huge = "tel:" + QString(5000, u'5');
    const PhoneLink tooLong = ParsePhoneLink(huge);
    EXPECT_TRUE(tooLong.error.contains("longer than")) << tooLong.error.toStdString();
    EXPECT_LT(tooLong.error.size(), 200);

    // Each control character becomes one question mark: CR, LF and tab give the three before OK.
    // Of the two after it the first is the link's own and the second stands for the escape
    // character.
    const PhoneLink broken = ParsePhoneLink("tel:555\r\n\tOK?\x1b[2J");
    EXPECT_EQ(broken.error,
              "The link \"tel:555???OK??[2J\" is not a telephone number: a number holds only "
              "digits, letters, + * # and commas.");
}

TEST(PhoneLink, OnlyTelAndCalltoArgumentsAreLinks) {
    // The scheme must stand at the very start and end in its colon, so "tel", "telnet:host" and a
    // path with "tel:" inside it are no links. What follows the colon is not judged here:
    // "callto:name" counts as a link, and refusing account names is left to ParsePhoneLink.
    const std::pair<const char*, bool> cases[] = {
        {"tel:5550100", true},    {"TEL:5550100", true}, {"callto:name", true},
        {"CALLTO://+1555", true}, {"tel", false},        {"telnet:host", false},
        {"--data-dir", false},    {"MAX", false},        {"/home/me/tel:1", false},
    };
    for (const auto& [argument, link] : cases) EXPECT_EQ(IsPhoneLink(argument), link) << argument;
}

}  // namespace
