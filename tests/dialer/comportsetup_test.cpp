/*
 * Checks how a COM port choice travels from the dialog's fields into record one of the book file
 * and into the live settings. The fixture puts a known modem record on disk and in memory; a test
 * then builds a choice, applies it and reads the record back from disk, so that what was really
 * written is compared. Other tests go the opposite way, from settings to the choice the window
 * opens on, or make the write fail.
 */
#include "dialer/comportsetup.h"

#include <QDir>
#include <QFile>

#include "base/bookfiles.h"
#include "base/settingsrecords.h"
#include "contextfixture.h"

namespace {

class ComPortSetupTest : public ContextFixture {
protected:
    void SetUp() override {
        // The file holds the modem record first and the options record straight after it. The mark
        // in Country lets a test see that a save keeps a field the choice does not carry.
        BookRecord modem = DefaultModemRecord();
        modem.Country = "k3N8xK9iRl4lX5qK2dT7";
        TempDataDir::Write("VokaLst1.dat", modem.ToBytes() + DefaultOptionsRecord(modem).ToBytes());
        ApplyModemRecord(modem, ctx.settings);
    }
    BookRecord StoredModemRecord() {
        const QByteArray f = TempDataDir::Read("VokaLst1.dat");
        // Record one is the first kSize bytes; the view needs at least that many, so the file must
        // exist and hold a whole record.
        return BookRecord::FromBytes(QByteArrayView(f).first(BookRecord::kSize));
    }
};

TEST_F(ComPortSetupTest, SetStoresThePortStringsModeAndVolumesInRecordOne) {
    struct {
        const char* lo;
        const char* hi;
        qint16 stored;
    } cases[] = {{"3", "0", 3}, {"1", "3", 301}, {"x", "2", 200}, {"", "", 0}, {"12", "5", 512}};
    // The two volumes share one number, hi * 100 + lo: "1" and "3" give 3 * 100 + 1 = 301. Text
    // that is no number counts as 0, so "x" with "2" gives 200, and lo may have two digits, as
    // "12" with "5" gives 512.
    for (const auto& c : cases) {
        ComPortChoice choice;
        choice.portDigit = 2;
        choice.noModem = false;
        choice.tone = false;
        choice.preModem = "ATZ";
        choice.postModem = "ATH0";
        choice.prefix = "9";
        choice.volumeLo = c.lo;
        choice.volumeHi = c.hi;
        ASSERT_TRUE(ApplyComPortChoice(ctx, choice));
        const BookRecord r = StoredModemRecord();
        EXPECT_EQ(r.Spare6, c.stored) << c.lo << " " << c.hi;
        EXPECT_EQ(r.Zip.trimmed(), "COM2:");
        EXPECT_EQ(r.Spare2, "DP");
        EXPECT_EQ(r.PhoneNumber[0].trimmed(), "ATZ");
        EXPECT_EQ(r.Addr1.trimmed(), "ATH0");
        EXPECT_EQ(r.City.trimmed(), "9");
        EXPECT_EQ(r.LogCalls, 0);
        EXPECT_EQ(r.RecNo, 1);
        EXPECT_EQ(r.Country, "k3N8xK9iRl4lX5qK2dT7");  // the password is not touched
    }
    EXPECT_EQ(ctx.settings.DialCommand, "ATDP");
    EXPECT_EQ(ctx.main.modemStatus, "Modem Off Line (COM2:)");
}

TEST_F(ComPortSetupTest, TheStringsHoldWhatTheRecordHoldsAndLostCharactersAreNamed) {
    // Exactly 25 characters fit: the result tests false and no message appears. With 30, the first
    // 25 come back and one message is shown, which is why the list below has a single entry.
    EXPECT_FALSE(CheckComPortText(QString(25, u'A'), BookRecord::kPhoneNumberWidth, prompter));
    EXPECT_EQ(CheckComPortText(QString(30, u'A'), BookRecord::kPhoneNumberWidth, prompter),
              QString(25, u'A'));
    EXPECT_EQ(prompter.Texts(), QStringList{QStringLiteral(" 30 characters entered.\rmax =  25")});
    prompter.shown.clear();
    ComPortChoice choice = CurrentComPortChoice(ctx);
    choice.preModem = QString::fromUtf8("AT\u2116Z");  // the numero sign
    choice.prefix = QStringLiteral("9");
    // A character the record cannot store does not stop the save; it still succeeds, with "?" in
    // its place and a message that names the field.
    ASSERT_TRUE(ApplyComPortChoice(ctx, choice));
    EXPECT_EQ(prompter.Texts(),
              QStringList{QStringLiteral("Some characters of Pre-Modem Setup String cannot be "
                                         "stored and were saved as \"?\".")});
    EXPECT_EQ(StoredModemRecord().PhoneNumber[0].trimmed(), QStringLiteral("AT?Z"));
    EXPECT_EQ(StoredModemRecord().City.trimmed(), QStringLiteral("9"));
}

TEST_F(ComPortSetupTest, NoModemStoresAnEmptyPortAndShowsNoModem) {
    ComPortChoice choice = CurrentComPortChoice(ctx);
    choice.noModem = true;
    choice.portDigit = 0;
    ASSERT_TRUE(ApplyComPortChoice(ctx, choice));
    EXPECT_EQ(StoredModemRecord().Zip.trimmed(), "");
    // LogCalls in record one carries the no-modem flag, -1 when set and 0 when a modem is in use.
    EXPECT_EQ(StoredModemRecord().LogCalls, -1);
    EXPECT_EQ(ctx.settings.PortName, "");
    EXPECT_TRUE(ctx.settings.NoModem);
    EXPECT_EQ(ctx.main.modemStatus, "No Modem");
}

TEST_F(ComPortSetupTest, TheWindowOpensOnTheStoredSettings) {
    ctx.settings.PortName = "COM3:";
    ctx.settings.NoModem = false;
    ctx.settings.DialCommand = "ATDT";
    ctx.settings.VolumeHi = 2;
    ctx.settings.VolumeLo = 5;
    ctx.settings.Prefix = " 9 ";
    // The digit comes out of "COM3:", ATDT reads as tone, and the blanks around the prefix are
    // cut.
    const ComPortChoice c = CurrentComPortChoice(ctx);
    EXPECT_EQ(c.portDigit, 3);
    EXPECT_FALSE(c.noModem);
    EXPECT_TRUE(c.tone);
    EXPECT_EQ(c.volumeHi, "2");
    EXPECT_EQ(c.volumeLo, "5");
    EXPECT_EQ(c.prefix, "9");
}

TEST_F(ComPortSetupTest, ARecordThatCannotBeWrittenKeepsTheSettingsInMemory) {
    QFile::remove("VokaLst1.dat");
    QDir().mkdir("VokaLst1.dat");  // the book cannot be opened
    // The settings are copied first because a failed write must leave the port in memory as it
    // was, or memory and disk would disagree.
    const Settings before = ctx.settings;
    ComPortChoice choice = CurrentComPortChoice(ctx);
    choice.portDigit = 4;
    choice.noModem = false;
    EXPECT_FALSE(ApplyComPortChoice(ctx, choice));
    EXPECT_EQ(ctx.settings.PortName, before.PortName);
    EXPECT_FALSE(prompter.shown.empty());
}

}  // namespace
