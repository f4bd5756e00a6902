/*
 * Checks how a dialled number and the SIP settings become the text that baresip is given. The
 * number is first reduced to digits and then placed in a request URI built from the account.
 * Settings are checked for values the configuration cannot hold, stored in and read from the
 * profile file, and finally written out as baresip's config and accounts texts.
 */
#include "dialer/sipdial.h"

#include <gtest/gtest.h>

#include "base/callstate.h"
#include "base/settings.h"
#include "platform/profilefile.h"
#include "tempdatadir.h"

namespace {

// Fields not named here keep their defaults, such as the program and the audio devices.
SipSettings Account(const QString& account, const QString& domain = QString(),
                    const QString& transport = QString()) {
    SipSettings sip;
    sip.account = account;
    sip.domain = domain;
    sip.transport = transport;
    return sip;
}

// Prefix, card parts and number are joined and stripped of punctuation, so the card's "1800,,*" is
// sent as "1800*". A leading plus sign stays.
TEST(SipDial, TheRequestUriHoldsThePrefixTheCardAndTheNumberAsDigits) {
    struct Case {
        const char* prefix;
        int order1, order2;
        const char* number;
        const char* digits;
    };
    // Order 1 puts the first card part before the number and 2 puts it after. With orders 1 and 2
    // the result is "1800*", "7#", number; with 2 and 2 the "7#" is not sent at all.
    const Case cases[] = {
        {"9", 0, 0, "555-012", "9555012"},
        {"", 1, 2, "555 0123", "1800*7#5550123"},  // card parts before the number
        {"", 1, 3, "5550123", "1800*5550123#"},    // number in between
        {"", 2, 3, "5550123", "55501231800*#"},    // both after
        {"", 2, 2, "5550123", "55501231800*"},     // order 2 = 2 only goes before with order 1 = 1
        {"", 0, 0, "~bob.smith", "bobsmith"},      // the "~" goes; letters stay
        {"", 0, 0, "+49 (30) 1234,,5;", "+493012345"},
        {"", 0, 0, "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.number);
        Settings s;
        s.Prefix = c.prefix;
        CallState call;
        call.activeCard = {c.order1 != 0, c.order1, QStringLiteral("1800,,*"), c.order2,
                           c.order2 == 2 ? QStringLiteral("7#") : QStringLiteral("#")};
        if (c.order1 == 1 && c.order2 == 3) call.activeCard.number2 = QStringLiteral("#");
        EXPECT_EQ(SipDialDigits(s, call, QString::fromUtf8(c.number)), QString::fromUtf8(c.digits));
    }
    // A "#" would start a fragment in a URI, so it is escaped as %23. The host and any port come
    // from the account unless a domain is set, and udp adds no transport parameter while TCP is
    // added in lower case.
    EXPECT_EQ(SipRequestUri(Account("sip:alice@pbx.example.org"), "555#"),
              "sip:555%23@pbx.example.org");
    EXPECT_EQ(SipRequestUri(Account("sip:alice@pbx.example.org:5070", "", "udp"), "555"),
              "sip:555@pbx.example.org:5070");
    EXPECT_EQ(SipRequestUri(Account("sip:alice@pbx", "gw.example.org", "TCP"), "555"),
              "sip:555@gw.example.org;transport=tcp");
}

TEST(SipDial, SettingsThatWouldBreakTheConfigurationAreRefused) {
    struct Case {
        SipSettings sip;
        bool ok;
    };
    SipSettings noProgram = Account("sip:a@h");
    noProgram.program.clear();
    SipSettings badAudio = Account("sip:a@h");
    // The line break would end the audio setting and start a line of its own in the configuration.
    badAudio.audioPlayer = "alsa,default\nmodule ctrl_tcp.so";
    SipSettings badListen = Account("sip:a@h");
    badListen.listen = "0.0.0.0:5060 x";
    const Case cases[] = {
        {Account("sip:alice@pbx.example.org"), true},
        {Account("sips:alice@[2001:db8::1]:5061", "", "tls"), true},
        {Account("sip:alice@127.0.0.1:15060", "127.0.0.1:15070"), true},
        {Account(""), false},
        {Account("alice@pbx"), false},
        {Account("sip:alice@pbx>;auth_pass=x"), false},
        {Account("sip:alice;x=1@pbx"), false},
        {Account("sip:alice@pbx", "gw example"), false},
        {Account("sip:alice@pbx", "", "sctp"), false},
        {noProgram, false},
        {badAudio, false},
        {badListen, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sip.account.toStdString());
        // An empty problem text means that the settings are accepted.
        EXPECT_EQ(SipSettingsProblem(c.sip).isEmpty(), c.ok)
            << SipSettingsProblem(c.sip).toStdString();
    }
}

TEST(SipDial, ReadsAndWritesItsSection) {
    TempDataDir dir;
    ProfileFile ini(QStringLiteral("Vokari.ini"));
    // Nothing has been written yet, so these are the defaults.
    SipSettings fresh = ReadSipSettings(ini);
    EXPECT_EQ(fresh.program, "baresip");
    EXPECT_EQ(fresh.audioPlayer, "alsa,default");
    ASSERT_TRUE(SaveSipSettings(ini, Account("sip:alice@pbx", "gw", "tcp")));
    // The program path has its own key, written separately here, and must be read back together
    // with the saved account.
    ASSERT_TRUE(ini.Write(u"SIP", u"Baresip", "/opt/baresip/bin/baresip"));
    const SipSettings read = ReadSipSettings(ini);
    EXPECT_EQ(read.account, "sip:alice@pbx");
    EXPECT_EQ(read.domain, "gw");
    EXPECT_EQ(read.transport, "tcp");
    EXPECT_EQ(read.program, "/opt/baresip/bin/baresip");
    EXPECT_FALSE(TempDataDir::Read("Vokari.ini").contains("Password"));
}

TEST(SipDial, TheConfigurationLoadsOnlyWhatTheLineNeeds) {
    SipSettings sip = Account("sip:alice@pbx", "", "tcp");
    sip.listen = "127.0.0.1:15060";
    sip.netInterface = "127.0.0.1";
    sip.audioPlayer = "aubridge,line";
    sip.audioSource = "ausine,440";
    const QString config = QString::fromUtf8(BaresipConfigText(sip));
    // The audio modules follow from the part before the comma in the player and source settings:
    // "aubridge,line" loads aubridge.so. The line ends are part of the match, so a longer value
    // would not pass.
    for (const char* line :
         {"sip_listen 127.0.0.1:15060\n", "net_interface 127.0.0.1\n", "call_local_timeout 0\n",
          "module stdio.so\n", "module g711.so\n", "module aubridge.so\n", "module ausine.so\n",
          "module_tmp account.so\n", "module_app menu.so\n", "audio_source ausine,440\n",
          "ausrc_srate 48000\n", "auplay_channels 2\n"})
        EXPECT_TRUE(config.contains(QString::fromUtf8(line))) << line;
    EXPECT_FALSE(config.contains("ctrl_tcp"));
    // The transport belongs inside the angle brackets and the other parameters after them. The
    // flag adds only auth_user, taken from the account's user part; the password is not written.
    EXPECT_EQ(BaresipAccountsText(sip, false),
              "<sip:alice@pbx;transport=tcp>;regint=0;answermode=manual\n");
    EXPECT_EQ(BaresipAccountsText(sip, true),
              "<sip:alice@pbx;transport=tcp>;regint=0;answermode=manual;auth_user=alice\n");
}

}  // namespace
