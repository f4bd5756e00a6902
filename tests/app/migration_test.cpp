/*
 * Writes files in the old format into a temporary directory, runs the renaming or the conversion,
 * and reads the results back from disk. Old records are built as ordinary BookRecords whose spare
 * fields carry the old data, then written with ToOldBytes. Answers to the questions must be queued
 * on the prompter before the call that asks them. The failure and cancel tests compare whole files
 * byte for byte.
 */
#include "app/migration.h"

#include <QDir>

#include "appfixture.h"

namespace {

class MigrationTest : public AppFixture {
protected:
    // An old record: the phone number in the 20-character field at 25, a fax
    // number at 169, a CompuServe id at 137.
    static BookRecord OldRecord(const QString& name, const QString& phone, qint16 recNo) {
        BookRecord r;
        r.Name = name;
        r.Spare1 = phone;
        r.City = "Boston";
        r.State = "MA";
        r.RecNo = recNo;
        r.LogCalls = 1;
        return r;
    }
    // Records are laid end to end, so the place in the list decides the record number and should
    // match RecNo.
    static QByteArray OldBook(std::initializer_list<BookRecord> records) {
        QByteArray out;
        for (const BookRecord& r : records) out += r.ToOldBytes();
        return out;
    }
    // The version stored here is separate from the one passed to ConvertBooksTo32; tests give both
    // the same value.
    static BookRecord OldModem(const char* version) {
        BookRecord r;
        r.Spare2 = "DT";
        r.Spare3 = version;
        r.Spare5 = 5 * 4 + 2;  // record 5 of book 2, old encoding
        r.Spare6 = 3;
        r.LogCalls = -1;
        r.RecNo = 1;
        return r;
    }
    static BookRecord OldOptions() {
        // Starts from the modem record and keeps whatever is not overwritten below, such as Spare2
        // and Spare6.
        BookRecord r = OldModem("3.1");
        r.Name = "My first log";
        r.Addr1 = "My second log";
        r.Spare5 = 3;
        r.RecNo = 2;
        return r;
    }
    BookRecord Read(const QString& file, int r) {
        // The view points into the temporary array that Read returns, which lives until the end of
        // this statement; a view kept in a variable would dangle. The file must hold at least r
        // full records, since sliced does not shorten the range as mid does.
        return BookRecord::FromBytes(QByteArrayView(TempDataDir::Read(file))
                                         .sliced((r - 1) * BookRecord::kSize, BookRecord::kSize));
    }
};

TEST_F(MigrationTest, OldAppointmentFilesAreRenamedOnceWithOneMessage) {
    TempDataDir::Write("VokaDat1.dat", "one");
    TempDataDir::Write("VokaDat3.dat", "three");
    RenameAppointmentFiles(ctx);
    EXPECT_EQ(TempDataDir::Read("ApptDat1.dat"), "one");
    EXPECT_EQ(TempDataDir::Read("ApptDat3.dat"), "three");
    EXPECT_FALSE(TempDataDir::Exists("VokaDat1.dat"));
    // Two files were renamed, but the user is told once.
    ASSERT_EQ(prompter.shown.size(), 1u);
    EXPECT_TRUE(prompter.shown[0].text.startsWith("Your appointment book files were renamed"));

    TempDataDir::Write("VokaDat2.dat", "two");  // an old backup put back later
    RenameAppointmentFiles(ctx);
    EXPECT_TRUE(TempDataDir::Exists("VokaDat2.dat"));
    EXPECT_EQ(prompter.shown.size(), 1u);
}

TEST_F(MigrationTest, EveryBookIsConvertedFromItsOwnFileFieldByField) {
    BookRecord withFax = OldRecord("Smith, Al", "555-0100", 3);
    withFax.Spare4 = "555-0199";
    withFax.Spare3 = "71234,567";
    TempDataDir::Write("VokaLst1.dat", OldBook({OldModem("3.1"), OldOptions(), withFax}));
    // Book 2 is left out and book 4 is empty: after the conversion the first must still be missing
    // and the second still be empty.
    TempDataDir::Write("VokaLst3.dat", OldBook({OldRecord("Third", "333", 1)}));
    TempDataDir::Write("VokaLst4.dat", QByteArray());
    // MAX ends up as "-1" in Spare4 of the options record, while Special stays "0" because "-1"
    // was not given.
    ctx.commandLine = "MAX";
    prompter.Next(Prompter::Answer::Ok);
    ASSERT_EQ(ConvertBooksTo32(ctx, 3.1), ConversionResult::Converted);

    ASSERT_EQ(TempDataDir::Read("VokaLst1.dat").size(), 3 * BookRecord::kSize);
    const BookRecord r = Read("VokaLst1.dat", 3);
    EXPECT_EQ(r.Name.trimmed(), "Smith, Al");
    EXPECT_EQ(r.PhoneNumber[0].trimmed(), "555-0100");
    EXPECT_EQ(r.PhoneLabel[0].trimmed(), "");
    // The old fax number moves to the second phone slot with the label "fax", and its old field is
    // emptied. The id in Spare3 is copied instead, so it is found in both places.
    EXPECT_EQ(r.PhoneNumber[1].trimmed(), "555-0199");
    EXPECT_EQ(r.PhoneLabel[1].trimmed(), "fax");
    EXPECT_EQ(r.Spare4.trimmed(), "");
    EXPECT_EQ(r.BbsUserId[0].trimmed(), "71234,567");
    EXPECT_EQ(r.BbsName[0].trimmed(), "Cserve");
    EXPECT_EQ(r.Spare3.trimmed(), "71234,567");
    EXPECT_EQ(r.State.trimmed(), "MA");
    EXPECT_EQ(r.City.trimmed(), "Boston");
    EXPECT_EQ(r.RecNo, 3);
    EXPECT_EQ(r.Addr2.trimmed(), "");

    const BookRecord modem = Read("VokaLst1.dat", 1);
    // Record 5 of book 2 was 5 * 4 + 2 = 22 and becomes 5 * 8 + 2 = 42. A remainder of 4 only
    // reaches 3; a remainder of 8 has room for book 4.
    EXPECT_EQ(modem.Spare5, 5 * 8 + 2);
    const BookRecord options = Read("VokaLst1.dat", 2);
    EXPECT_EQ(options.Name.trimmed(), "My first log");
    EXPECT_EQ(options.PhoneNumber[1].trimmed(), "Telephone Log for Book 3");
    EXPECT_EQ(options.PhoneNumber[2].trimmed(), "Telephone Log for Book 4");
    EXPECT_EQ(options.Spare5, 2 * 3 + 2);  // 1.5 rounds to even
    EXPECT_EQ(options.Spare4.trimmed(), "-1");
    EXPECT_EQ(options.Special.trimmed(), "0");
    EXPECT_EQ(options.BbsName[0].trimmed(), "-1");
    EXPECT_EQ(options.State.trimmed(), "1287");
    EXPECT_EQ(options.BbsUserId[0].trimmed(), "00010009001900180016");
    EXPECT_EQ(options.PhoneLabel[5].trimmed(), "Los Angeles");
    EXPECT_EQ(options.Spare1.trimmed(), "0");

    EXPECT_EQ(Read("VokaLst3.dat", 1).Name.trimmed(), "Third");
    EXPECT_EQ(Read("VokaLst3.dat", 1).PhoneNumber[0].trimmed(), "333");
    EXPECT_FALSE(TempDataDir::Exists("VokaLst2.dat"));
    EXPECT_EQ(TempDataDir::Read("VokaLst4.dat").size(), 0);
    // The work files must be gone after success as well as after failure.
    EXPECT_TRUE(QDir().entryList({"templst*"}).isEmpty());
}

TEST_F(MigrationTest, BeforeVersionTwoTheStateComesFromTheTwoCharacterField) {
    BookRecord old = OldRecord("Old", "1", 1);
    old.Spare2 = "NY";
    // State holds junk so that reading the wrong field shows: at version 1.5 the state has to come
    // from Spare2.
    old.State = "junk";
    TempDataDir::Write("VokaLst2.dat", OldBook({old}));
    TempDataDir::Write("VokaLst1.dat", OldBook({OldModem("1.5"), OldOptions()}));
    prompter.Next(Prompter::Answer::Ok);
    ASSERT_EQ(ConvertBooksTo32(ctx, 1.5), ConversionResult::Converted);
    EXPECT_EQ(Read("VokaLst2.dat", 1).State.trimmed(), "NY");
}

TEST_F(MigrationTest, ACommandLineOfMinusOneSetsStayOnTopAndNoMaxClearsMaximize) {
    TempDataDir::Write("VokaLst1.dat", OldBook({OldModem("3.0"), OldOptions()}));
    ctx.commandLine = "-1";
    prompter.Next(Prompter::Answer::Ok);
    ASSERT_EQ(ConvertBooksTo32(ctx, 3.0), ConversionResult::Converted);
    EXPECT_EQ(Read("VokaLst1.dat", 2).Special.trimmed(), "-1");
    EXPECT_EQ(Read("VokaLst1.dat", 2).Spare4.trimmed(), "0");
}

TEST_F(MigrationTest, CancellingEitherQuestionChangesNoFile) {
    const QByteArray book1 = OldBook({OldModem("3.1"), OldOptions()});
    const QByteArray book2 = OldBook({OldRecord("Jones", "2", 1)});
    TempDataDir::Write("VokaLst1.dat", book1);
    TempDataDir::Write("VokaLst2.dat", book2);
    prompter.Next(Prompter::Answer::Cancel);
    EXPECT_EQ(ConvertBooksTo32(ctx, 3.1), ConversionResult::Cancelled);
    // Cancelling the first question ends the matter; no further one is asked.
    ASSERT_EQ(prompter.shown.size(), 1u);
    EXPECT_EQ(prompter.shown[0].defaultButton, Prompter::Answer::Cancel);
    EXPECT_EQ(prompter.shown[0].icon, Prompter::Icon::Exclamation);

    // The presence of this file brings up a second question, so two answers are queued, in the
    // order they are used.
    TempDataDir::Write("VokaDos.exe", "MZ");
    prompter.Next(Prompter::Answer::Ok);
    prompter.Next(Prompter::Answer::Cancel);
    EXPECT_EQ(ConvertBooksTo32(ctx, 3.1), ConversionResult::Cancelled);
    EXPECT_TRUE(prompter.shown.back().text.startsWith(
        "Your Vokari directory contains the DOS version of Vokari.\r"));
    EXPECT_EQ(TempDataDir::Read("VokaLst1.dat"), book1);
    EXPECT_EQ(TempDataDir::Read("VokaLst2.dat"), book2);
}

TEST_F(MigrationTest, AFailureHalfWayLeavesEveryOldBookAsItWas) {
    const QByteArray book1 = OldBook({OldModem("3.1"), OldOptions()});
    const QByteArray book2 = OldBook({OldRecord("Jones", "2", 1)});
    const QByteArray book3 = OldBook({OldRecord("Third", "3", 1)});
    TempDataDir::Write("VokaLst1.dat", book1);
    TempDataDir::Write("VokaLst2.dat", book2);
    TempDataDir::Write("VokaLst3.dat", book3);
    // A directory of that name makes opening the work file fail even for root, where file
    // permissions would not.
    QDir().mkdir("templst3.dat");  // book 3's work file cannot be written
    prompter.Next(Prompter::Answer::Ok);
    EXPECT_EQ(ConvertBooksTo32(ctx, 3.1), ConversionResult::Failed);
    EXPECT_EQ(TempDataDir::Read("VokaLst1.dat"), book1);
    EXPECT_EQ(TempDataDir::Read("VokaLst2.dat"), book2);
    EXPECT_EQ(TempDataDir::Read("VokaLst3.dat"), book3);
    // No work file may remain for books 1 and 2 either, though nothing was wrong with them. The
    // conversion is all or nothing.
    EXPECT_FALSE(TempDataDir::Exists("templst1.dat"));
    EXPECT_FALSE(TempDataDir::Exists("templst2.dat"));
    EXPECT_TRUE(prompter.shown.back().text.startsWith("Unable to convert VokaLst3.dat"));
    EXPECT_TRUE(prompter.shown.back().text.endsWith("Your files were not changed."));
}

TEST(MigrationVersion, OnlyANumberBelowThreePointTwoIsAnOldRelease) {
    struct {
        const char* text;
        bool old;
    } cases[] = {{"3.1", true}, {"1.5", true},  {"3.2", false}, {"3.4.9", false},
                 {"", false},   {"   ", false}, {"x", false},   {" 2.0 ", true}};
    // The limit is exclusive, so 3.2 is not old. Text that is no plain number, such as "3.4.9",
    // "x" or blanks, is not old either, while spaces around a number are ignored.
    for (const auto& c : cases) EXPECT_EQ(IsOldRelease(c.text), c.old) << c.text;
}

}  // namespace
