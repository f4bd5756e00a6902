/*
 * Tests the two settings records at the head of book 1: record 1 holds the modem settings and
 * record 2 the options. Both use the layout of an ordinary address record, so settings sit in
 * fields with unrelated names and one field can mean different things in the two records. Creating
 * and loading work on the open book and fill ctx.settings; saving goes the other way. The tests
 * check the raw bytes at fixed offsets, or write a file first and look at the settings loaded from
 * it.
 */
#include "base/settingsrecords.h"

#include "appfixture.h"
#include "base/appcontext.h"
#include "base/bookfiles.h"

namespace {

class SettingsRecordsTest : public AppFixture {};

TEST_F(SettingsRecordsTest, FirstRunWritesBothRecordsWithTheirDefaultsAtTheirOffsets) {
    BookFiles files(ctx);
    ASSERT_TRUE(files.OpenBook(1));
    ASSERT_TRUE(CreateSettingsRecords(ctx));
    // Closed before the file is read back from outside, so that the test sees what is on disk.
    files.CloseBook();

    const QByteArray f = TempDataDir::Read("VokaLst1.dat");
    // Two records of 744 bytes; the last field checked below starts at 719 and is 25 long.
    ASSERT_EQ(f.size(), 1488);
    // Record 1: the modem record.
    EXPECT_EQ(Field(f, 1, 0, 25), Padded("", 25));
    EXPECT_EQ(Field(f, 1, 125, 2), "DT");
    EXPECT_EQ(Field(f, 1, 127, 10), Padded("", 10));
    EXPECT_EQ(Field(f, 1, 137, 12), Padded("3.4.9", 12));
    EXPECT_EQ(Field(f, 1, 149, 20), Padded("", 20));
    EXPECT_EQ(Int16(f, 1, 299), -1);
    // Each record stores its own number here: 1 in this one, 2 in the next.
    EXPECT_EQ(Int16(f, 1, 303), 1);
    EXPECT_EQ(Int16(f, 1, 305), 0);
    EXPECT_EQ(Int16(f, 1, 307), 3);
    // Record 2: a copy of record 1 with the options set.
    EXPECT_EQ(Field(f, 2, 0, 25), Padded("Telephone Log for Book 1", 25));
    EXPECT_EQ(Field(f, 2, 25, 20), Padded("0", 20));
    EXPECT_EQ(Field(f, 2, 80, 25), Padded("Telephone Log for Book 2", 25));
    EXPECT_EQ(Field(f, 2, 125, 2), "1 ");
    EXPECT_EQ(Field(f, 2, 127, 10), Padded("1", 10));
    EXPECT_EQ(Field(f, 2, 137, 12), Padded("3.4.9", 12));  // kept from record 1
    EXPECT_EQ(Field(f, 2, 169, 20), Padded("-1", 20));
    EXPECT_EQ(Field(f, 2, 189, 50), Padded("0", 50));
    EXPECT_EQ(Field(f, 2, 279, 20), Padded("1287", 20));
    EXPECT_EQ(Int16(f, 2, 299), -1);
    EXPECT_EQ(Int16(f, 2, 301), 30);
    EXPECT_EQ(Int16(f, 2, 303), 2);
    EXPECT_EQ(Int16(f, 2, 305), 0);
    EXPECT_EQ(Int16(f, 2, 307), 0);
    // The four log titles do not lie together: the first is at 0, the second at 80, and the last
    // two in a row of 25-byte fields that starts at 309.
    EXPECT_EQ(Field(f, 2, 309 + 25, 25), Padded("Telephone Log for Book 3", 25));
    EXPECT_EQ(Field(f, 2, 309 + 50, 25), Padded("Telephone Log for Book 4", 25));
    EXPECT_EQ(Field(f, 2, 459, 12), Padded("0016", 12));
    const char* cities[] = {"Germany", "Tokyo", "New York", "Chicago", "Los Angeles"};
    // The slot at 459 is taken by "0016", so the cities start one slot later, at 471, and the
    // fifth ends at 531, where the next field begins.
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(Field(f, 2, 459 + 12 * (i + 1), 12), Padded(cities[i], 12));
    EXPECT_EQ(Field(f, 2, 531, 35), Padded("00010009001900180016", 35));
    const char* flags[] = {"-1", "0", "0", "0"};
    // Flags are stored as text, "-1" for on and "0" for off, in four slots of 12 bytes from 671 to
    // 719.
    for (int i = 0; i < 4; ++i) EXPECT_EQ(Field(f, 2, 671 + 12 * i, 12), Padded(flags[i], 12));
    EXPECT_EQ(Field(f, 2, 719, 25), Padded("0", 25));

    // Creating the records also fills the settings; no separate load is needed.
    EXPECT_TRUE(ctx.settings.NoModem);
    EXPECT_EQ(ctx.settings.DialCommand, "ATDT");
    EXPECT_EQ(ctx.settings.FirstDayOfWeek, 1);
    EXPECT_EQ(ctx.settings.RedialDelay, 0);
    EXPECT_EQ(ctx.settings.BeepInterval, 30);
    EXPECT_TRUE(ctx.settings.Maximize);
    EXPECT_FALSE(ctx.settings.PasswordSet());
}

TEST_F(SettingsRecordsTest, LoadReadsEveryFieldOfBothRecords) {
    BookRecord modem = DefaultModemRecord();
    modem.Zip = "COM2:";
    modem.PhoneNumber[0] = "ATZ";
    modem.Addr1 = "ATH";
    modem.City = "9";
    modem.Spare2 = "DP";
    // Record and book share one number, record * 8 + book: 59 splits into record 7 and book 3.
    modem.Spare5 = 7 * 8 + 3;
    // The two volumes share one number too, high * 100 + low: 205 gives 2 and 5.
    modem.Spare6 = 205;
    // In the modem record this field says that there is no modem; in the options record the same
    // field holds the timer beep.
    modem.LogCalls = 0;
    BookRecord options = DefaultOptionsRecord(DefaultModemRecord());
    options.PhoneNumber[2] = "  Fourth log  ";
    options.Spare5 = 8 + 2;
    // One bit for each log, starting with 1 for log 1: 2 is log 2 and 8 is log 4, so logs 1 and 3
    // stay plain.
    options.Spare1 = "2.5";
    options.LogCalls = 0;
    options.AskJobCode = 45;
    options.Zip = "3";
    options.BbsName[0] = "0";
    options.Spare2 = "2";
    options.Spare6 = -1;
    TempDataDir::Write("VokaLst1.dat", BookBytes({modem, options}));

    BookFiles files(ctx);
    ASSERT_TRUE(files.OpenBook(1));
    ASSERT_TRUE(LoadSettingsRecords(ctx));
    const Settings& s = ctx.settings;
    EXPECT_EQ(s.PortName, "COM2:");
    EXPECT_EQ(s.PreModemString, "ATZ");
    EXPECT_EQ(s.PostModemString, "ATH");
    EXPECT_EQ(s.Prefix, "9");
    // The file holds only the two letters; "AT" is put in front on loading.
    EXPECT_EQ(s.DialCommand, "ATDP");
    EXPECT_EQ(s.ReturnAddrBook, 3);
    EXPECT_EQ(s.ReturnAddrRecord, 7);
    EXPECT_EQ(s.VolumeHi, 2);
    EXPECT_EQ(s.VolumeLo, 5);
    EXPECT_FALSE(s.NoModem);
    // The blanks around the stored title are removed.
    EXPECT_EQ(s.LogTitle[3], "Fourth log");
    EXPECT_TRUE(s.ExtendedLog(2));
    EXPECT_TRUE(s.ExtendedLog(4));
    EXPECT_FALSE(s.ExtendedLog(1));
    EXPECT_DOUBLE_EQ(s.RedialDelay, 2.5);
    EXPECT_FALSE(s.TimerBeep);
    EXPECT_EQ(s.BeepInterval, 45);
    EXPECT_EQ(s.ApptBook, 3);
    EXPECT_FALSE(s.CallTimerOn);
    EXPECT_EQ(s.FirstDayOfWeek, 2);
    EXPECT_TRUE(s.LogSeconds);
}

// The first four texts are what the file holds, the last four what it must hold after loading. The
// bbs members stand for BbsName[1] to BbsName[3].
struct RepairCase {
    const char* bbs1;
    const char* bbs2;
    const char* bbs3;
    const char* addr2;
    const char* wantBbs1;
    const char* wantBbs2;
    const char* wantBbs3;
    const char* wantAddr2;
};

class OptionRepairTest : public AppFixture, public ::testing::WithParamInterface<RepairCase> {};

// Only the exact texts "-1" and "0" are valid flags; even "1" and "-5" are replaced. BbsName[1] is
// repaired to "-1" and the other three to "0". That is not the same as the first-run defaults,
// where BbsName[1] is "0".
TEST_P(OptionRepairTest, FlagsHoldingOtherTextAreRepairedAndWrittenBack) {
    const RepairCase c = GetParam();
    BookRecord options = DefaultOptionsRecord(DefaultModemRecord());
    options.BbsName[1] = c.bbs1;
    options.BbsName[2] = c.bbs2;
    options.BbsName[3] = c.bbs3;
    options.Addr2 = c.addr2;
    TempDataDir::Write("VokaLst1.dat", BookBytes({DefaultModemRecord(), options}));
    BookFiles files(ctx);
    ASSERT_TRUE(files.OpenBook(1));
    // Nothing is saved after this, so the repaired flags in the file can only come from the load
    // itself.
    ASSERT_TRUE(LoadSettingsRecords(ctx));
    files.CloseBook();
    const QByteArray f = TempDataDir::Read("VokaLst1.dat");
    EXPECT_EQ(Field(f, 2, 671 + 12, 12), Padded(c.wantBbs1, 12));
    EXPECT_EQ(Field(f, 2, 671 + 24, 12), Padded(c.wantBbs2, 12));
    EXPECT_EQ(Field(f, 2, 671 + 36, 12), Padded(c.wantBbs3, 12));
    EXPECT_EQ(Field(f, 2, 719, 25), Padded(c.wantAddr2, 25));
}

INSTANTIATE_TEST_SUITE_P(Cases, OptionRepairTest,
                         ::testing::Values(RepairCase{"-1", "-1", "0", "-1", "-1", "-1", "0", "-1"},
                                           RepairCase{"yes", "x", "", "anything", "-1", "0", "0",
                                                      "0"},
                                           RepairCase{"", "1", "-5", "0", "-1", "0", "0", "0"},
                                           RepairCase{"0", "-1", "-1", "", "0", "-1", "-1", "0"}));

TEST_F(SettingsRecordsTest, ABlankSettingsRecordStillGivesAUsableProgram) {
    BookRecord blank;  // every text field empty, every integer 0
    blank.RecNo = 1;
    BookRecord blank2 = blank;
    blank2.RecNo = 2;
    TempDataDir::Write("VokaLst1.dat", BookBytes({blank, blank2}));
    BookFiles files(ctx);
    ASSERT_TRUE(files.OpenBook(1));
    ASSERT_TRUE(LoadSettingsRecords(ctx));
    // An empty dial field must not leave a bare "AT", so tone dialling is assumed.
    EXPECT_EQ(ctx.settings.DialCommand, "ATDT");
    // The empty text would read as 0, which is no book, so book 1 is taken.
    EXPECT_EQ(ctx.settings.ApptBook, 1);
    EXPECT_EQ(ctx.settings.FirstDayOfWeek, 1);
    EXPECT_FALSE(ctx.settings.PasswordSet());
}

TEST_F(SettingsRecordsTest, ABookOneWithOnlyItsModemRecordGetsDefaultOptions) {
    BookRecord modem = DefaultModemRecord();
    modem.Zip = "COM1:";
    // A file of one record, 744 bytes; loading has to add record 2 behind it.
    TempDataDir::Write("VokaLst1.dat", modem.ToBytes());
    BookFiles files(ctx);
    ASSERT_TRUE(files.OpenBook(1));
    ASSERT_TRUE(LoadSettingsRecords(ctx));
    files.CloseBook();
    const QByteArray f = TempDataDir::Read("VokaLst1.dat");
    ASSERT_EQ(f.size(), 1488);
    EXPECT_EQ(Field(f, 2, 0, 25), Padded("Telephone Log for Book 1", 25));
    // Adding the options must not replace the modem record that was already there.
    EXPECT_EQ(ctx.settings.PortName, "COM1:");
}

TEST_F(SettingsRecordsTest, SavingTheModemRecordKeepsVersionAndPasswordAndTheOpenBook) {
    BookRecord modem = DefaultModemRecord();
    // Exactly 20 characters, the full width of the field, so that a lost character would show.
    modem.Country = "SECRETHASH0123456789";
    // The third record is an ordinary entry that shows whether saving touches anything beyond
    // record 1.
    TempDataDir::Write("VokaLst1.dat",
                       BookBytes({modem, DefaultOptionsRecord(modem), Named("Smith, Al", 3)}));
    TempDataDir::Write("VokaLst2.dat", Named("Jones", 1).ToBytes());
    BookFiles files(ctx);
    // Book 2 is open while the record to save lies in book 1, so saving has to reach the other
    // file and leave book 2 as the open one.
    ASSERT_TRUE(files.OpenBook(2));
    ctx.settings.PortName = "COM3:";
    ctx.settings.NoModem = false;
    ctx.settings.VolumeHi = 3;
    ctx.settings.VolumeLo = 1;
    ctx.settings.DialCommand = "ATDP";
    // The test puts neither version nor password into the settings, so both must be kept from the
    // record on disk.
    ASSERT_TRUE(SaveModemRecord(ctx));
    EXPECT_EQ(ctx.book.OpenBookNo, 2);
    files.CloseBook();
    const QByteArray f = TempDataDir::Read("VokaLst1.dat");
    EXPECT_EQ(Field(f, 1, 127, 10), Padded("COM3:", 10));
    EXPECT_EQ(Field(f, 1, 125, 2), "DP");
    // 3 * 100 + 1, the high volume before the low one.
    EXPECT_EQ(Int16(f, 1, 307), 301);
    // Having a modem is stored as 0; the default of no modem is -1.
    EXPECT_EQ(Int16(f, 1, 299), 0);
    EXPECT_EQ(Field(f, 1, 137, 12), Padded("3.4.9", 12));
    EXPECT_EQ(Field(f, 1, 149, 20), "SECRETHASH0123456789");
    EXPECT_EQ(Field(f, 3, 0, 25), Padded("Smith, Al", 25));
}

TEST_F(SettingsRecordsTest, SavingTheOptionsRecordStoresEveryOption) {
    TempDataDir::Write("VokaLst1.dat", BookBytes({DefaultModemRecord(),
                                                  DefaultOptionsRecord(DefaultModemRecord())}));
    Settings& s = ctx.settings;
    s.LogTitle = {"One", "Two", "Three", "Four"};
    // Bit 4 alone is extended logging for log 3.
    s.LogModeBits = 4;
    s.RedialDelayText = "1.5";
    s.TimerBeep = false;
    s.BeepInterval = 10;
    s.ApptBook = 2;
    s.CallTimerOn = false;
    s.SortLogsByName = true;
    s.ShowCalendar = true;
    s.CardsEnabled = true;
    s.BothSpeedDialers = true;
    s.Maximize = false;
    s.StayOnTop = true;
    s.LogSeconds = true;
    s.FirstDayOfWeek = 2;
    s.ListMask = "72";
    // This test has opened no book yet, so saving must manage without one.
    ASSERT_TRUE(SaveOptionsRecord(ctx));
    // A separate object, so that a value missing from the record cannot be hidden by the one still
    // in ctx.settings.
    Settings back;
    BookFiles files(ctx);
    ASSERT_TRUE(files.OpenBook(1));
    BookRecord r;
    ASSERT_TRUE(files.Read(2, r));
    ApplyOptionsRecord(r, back);
    EXPECT_EQ(back.LogTitle, s.LogTitle);
    EXPECT_EQ(back.LogModeBits, 4);
    EXPECT_EQ(back.RedialDelayText, "1.5");
    EXPECT_FALSE(back.TimerBeep);
    EXPECT_EQ(back.BeepInterval, 10);
    EXPECT_EQ(back.ApptBook, 2);
    EXPECT_FALSE(back.CallTimerOn);
    EXPECT_TRUE(back.SortLogsByName);
    EXPECT_TRUE(back.ShowCalendar);
    EXPECT_TRUE(back.CardsEnabled);
    EXPECT_TRUE(back.BothSpeedDialers);
    EXPECT_FALSE(back.Maximize);
    EXPECT_TRUE(back.StayOnTop);
    EXPECT_TRUE(back.LogSeconds);
    EXPECT_EQ(back.FirstDayOfWeek, 2);
    EXPECT_EQ(back.ListMask, "72");
    // Saving must keep the record's own number, although the settings do not carry it.
    EXPECT_EQ(r.RecNo, 2);
}

}  // namespace
