/*
 * Checks filling an empty address book from a file of quoted fields or of vCards. An import asks
 * for the fields in a selection list, then for the file name, reads the file and writes the
 * records, and the tests compare messages and book bytes with what the file should give. The
 * Import helper queues these answers in advance. Book 1 differs from the others throughout: two
 * settings records come before its entries, so it has less room and keeps its file after a bad
 * line. The last tests compare an import with the result of reading the whole text at once.
 */
#include "books/bookimport.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QRandomGenerator>

#include "books/entryform.h"
#include "books/importfile.h"
#include "books/listings.h"
#include "booksfixture.h"
#include "platform/codec.h"
#include "platform/files.h"
#include "recordingprinter.h"

namespace {

using ImportFile::Bit;
using ImportFile::kFirst;
using ImportFile::kLast;
using ImportFile::kPhone1;
using Answer = Prompter::Answer;

// Three boxes, but four columns in a line: a phone box stands for a number and its identifier.
constexpr quint32 kLastFirstPh1 = Bit(kLast) | Bit(kFirst) | Bit(kPhone1);

// Stands in for the field selection window. It keeps each request for later checks, runs the help
// if told to and a help function was given, and answers with the preset mask.
struct ScriptedSelectionList : SelectionListView {
    quint32 ChooseFields(const SelectionListRequest& request) override {
        requests.push_back(request);
        if (pressHelp && request.help) request.help();
        return mask;
    }
    // Zero acts as Cancel, so a test that sets no mask ends the import at this window.
    quint32 mask = 0;
    bool pressHelp = false;
    std::vector<SelectionListRequest> requests;
};

class BookImportTest : public BooksTest {
protected:
    // Imports `lines` (joined with CR LF) from Import.txt into `book`.
    void Import(int book, const QByteArray& lines, quint32 mask = kLastFirstPh1) {
        // The file, the mask and the typed name must all be in place before ImportBook, which asks
        // for them while it runs.
        TempDataDir::Write(QStringLiteral("Import.txt"), lines);
        fields.mask = mask;
        prompter.Type(QStringLiteral("Import.txt"));
        importer.ImportBook(book);
    }

    ScriptedSelectionList fields;
    // Declared after fields, which it is given: members are constructed in the order of their
    // declaration.
    BookImport importer{ctx, fields};
};

TEST_F(BookImportTest, AnEmptyBookIsFilledFromTheFile) {
    Import(2,
           "\"Smith\",\"Anna\",\"555-012\",\"home\"\r\n"
           ",\"Bert\",\"555-013\",\"work\"\r\n"
           "\"Jones\",,\"555-014\",\"cell\"\r\n");
    EXPECT_TRUE(prompter.shown.empty()) << prompter.Texts().join(u'|').toStdString();
    EXPECT_EQ(prompter.inputPrompts, QStringList{QStringLiteral("Enter Import File Name")});
    EXPECT_EQ(prompter.inputDefaults, QStringList{QStringLiteral("Import.txt")});

    const QByteArray bytes = TempDataDir::Read(BookFileNameOf(2));
    // Three records and nothing before them, as book 2 has no settings records. ASSERT protects
    // the indexing further down.
    ASSERT_EQ(bytes.size(), 3 * BookRecord::kSize);
    // The name field as stored: the name, then blanks to its width.
    EXPECT_EQ(bytes.left(BookRecord::kNameWidth), QByteArray("Smith, Anna").leftJustified(25, ' '));
    const std::vector<BookRecord> records = ReadBook(2);
    EXPECT_EQ(records[0].PhoneNumber[0].trimmed(), QStringLiteral("555-012"));
    EXPECT_EQ(records[0].PhoneLabel[0].trimmed(), QStringLiteral("home"));
    EXPECT_EQ(records[1].Name.trimmed(), QString()) << "no last name, no company: no name";
    // With a last name alone the comma stays, giving "Jones," rather than "Jones".
    EXPECT_EQ(records[2].Name.trimmed(), QStringLiteral("Jones,"));
    EXPECT_EQ(records[2].PhoneLabel[0].trimmed(), QStringLiteral("cell"));
    // RecNo counts from 1 while the vector counts from 0. The file has no columns for the two
    // flags, so an imported entry gets these defaults.
    for (size_t i = 0; i < records.size(); ++i) {
        EXPECT_EQ(records[i].RecNo, static_cast<int>(i + 1));
        EXPECT_EQ(records[i].LogCalls, 1);
        EXPECT_EQ(records[i].AskJobCode, 0);
    }
    // The book did not exist before, so its button has to be switched on by the import.
    EXPECT_TRUE(ctx.commands.IsEnabled(BookCommand::BookButton, 2));
    // The working file must be gone, the busy state undone as often as it was set, and the book
    // closed.
    EXPECT_FALSE(TempDataDir::Exists(QStringLiteral("Voka.Tmp")));
    EXPECT_EQ(prompter.busyDepth, 0);
    EXPECT_EQ(ctx.book.OpenBookNo, 0);
}

TEST_F(BookImportTest, TheSelectionListAsksForTheFieldsOfTheFile) {
    fields.pressHelp = true;
    // The help runs before the mask of 0 is returned, so its text is the one message, and no file
    // name is asked for afterwards.
    importer.ImportBook(2);  // Cancel: mask 0
    ASSERT_EQ(fields.requests.size(), 1u);
    const SelectionListRequest& r = fields.requests[0];
    EXPECT_EQ(r.prompt, QStringLiteral("Mark items contained in import file"));
    QStringList captions;
    // Flattens the rows, so the check covers the order of the boxes but not how they are spread
    // over rows.
    for (const auto& row : r.rows)
        for (const SelectionBox& b : row) captions << b.caption;
    EXPECT_EQ(captions, (QStringList{"Last", "First", "Middle",  "Ph1",     "2",     "3",
                                     "4",    "5",     "6",       "Company", "Addr1", "Addr2",
                                     "City", "State", "Zip",     "Country", "BBS1",  "2",
                                     "3",    "4",     "Special", "Remarks"}));
    EXPECT_EQ(prompter.Texts(),
              QStringList{QStringLiteral("Select the items contained in your import file.\r\rSee "
                                         "the sample import file (SmplImpt.txt).\r\rBe very "
                                         "careful here, or data will end up in the wrong "
                                         "fields.")});
    EXPECT_TRUE(prompter.inputPrompts.isEmpty()) << "a mask of 0 ends the import";
    EXPECT_FALSE(TempDataDir::Exists(BookFileNameOf(2)));
}

TEST_F(BookImportTest, OnlyAnEmptyBookTakesAnImport) {
    WriteBook(1, {Entry(QStringLiteral("Anna"))});
    const QByteArray before = TempDataDir::Read(BookFileNameOf(1));
    // A valid mask, so that the missing file name prompt is due to the refusal and not to a
    // cancelled selection.
    fields.mask = kLastFirstPh1;
    importer.ImportBook(1);
    // The count is of entries: the two settings records at the front of book 1 are not included.
    EXPECT_EQ(prompter.Texts(),
              QStringList{QStringLiteral("Addr Book 1 already contains 1 records.\r\rSelect "
                                         "'Import' from the main help menu for more info.")});
    EXPECT_TRUE(prompter.inputPrompts.isEmpty());
    EXPECT_EQ(TempDataDir::Read(BookFileNameOf(1)), before);
}

TEST_F(BookImportTest, AFaultyLineLeavesBooks2To4WithoutAFile) {
    struct Case {
        const char* what;
        QByteArray faulty;
        QString message;
    } cases[] = {
        {"unquoted", "Smith,Anna,555,home",
         "There is a problem in this record.\rSmith,Anna,555,home\r(line 2 of Import.txt)"},
        {"stray text", "\"Smith\",\"Anna\" x",
         "There is a problem in this record.\r\"Smith\",\"Anna\" x\r(line 2 of Import.txt)"},
        {"blanks", "   ", "There is a problem in this record.\r   \r(line 2 of Import.txt)"},
    };
    // In the second round an empty file for book 3 is there beforehand. It must be gone afterwards
    // as well, so the outcome does not depend on it.
    for (bool emptyFileBefore : {false, true}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(c.what);
            if (emptyFileBefore) TempDataDir::Write(BookFileNameOf(3), QByteArray());
            // The fixture lives through the whole loop, so messages of the case before have to be
            // dropped.
            prompter.shown.clear();
            // A good line stands on either side. The first must not survive in the book, and the
            // last must not be reached. A line of blanks counts as faulty here, unlike a line with
            // nothing in it, which is skipped.
            Import(3, "\"Good\",\"One\"\r\n" + c.faulty + "\r\n\"Good\",\"Two\"\r\n");
            EXPECT_EQ(prompter.Texts(), QStringList{c.message});
            EXPECT_FALSE(TempDataDir::Exists(BookFileNameOf(3)));
            EXPECT_FALSE(TempDataDir::Exists(QStringLiteral("Voka.Tmp")));
            EXPECT_EQ(prompter.busyDepth, 0);
        }
    }
}

