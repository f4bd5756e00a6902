// Listings, export files and envelopes over a scripted "Selection List" and
// a recording printer.
#include "books/listings.h"

#include <QDir>
#include <deque>

#include "books/envelope.h"
#include "books/envelopesettings.h"
#include "books/sortednamelist.h"
#include "booksfixture.h"
#include "platform/codec.h"
#include "recordingprinter.h"

namespace {

// Answers the "Selection List" with the queued field masks, first in, first out, and keeps each
// request. Once the queue is empty it returns 0, which the listings take as Cancel, so a test has
// to queue one mask for each listing it wants written.
struct ScriptedFields : SelectionListView {
    quint32 ChooseFields(const SelectionListRequest& request) override {
        requests.push_back(request);
        if (answers.empty()) return 0;
        const quint32 mask = answers.front();
        answers.pop_front();
        return mask;
    }
    std::deque<quint32> answers;
    std::vector<SelectionListRequest> requests;
};

// Adds a street, a first phone number and its label with fixed values to what Entry() makes. Addr2
// and Country are not set here, which the tests use to see how empty fields are treated.
BookRecord Full(const QString& name, const QString& company, const QString& city,
                const QString& state, const QString& zip) {
    BookRecord r = Entry(name, city);
    r.Company = company;
    r.State = state;
    r.Zip = zip;
    r.Addr1 = QStringLiteral("1 Main St");
    r.PhoneNumber[0] = QStringLiteral("555-0101");
    r.PhoneLabel[0] = QStringLiteral("home");
    return r;
}

// Pads on the right with blanks; text longer than the width comes back uncut.
QString Pad(const QString& s, int width) {
    return s.leftJustified(width, u' ');
}

// Each line gets its own CR LF, the last one too, so an expected file always ends with a line
// break.
QByteArray Crlf(const QStringList& lines) {
    QByteArray bytes;
    for (const QString& l : lines) bytes += l.toLatin1() + "\r\n";
    return bytes;
}

// Six lines open a page: three empty ones, the title set in by 33 blanks, and two more empty ones.
QStringList Header(int book) {
    return {"", "", "", QString(33, u' ') + QStringLiteral("Address Book %1").arg(book), "", ""};
}

// Stands above each record in the block layout; on paper one more closes each page.
const QString kRule = QString(44, u'_');
// Left margin of the page file. Files written for the user have no such margin.
const QString kIndent = QString(8, u' ');

class ListingsTest : public BooksTest {
protected:
    // The chosen mask is written back to the settings records in book 1, so that book has to exist
    // before a listing runs.
    ListingsTest() { WriteBook(1, {}); }

