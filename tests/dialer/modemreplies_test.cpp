/*
 * Checks the functions that turn modem output and port settings into text, without opening a port.
 * ResultCode reads a number from a line, ReplyForCode gives its wording, and DecodeModemReplies
 * applies this to a whole read. The remaining tests cover the status line and the lookup of a
 * port's device in the profile file.
 */
#include <gtest/gtest.h>

#include "base/settings.h"
#include "dialer/modemlink.h"
#include "platform/profilefile.h"
#include "tempdatadir.h"

namespace {

// Only digits at the very start of a line count, so "07" and "7 extra" give 7 while " 7" and an
// echoed command give 0, which has no reply. A code of -1 in the table means that only the reply
// is checked, not the number.
TEST(ModemReplies, ResultCodesMapToTheirReplies) {
    struct Case {
        const char* line;
        int code;
        const char* reply;
    };
    const Case cases[] = {
        {"0", 0, ""},
        {"1", 1, "Connect"},
        {"2", 2, ""},  // ring
        {"3", 3, ""},  // no carrier
        {"4", 4, "Error"},
        {"5", 5, "Connect 1200"},
        {"6", 6, "No Dial Tone"},
        {"7", 7, "Busy"},
        {"8", 8, "No Answer"},
        {"9", 9, ""},
        {"10", 10, "Connect 2400"},
        {"11", 11, ""},
        {"07", 7, "Busy"},
        {"7 extra", 7, "Busy"},
        {"ATDT1234;", 0, ""},  // the echo of a command
        {" 7", 0, ""},
        {"", 0, ""},
        {"99999999999999999999", -1, ""},  // absurdly long: no reply, no overflow trouble
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        const QString line = QString::fromLatin1(c.line);
        if (c.code >= 0) {
            EXPECT_EQ(ResultCode(line), c.code);
        }
        EXPECT_EQ(ReplyForCode(ResultCode(line)), QString::fromLatin1(c.reply));
    }
}

// Lines without a reply are left out and the others keep their order, so "1\r\n5\r\n" gives two
// entries. A last line counts even without its line end.
TEST(ModemReplies, EveryLineOfOneReadIsDecoded) {
    struct Case {
        const char* text;
        QStringList replies;
    };
    const Case cases[] = {
        {"7\r\n", {"Busy"}},
        {"7\r", {"Busy"}},
        {"7", {"Busy"}},
        // The echo and the result in one read: the result must not be lost.
        {"ATDT1234;\r\n4\r\n", {"Error"}},
        {"ATQ0X4V0E1M1L3\r\n0\r\nATDT555;\r\n", {}},
        {"1\r\n5\r\n", {"Connect", "Connect 1200"}},
        {"3\r\n2\r\n0\r\n", {}},
        {"\r\n\r\n10\r\n", {"Connect 2400"}},
        {"", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(DecodeModemReplies(QString::fromLatin1(c.text)), c.replies);
    }
}

// NoModem wins over any port name, and blanks around the name are trimmed.
TEST(ModemReplies, StatusTextNamesThePortOrNoModem) {
    Settings s;
    s.NoModem = true;
    s.PortName = QStringLiteral("COM2:");
    EXPECT_EQ(ModemStatusText(s), QStringLiteral("No Modem"));
    s.NoModem = false;
    EXPECT_EQ(ModemStatusText(s), QStringLiteral("Modem Off Line (COM2:)"));
    s.PortName = QStringLiteral(" COM3: ");
    EXPECT_EQ(ModemStatusText(s), QStringLiteral("Modem Off Line (COM3:)"));
}

// COM1 to COM4 fall back to ttyS0 to ttyS3, one lower than the port number, unless [Ports] has a
// non-empty entry. Case and the final colon do not matter in the name, but any other form gives an
// empty path.
TEST(ModemReplies, PortNamesMapToDevicesOfThePortsSection) {
    TempDataDir dir;
    ProfileFile ini(QStringLiteral("Vokari.ini"));
    EXPECT_EQ(PortDevicePath(ini, QStringLiteral("COM1:")), QStringLiteral("/dev/ttyS0"));
    EXPECT_EQ(PortDevicePath(ini, QStringLiteral("COM4:")), QStringLiteral("/dev/ttyS3"));
    ASSERT_TRUE(ini.Write(u"Ports", u"COM2", QStringLiteral("/dev/ttyUSB0")));
    ASSERT_TRUE(ini.Write(u"Ports", u"COM3", QString()));  // empty: the default
    EXPECT_EQ(PortDevicePath(ini, QStringLiteral("COM2:")), QStringLiteral("/dev/ttyUSB0"));
    EXPECT_EQ(PortDevicePath(ini, QStringLiteral("com2")), QStringLiteral("/dev/ttyUSB0"));
    EXPECT_EQ(PortDevicePath(ini, QStringLiteral("COM3:")), QStringLiteral("/dev/ttyS2"));
    for (const char* bad : {"", "COM :", "COM5:", "COM0:", "LPT1:", "COM12:", "COM1x"}) {
        SCOPED_TRACE(bad);
        EXPECT_EQ(PortDevicePath(ini, QString::fromLatin1(bad)), QString());
    }
}

}  // namespace