// Only blanks may stand outside the quotes, round the commas: a field without
// quotes would shift every later field into the wrong place.
TEST_F(BookImportTest, EachLineIsStoredOrAbortsWithItsLineNumber) {
    // The rows come in near pairs. Nothing between two commas is an empty field, so "Jones",,"2"
    // gives the name "Jones,", but a blank in the same place aborts. Leaving out trailing fields
    // is allowed, but a comma at the end promises a field that then is missing, which has a
    // message of its own.
    struct Case {
        const char* what;
        QByteArray line;  // line 2 of the file, after a good one
        QString message;  // the abort, or empty when the line is stored
        QString name, phone, label;
    } cases[] = {
        {"blanks round the commas",
         "\"Jones\" , \"Bob\" ,\"2\",  \"w\"",
         {},
         "Jones, Bob",
         "2",
         "w"},
        {"tabs round the commas, blanks before and after",
         " \t\"Jones\"\t,\t\"Bob\",\"2\",\"w\"  ",
         {},
         "Jones, Bob",
         "2",
         "w"},
        {"an empty field and a short line", "\"Jones\",,\"2\"", {}, "Jones,", "2", ""},
        {"an unquoted field inside the line", "\"Jones\",Bob,\"2\",\"w\"",
         "There is a problem in this record.\r\"Jones\",Bob,\"2\",\"w\"\r(line 2 of Import.txt)"},
        {"an unquoted first field", "Jones,\"Bob\",\"2\",\"w\"",
         "There is a problem in this record.\rJones,\"Bob\",\"2\",\"w\"\r(line 2 of Import.txt)"},
        {"an unquoted field at the end", "\"Jones\",\"Bob\",\"2\",w",
         "There is a problem in this record.\r\"Jones\",\"Bob\",\"2\",w\r(line 2 of Import.txt)"},
        {"a stray character after a closing quote", "\"Jones\"x,\"Bob\",\"2\",\"w\"",
         "There is a problem in this record.\r\"Jones\"x,\"Bob\",\"2\",\"w\"\r(line 2 of "
         "Import.txt)"},
        {"no comma between two fields", "\"Jones\" \"Bob\"",
         "There is a problem in this record.\r\"Jones\" \"Bob\"\r(line 2 of Import.txt)"},
        {"a blank between two commas", "\"Jones\", ,\"2\"",
         "There is a problem in this record.\r\"Jones\", ,\"2\"\r(line 2 of Import.txt)"},
        {"a comma and no field after it", "\"Jones\",\"Bob\", ",
         "There are not enough fields in this record.\r\"Jones\",\"Bob\", \r(line 2 of "
         "Import.txt)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        prompter.shown.clear();
        Import(2, "\"Good\",\"One\"\r\n" + c.line + "\r\n");
        if (!c.message.isEmpty()) {
            EXPECT_EQ(prompter.Texts(), QStringList{c.message});
            EXPECT_FALSE(TempDataDir::Exists(BookFileNameOf(2)));
            continue;
        }
        EXPECT_TRUE(prompter.shown.empty()) << prompter.Texts().join(u'|').toStdString();
        const std::vector<BookRecord> records = ReadBook(2);
        ASSERT_EQ(records.size(), 2u);
        EXPECT_EQ(records[1].Name.trimmed(), c.name);
        EXPECT_EQ(records[1].PhoneNumber[0].trimmed(), c.phone);
        EXPECT_EQ(records[1].PhoneLabel[0].trimmed(), c.label);
        // A book with entries takes no import, so the next case would be refused if this file
        // stayed.
        RemoveFile(BookFileNameOf(2));
    }
}

TEST_F(BookImportTest, TheSampleImportFileImportsWhole) {
    // The directory macro is a string literal set by the build and is joined with the file name at
    // compile time.
    QFile sample(QStringLiteral(VOKATEL_DATA_DIR "/SmplImpt.txt"));
    ASSERT_TRUE(sample.open(QIODevice::ReadOnly));
    using namespace ImportFile;
    // The fields the sample holds, as its help text names them.
    const quint32 mask = Bit(kLast) | Bit(kFirst) | Bit(kCompany) | Bit(kAddr1) | Bit(kCity) |
                         Bit(kState) | Bit(kZip) | Bit(kCountry) | Bit(kPhone1) | Bit(kPhone1 + 1) |
                         Bit(kRemarks);
    Import(3, sample.readAll(), mask);
    EXPECT_TRUE(prompter.shown.empty()) << prompter.Texts().join(u'|').toStdString();
    const std::vector<BookRecord> r = ReadBook(3);
    ASSERT_EQ(r.size(), 5u);
    EXPECT_EQ(r[0].Name.trimmed(), QStringLiteral("Abbott, Grace"));
    EXPECT_EQ(r[0].Company.trimmed(), QStringLiteral("Abbott Consulting"));
    // Kept as text, so the leading zero survives.
    EXPECT_EQ(r[0].Zip.trimmed(), QStringLiteral("04101"));
    EXPECT_EQ(r[0].PhoneNumber[1].trimmed(), QStringLiteral("207-555-0187"));
    EXPECT_EQ(r[0].PhoneLabel[1].trimmed(), QStringLiteral("home"));
    EXPECT_EQ(r[0].Remarks.trimmed(), QStringLiteral("Prefers calls before noon"));
    // No comma, so this name was not put together from a last and a first name.
    EXPECT_EQ(r[2].Name.trimmed(), QStringLiteral("Corner Hardware"));
    EXPECT_EQ(r[4].Country.trimmed(), QStringLiteral("Japan"));
    EXPECT_EQ(r[4].PhoneLabel[1].trimmed(), QStringLiteral("mobile"));
}

TEST_F(BookImportTest, Book1KeepsItsSettingsAndTheRecordsBeforeAFaultyLine) {
    // Writes just the two settings records; the comparison below relies on the file being exactly
    // that long.
    WriteBook(1, {});
    const QByteArray settings = TempDataDir::Read(BookFileNameOf(1));
    Import(1, "\"Smith\",\"Anna\"\r\n\"Jones\",\"Bob\"\r\n\"Broken\r\n\"Never\"\r\n");
    EXPECT_EQ(prompter.Texts().size(), 1);
    EXPECT_TRUE(
        prompter.Texts()[0].startsWith(QStringLiteral("There is a problem in this record.")));
    const QByteArray after = TempDataDir::Read(BookFileNameOf(1));
    EXPECT_EQ(after.left(2 * BookRecord::kSize), settings);
    EXPECT_EQ(NamesOf(1), (QStringList{"Smith, Anna", "Jones, Bob"}));
    // Index 2 is the first entry after the settings, so numbering goes on at 3 and does not start
    // again at 1.
    EXPECT_EQ(ReadBook(1)[2].RecNo, 3);
    EXPECT_EQ(ctx.book.OpenBookNo, 0);
}

TEST_F(BookImportTest, AMissingFileOrCancelStopsWithoutABook) {
    fields.mask = kLastFirstPh1;
    prompter.Type(QStringLiteral("Nope.txt"));
    importer.ImportBook(4);
    EXPECT_EQ(prompter.Texts(), QStringList{QStringLiteral("Unable to find file Nope.txt")});

    prompter.Type(QStringLiteral("*.txt"));  // a name, not a pattern
    // A file that the pattern would match, so the message proves that the text is looked up
    // literally.
    TempDataDir::Write(QStringLiteral("Real.txt"), "\"A\"\r\n");
    importer.ImportBook(4);
    EXPECT_EQ(prompter.Texts().back(), QStringLiteral("Unable to find file *.txt"));

    // No value means that the name prompt was cancelled. The count of messages stays at 2, so
    // cancelling is silent.
    prompter.Type(std::nullopt);
    importer.ImportBook(4);
    EXPECT_EQ(prompter.Texts().size(), 2);
    EXPECT_FALSE(TempDataDir::Exists(BookFileNameOf(4)));
}

TEST_F(BookImportTest, FileNamesIgnoreLetterCase) {
    // Stored in capitals and asked for in small letters, which matters on file systems that tell
    // the two apart.
    TempDataDir::Write(QStringLiteral("IMPORT.TXT"), "\"Smith\",\"Anna\"\r\n");
    fields.mask = kLastFirstPh1;
    prompter.Type(QStringLiteral("import.txt"));
    importer.ImportBook(2);
    EXPECT_EQ(NamesOf(2), QStringList{"Smith, Anna"});
}

TEST_F(BookImportTest, UnicodeTextIsStoredAsWindows1252) {
    // The same two names in three encodings must give the same bytes. In UTF-8 the ü is C3 BC, in
    // the book it is the single byte FC. The byte-order mark must be dropped, or the first field
    // would not begin with its quote.
    struct Case {
        const char* what;
        QByteArray file;
    } cases[] = {
        {"UTF-8", "\"M\xC3\xBCller\",\"J\xC3\xBCrgen\"\r\n"},
        {"UTF-8 with byte-order mark", "\xEF\xBB\xBF\"M\xC3\xBCller\",\"J\xC3\xBCrgen\"\r\n"},
        {"Windows-1252", "\"M\xFCller\",\"J\xFCrgen\"\r\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Import(2, c.file, Bit(kLast) | Bit(kFirst));
        // Padded after encoding, so the width counts stored bytes and not the bytes of the import
        // file.
        EXPECT_EQ(TempDataDir::Read(BookFileNameOf(2)).left(BookRecord::kNameWidth),
                  QByteArray("M\xFCller, J\xFCrgen").leftJustified(BookRecord::kNameWidth, ' '));
        RemoveFile(BookFileNameOf(2));
    }
}

TEST_F(BookImportTest, AFullBookOfLinesIsImportedAndOneMoreIsRefused) {
    QByteArray file;
    // The settings records of book 1 take two of the 32767 places, which leaves 32765.
    const int room = kMaxRecords - 2;
    file.reserve(room * 40);
    for (int i = 0; i < room; ++i)
        file += "\"Name" + QByteArray::number(i) + "\",,\"555-" + QByteArray::number(i) +
                "\",\"home\"\r\n";
    WriteBook(1, {});
    Import(1, file);
    EXPECT_TRUE(prompter.shown.empty());
    const std::vector<BookRecord> records = ReadBook(1);
    ASSERT_EQ(records.size(), static_cast<size_t>(kMaxRecords));
    // 32767 is also the largest value a 16-bit RecNo can hold, so one more record could not be
    // numbered.
    EXPECT_EQ(records.back().RecNo, kMaxRecords);
    EXPECT_EQ(records.back().PhoneNumber[0].trimmed(), QStringLiteral("555-%1").arg(room - 1));

    // 32765 + 1 + 32765 lines make 65531. The message gives the full number, so counting goes on
    // past the limit, and it happens before a book file is made.
    Import(2, file + "\"One\",\"More\"\r\n" + file);
    EXPECT_EQ(prompter.Texts(),
              QStringList{QStringLiteral("Import.txt holds 65531 entries, but Addr Book 2 has "
                                         "room for 32767: a book holds at most 32767 records.")});
    EXPECT_FALSE(TempDataDir::Exists(BookFileNameOf(2)));
}

TEST_F(BookImportTest, AnEmptyLineMakesNoEntry) {
    // The empty lines, one of them at the end, take no record and raise no message.
    Import(2, "\"Smith\",\"Anna\"\r\n\r\n\"Jones\",\"Bob\"\r\n\r\n");
    EXPECT_TRUE(prompter.shown.empty());
    EXPECT_EQ(NamesOf(2), (QStringList{"Smith, Anna", "Jones, Bob"}));
}

TEST_F(BookImportTest, APathologicalLineEndsTheImportWithItsMessage) {
    QByteArray line = "\"Smith\",\"" + QByteArray(300000, ',') + "\"";
    Import(2, line + "\r\n");
    ASSERT_EQ(prompter.Texts().size(), 1);
    // Only the beginning is compared, because the message goes on with a quote of the line.
    EXPECT_TRUE(prompter.Texts()[0].startsWith(
        QStringLiteral("There are more than 32 fields in this record.")));
    EXPECT_FALSE(TempDataDir::Exists(BookFileNameOf(2)));
}

}  // namespace

namespace {

TEST_F(BookImportTest, AMillionFieldLineIsQuotedInShort) {
    QByteArray line;
    line.reserve(4 * 1000000 + 8);
    // Three bytes for the first field and four for each later one, which is just under the space
    // reserved.
    for (int i = 0; i < 1000000; ++i) line += i == 0 ? "\"f\"" : ",\"f\"";
    Import(2, "\"Good\",\"One\"\r\n" + line + "\r\n");
    ASSERT_EQ(prompter.Texts().size(), 1);
    const QString message = prompter.Texts()[0];
    // The line is cut to its first 60 characters and an ellipsis. Together with the sentence and
    // the line number that makes 130 characters instead of some four million.
    EXPECT_EQ(message, QStringLiteral("There are more than 32 fields in this record.\r") +
                           QString::fromLatin1(line.left(60)) + QChar(0x2026) +
                           QStringLiteral("\r(line 2 of Import.txt)"));
    EXPECT_LT(message.size(), 150);
    EXPECT_FALSE(TempDataDir::Exists(BookFileNameOf(2)));
}

TEST_F(BookImportTest, ALongFileNameIsQuotedInShort) {
    // 304 characters with the extension; the message stops after 60, so the extension is not
    // shown.
    const QString name = QString(300, u'n') + QStringLiteral(".txt");
    fields.mask = kLastFirstPh1;
    prompter.Type(name);
    importer.ImportBook(2);
    EXPECT_EQ(prompter.Texts(),
              QStringList{QStringLiteral("Unable to find file ") + name.left(60) + QChar(0x2026)});
}

TEST_F(BookImportTest, FieldsThatLoseCharactersAreNamedOnceWithTheFirstLine) {
    // UTF-8: a Polish name and a Greek identifier; Müller fits Windows-1252.
    Import(2,
           "\"M\xC3\xBCller\",\"Anna\",\"555-01\",\"home\"\r\n"
           "\"\xC5\x81ukasz\",\"Piotr\",\"555-02\",\"\xCE\xB3\xCF\x81\"\r\n"
           "\"Nowak\",\"Zo\xC5\x9Bka\",\"555-03\",\"work\"\r\n",
           Bit(kLast) | Bit(kFirst) | Bit(kPhone1));
    EXPECT_EQ(prompter.Texts(),
              QStringList{QStringLiteral("Some characters of Name and Identifier 1 cannot be "
                                         "stored and were saved as \"?\".\r(first in line 2 of "
                                         "Import.txt)")});
    // Every line was stored, with "?" in place of what did not fit.
    const std::vector<BookRecord> records = ReadBook(2);
    ASSERT_EQ(records.size(), 3u);
    EXPECT_EQ(records[0].Name.trimmed(), QString::fromUtf8("M\u00FCller, Anna"));
    EXPECT_EQ(records[1].Name.trimmed(), QStringLiteral("?ukasz, Piotr"));
    // Two Greek letters give two question marks, although they are four bytes in the file: the
    // count goes by characters.
    EXPECT_EQ(records[1].PhoneLabel[0].trimmed(), QStringLiteral("??"));
    EXPECT_EQ(records[2].Name.trimmed(), QStringLiteral("Nowak, Zo?ka"));
}

TEST_F(BookImportTest, AFailedImportDoesNotReportLostCharacters) {
    Import(2, "\"\xC5\x81ukasz\",\"Piotr\"\r\n\"Jones\",Bob\r\n");
    ASSERT_EQ(prompter.Texts().size(), 1);
    EXPECT_TRUE(prompter.Texts()[0].startsWith(QStringLiteral("There is a problem")));
    EXPECT_FALSE(TempDataDir::Exists(BookFileNameOf(2)));
}

}  // namespace

// vCard files through the same command: the Selection List, the file name,
// the book filled whole, and one message about what was read.
namespace {

// One bit for each box, all set. The 1 is made unsigned first, so the shift is done on 32 unsigned
// bits.
constexpr quint32 kEveryField = (quint32(1) << ImportFile::kMaskBits) - 1;

// Wraps property lines into one card. The lines must bring their own CR LF, or END:VCARD would run
// on from the last of them.
QByteArray Card(const QByteArray& lines) {
    return "BEGIN:VCARD\r\nVERSION:3.0\r\n" + lines + "END:VCARD\r\n";
}

TEST_F(BookImportTest, AVCardFileFillsTheBookAndOneMessageSaysWhatWasRead) {
    // Each card has its own purpose: a plain one, a name too long for the book, one without a
    // name, seven phones for six places, another without a name, and one that is never closed and
    // has a letter the book cannot store.
    const QByteArray file =
        Card("N:Smith;Anna;;;\r\nTEL;TYPE=HOME:555-0101\r\nEMAIL:anna@example.com\r\n") +
        Card("N:Featherstonehaugh-Cholmondeley;Peregrine;;;\r\n") +
        Card("TEL:555-0199\r\nNOTE:nobody\r\n") +
        Card(
            "FN:Many Phones\r\nTEL:1\r\nTEL:2\r\nTEL:3\r\nTEL:4\r\nTEL:5\r\nTEL:6\r\n"
            "TEL:7\r\n") +
        Card("NOTE:no name either\r\n") +
        "BEGIN:VCARD\r\nN:\xC5\x81ukasz;Piotr\r\n";  // no END, the end of the file
    Import(2, file, kEveryField);
    EXPECT_EQ(prompter.Texts(),
              QStringList{QStringLiteral(
                  "6 cards were read from Import.txt.\r"
                  "1 field was cut to fit the book.\r"
                  "1 field was dropped: the book has no room for them.\r"
                  "Left out for having no name: cards 3 and 5.\r"
                  "1 card had no END:VCARD and ended at the next card or the end of the file.\r"
                  "Some characters of Name cannot be stored and were saved as \"?\".")});
    const std::vector<BookRecord> records = ReadBook(2);
    // Six cards were read, and cards 3 and 5 were left out.
    ASSERT_EQ(records.size(), 4u);
    // The name field holds 25 characters, so the long name ends after "Cholmon" and the first name
    // is lost with the rest. This is the one field the message counts as cut.
    EXPECT_EQ(NamesOf(2), (QStringList{"Smith, Anna", "Featherstonehaugh-Cholmon", "Many Phones",
                                       "?ukasz, Piotr"}));
    EXPECT_EQ(records[0].PhoneNumber[0].trimmed(), QStringLiteral("555-0101"));
    EXPECT_EQ(records[0].PhoneLabel[0].trimmed(), QStringLiteral("home"));
    EXPECT_EQ(records[0].BbsUserId[0].trimmed(), QStringLiteral("anna@example.com"));
    // A mail address has no field of its own and goes into a BBS pair: the address as user id, the
    // kind as name.
    EXPECT_EQ(records[0].BbsName[0].trimmed(), QStringLiteral("E-mail"));
    // Six phones fill the places from 0 to 5. The seventh is the dropped field of the message.
    EXPECT_EQ(records[2].PhoneNumber[5].trimmed(), QStringLiteral("6"));
    for (size_t i = 0; i < records.size(); ++i) {
        // Numbers run from 1 to 4 without gaps, so a card that is left out uses up no number.
        EXPECT_EQ(records[i].RecNo, static_cast<int>(i + 1));
        EXPECT_EQ(records[i].LogCalls, 1);
        EXPECT_EQ(records[i].AskJobCode, 0);
    }
    EXPECT_TRUE(ctx.commands.IsEnabled(BookCommand::BookButton, 2));
    EXPECT_FALSE(TempDataDir::Exists(QStringLiteral("Voka.Tmp")));
    EXPECT_EQ(prompter.busyDepth, 0);
    EXPECT_EQ(ctx.book.OpenBookNo, 0);
}

TEST_F(BookImportTest, VCardsGoIntoBook1AfterItsSettingsAndOnlyIntoAnEmptyBook) {
    WriteBook(1, {});
    const QByteArray settings = TempDataDir::Read(BookFileNameOf(1));
    // The byte-order mark stands before the first BEGIN:VCARD and must not stop the file from
    // being taken as vCards.
    Import(1, "\xEF\xBB\xBF" + Card("N:Smith;Anna\r\n") + Card("N:Jones;Bob\r\n"), kEveryField);
    EXPECT_EQ(prompter.Texts(), QStringList{QStringLiteral("2 cards were read from Import.txt.")});
    EXPECT_EQ(TempDataDir::Read(BookFileNameOf(1)).left(2 * BookRecord::kSize), settings);
    EXPECT_EQ(NamesOf(1), (QStringList{"Smith, Anna", "Jones, Bob"}));
    // Two settings records and two entries: Bob at index 3 has number 4.
    EXPECT_EQ(ReadBook(1)[3].RecNo, 4);
    EXPECT_EQ(ctx.book.OpenBookNo, 0);

    prompter.shown.clear();
    // Called directly with no name queued, since the refusal has to come before the file is asked
    // for.
    importer.ImportBook(1);
    EXPECT_EQ(prompter.Texts(),
              QStringList{QStringLiteral("Addr Book 1 already contains 2 records.\r\rSelect "
                                         "'Import' from the main help menu for more info.")});
    EXPECT_EQ(NamesOf(1), (QStringList{"Smith, Anna", "Jones, Bob"}));
}

TEST_F(BookImportTest, AVCardFileWithNoNamedCardMakesNoBook) {
    // Both cards are read and reported, but neither has a name. With nothing to store, neither the
    // book nor the working file may remain.
    Import(3, Card("TEL:555\r\n") + Card("NOTE:x\r\n"), kEveryField);
    EXPECT_EQ(prompter.Texts(),
              QStringList{QStringLiteral("2 cards were read from Import.txt.\rLeft out for "
                                         "having no name: cards 1 and 2.")});
    EXPECT_FALSE(TempDataDir::Exists(BookFileNameOf(3)));
    EXPECT_FALSE(TempDataDir::Exists(QStringLiteral("Voka.Tmp")));
}

TEST_F(BookImportTest, MoreCardsThanTheBookHoldsAreRefusedBeforeAnythingIsWritten) {
    WriteBook(1, {});
    const QByteArray before = TempDataDir::Read(BookFileNameOf(1));
    QByteArray file;
    const int room = kMaxRecords - 2;
    file.reserve((room + 20) * 48);
    // Cards without a name take no room: only the named ones are counted.
    for (int i = 0; i < 12; ++i) file += Card("TEL:1\r\n");
    // Runs up to and including room, which makes 32766 named cards, one more than fits. The 12
    // cards before them do not enter the count in the message.
    for (int i = 0; i <= room; ++i) file += Card("FN:Name " + QByteArray::number(i) + "\r\n");
    Import(1, file, kEveryField);
    EXPECT_EQ(prompter.Texts(),
              QStringList{QStringLiteral("Import.txt holds 32766 cards with a name, but Addr "
                                         "Book 1 has room for 32765: a book holds at most 32767 "
                                         "records.")});
    // The named cards are counted before the first write, so book 1 is unchanged down to the byte.
    EXPECT_EQ(TempDataDir::Read(BookFileNameOf(1)), before);
    EXPECT_EQ(prompter.busyDepth, 0);
    EXPECT_EQ(ctx.book.OpenBookNo, 0);

    // One card fewer fits exactly.
    prompter.shown.clear();
    // Cuts off the last card from its BEGIN line on, leaving 32765 named cards, exactly the room
    // in book 1.
    file.truncate(file.lastIndexOf("BEGIN:VCARD"));
    Import(1, file, kEveryField);
    ASSERT_EQ(prompter.Texts().size(), 1);
    // 32765 named cards and 12 without a name. The message then goes on about those left out, so
    // only its start is compared.
    EXPECT_TRUE(prompter.Texts()[0].startsWith(QStringLiteral("32777 cards were read")));
    EXPECT_EQ(ReadBook(1).size(), static_cast<size_t>(kMaxRecords));
}

TEST_F(BookImportTest, TenThousandCardsAreImported) {
    QByteArray file;
    for (int i = 0; i < 10000; ++i)
        file += Card("N:Name" + QByteArray::number(i) + ";Given;;;\r\nTEL;TYPE=CELL:555-" +
                     QByteArray::number(i) + "\r\nADR:;;" + QByteArray::number(i) +
                     " Main St;Reno;NV;89501;USA\r\n");
    Import(4, file, kEveryField);
    EXPECT_EQ(prompter.Texts(),
              QStringList{QStringLiteral("10000 cards were read from Import.txt.")});
    const std::vector<BookRecord> records = ReadBook(4);
    ASSERT_EQ(records.size(), 10000u);
    // The last card is checked, as a slip in counting or in splitting the file would have shifted
    // it by then.
    EXPECT_EQ(records[9999].Name.trimmed(), QStringLiteral("Name9999, Given"));
    EXPECT_EQ(records[9999].PhoneNumber[0].trimmed(), QStringLiteral("555-9999"));
    EXPECT_EQ(records[9999].PhoneLabel[0].trimmed(), QStringLiteral("cell"));
    // The street is the third part of ADR, after two empty ones, and goes to the first address
    // line.
    EXPECT_EQ(records[9999].Addr1.trimmed(), QStringLiteral("9999 Main St"));
    EXPECT_EQ(records[9999].RecNo, 10000);
}

// Label/Export File to a .vcf name, then Import to Book from that file into an
// empty book: the same records, byte for byte.
TEST_F(BookImportTest, ExportThenImportIntoAnEmptyBookGivesTheSameRecords) {
    // Sets LogCalls to 1, the value an import gives by default; the second record below departs
    // from it on purpose.
    auto entry = [](const QString& name) {
        BookRecord r;
        r.Name = name;
        r.LogCalls = 1;
        return r;
    };
    std::vector<BookRecord> book;
    {
        BookRecord r = entry("Adams, Al");
        // Semicolons and commas separate values in a vCard, so the export has to escape them and
        // the import has to undo that.
        r.Company = QStringLiteral("Adams; Sons, Ltd.");
        r.Addr1 = QStringLiteral("1 Main St");
        r.Addr2 = QStringLiteral("Suite 5");
        r.City = QStringLiteral("Reno");
        r.State = QStringLiteral("NV");
        r.Zip = QStringLiteral("89501");
        r.Country = QStringLiteral("USA");
        for (size_t k = 0; k < 6; ++k) {
            // Fills the six places with 555-0100 to 555-0105. The labels mix usual kinds, a free
            // word and a blank, and each has to come back unchanged.
            r.PhoneNumber[k] = QStringLiteral("555-010%1").arg(k);
            r.PhoneLabel[k] = QStringList{"home", "office", "cell", "work fax", "Mom", ""}[k];
        }
        r.BbsUserId = {"al@example.com", "http://al.example.com", "al", "77"};
        r.BbsName = {"E-mail", "Web", "Fido", ""};
        r.Special = QStringLiteral(":off");
        r.Remarks = QStringLiteral("Tilde=2 \\ notes");
        // Differs from the default of 0, so the flag has to travel in the card.
        r.AskJobCode = 1;
        book.push_back(r);
    }
    {
        BookRecord r = entry(QString::fromUtf8("B\u00E4cker, J\u00FCrgen"));
        // Places 0 to 2 are empty. The number must return to place 3 and not move up to the first
        // one.
        r.PhoneNumber[3] = QStringLiteral("4");
        r.LogCalls = 0;
        book.push_back(r);
    }
    book.push_back(entry("Corner Hardware"));
    // A last name with nothing after the comma must stay distinct from a name without a comma,
    // like the one before it.
    book.push_back(entry("Doe,"));
    WriteBook(1, {});  // the listing keeps its field choice in book 1
    WriteBook(2, book);

    RecordingPrinter printer;
    Listings listings(ctx, messages, printer, fields);
    fields.mask = ListField::kAll;
    prompter.Type(QStringLiteral("Book2.VCF"));
    // The typed name ends in .VCF, in capitals, and the output must still be cards.
    listings.ListBook(2, ListOutput::File, true);
    EXPECT_TRUE(prompter.shown.empty()) << prompter.Texts().join(u'|').toStdString();
    const QByteArray cards = TempDataDir::Read(QStringLiteral("Book2.VCF"));
    EXPECT_EQ(cards.count("BEGIN:VCARD\r\nVERSION:4.0\r\n"), 4);
    // The literal is split after \xA4 because the c that follows is a hex digit and would be read
    // as part of the escape.
    EXPECT_TRUE(
        cards.contains("N:B\xC3\xA4"
                       "cker;J\xC3\xBCrgen;;;\r\n"));

    Import(3, cards, kEveryField);
    EXPECT_EQ(prompter.Texts(), QStringList{QStringLiteral("4 cards were read from Import.txt.")});
    // Compares whole files, so record numbers, flags and padding have to agree as well as the
    // texts.
    EXPECT_EQ(TempDataDir::Read(BookFileNameOf(3)), TempDataDir::Read(BookFileNameOf(2)));
}

}  // namespace

namespace {

// The book and the messages an import of `file` gives, worked out from the
// whole text: every line decoded, split and read on its own.
struct Expected {
    QByteArray book;
    QStringList texts;
};
// Works on the complete text in memory, so it can serve as the measure for an import that reads
// the file in pieces. It uses the same line functions, so a difference points to the reading in
// pieces and not to the rules for a line.
Expected ImportedWhole(const QByteArray& file, quint32 mask) {
    Expected expected;
    LostCharacters lost;
    qsizetype lostLine = 0;
    const QStringList lines = ImportFile::SplitLines(ImportFile::DecodeText(file));
    // Starts at 1 with no settings records, so the result fits books 2 to 4 but not book 1.
    int slot = 1;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        if (lines[i].isEmpty()) continue;
        // The generated files are meant to hold good lines only, so any error here is a failure of
        // the test itself.
        ImportFile::Entry entry = ImportFile::ReadEntry(ImportFile::NormaliseLine(lines[i]), mask);
        EXPECT_EQ(entry.error, ImportFile::LineError::None)
            << "line " << i + 1 << ": " << lines[i].left(200).toStdString();
        entry.record.RecNo = static_cast<qint16>(slot++);
        expected.book += entry.record.ToBytes();
        // Remembers whether an earlier line had already lost something, so that lostLine is set
        // once, at the first loss.
        const bool before = lost.Any();
        CheckRecordText(entry.record, lost);
        if (!before && lost.Any()) lostLine = i + 1;
    }
    if (lost.Any())
        expected.texts << lost.Message() +
                              QStringLiteral("\r(first in line %1 of Import.txt)").arg(lostLine);
    return expected;
}

// Import files of every kind of field and line end, long lines across the
// pieces the file is read in, in each character set.
class VariedImport {
public:
    // The order matters: Text tests for kind >= Utf8 to cover both UTF-8 kinds.
    enum Kind { Ascii, Ansi, Utf8, Utf8Marked };

    // A fixed seed gives the same file on each run, so a failure can be repeated.
    explicit VariedImport(quint32 seed) : random_(seed) {}

    QByteArray File(Kind kind, int lines) {
        QByteArray file = kind == Utf8Marked ? QByteArray("\xEF\xBB\xBF") : QByteArray();
        static const char* const ends[] = {"\r\n", "\n", "\r"};
        for (int i = 0; i < lines; ++i) {
            // After a line that ended in \r, an added \n merely completes a \r\n pair, so this
            // does not make an empty line each time. The expected result is worked out from the
            // same bytes and follows suit.
            if (Chance(5)) file += ends[random_.bounded(3)];  // an empty line
            // The line in the middle gets the very long field, so that ordinary lines come before
            // and after it.
            file += Line(kind, i == lines / 2);
            // Lines are always separated, but the last one goes without a line end about half the
            // time.
            if (i + 1 < lines || Chance(50)) file += ends[random_.bounded(3)];
        }
        return file;
    }

private:
    // bounded(100) gives 0 to 99, so Chance(5) is true for 0 to 4, five cases in a hundred.
    bool Chance(int percent) { return static_cast<int>(random_.bounded(100)) < percent; }

    // Length is a minimum in bytes: the last piece is added whole, so 13 bytes and an emoji of
    // four make 17 when 14 were asked for. None of the pieces holds a double quote, which would
    // end the field early.
    QByteArray Text(Kind kind, qsizetype length) {
        static const char* const ascii[] = {"a",  "Z", "7", " ",  " ", "-", ".",
                                            "\t", "&", "'", "\\", "#", "x", "q"};
        // Blanks to trim(): NBSP; 0x85 and the unassigned 0x81 are not.
        static const char* const ansi[] = {"\xFC", "\xE9", "\xA0", "\x85", "\x81",
                                           "\x80", "\xFF", "\x9F", "\xDF"};
        // In Windows-1252 (ü, €, NBSP) and not (ł, an em space, an emoji).
        static const char* const utf8[] = {"\xC3\xBC", "\xE2\x82\xAC", "\xC2\xA0",
                                           "\xC5\x82", "\xE2\x80\x83", "\xF0\x9F\x98\x80",
                                           "\xCE\xA9"};
        // Bytes that are no UTF-8, read as replacement characters.
        static const char* const broken[] = {"\xC3", "\xFF", "\xE2\x82", "\xED\xA0\x80"};
        QByteArray text;
        while (text.size() < length) {
            // Below 3 a NUL byte is added, from 3 to 14 a character outside ASCII unless the kind
            // is Ascii, and from 15 to 17 broken bytes for marked UTF-8. The rest is ASCII. Broken
            // bytes need the mark: without it they would make the whole file count as
            // Windows-1252.
            const int pick = static_cast<int>(random_.bounded(100));
            if (pick < 3) {
                text += '\0';
            } else if (pick < 15 && kind == Ansi) {
                text += ansi[random_.bounded(static_cast<int>(std::size(ansi)))];
            } else if (pick < 15 && kind >= Utf8) {
                text += utf8[random_.bounded(static_cast<int>(std::size(utf8)))];
            } else if (pick < 18 && kind == Utf8Marked) {
                text += broken[random_.bounded(static_cast<int>(std::size(broken)))];
            } else {
                text += ascii[random_.bounded(static_cast<int>(std::size(ascii)))];
            }
        }
        return text;
    }

    QByteArray Line(Kind kind, bool huge) {
        // An empty field may be nothing between two commas (or before the
        // first), but not before a line end, and then no blanks round them.
        std::array<bool, ImportFile::kMaxFields> none{};
        // Stops before the last field, which therefore always has quotes and never leaves a bare
        // comma at the end of the line.
        for (int f = 0; f + 1 < ImportFile::kMaxFields; ++f) none[f] = Chance(f == 0 ? 10 : 8);
        QByteArray line;
        for (int f = 0; f < ImportFile::kMaxFields; ++f) {
            // Blanks round the comma are used only when both neighbours are quoted; next to a
            // left-out field they would be a blank between two commas, which is an error.
            if (f > 0) line += !none[f - 1] && !none[f] && Chance(10) ? " ,\t" : ",";
            if (none[f]) continue;
            // Usually 0 to 13 bytes, in about one case of ten up to 69, so some texts are too long
            // for their field.
            qsizetype length = random_.bounded(Chance(10) ? 70 : 14);
            if (huge && f == 5) length = 300000;  // longer than a piece read
            // A comma inside the quotes is text.
            const QByteArray comma = Chance(10) ? "," : "";
            line += (Chance(5) ? " \"" : "\"") + comma + Text(kind, length) + '"';
        }
        return line;
    }

    QRandomGenerator random_;
};

TEST_F(BookImportTest, AnImportStoresWhatTheWholeTextReadsByteForByte) {
    using Kind = VariedImport::Kind;
    constexpr quint32 kEvery = (quint32(1) << ImportFile::kMaskBits) - 1;
    // A few boxes spread over the range, while the lines still hold the full number of columns.
    constexpr quint32 kSome = Bit(kLast) | Bit(kFirst) | Bit(kPhone1 + 2) | Bit(ImportFile::kCity) |
                              Bit(ImportFile::kRemarks);
    struct Case {
        const char* what;
        Kind kind;
        quint32 mask;
        QByteArray tail;  // after the lines
    } cases[] = {
        {"ASCII", Kind::Ascii, kEvery, ""},
        {"Windows-1252", Kind::Ansi, kEvery, ""},
        {"Windows-1252, some fields", Kind::Ansi, kSome, ""},
        {"UTF-8", Kind::Utf8, kEvery, ""},
        {"UTF-8, some fields", Kind::Utf8, kSome, ""},
        {"UTF-8 with a mark and broken bytes", Kind::Utf8Marked, kEvery, ""},
        // The character set is the whole file's, also past a Ctrl+Z.
        {"UTF-8 made Windows-1252 by a byte after Ctrl+Z", Kind::Utf8, kEvery,
         "\x1A\"Not\",\"Read\"\r\n\xFC"},
        {"ASCII, then a Windows-1252 line", Kind::Ascii, kEvery, "\r\n\"M\xFCller\",\"J\xFCrgen\""},
    };
    // Each case gets its own number, and so its own file, which stays the same from run to run.
    quint32 seed = 1;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // In the case with Ctrl+Z the tail adds a byte that is no UTF-8. The text before it must
        // then be read as Windows-1252 too, so C3 BC gives two characters and not one ü.
        const QByteArray file = VariedImport(seed++).File(c.kind, 2500) + c.tail;
        const Expected expected = ImportedWhole(file, c.mask);
        prompter.shown.clear();
        Import(2, file, c.mask);
        EXPECT_EQ(prompter.Texts(), expected.texts);
        const QByteArray book = TempDataDir::Read(BookFileNameOf(2));
        // Equal sizes first, so the loop below can cut both at the same places.
        ASSERT_EQ(book.size(), expected.book.size());
        // Compared record by record, and in hex, so that a failure names the record and shows
        // readable bytes instead of two whole books.
        for (qsizetype at = 0; at < book.size(); at += BookRecord::kSize) {
            ASSERT_EQ(book.mid(at, BookRecord::kSize).toHex(),
                      expected.book.mid(at, BookRecord::kSize).toHex())
                << "record " << at / BookRecord::kSize + 1;
        }
        // Empties book 2 for the next case, which would otherwise be refused.
        RemoveFile(BookFileNameOf(2));
    }
}