    ScriptedFields fields;
    RecordingPrinter printer;
    Listings listings{ctx, messages, printer, fields};
};

TEST_F(ListingsTest, NameOnlyPagesHoldTwentyFourRecordsWithFormFeedAndHeaders) {
    std::vector<BookRecord> names;
    // Stored from 25 down to 1, so the expected order can only come from sorting. The leading zero
    // makes text order the same as number order; without it "Name 10" would come before "Name 2".
    for (int i = 25; i >= 1; --i)
        names.push_back(Entry(QStringLiteral("Name %1").arg(i, 2, 10, QChar(u'0'))));
    WriteBook(2, names);
    fields.answers = {ListField::kName};
    prompter.Next(Prompter::Answer::Ok);  // the PDF notice, if any
    listings.ListBook(2, ListOutput::Printer, false);

    QStringList expected = Header(2);
    // A record with the name alone takes two lines, the rule and the name padded to 25 columns.
    auto record = [&](int i) {
        expected << kIndent + kRule
                 << kIndent + Pad(QStringLiteral("Name %1").arg(i, 2, 10, QChar(u'0')), 25);
    };
    for (int i = 1; i <= 24; ++i) record(i);
    // After the 24th record the page gets its closing rule, then the form feed on a line of its
    // own, then the header again for record 25.
    expected << kIndent + kRule << QStringLiteral("\f") << Header(2);
    record(25);
    expected << kIndent + kRule;
    EXPECT_EQ(TempDataDir::Read(Listings::kPageFile), Crlf(expected));
    // The work file is gone once the listing is done, while the page file stays.
    EXPECT_FALSE(TempDataDir::Exists(Listings::kWorkFile));

    ASSERT_EQ(printer.documents.size(), 1u);
    // 25 records at 24 to a page make two pages.
    EXPECT_EQ(printer.documents[0].pages.size(), 2u);
    EXPECT_EQ(printer.documents[0].font.family, QStringLiteral("Courier New"));
    EXPECT_EQ(messageView.texts.value(0), QStringLiteral("Ready Windows Printer"));
    // The mask chosen is kept in settings record 2.
    EXPECT_EQ(ReadBook(1)[1].State.trimmed(), QStringLiteral("1"));
    EXPECT_EQ(ctx.settings.ListMask, QStringLiteral("1"));
}

TEST_F(ListingsTest, ThePageFileIsMadeAnewOrTheListingStopsWithTheReason) {
    WriteBook(2, {Entry(QStringLiteral("Ann"))});
    fields.answers = {ListField::kName, ListField::kName};
    prompter.Next(Prompter::Answer::Ok);  // the PDF notice, if any
    // A longer page file of an earlier listing leaves nothing behind.
    TempDataDir::Write(Listings::kPageFile, QByteArray(100000, 'x'));
    listings.ListBook(2, ListOutput::Printer, false);
    const QByteArray pages = TempDataDir::Read(Listings::kPageFile);
    // Neither the header nor the name Ann contains an "x", so one found here could only come from
    // the old content.
    EXPECT_FALSE(pages.contains('x'));
    EXPECT_TRUE(pages.endsWith(Crlf({kIndent + kRule})));
    ASSERT_EQ(printer.documents.size(), 1u);

    // A page file that cannot be written prints nothing and says why.
    QFile::remove(Listings::kPageFile);
    // A directory of the same name cannot be opened for writing, so the listing fails here
    // whatever rights the user running the test has.
    ASSERT_TRUE(QDir().mkdir(Listings::kPageFile));
    // Drops the texts of the first listing, so that the checks below see only what the failed one
    // says.
    prompter.shown.clear();
    listings.ListBook(2, ListOutput::Printer, false);
    // Still the one document of the first listing.
    EXPECT_EQ(printer.documents.size(), 1u);
    ASSERT_FALSE(prompter.Texts().isEmpty());
    EXPECT_TRUE(prompter.Texts().back().startsWith(QStringLiteral("Unable to write Voka1.Tmp: ")))
        << prompter.Texts().back().toStdString();
    QDir().rmdir(Listings::kPageFile);
}

TEST(ListingLayout, RecordsPerPageRoundsHalfToEven) {
    struct Case {
        int fieldLines, perPage;
    };
    // The results equal 72 / (fieldLines + 1), rounded. 15 lines give 72 / 16 = 4.5, which goes to
    // the even 4 where rounding half up would give 5; 14 lines give 4.8 and so 5, and 19 give 3.6
    // and so 4.
    for (const Case c : {Case{2, 24}, Case{15, 4}, Case{3, 18}, Case{14, 5}, Case{19, 4},
                         Case{6, 10}, Case{4, 14}}) {
        EXPECT_EQ(RecordsPerPage(c.fieldLines), c.perPage) << c.fieldLines;
    }
    // Five fields are chosen and the rule above the record counts as the sixth line. The phone
    // bits follow one another, so kPhone0 shifted by one is the second number.
    EXPECT_EQ(FieldLines(ListField::kName | ListField::kPhone0 | (ListField::kPhone0 << 1) |
                         ListField::kAddr1 | ListField::kCityLine),
              6);
}

// The company is chosen but empty, which is the case where paper and file differ. On paper its
// line stays as 35 blanks, so each record has the same height and the count of records per page
// holds; in a file the line is left out.
TEST_F(ListingsTest, BlockLayoutKeepsEmptyFieldsOnPaperOnly) {
    const quint32 mask =
        ListField::kName | ListField::kCompany | ListField::kCityLine | ListField::kPhone0;
    const BookRecord r = Full(QStringLiteral("Smith, Anna"), QString(), QStringLiteral("Boston"),
                              QStringLiteral("MA"), QStringLiteral("02134"));
    const QString name = Pad(QStringLiteral("Smith, Anna"), 25);
    const QString city = QStringLiteral("Boston MA ") + Pad(QStringLiteral("02134"), 10);
    const QString phone =
        Pad(QStringLiteral("555-0101"), 25) + u' ' + Pad(QStringLiteral("home"), 12);
    EXPECT_EQ(BlockLines(r, mask, true),
              (QStringList{kRule, name, QString(35, u' '), city, phone}));
    EXPECT_EQ(BlockLines(r, mask, false), (QStringList{kRule, name, city, phone}));

    // The same record through the whole listing: the file holds the bare block, with no margin,
    // page header or closing rule.
    WriteBook(3, {r});
    fields.answers = {mask};
    prompter.Type(QStringLiteral("list3.txt"));
    listings.ListBook(3, ListOutput::File, false);
    EXPECT_EQ(TempDataDir::Read(QStringLiteral("list3.txt")), Crlf({kRule, name, city, phone}));
}

TEST_F(ListingsTest, ExportLinesUseDisplayNameTabsAndFileOrderForEqualNames) {
    BookRecord first = Full(QStringLiteral("Jones, Bo"), QStringLiteral("Acme"),
                            QStringLiteral("Reno"), QString(), QStringLiteral("89501"));
    BookRecord second = first;
    // Differs from the first only in the company, which makes the order of the two equal names
    // visible.
    second.Company = QStringLiteral("Second");
    BookRecord plain = Entry(QStringLiteral("Adams Co"));
    // Adams Co stands between the two Jones records in the file but comes first in the export; the
    // two equal names keep the order they have here.
    WriteBook(2, {first, plain, second});
    // Five fields make four tabs on each line. An empty field keeps its tab, so the columns stay
    // in place: Adams Co is followed by four tabs and nothing else, and the empty Addr2 shows as
    // two tabs in a row.
    fields.answers = {ListField::kName | ListField::kCompany | ListField::kAddr2 |
                      ListField::kCityLine | ListField::kPhone0};
    prompter.Type(QStringLiteral("AddrBk2.txt"));
    listings.ListBook(2, ListOutput::File, true);
    // The name offered in the file prompt carries the number of the book.
    EXPECT_EQ(prompter.inputDefaults.value(0), QStringLiteral("AddrBk2.txt"));
    EXPECT_EQ(TempDataDir::Read(QStringLiteral("AddrBk2.txt")),
              Crlf({QStringLiteral("Adams Co\t\t\t\t"),
                    QStringLiteral("Bo Jones\tAcme\t\tReno  89501\t555-0101  home"),
                    QStringLiteral("Bo Jones\tSecond\t\tReno  89501\t555-0101  home")}));
}

// The listings are written from the stored bytes; they must hold exactly what
// the layouts make of the decoded records, also for accented letters, bytes
// Windows-1252 leaves undefined, blanks other than spaces, NULs, names with
// a comma at either end, values that fill their field, and a last record cut
// short in the file.
TEST_F(ListingsTest, ListingsFromTheStoredBytesMatchTheLayoutsOfTheDecodedRecords) {
    using R = BookRecord;
    // Lays raw bytes over a blank record at the given offsets. This puts in bytes that would not
    // survive being set as text, such as NULs. Each value replaces as many bytes as it has, so the
    // record keeps its size as long as the last value fits.
    auto stored = [](std::initializer_list<std::pair<int, QByteArray>> fields) {
        QByteArray bytes = R().ToBytes();
        for (const auto& [at, value] : fields) bytes.replace(at, value.size(), value);
        return bytes;
    };
    // 2 + 22 + 1 = 25 bytes fill the name field to its end, with an accented letter as the very
    // last byte.
    const QByteArray full25 = "Zz" + QByteArray(22, 'x') + "\xe9";
    QByteArray book = R().ToBytes() + R().ToBytes();  // book 1's settings records
    // The phone number is written as two literals because a hex escape takes in all the hex digits
    // that follow; in one piece, \x81 would swallow the 0101.
    for (const QByteArray& record : {
             stored({{R::kNameAt, "M\xfcller, J\xf6rg"},
                     {R::kCityAt, "K\xf6ln"},
                     {R::kStateAt, "NRW"},
                     {R::kZipAt, "50667"},
                     {R::kCompanyAt, "\x80 & Co"}}),
             stored({{R::kNameAt, ", Anna"},
                     {R::kCityAt, "\t\xa0Oslo\xa0"},
                     {R::kZipAt, QByteArray(R::kZipWidth, '\0')}}),
             stored({{R::kNameAt, "Smith,"},
                     {R::kStateAt, "MA"},
                     {R::kPhoneNumberAt,
                      "555\x81"
                      "0101"},
                     {R::kPhoneLabelAt, "\xa0"}}),
             stored({{R::kNameAt, full25},
                     {R::kRemarksAt, QByteArray(R::kRemarksWidth, 'r')},
                     {R::kBbsUserIdAt + 3 * R::kBbsUserIdWidth, "sysop"},
                     {R::kAddr2At, QByteArray(R::kAddr2Width, '\xa0')}}),
             stored({{R::kNameAt, "  ,  "}, {R::kSpecialAt, QByteArray(3, '\0') + "x"}}),
         })
        book += record;
    // The last record stops in its first BBS user id, past its middle, so it
    // counts: the rest reads as blanks.
    book +=
        stored(
            {{R::kNameAt, "Cut, Short"}, {R::kCityAt, "Bonn"}, {R::kBbsUserIdAt, "cut-off user"}})
            .first(R::kBbsUserIdAt + 5);
    TempDataDir::Write(BookFileNameOf(1), book);

    std::vector<BookRecord> records;
    QStringList names;
    // Starts behind the two settings records. The length is capped at what is left, since the last
    // record is shorter than kSize.
    for (qsizetype at = 2 * R::kSize; at < book.size(); at += R::kSize) {
        records.push_back(R::FromBytes(QByteArrayView(book).sliced(at).first(
            std::min<qsizetype>(R::kSize, book.size() - at))));
        names << records.back().Name.trimmed();
    }
    // Sorts by the trimmed names; SourceIndex() leads from a place in the sorted list back to the
    // record, the order in which the expected lines are put together below.
    SortedNameList order;
    order.Assign(names);

    // All fields, the name alone, a common mix, and a choice without the name, where records are
    // still sorted by a field that is not printed.
    const quint32 masks[] = {ListField::kAll, ListField::kName,
                             ListField::kName | ListField::kCityLine | ListField::kPhone0,
                             ListField::kAddr2 | (ListField::kBbs0 << 3) | ListField::kSpecial};
    for (const quint32 mask : masks) {
        SCOPED_TRACE(mask);
        QStringList block, oneLine, paper;
        for (int p = 0; p < order.Count(); ++p) {
            const BookRecord& r = records[static_cast<size_t>(order.SourceIndex(p))];
            block << BlockLines(r, mask, false);
            oneLine << OneLine(r, mask);
            paper << BlockLines(r, mask, true);
        }
        // Encodes with the same code page as the stored bytes and ends the last line with a line
        // break too.
        auto text = [](const QStringList& lines) {
            return Ansi::Encode(lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n"));
        };
        // One run for each form of output. The printer run is compared with its page file, so the
        // page breaks and headers made by PageFileLines() are part of what must match.
        struct Run {
            ListOutput output;
            bool oneLine;
            QString file;
            QByteArray expected;
        } runs[] = {
            {ListOutput::File, false, QStringLiteral("block.txt"), text(block)},
            {ListOutput::File, true, QStringLiteral("line.txt"), text(oneLine)},
            {ListOutput::Printer, false, Listings::kPageFile,
             text(PageFileLines(paper, FieldLines(mask), 1))},
        };
        for (const Run& run : runs) {
            SCOPED_TRACE(run.file.toStdString());
            fields.answers = {mask};
            // Only a listing to a file asks for a name; a name queued for the printer run would be
            // left over.
            if (run.output == ListOutput::File) prompter.Type(run.file);
            prompter.Next(Prompter::Answer::Ok);  // the printer notice, if any
            listings.ListBook(1, run.output, run.oneLine);
            EXPECT_EQ(TempDataDir::Read(run.file), run.expected);
            // With the file still there, the next mask would run into the question whether to
            // delete it.
            QFile::remove(run.file);
            // The notice does not have to appear, and an Ok nobody took would answer a question of
            // the next run.
            prompter.replies.clear();
        }
    }
}

TEST(ListingLayout, DisplayNameTurnsSurnameFirstAround) {
    struct Case {
        const char* name;
        const char* shown;
    };
    // The name is split at the comma with or without a blank behind it, a name without a comma
    // stays as it is, and padding at the end does not get between the two parts.
    for (const Case c :
         {Case{"Smith, Anna", "Anna Smith"}, Case{"Anna Smith", "Anna Smith"},
          Case{"Smith,Anna", "Anna Smith"}, Case{"Smith, Anna Lee   ", "Anna Lee Smith"}}) {
        EXPECT_EQ(DisplayName(QString::fromLatin1(c.name)).trimmed(), QString::fromLatin1(c.shown));
    }
}

TEST_F(ListingsTest, FileNamesOutsideTheDataDirectoryOrOfTheProgramAreRefused) {
    WriteBook(2, {Entry(QStringLiteral("A"))});
    TempDataDir::Write(QStringLiteral("keep.txt"), "old");
    // Three kinds are refused: paths that lead out of the directory or into another one, names
    // starting with a dot or a hyphen, and names the program uses itself. The last are compared
    // without regard to case, as "vokari.INI" shows.
    for (const char* name : {"../out.txt", "sub/out.txt", ".hidden", "-rf", "VokaLst2.dat",
                             "vokari.INI", "Voka1.Tmp", "TEMP.txt", "vokatemp.TMP"}) {
        fields.answers = {ListField::kName};
        prompter.Type(QString::fromLatin1(name));
        listings.ListBook(2, ListOutput::File, true);
        EXPECT_TRUE(prompter.Texts().last().endsWith(QStringLiteral("File NOT saved"))) << name;
    }
    // Book 2 still has its one record, so none of the refused names touched it.
    EXPECT_EQ(ReadBook(2).size(), 1u);
    // An existing file stays unless the user says Yes.
    fields.answers = {ListField::kName};
    // The file is called keep.txt. It has to be found under KEEP.txt as well, also where the file
    // system tells the two apart.
    prompter.Type(QStringLiteral("KEEP.txt"));
    prompter.Next(Prompter::Answer::No);
    listings.ListBook(2, ListOutput::File, true);
    EXPECT_EQ(prompter.Texts().last(),
              QStringLiteral("File KEEP.txt already exists.\r\rOK to delete?"));
    EXPECT_EQ(TempDataDir::Read(QStringLiteral("keep.txt")), QByteArray("old"));
    fields.answers = {ListField::kName};
    prompter.Type(QStringLiteral("keep.txt"));
    prompter.Next(Prompter::Answer::Yes);
    listings.ListBook(2, ListOutput::File, true);
    // Yes replaces the old content instead of adding to it.
    EXPECT_EQ(TempDataDir::Read(QStringLiteral("keep.txt")), QByteArray("A\r\n"));
    // Cancelling the Selection List asks nothing more.
    const int asked = prompter.inputPrompts.size();
    // No mask is queued any more, so the Selection List returns 0 and the listing ends before it
    // asks for a file name.
    listings.ListBook(2, ListOutput::File, true);
    EXPECT_EQ(prompter.inputPrompts.size(), asked);
}

TEST_F(ListingsTest, AFullBookListsToAFileWhole) {
    QByteArray bytes;
    for (int i = 1; i <= kMaxRecords; ++i) {
        // Multiplying by 7919 and taking the remainder scatters the names, so the records are far
        // from sorted when the listing starts.
        BookRecord r = Full(QStringLiteral("Name %1").arg((i * 7919) % kMaxRecords), QString(),
                            QStringLiteral("City"), QStringLiteral("ST"), QStringLiteral("12345"));
        r.RecNo = static_cast<qint16>(i);
        bytes += r.ToBytes();
    }
    TempDataDir::Write(BookFileNameOf(3), bytes);
    fields.answers = {ListField::kAll};
    prompter.Type(QStringLiteral("big.txt"));
    listings.ListBook(3, ListOutput::File, true);
    // One line per record, so the number of line breaks shows that none was lost on the way.
    EXPECT_EQ(TempDataDir::Read(QStringLiteral("big.txt")).count('\n'), kMaxRecords);
}

TEST(EnvelopeLayout, LinesKeepTheBlankOfAnEmptyState) {
    BookRecord r = Full(QStringLiteral("Smith, Anna"), QStringLiteral("Acme"),
                        QStringLiteral("Boston"), QString(), QStringLiteral("02134"));
    // The city line is city, one blank, state, two blanks, zip. Without a state its blanks remain,
    // which makes three between Boston and the zip. Empty lines such as Addr2 and Country are left
    // out.
    EXPECT_EQ(EnvelopeLines(r), (QStringList{"Anna Smith", "Acme", "1 Main St", "Boston   02134"}));
    r.Company.clear();
    r.Addr2 = QStringLiteral("Suite 4");
    r.State = QStringLiteral("MA");
    r.Country = QStringLiteral("USA");
    EXPECT_EQ(EnvelopeLines(r),
              (QStringList{"Anna Smith", "1 Main St", "Suite 4", "Boston MA  02134", "USA"}));
}

TEST(EnvelopeLayout, PositionsShowInTheChosenUnit) {
    // Positions are kept in twips, 567 to the centimetre and 1440 to the inch: 2160 / 567 is 3.81
    // and 2160 / 1440 is 1.5. Back from centimetres, 2.5 * 567 gives 1417.5, so a position need
    // not be a whole number.
    EXPECT_EQ(FormatPosition(2160, true), QStringLiteral("3.81"));
    EXPECT_DOUBLE_EQ(ParsePosition(QStringLiteral("2.5"), true), 1417.5);
    EXPECT_EQ(FormatPosition(2160, false), QStringLiteral("1.5"));
    EXPECT_EQ(FormatPosition(7560, false), QStringLiteral("5.25"));
    EXPECT_EQ(FormatPosition(0, false), QStringLiteral("0.0"));
    EXPECT_EQ(UnitCaption(true), QStringLiteral("cm"));
    // Record and book share one 16-bit number, record * 8 + book. 4095 * 8 + 2 = 32762 still fits
    // below 32767; record 4096 would need 32770, so there is no reference for it.
    EXPECT_EQ(ReturnAddressReference(2, 4095), qint16(4095 * 8 + 2));
    EXPECT_FALSE(ReturnAddressReference(2, 4096));
}

TEST_F(ListingsTest, MissingEnvelopeSectionIsWrittenWithDefaults) {
    // Loading alone creates the section: the defaults are returned and also written to the file,
    // where true is stored as -1 and false as 0.
    const std::optional<EnvelopeSettings> s = LoadEnvelopeSettings(ctx.ini, prompter);
    ASSERT_TRUE(s);
    EXPECT_EQ(*s, EnvelopeSettings());
    const QByteArray ini = TempDataDir::Read(QStringLiteral("Vokari.ini"));
    for (const char* line :
         {"RtnX=2160", "RtnY=3600", "RtnFont=Times New Roman", "RtnSize=12", "RtnBold=-1",
          "RtnItalic=0", "RtnPrint=-1", "AddrX=7560", "AddrY=5760", "AddrFont=Times New Roman",
          "AddrSize=14", "AddrBold=-1", "AddrItalic=0", "metric=0"})
        EXPECT_TRUE(ini.contains(line)) << line;
    EnvelopeSettings changed = *s;
    // Half a twip has to survive saving and loading, as 2.5 cm produces one.
    changed.rtnX = 1417.5;
    changed.metric = true;
    changed.rtnPrint = false;
    ASSERT_TRUE(SaveEnvelopeSettings(ctx.ini, prompter, changed));
    EXPECT_TRUE(TempDataDir::Read(QStringLiteral("Vokari.ini")).contains("RtnX=1417.5"));
    EXPECT_EQ(LoadEnvelopeSettings(ctx.ini, prompter), changed);
}

TEST_F(ListingsTest, EnvelopeFontsAreStoredWholeOrNotTakenAtAll) {
    // A name longer than the settings file reads back would be another font
    // after a restart: it is refused and the font before is kept.
    EXPECT_TRUE(AcceptFontName(QString(24, u'F'), prompter));
    EXPECT_TRUE(prompter.shown.empty());
    // This name has 29 characters, five more than the limit; the 24 tried above just fit.
    EXPECT_FALSE(AcceptFontName(QStringLiteral("Noto Sans Canadian Aboriginal"), prompter));
    EXPECT_EQ(prompter.Texts(),
              QStringList{QStringLiteral("The font name Noto Sans Canadian Aboriginal is longer "
                                         "than the 24 characters Vokari can store for it; choose "
                                         "another font.")});
    // One that Windows-1252 cannot hold is stored with "?" and named.
    prompter.shown.clear();
    EnvelopeSettings s;
    s.addrFont.name = QString::fromUtf8("\u65B0\u7D30\u660E\u9AD4");  // a Chinese font
    // Saving succeeds in spite of the lost characters; the user is told which setting is affected.
    ASSERT_TRUE(SaveEnvelopeSettings(ctx.ini, prompter, s));
    EXPECT_EQ(prompter.Texts(),
              QStringList{QStringLiteral("Some characters of Delivery Address Font cannot be "
                                         "stored and were saved as \"?\".")});
    // Each of the four characters became one question mark, so the font read back is no longer the
    // one that was set.
    EXPECT_EQ(LoadEnvelopeSettings(ctx.ini, prompter)->addrFont.name, QStringLiteral("????"));
}

class EnvelopeTest : public ListingsTest {
protected:
    EnvelopePrinting envelopes{ctx, messages, printer, session.names()};
    // Without a company, the address prints as three lines: name, street and city.
    BookRecord addressee = Full(QStringLiteral("Doe, Jane"), QString(), QStringLiteral("Reno"),
                                QStringLiteral("NV"), QStringLiteral("89501"));
};

TEST_F(EnvelopeTest, DeclinedReturnAddressIsChosenPrintedAndRemembered) {
    WriteBook(2, {addressee});
    WriteBook(3, {Entry(QStringLiteral("Other")),
                  Full(QStringLiteral("Roe, Rick"), QString(), QStringLiteral("Elko"), QString(),
                       QStringLiteral("89801"))});
    // Points at the addressee's own record, so the program offers Jane Doe as the sender and the
    // user has a reason to decline.
    ctx.settings.ReturnAddrBook = 2;
    ctx.settings.ReturnAddrRecord = 1;
    messageView.answers = {{}, {true, false}};  // tray notice OK, "No" to the name
    bookSelector.answers = {3};
    selectName.script.Then(ScriptedSelectName::Pick(QStringLiteral("Roe, Rick")));
    envelopes.PrintEnvelope(2, ReadBook(2)[0]);

    ASSERT_EQ(messageView.texts.size(), 2);
    EXPECT_EQ(messageView.texts[1],
              QStringLiteral("Return Address Name is:\r\rJane Doe\r\rIs this OK?"));
    ASSERT_EQ(printer.documents.size(), 1u);
    const auto& placed = printer.documents[0].placed;
    // Three lines for the return address come first, at index 0 to 2, then three for the delivery
    // address, at 3 to 5.
    ASSERT_EQ(placed.size(), 6u);
    EXPECT_EQ(printer.documents[0].orientation, PageOrientation::Landscape);
    EXPECT_EQ(placed[0].text, QStringLiteral("Rick Roe"));
    // The positions are the defaults, since the test sets no envelope settings of its own. Lines
    // of one address share their x, and y grows from line to line.
    EXPECT_EQ(placed[0].xTwips, 2160);
    EXPECT_EQ(placed[0].yTwips, 3600);
    EXPECT_EQ(placed[2].text, QStringLiteral("Elko   89801"));
    EXPECT_EQ(placed[2].xTwips, 2160);
    EXPECT_GT(placed[1].yTwips, placed[0].yTwips);
    EXPECT_EQ(placed[3].text, QStringLiteral("Jane Doe"));
    EXPECT_EQ(placed[3].xTwips, 7560);
    EXPECT_EQ(placed[3].yTwips, 5760);
    EXPECT_EQ(placed[3].font.pointSize, 14);
    EXPECT_TRUE(placed[3].font.bold);
    // Record 2 of book 3 is stored in the first settings record as 2 * 8 + 3 = 19, and the
    // settings in memory follow it.
    EXPECT_EQ(ReadBook(1)[0].Spare5, 2 * 8 + 3);
    EXPECT_EQ(ctx.settings.ReturnAddrBook, 3);
    EXPECT_EQ(ctx.settings.ReturnAddrRecord, 2);
    // Choosing the sender meant reading book 3 and storing it meant writing book 1, yet book 2 is
    // the open one at the end.
    EXPECT_EQ(ctx.book.OpenBookNo, 2);
}

TEST_F(EnvelopeTest, CancelledChoicesPrintNothing) {
    WriteBook(2, {addressee});
    // No stored return address: the book selector comes at once; Cancel ends.
    envelopes.PrintEnvelope(2, ReadBook(2)[0]);
    // Two messages were shown before the selector was cancelled. The count goes up by just one
    // below, because cancelling the tray notice ends the run there.
    EXPECT_EQ(messageView.texts.size(), 2);
    EXPECT_TRUE(printer.documents.empty());
    // Cancelling the tray notice ends before anything else.
    messageView.answers = {{true, false}};
    envelopes.PrintEnvelope(2, ReadBook(2)[0]);
    EXPECT_EQ(messageView.texts.size(), 3);
    EXPECT_TRUE(printer.documents.empty());
    // Neither cancelled run may leave a return address behind.
    EXPECT_EQ(ReadBook(1)[0].Spare5, 0);
}

TEST_F(EnvelopeTest, ReturnAddressBeyondRecord4095IsNotStored) {
    // The sender sits in the last of 4096 records, the first record number that cannot be stored:
    // 4096 * 8 + 4 = 32772 is beyond 32767.
    std::vector<BookRecord> many(4096, Entry(QStringLiteral("Filler")));
    many.back() = Full(QStringLiteral("Last, Lou"), QString(), QStringLiteral("Ely"), QString(),
                       QStringLiteral("89301"));
    WriteBook(4, many);
    WriteBook(2, {addressee});
    bookSelector.answers = {4};
    selectName.script.Then(ScriptedSelectName::Pick(QStringLiteral("Last, Lou")));
    envelopes.PrintEnvelope(2, ReadBook(2)[0]);
    // The envelope is printed with the chosen sender all the same; only remembering it for the
    // next time fails, and the user is told which record it was.
    ASSERT_EQ(printer.documents.size(), 1u);
    EXPECT_EQ(printer.documents[0].placed[0].text, QStringLiteral("Lou Last"));
    EXPECT_TRUE(prompter.Texts().last().contains(QStringLiteral("record 4096 of Book 4")));
    // Nothing is stored in part: both the settings record and the settings in memory stay at 0.
    EXPECT_EQ(ReadBook(1)[0].Spare5, 0);
    EXPECT_EQ(ctx.settings.ReturnAddrRecord, 0);
}

}  // namespace
