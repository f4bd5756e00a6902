/*
 * Checks how quoted, comma-separated lines of address data become book records. Two stages run as
 * a chain: NormaliseLine puts a pair of quotes where a field is empty, and ReadEntry then takes
 * the quoted fields in order, with a bit mask telling which record members they belong to. Tests
 * whose lines have no empty field call ReadEntry directly. Decoding the bytes and splitting the
 * text into lines are checked on their own at the end.
 */
#include "books/importfile.h"

#include <gtest/gtest.h>

namespace {

using namespace ImportFile;

// Three bits stand for four fields, because a phone bit covers both the number and its identifier.
// A line read with this mask therefore needs four quoted fields.
constexpr quint32 kLastFirstPh1 = Bit(kLast) | Bit(kFirst) | Bit(kPhone1);
// Sets the lowest kMaskBits bits. The shift is only defined while kMaskBits stays below 32, which
// holds because phone and BBS bits cover two fields each.
constexpr quint32 kAll = (quint32(1) << kMaskBits) - 1;

// Quotes inside a field are not escaped, so the callers must pass text without any.
QString Quoted(const QStringList& fields) {
    QStringList quoted;
    for (const QString& f : fields) quoted << u'"' + f + u'"';
    return quoted.join(u',');
}

// A comma at the start of the line or right after another comma gets two quotes before it. Nothing
// is added after a final comma, so ",," ends in a comma that ReadEntry still has to judge.
TEST(ImportNormaliser, EmptyFieldsBecomeTwoQuotes) {
    struct Case {
        const char* line;
        const char* normalised;
    } cases[] = {
        {R"("Smith","Anna")", R"("Smith","Anna")"},
        {R"(,"Anna")", R"("","Anna")"},
        {R"("Smith",,"555")", R"("Smith","","555")"},
        {R"("Smith",,,"555")", R"("Smith","","","555")"},
        {",,", R"("","",)"},
        {",", R"("",)"},
        {"", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(NormaliseLine(QString::fromLatin1(c.line)), QString::fromLatin1(c.normalised))
            << c.line;
}

TEST(ImportNormaliser, ALineOfCommasIsNormalisedWhole) {
    const QString commas(400000, u',');
    const QString out = NormaliseLine(commas);
    // 400000 commas plus 800000 quotes give 1200000 characters.
    EXPECT_EQ(out.size(), commas.size() + 2 * commas.size());  // "" before each comma
    EXPECT_TRUE(out.startsWith(QStringLiteral("\"\",\"\",")));
    EXPECT_TRUE(out.endsWith(QStringLiteral("\"\",")));
}

// The name is built as last name, comma, blank, first name, blank, middle name, then cut to 25.
// Empty parts leave their separators behind: "Smith" alone gives "Smith" with a comma and two
// blanks. Without a last name the first name is dropped and the trimmed company, if there is one,
// becomes the name.
TEST(ImportEntry, TheExamplesOfTheImportFormat) {
    struct Case {
        const char* what;
        QString line;
        quint32 mask;
        QString name, company, phone, label;
    } cases[] = {
        {"Smith, Anna", Quoted({"Smith", "Anna", "555-012", "home"}), kLastFirstPh1, "Smith, Anna ",
         "", "555-012", "home"},
        {"leading comma", QStringLiteral(R"(,"Anna","555-012","home")"), kLastFirstPh1, "", "",
         "555-012", "home"},
        {"two commas", QStringLiteral(R"("Smith",,"555-012","home")"), kLastFirstPh1, "Smith,  ",
         "", "555-012", "home"},
        {"no last name: the company", QStringLiteral(R"(,"Anna","  Acme Widgets  ")"),
         Bit(kLast) | Bit(kFirst) | Bit(kCompany), "Acme Widgets", "  Acme Widgets  ", "", ""},
        {"parts lose their blanks", Quoted({" Smith ", " Anna ", " B. "}),
         Bit(kLast) | Bit(kFirst) | Bit(kMiddle), "Smith, Anna B.", "", "", ""},
        {"names cut to 25", Quoted({"Abcdefghijklmnopqrstuvwxyz", "Anna"}),
         Bit(kLast) | Bit(kFirst), "Abcdefghijklmnopqrstuvwxy", "", "", ""},
        {"fields past the mask are ignored", Quoted({"Smith", "Anna", "555"}), Bit(kLast),
         "Smith,  ", "", "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Entry e = ReadEntry(NormaliseLine(c.line), c.mask);
        ASSERT_EQ(e.error, LineError::None);
        EXPECT_EQ(e.record.Name, c.name);
        EXPECT_EQ(e.record.Company, c.company);
        EXPECT_EQ(e.record.PhoneNumber[0], c.phone);
        EXPECT_EQ(e.record.PhoneLabel[0], c.label);
        // The line has no field for these two, so ReadEntry has to set them itself.
        EXPECT_EQ(e.record.LogCalls, 1);
        EXPECT_EQ(e.record.AskJobCode, 0);
    }
}

// Field number i holds the text "fi", so a value in the wrong member shows where it came from.
// Fields 1 to 3 merge into the name, 4 to 10 are single members, 11 to 22 are phone pairs and 23
// to 30 BBS pairs.
TEST(ImportEntry, EveryFieldPositionLandsInItsField) {
    QStringList fields;
    for (int i = 1; i <= kMaxFields; ++i) fields << QStringLiteral("f%1").arg(i);
    // Text after the 32nd field is not looked at.
    const Entry e = ReadEntry(Quoted(fields) + QStringLiteral(" trailing"), kAll);
    ASSERT_EQ(e.error, LineError::None);
    const BookRecord& r = e.record;
    EXPECT_EQ(r.Name, QStringLiteral("f1, f2 f3"));
    const QString singles[] = {r.Company, r.Addr1, r.Addr2, r.City, r.State, r.Zip, r.Country};
    for (int i = 0; i < 7; ++i) EXPECT_EQ(singles[i], QStringLiteral("f%1").arg(4 + i));
    for (int k = 0; k < 6; ++k) {
        // For the last phone, k = 5, this expects f21 as the number and f22 as the identifier.
        EXPECT_EQ(r.PhoneNumber[k], QStringLiteral("f%1").arg(11 + 2 * k));
        EXPECT_EQ(r.PhoneLabel[k], QStringLiteral("f%1").arg(12 + 2 * k));
    }
    for (int k = 0; k < 4; ++k) {
        EXPECT_EQ(r.BbsUserId[k], QStringLiteral("f%1").arg(23 + 2 * k));
        EXPECT_EQ(r.BbsName[k], QStringLiteral("f%1").arg(24 + 2 * k));
    }
    EXPECT_EQ(r.Special, QStringLiteral("f31"));
    EXPECT_EQ(r.Remarks, QStringLiteral("f32"));
}

TEST(ImportEntry, FieldsOutsideTheMaskAreAbsentFromTheLine) {
    // Ph2 and BBS1 only: number, identifier, user ID, board.
    const Entry e =
        ReadEntry(Quoted({"555", "work", "sysop", "Fido"}), Bit(kPhone1 + 1) | Bit(kBbs1));
    ASSERT_EQ(e.error, LineError::None);
    EXPECT_EQ(e.record.PhoneNumber[1], QStringLiteral("555"));
    EXPECT_EQ(e.record.PhoneLabel[1], QStringLiteral("work"));
    EXPECT_EQ(e.record.BbsUserId[0], QStringLiteral("sysop"));
    EXPECT_EQ(e.record.BbsName[0], QStringLiteral("Fido"));
    EXPECT_EQ(e.record.Name, QString());
    EXPECT_EQ(e.record.PhoneNumber[0], QString());
}

TEST(ImportEntry, LongFieldsAreCutToTheirWidth) {
    const QString longText(60, u'x');
    const Entry e = ReadEntry(Quoted({longText, longText, longText}),
                              Bit(kCompany) | Bit(kZip) | Bit(kSpecial));
    ASSERT_EQ(e.error, LineError::None);
    EXPECT_EQ(e.record.Company.size(), BookRecord::kCompanyWidth);
    EXPECT_EQ(e.record.Zip.size(), BookRecord::kZipWidth);
    EXPECT_EQ(e.record.Special.size(), BookRecord::kSpecialWidth);
    // No last name is in the mask, so the name comes from the company and is cut to its own width.
    EXPECT_EQ(e.record.Name, QString(BookRecord::kNameWidth, u'x'));
}

TEST(ImportEntry, FaultyLines) {
    QStringList many;
    // The loop runs up to and including kMaxFields, which makes 33 fields, one too many.
    for (int i = 0; i <= kMaxFields; ++i) many << QStringLiteral("x");
    struct Case {
        const char* what;
        QString line;
        LineError error;
    } cases[] = {
        {"unquoted fields", QStringLiteral("Smith,Anna,555-012,home"), LineError::Problem},
        {"an unquoted last field", QStringLiteral(R"("Smith","Anna",555-012)"), LineError::Problem},
        {"unterminated quote", QStringLiteral(R"("Smith","Anna)"), LineError::Problem},
        {"only blanks", QStringLiteral("    "), LineError::Problem},
        {"characters after the last quote", QStringLiteral(R"("Smith","Anna" x)"),
         LineError::Problem},
        {"a trailing comma", QStringLiteral(R"("Smith","Anna",)"), LineError::NotEnoughFields},
        {"more than 32 fields", Quoted(many), LineError::TooManyFields},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The limit of 32 fields applies even though this mask needs only four. The trailing comma
        // case is well formed but yields just two of those four, hence a different error.
        EXPECT_EQ(ReadEntry(NormaliseLine(c.line), kLastFirstPh1).error, c.error);
    }
}

// Bytes that are not valid UTF-8 are read as Windows-1252 as a whole. A lone 0xFC, or a 0xC3 with
// no byte after it, is enough to cause that.
TEST(ImportText, CharacterSetAndLines) {
    struct Case {
        const char* what;
        QByteArray bytes;
        QString text;
    } cases[] = {
        {"Windows-1252", QByteArray("M\xFCller"), QStringLiteral("M\u00FCller")},
        {"UTF-8", QByteArray("M\xC3\xBCller"), QStringLiteral("M\u00FCller")},
        {"UTF-8 with byte-order mark", QByteArray("\xEF\xBB\xBF\"Smith\""),
         QStringLiteral("\"Smith\"")},
        {"broken UTF-8 is Windows-1252", QByteArray("M\xC3"), QStringLiteral("M\u00C3")},
        {"ASCII", QByteArray("\"a\",\"b\""), QStringLiteral("\"a\",\"b\"")},
    };
    for (const Case& c : cases) EXPECT_EQ(DecodeText(c.bytes), c.text) << c.what;

    // A carriage return, a line feed or the pair of them ends one line. An end at the very end of
    // the text adds no empty line, but an empty line in the middle is kept.
    EXPECT_EQ(SplitLines(QStringLiteral("a\r\nb\nc\rd")), (QStringList{"a", "b", "c", "d"}));
    EXPECT_EQ(SplitLines(QStringLiteral("a\r\n")), QStringList{"a"});
    EXPECT_EQ(SplitLines(QStringLiteral("a\r\n\r\nb")), (QStringList{"a", "", "b"}));
    EXPECT_EQ(SplitLines(QStringLiteral("a\r\n\x1A")), QStringList{"a"});
    EXPECT_TRUE(SplitLines(QString()).isEmpty());
}

}  // namespace