TEST_F(BookImportTest, AFaultyLineDeepInTheFileIsNamedByItsNumber) {
    // Mixed line ends, and lines longer than a piece read, before it.
    const QByteArray bad = "\"\xC5\x82ucja\",\"Anna\" x";
    QByteArray file;
    file += QByteArray("\"L\",\"") + QByteArray(300000, 'y') + "\"\r";
    for (int i = 0; i < 3000; ++i)
        file += "\"N" + QByteArray::number(i) + "\",,\"555\"" + (i % 2 ? "\r\n" : "\n");
    file += "\r\n" + bad + "\r\n\"After\",\"It\"\r\n";
    WriteBook(1, {});
    Import(1, file);
    EXPECT_EQ(prompter.Texts(), QStringList{QStringLiteral("There is a problem in this record.\r"
                                                           "\"\u0142ucja\",\"Anna\" x\r"
                                                           "(line 3003 of Import.txt)")});
    // Book 1 keeps the records before the line.
    EXPECT_EQ(ReadBook(1).size(), 2u + 3001u);
}

TEST_F(BookImportTest, Book1IsLeftAsItWasWhenTheFileHoldsMoreThanTheBook) {
    QByteArray file;
    // 32767 lines would just fit one of the books 2 to 4, but they are two more than book 1 has
    // room for.
    for (int i = 0; i < kMaxRecords; ++i) file += "\"N" + QByteArray::number(i) + "\"\n";
    WriteBook(1, {});
    const QByteArray before = TempDataDir::Read(BookFileNameOf(1));
    Import(1, file, Bit(kLast));
    EXPECT_EQ(prompter.Texts(),
              QStringList{QStringLiteral("Import.txt holds 32767 entries, but Addr Book 1 has "
                                         "room for 32765: a book holds at most 32767 records.")});
    // Unlike a faulty line, which leaves the records before it in book 1, too many lines are
    // noticed before the first record is written.
    EXPECT_EQ(TempDataDir::Read(BookFileNameOf(1)), before);
}

}  // namespace
