// vCard files: cards as the RFCs' own examples and common programs write
// them, broken input, the cards the book writes, and records that come back
// the same after a write and a read.
#include <gtest/gtest.h>

#include <QStringList>

#include "base/bookrecord.h"
#include "books/importfile.h"
#include "books/listings.h"
#include "books/vcardreader.h"
#include "books/vcardwriter.h"
#include "platform/codec.h"

namespace {

// Sets the low kMaskBits bits, one for each field. The count must stay below 32, as a larger shift
// of a 32-bit value is undefined.
constexpr quint32 kEveryField = (quint32(1) << ImportFile::kMaskBits) - 1;

// The fields of a record that hold something, as "Field=value".
QStringList Described(const BookRecord& r) {
    QStringList out;
    // Blank values are left out and the others trimmed, so padding does not show. A comparison
    // through this list therefore cannot see blanks at the ends; where those matter the record
    // bytes are compared too.
    auto add = [&out](const QString& name, const QString& value) {
        if (!value.trimmed().isEmpty()) out << name + u'=' + value.trimmed();
    };
    add("Name", r.Name);
    add("Company", r.Company);
    add("Addr1", r.Addr1);
    add("Addr2", r.Addr2);
    add("City", r.City);
    add("State", r.State);
    add("Zip", r.Zip);
    add("Country", r.Country);
    for (size_t i = 0; i < 6; ++i) {
        add(QStringLiteral("Phone%1").arg(i + 1), r.PhoneNumber[i]);
        add(QStringLiteral("Label%1").arg(i + 1), r.PhoneLabel[i]);
    }
    for (size_t i = 0; i < 4; ++i) {
        add(QStringLiteral("Bbs%1").arg(i + 1), r.BbsUserId[i]);
        add(QStringLiteral("Board%1").arg(i + 1), r.BbsName[i]);
    }
    add("Special", r.Special);
    add("Remarks", r.Remarks);
    // The two flags are listed only when they differ from 1 and 0. The expected lists below do not
    // mention them, which makes them check that a card without these properties gives LogCalls 1
    // and AskJobCode 0.
    if (r.LogCalls != 1) out << QStringLiteral("LogCalls=%1").arg(r.LogCalls);
    if (r.AskJobCode != 0) out << QStringLiteral("AskJobCode=%1").arg(r.AskJobCode);
    return out;
}

// The results of one file. entries[i] and ended[i] belong to the same card, and ended is false
// when the card had no END line of its own. lost is one message for the whole file.
struct Read {
    std::vector<VCard::Entry> entries;
    std::vector<bool> ended;
    QString lost;
};

// Takes cards from the reader until it returns an empty optional and converts each with the same
// mask. One LostCharacters goes through all the calls, so its message can be asked for only after
// the loop.
Read ReadAll(const QByteArray& file, quint32 mask = kEveryField) {
    Read read;
    LostCharacters lost;
    VCard::Reader reader(file);
    while (std::optional<VCard::Card> card = reader.Next()) {
        read.entries.push_back(VCard::ReadEntry(*card, mask, lost));
        read.ended.push_back(card->ended);
    }
    read.lost = lost.Message();
    return read;
}

// Lets the cards be written with plain line feeds. The text must not hold CR LF already, or the CR
// would be doubled.
QByteArray Crlf(const char* text) {
    return QByteArray(text).replace("\n", "\r\n");
}

// Cards as the RFCs show them and as common programs write them, and the
// entry each gives.
TEST(VCardReaderTest, CardsAsTheyAreWrittenGiveTheirEntries) {
    // The cases fix several conversion rules. In labels the place comes first and "voice" is
    // dropped, so "VOICE,MSG,WORK" gives "work msg". A label property in the same group replaces
    // the types, as with "office". A tel: prefix is removed. A second line in the street moves to
    // Addr2. The name comes from N, else from FN as it stands, else from ORG; with none of them
    // the card still gives an entry, but one without a name.
    struct Case {
        const char* what;
        QByteArray file;
        std::vector<QStringList> entries;
        // How many values were shortened in the whole file. "United States of America" has 24
        // characters and Country holds 20, so it ends at "United States of Ame" and counts once.
        // The label "work cell video text" is cut to 12 characters, "work cell vi".
        int cut = 0;
    } cases[] = {
        {"vCard 4.0, the RFC 6350 example: folded ADR, quoted TYPE lists, tel: URIs",
         Crlf("BEGIN:VCARD\n"
              "VERSION:4.0\n"
              "FN:Simon Perreault\n"
              "N:Perreault;Simon;;;ing. jr,M.Sc.\n"
              "BDAY:--0203\n"
              "GENDER:M\n"
              "LANG;PREF=1:fr\n"
              "ORG;TYPE=work:Viagenie\n"
              "ADR;TYPE=work:;Suite D2-630;2875 Laurier;\n"
              " Quebec;QC;G1V 2M2;Canada\n"
              "TEL;VALUE=uri;TYPE=\"work,voice\";PREF=1:tel:+1-418-656-9254;ext=102\n"
              "TEL;VALUE=uri;TYPE=\"work,cell,voice,video,text\":tel:+1-418-262-6501\n"
              "EMAIL;TYPE=work:simon.perreault@viagenie.ca\n"
              "GEO;TYPE=work:geo:46.772673,-71.282945\n"
              "KEY;TYPE=work;VALUE=uri:\n"
              " http://www.viagenie.ca/simon.perreault/simon.asc\n"
              "TZ:-0500\n"
              "URL;TYPE=home:http://nomis80.org\n"
              "END:VCARD\n"),
         {{"Name=Perreault, Simon", "Company=Viagenie", "Addr1=2875 Laurier", "Addr2=Suite D2-630",
           "City=Quebec", "State=QC", "Zip=G1V 2M2", "Country=Canada", "Phone1=+1-418-656-9254",
           "Label1=work", "Phone2=+1-418-262-6501", "Label2=work cell vi",
           "Bbs1=simon.perreault@viagenie.ca", "Board1=E-mail", "Bbs2=http://nomis80.org",
           "Board2=Web"}},
         2},  // the extension and the long identifier
        {"vCard 3.0, the two cards of RFC 2426: no N, TYPE lists, folded ADR",
         Crlf("BEGIN:vCard\n"
              "VERSION:3.0\n"
              "FN:Frank Dawson\n"
              "ORG:Lotus Development Corporation\n"
              "ADR;TYPE=WORK,POSTAL,PARCEL:;;6544 Battleford Drive\n"
              " ;Raleigh;NC;27613-3502;U.S.A.\n"
              "TEL;TYPE=VOICE,MSG,WORK:+1-919-676-9515\n"
              "TEL;TYPE=FAX,WORK:+1-919-676-9564\n"
              "EMAIL;TYPE=INTERNET,PREF:Frank_Dawson@Lotus.com\n"
              "EMAIL;TYPE=INTERNET:fdawson@earthlink.net\n"
              "URL:http://home.earthlink.net/~fdawson\n"
              "END:vCard\n"
              "\n"
              "BEGIN:vCard\n"
              "VERSION:3.0\n"
              "FN:Tim Howes\n"
              "ORG:Netscape Communications Corp.\n"
              "ADR;TYPE=WORK:;;501 E. Middlefield Rd.;Mountain View;\n"
              " CA; 94043;U.S.A.\n"
              "TEL;TYPE=VOICE,MSG,WORK:+1-415-937-3419\n"
              "TEL;TYPE=FAX,WORK:+1-415-528-4164\n"
              "EMAIL;TYPE=INTERNET:howes@netscape.com\n"
              "END:vCard\n"),
         {{"Name=Frank Dawson", "Company=Lotus Development Corporation",
           "Addr1=6544 Battleford Drive", "City=Raleigh", "State=NC", "Zip=27613-3502",
           "Country=U.S.A.", "Phone1=+1-919-676-9515", "Label1=work msg", "Phone2=+1-919-676-9564",
           "Label2=work fax", "Bbs1=Frank_Dawson@Lotus.com", "Board1=E-mail",
           "Bbs2=fdawson@earthlink.net", "Board2=E-mail", "Bbs3=http://home.earthlink.net/~fdawson",
           "Board3=Web"},
          {"Name=Tim Howes", "Company=Netscape Communications Corp.",
           "Addr1=501 E. Middlefield Rd.", "City=Mountain View", "State=CA", "Zip=94043",
           "Country=U.S.A.", "Phone1=+1-415-937-3419", "Label1=work msg", "Phone2=+1-415-528-4164",
           "Label2=work fax", "Bbs1=howes@netscape.com", "Board1=E-mail"}}},
        {"vCard 2.1 from a phone: UTF-8 in quoted-printable, bare types, a soft line break",
         Crlf("BEGIN:VCARD\n"
              "VERSION:2.1\n"
              "N;CHARSET=UTF-8;ENCODING=QUOTED-PRINTABLE:M=C3=BCller;J=C3=BCrgen;;;\n"
              "FN;CHARSET=UTF-8;ENCODING=QUOTED-PRINTABLE:J=C3=BCrgen M=C3=BCller\n"
              "TEL;CELL;PREF:+49 170 1234567\n"
              "TEL;HOME;VOICE:+49 30 1234567\n"
              "TEL;WORK;FAX:+49 30 7654321\n"
              "ADR;HOME;CHARSET=UTF-8;ENCODING=QUOTED-PRINTABLE:;;Hauptstra=C3=9Fe 5;Berlin;;=\n"
              "10115;Deutschland\n"
              "NOTE;ENCODING=QUOTED-PRINTABLE:Erste Zeile=0D=0AZweite Zeile\n"
              "EMAIL;INTERNET:juergen@example.de\n"
              "END:VCARD\n"),
         {{"Name=M\u00FCller, J\u00FCrgen", "Addr1=Hauptstra\u00DFe 5", "City=Berlin", "Zip=10115",
           "Country=Deutschland", "Phone1=+49 170 1234567", "Label1=cell", "Phone2=+49 30 1234567",
           "Label2=home", "Phone3=+49 30 7654321", "Label3=work fax", "Bbs1=juergen@example.de",
           "Board1=E-mail", "Remarks=Erste Zeile Zweite Zeile"}}},
        {"vCard 2.1 as a mail program writes it: Windows-1252, a street of two lines",
         Crlf("BEGIN:VCARD\n"
              "VERSION:2.1\n"
              "N;LANGUAGE=en-us;CHARSET=Windows-1252:Gonz\xE1lez;Mar\xED"
              "a\n"
              "FN;CHARSET=Windows-1252:Mar\xED"
              "a Gonz\xE1lez\n"
              "ORG:Contoso Ltd.\n"
              "TEL;WORK;VOICE:(425) 555-0100\n"
              "TEL;CELL;VOICE:(425) 555-0101\n"
              "ADR;WORK;PREF;ENCODING=QUOTED-PRINTABLE:;;One Microsoft Way=0D=0ABuilding 4;R=\n"
              "edmond;WA;98052;United States of America\n"
              "LABEL;WORK;PREF;ENCODING=QUOTED-PRINTABLE:One Microsoft Way=0D=0ABuilding 4\n"
              "EMAIL;PREF;INTERNET:maria@contoso.com\n"
              "END:VCARD\n"),
         {{"Name=Gonz\u00E1lez, Mar\u00EDa", "Company=Contoso Ltd.", "Addr1=One Microsoft Way",
           "Addr2=Building 4", "City=Redmond", "State=WA", "Zip=98052",
           "Country=United States of Ame", "Phone1=(425) 555-0100", "Label1=work",
           "Phone2=(425) 555-0101", "Label2=cell", "Bbs1=maria@contoso.com", "Board1=E-mail"}},
         1},  // the country
        {"vCard 3.0 from a Mac: grouped labels, escaped colons, a photo",
         Crlf("BEGIN:VCARD\n"
              "VERSION:3.0\n"
              "PRODID:-//Apple Inc.//macOS 13.0//EN\n"
              "N:Appleseed;Johnny;;;\n"
              "FN:Johnny Appleseed\n"
              "ORG:Apple Inc.;\n"
              "item1.TEL;type=pref:(408) 555-0100\n"
              "item1.X-ABLabel:office\n"
              "TEL;type=CELL;type=VOICE:(408) 555-0101\n"
              "item2.TEL:(408) 555-0102\n"
              "item2.X-ABLabel:_$!<HomeFAX>!$_\n"
              "item3.EMAIL;type=INTERNET;type=pref:johnny@example.com\n"
              "item3.X-ABLabel:_$!<Home>!$_\n"
              "item4.ADR;type=HOME;type=pref:;;1 Infinite Loop;Cupertino;CA;95014;United "
              "States\n"
              "item4.X-ABADR:us\n"
              "item5.URL;type=pref:http\\://www.apple.com\n"
              "item5.X-ABLabel:_$!<HomePage>!$_\n"
              "PHOTO;ENCODING=b;TYPE=JPEG:/9j/4AAQSkZJRgABAQAAAQABAAD\n"
              "END:VCARD\n"),
         {{"Name=Appleseed, Johnny", "Company=Apple Inc.", "Addr1=1 Infinite Loop",
           "City=Cupertino", "State=CA", "Zip=95014", "Country=United States",
           "Phone1=(408) 555-0100", "Label1=office", "Phone2=(408) 555-0101", "Label2=cell",
           "Phone3=(408) 555-0102", "Label3=home fax", "Bbs1=johnny@example.com", "Board1=E-mail",
           "Bbs2=http://www.apple.com", "Board2=Web"}}},
        {"vCard 3.0 as a web mail exports it: middle name, escapes, LF line ends",
         QByteArray("BEGIN:VCARD\n"
                    "VERSION:3.0\n"
                    "FN:Ada Lovelace\n"
                    "N:Lovelace;Ada;King;;\n"
                    "EMAIL;TYPE=INTERNET;TYPE=HOME:ada@example.org\n"
                    "TEL;TYPE=CELL:+44 20 7946 0958\n"
                    "NOTE:Engine\\, notes\\; poet\\nmathematician\n"
                    "END:VCARD\n"),
         {{"Name=Lovelace, Ada King", "Phone1=+44 20 7946 0958", "Label1=cell",
           "Bbs1=ada@example.org", "Board1=E-mail", "Remarks=Engine, notes; poet mathematician"}}},
        {"cards without N or a name of any kind",
         Crlf("BEGIN:VCARD\nVERSION:4.0\nFN:Corner Hardware\nEND:VCARD\n"
              "BEGIN:VCARD\nVERSION:4.0\nN:;;;;\nFN:\nORG:Acme Tools;Sales\nEND:VCARD\n"
              "BEGIN:VCARD\nVERSION:4.0\nN:;Cher;;;\nEND:VCARD\n"
              "BEGIN:VCARD\nVERSION:4.0\nTEL:555-0100\nEND:VCARD\n"),
         {{"Name=Corner Hardware"},
          {"Name=Acme Tools, Sales", "Company=Acme Tools, Sales"},
          {"Name=Cher"},
          {"Phone1=555-0100"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Read read = ReadAll(c.file);
        // Stops the test when the number of cards is wrong, since the loop below indexes the
        // entries by the expected count.
        ASSERT_EQ(read.entries.size(), c.entries.size());
        int cut = 0;
        for (size_t i = 0; i < c.entries.size(); ++i) {
            EXPECT_EQ(Described(read.entries[i].record), c.entries[i]);
            EXPECT_TRUE(read.ended[i]);
            // Described puts the name first when there is one, so the first expected line tells
            // whether the card must count as named. Of the cases here only the card with a lone
            // telephone number has no name.
            EXPECT_EQ(read.entries[i].named, c.entries[i].first().startsWith(u"Name="));
            EXPECT_EQ(read.entries[i].dropped, 0);
            // The expected number is for the file, so the cards of one case are added up before
            // comparing.
            cut += read.entries[i].cut;
        }
        EXPECT_EQ(cut, c.cut);
    }
}

// The first line must be exactly BEGIN:VCARD in any case, with or without a line end. A byte-order
// mark may come before it but a blank may not, and longer words such as VCARDS are refused.
TEST(VCardReaderTest, OnlyAFileThatBeginsWithACardIsTakenForOne) {
    struct Case {
        // The UTF-16 case gives its lengths, 2 bytes for the mark and 13 characters of 2 bytes
        // each, because a plain string would end at the first zero byte. The UTF-8 mark is a
        // literal of its own, since the B and E of BEGIN are hex digits and would be read as part
        // of the last escape.
        QByteArray bytes;
        bool vcard;
    } cases[] = {
        {"BEGIN:VCARD\r\nVERSION:3.0\r\n", true},
        {"begin:vcard\nEND:VCARD\n", true},
        {"\xEF\xBB\xBF"
         "BEGIN:VCARD\r\n",
         true},
        {QByteArray("\xFF\xFE", 2) + QByteArray("B\0E\0G\0I\0N\0:\0V\0C\0A\0R\0D\0\r\0\n\0", 26),
         true},
        {"BEGIN:VCARD", true},
        {"\"Smith\",\"Anna\"\r\n", false},
        {" BEGIN:VCARD\r\n", false},
        {"BEGIN:VCARDS\r\n", false},
        {"BEGIN:VCALENDAR\r\n", false},
        {"", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bytes.toStdString());
        EXPECT_EQ(VCard::LooksLikeVCard(c.bytes), c.vcard);
    }
}

// Nothing in a broken file stops the reading: each case says what is read.
TEST(VCardReaderTest, BrokenInputIsReadAsFarAsItMakesSense) {
    // 1 << 20 is 1,048,576 characters on a single unfolded line. The note comes back as its first
    // 40 characters and counts as one cut; the photo is skipped and counts as none.
    const QByteArray longNote = "NOTE:" + QByteArray(1 << 20, 'x') + "\r\n";
    const QByteArray longPhoto = "PHOTO;ENCODING=b:" + QByteArray(1 << 20, 'A') + "\r\n";
    // Bad input costs as little as possible. Lines without a property name are skipped, and a
    // BEGIN without an END before it closes the running card. After AGENT the inner card is
    // swallowed whole, so the telephone number behind it goes to the outer one. Escapes that
    // cannot be decoded stay as text: "=ZZ=4" and a lone backslash at the end are kept. Control
    // characters become blanks.
    struct Case {
        const char* what;
        QByteArray file;
        std::vector<QStringList> entries;
        // One value for each card, in file order. A card closed by the next BEGIN or by the end of
        // the file is still returned, with false.
        std::vector<bool> ended;
        int cut = 0;
    } cases[] = {
        {"a card without END before the next",
         "BEGIN:VCARD\r\nN:One;A\r\nBEGIN:VCARD\r\nN:Two;B\r\nEND:VCARD\r\n",
         {{"Name=One, A"}, {"Name=Two, B"}},
         {false, true}},
        {"a card without END at the end of the file",
         "BEGIN:VCARD\r\nN:One;A\r\nTEL:1",
         {{"Name=One, A", "Phone1=1"}},
         {false}},
        {"unknown properties, lines that are no property, text between cards",
         "BEGIN:VCARD\r\nX-UNKNOWN;FOO=bar:baz\r\nnot a property\r\n:no name\r\n"
         "N:Ok;Yes\r\nEND:VCARD\r\nstray text\r\nBEGIN:VCARD\r\nFN:Second\r\nEND:VCARD\r\n",
         {{"Name=Ok, Yes"}, {"Name=Second"}},
         {true, true}},
        {"a 1 MB note and a 1 MB photo",
         "BEGIN:VCARD\r\nN:Big;Note\r\n" + longPhoto + longNote + "END:VCARD\r\n",
         {{"Name=Big, Note", "Remarks=" + QString(40, u'x')}},
         {true},
         1},
        {"invalid UTF-8 is read as Windows-1252",
         "BEGIN:VCARD\r\nN:M\xFCller;Hans\r\nNOTE:caf\xC3\r\nEND:VCARD\r\n",
         {{"Name=M\u00FCller, Hans", "Remarks=caf\u00C3"}},
         {true}},
        {"lone CR line ends, a UTF-8 byte-order mark",
         "\xEF\xBB\xBF"
         "BEGIN:VCARD\rN:Mac;Old\rEND:VCARD\r",
         {{"Name=Mac, Old"}},
         {true}},
        {"a 2.1 agent's card inside a card",
         "BEGIN:VCARD\r\nVERSION:2.1\r\nN:Boss;Big\r\nAGENT:\r\nBEGIN:VCARD\r\n"
         "N:Helper;Small\r\nEND:VCARD\r\nTEL:555\r\nEND:VCARD\r\n",
         {{"Name=Boss, Big", "Phone1=555"}},
         {true}},
        {"a quoted-printable value whose soft break reaches the END",
         "BEGIN:VCARD\r\nVERSION:2.1\r\nN:Q;P\r\nNOTE;QUOTED-PRINTABLE:abc=\r\nEND:VCARD\r\n",
         {{"Name=Q, P", "Remarks=abc="}},
         {true}},
        {"escapes and quoted-printable gone wrong",
         "BEGIN:VCARD\r\nN:Back\\\\slash\\;;x\\\r\nNOTE;ENCODING=QUOTED-PRINTABLE:=ZZ=4\r\n"
         "END:VCARD\r\n",
         {{"Name=Back\\slash;, x\\", "Remarks==ZZ=4"}},
         {true}},
        {"control characters in values and in a bare type",
         "BEGIN:VCARD\r\nN:Tab\tbed;Name\r\nTEL;WORK;X\x1dY:5\r\nEND:VCARD\r\n",
         {{"Name=Tab bed, Name", "Phone1=5", "Label1=work x y"}},
         {true}},
        {"parameters with quotes, colons and no value",
         "BEGIN:VCARD\r\nN:P;Q\r\nTEL;TYPE=\"a:b;c\";=;;X-:555\r\nEND:VCARD\r\n",
         {{"Name=P, Q", "Phone1=555", "Label1=a:b;c"}},
         {true}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Read read = ReadAll(c.file);
        ASSERT_EQ(read.entries.size(), c.entries.size());
        int cut = 0;
        for (size_t i = 0; i < c.entries.size(); ++i) {
            EXPECT_EQ(Described(read.entries[i].record), c.entries[i]);
            // The entry is the same kind of record whether the card was complete or not, so this
            // flag is what tells a caller that a card was broken off.
            EXPECT_EQ(read.ended[i], c.ended[i]);
            cut += read.entries[i].cut;
        }
        EXPECT_EQ(cut, c.cut);
    }
}

// Both byte orders must give the same entry. The record has no place for Ł, which becomes "?",
// while ë is kept. So the loss comes from storing the name and not from decoding the file.
TEST(VCardReaderTest, AUtf16FileIsReadWhole) {
    const QString text = QStringLiteral(
        "BEGIN:VCARD\r\nVERSION:3.0\r\nN:\u0141uk;Zo\u00EB\r\n"
        "TEL;TYPE=HOME:1\r\nEND:VCARD\r\n");
    for (bool littleEndian : {true, false}) {
        QByteArray bytes = littleEndian ? QByteArray("\xFF\xFE") : QByteArray("\xFE\xFF");
        for (QChar c : text) {
            // Splits each 16-bit unit into its two bytes. Ł is U+0141, so lo is 41 and hi is 01 in
            // hex, written as 41 01 in little-endian order and as 01 41 in big-endian order.
            const char lo = char(c.unicode() & 0xFF), hi = char(c.unicode() >> 8);
            bytes.append(littleEndian ? lo : hi);
            bytes.append(littleEndian ? hi : lo);
        }
        ASSERT_TRUE(VCard::LooksLikeVCard(bytes));
        const Read read = ReadAll(bytes);
        ASSERT_EQ(read.entries.size(), 1u);
        EXPECT_EQ(Described(read.entries[0].record),
                  (QStringList{"Name=?uk, Zo\u00EB", "Phone1=1", "Label1=home"}));
        // The message names the field that lost characters, so a letter lost elsewhere would
        // change the text.
        EXPECT_EQ(read.lost, QStringLiteral("Some characters of Name cannot be stored and were "
                                            "saved as \"?\"."));
    }
}

TEST(VCardReaderTest, TheFieldMaskChoosesWhatIsTakenAndWhatHasNoRoomIsCounted) {
    using namespace ImportFile;
    // The card holds more than a record can take: seven telephone numbers for six places, five
    // mail and web addresses for four rows, two postal addresses and two notes.
    const QByteArray file = Crlf(
        "BEGIN:VCARD\nVERSION:3.0\nN:Smith;Anna;Maria;;\nFN:Anna Smith\nORG:Acme\n"
        "ADR:;;1 Main St;Reno;NV;89501;USA\nADR:;;2 Side St;Elko;NV;89801;USA\n"
        "TEL:1\nTEL:2\nTEL:3\nTEL:4\nTEL:5\nTEL:6\nTEL:7\n"
        "EMAIL:a@x\nEMAIL:b@x\nURL:http://c\nEMAIL:d@x\nEMAIL:e@x\n"
        "NOTE:first\nNOTE:second\nX-VOKATEL-SPECIAL:*70\nEND:VCARD\n");
    struct Case {
        const char* what;
        // A mask bit stands for a field of the record and not for a property of the card. With
        // only the second phone chosen the first TEL still takes place 1, so Phone2 is "2" and not
        // "1".
        quint32 mask;
        QStringList entry;
        // Counts what found no room, but only where a field of that kind was chosen. In the second
        // case these are the seventh TEL and the fifth address row, which gives 2; the extra ADR
        // and NOTE do not count because none of their fields is wanted. The third case chooses the
        // city, so the second ADR gives 1.
        int dropped;
    } cases[] = {
        {"every field: a seventh phone, a fifth address row, a second ADR and NOTE",
         kEveryField,
         {"Name=Smith, Anna Maria",
          "Company=Acme",
          "Addr1=1 Main St",
          "City=Reno",
          "State=NV",
          "Zip=89501",
          "Country=USA",
          "Phone1=1",
          "Phone2=2",
          "Phone3=3",
          "Phone4=4",
          "Phone5=5",
          "Phone6=6",
          "Bbs1=a@x",
          "Board1=E-mail",
          "Bbs2=b@x",
          "Board2=E-mail",
          "Bbs3=http://c",
          "Board3=Web",
          "Bbs4=d@x",
          "Board4=E-mail",
          "Special=*70",
          "Remarks=first"},
         4},
        {"the surname, the second phone and the second row only",
         Bit(kLast) | Bit(kPhone1 + 1) | Bit(kBbs1 + 1),
         {"Name=Smith", "Phone2=2", "Bbs2=b@x", "Board2=E-mail"},
         2},
        {"no name box: the company names the card",
         Bit(kCompany) | Bit(kCity),
         {"Name=Acme", "Company=Acme", "City=Reno"},
         1},
        {"the first name alone", Bit(kFirst), {"Name=Anna"}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Read read = ReadAll(file, c.mask);
        ASSERT_EQ(read.entries.size(), 1u);
        EXPECT_EQ(Described(read.entries[0].record), c.entry);
        EXPECT_EQ(read.entries[0].dropped, c.dropped);
    }
}

// Fills the record so that each kind of output line occurs. An empty place before a value makes
// the writer add the slot: the third phone follows an empty second one and gets SLOT=3, while the
// fourth comes right after it and needs none. "office" is no standard type, so it goes into a
// grouped label line, whereas "work fax" becomes two types.
TEST(VCardWriterTest, ARecordBecomesAVersion4Card) {
    BookRecord r;
    r.Name = QStringLiteral("Smith, Anna");
    r.Company = QStringLiteral("Acme, Inc.");
    r.Addr1 = QStringLiteral("1 Main St");
    r.Addr2 = QStringLiteral("Suite 5");
    r.City = QStringLiteral("Reno");
    r.State = QStringLiteral("NV");
    r.Zip = QStringLiteral("89501");
    r.Country = QStringLiteral("USA");
    r.PhoneNumber[0] = QStringLiteral("555-0101");
    r.PhoneLabel[0] = QStringLiteral("home");
    r.PhoneNumber[2] = QStringLiteral("555-0103");
    r.PhoneLabel[2] = QStringLiteral("office");
    r.PhoneNumber[3] = QStringLiteral("555-0104");
    r.PhoneLabel[3] = QStringLiteral("work fax");
    r.BbsUserId[0] = QStringLiteral("anna@example.com");
    r.BbsName[0] = QStringLiteral("E-mail");
    r.BbsUserId[1] = QStringLiteral("http://anna.example.com");
    r.BbsName[1] = QStringLiteral("Web");
    // "Fido" is neither mail nor web, so the row is written under a property of its own that holds
    // both halves. The semicolon in the id is escaped, as a bare one separates the halves.
    r.BbsUserId[3] = QStringLiteral("anna;77");
    r.BbsName[3] = QStringLiteral("Fido");
    r.Special = QStringLiteral("*70");
    r.Remarks = QString::fromUtf8("Caf\u00E9 \\ meeting; Tilde=2");
    r.LogCalls = 1;
    r.AskJobCode = 1;
    QByteArray card;
    VCard::AppendCard(r, ListField::kAll, card);
    // The product line holds the version of the build and is cut out, so that the expected text
    // does not change with each release. replace works on card itself, which is not used again.
    EXPECT_EQ(card.replace(QByteArray("PRODID:-//Vokatel//Vokatel " + QByteArray(VOKATEL_VERSION) +
                                      "//EN\r\n"),
                           ""),
              QByteArray("BEGIN:VCARD\r\n"
                         "VERSION:4.0\r\n"
                         "N:Smith;Anna;;;\r\n"
                         "FN:Anna Smith\r\n"
                         "ORG:Acme\\, Inc.\r\n"
                         "ADR:;Suite 5;1 Main St;Reno;NV;89501;USA\r\n"
                         "TEL;TYPE=home:555-0101\r\n"
                         "item1.TEL;X-VOKATEL-SLOT=3:555-0103\r\n"
                         "item1.X-ABLabel:office\r\n"
                         "TEL;TYPE=work,fax:555-0104\r\n"
                         "EMAIL:anna@example.com\r\n"
                         "URL:http://anna.example.com\r\n"
                         "X-VOKATEL-BBS;X-VOKATEL-SLOT=4:anna\\;77;Fido\r\n"
                         "NOTE:Caf\xC3\xA9 \\\\ meeting\\; Tilde=2\r\n"
                         "X-VOKATEL-SPECIAL:*70\r\n"
                         "X-VOKATEL-LOGCALLS:1\r\n"
                         "X-VOKATEL-ASKJOBCODE:1\r\n"
                         "END:VCARD\r\n"));

    // The mask leaves out what is not chosen; a card always has its FN.
    QByteArray phonesOnly;
    // With one phone chosen, the name and the other fields are gone and FN is empty. The two call
    // flags are written all the same, so they do not depend on the mask.
    VCard::AppendCard(r, ListField::kPhone0, phonesOnly);
    EXPECT_EQ(phonesOnly.replace(QByteArray("PRODID:-//Vokatel//Vokatel " +
                                            QByteArray(VOKATEL_VERSION) + "//EN\r\n"),
                                 ""),
              QByteArray("BEGIN:VCARD\r\nVERSION:4.0\r\nFN:\r\nTEL;TYPE=home:555-0101\r\n"
                         "X-VOKATEL-LOGCALLS:1\r\nX-VOKATEL-ASKJOBCODE:1\r\nEND:VCARD\r\n"));
}

// Folding counts octets and not characters, and must not split a character. "NOTE:" takes 5
// octets, so 70 more fill a line exactly and must not fold. With three-byte characters the first
// line can hold 23 of them, 5 + 69 = 74, because one more would make 77.
TEST(VCardWriterTest, LongLinesAreFoldedAt75OctetsBetweenCharacters) {
    struct Case {
        const char* what;
        QString value;
    } cases[] = {
        {"plain", QString(200, u'a')},
        {"two-byte characters across every fold", QString(150, QChar(0x00E9))},
        {"three-byte characters", QString(100, QChar(0x20AC))},
        {"exactly 75 octets", QString(75 - 5, u'b')},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const QByteArray line = "NOTE:" + c.value.toUtf8();
        QByteArray out;
        VCard::AppendFolded(line, out);
        ASSERT_TRUE(out.endsWith("\r\n"));
        // The last line end is taken off first, or the split would give an empty line at the end.
        // Splitting at the line feed leaves a CR on each line but the last, and it is checked and
        // removed below.
        const QList<QByteArray> lines = out.chopped(2).split('\n');
        QByteArray unfolded;
        for (qsizetype i = 0; i < lines.size(); ++i) {
            QByteArray l = lines[i];
            if (i + 1 < lines.size()) {
                ASSERT_TRUE(l.endsWith('\r'));
                l.chop(1);
            }
            // Measured after the CR is gone but before the leading blank is removed: the line end
            // does not count towards the 75 octets, while the blank of a continued line does.
            EXPECT_LE(l.size(), 75);
            if (i > 0) {
                // The blank marks a continued line and is no part of the value, so it is removed
                // before the pieces are joined.
                ASSERT_TRUE(l.startsWith(' '));
                l.remove(0, 1);
            }
            // Each line is whole UTF-8 on its own.
            EXPECT_EQ(QString::fromUtf8(l).toUtf8(), l);
            // A character split by a fold would decode to the replacement character here, even
            // though the joined text would still be right.
            EXPECT_FALSE(QString::fromUtf8(l).contains(QChar::ReplacementCharacter));
            unfolded += l;
        }
        EXPECT_EQ(unfolded, line);
        // Checks both directions: a line that fits must stay whole, and a longer one must be
        // folded.
        EXPECT_EQ(lines.size() == 1, line.size() <= 75);
    }
}

// Every record comes back from its card as it was, whatever it holds.
TEST(VCardWriterTest, RecordsComeBackFromTheirCardsAsTheyWere) {
    // LogCalls is set to 1 because that is the value a card gives unless it says otherwise; cases
    // that need another value change it afterwards.
    auto record = [](const QString& name) {
        BookRecord r;
        r.Name = name;
        r.LogCalls = 1;
        return r;
    };
    std::vector<std::pair<const char*, BookRecord>> cases;
    cases.push_back({"a surname and a given name", record("Smith, Anna Maria")});
    cases.push_back({"a name without a comma", record("Corner Hardware")});
    // These names do not have the form "surname, given name" that N can carry. Joining the two
    // parts again with a comma and a blank would turn "A,B" into "A, B", so the writer has to keep
    // such names in a way that preserves them.
    cases.push_back({"a comma at the end", record("Jones,")});
    cases.push_back({"a comma without its blank", record("A,B")});
    cases.push_back({"a comma at the start", record(", Anna")});
    {
        BookRecord r = record("O'Brien; Pat \\ Co");
        // Comma, semicolon and backslash have a meaning in vCard values, and quotes have one in
        // parameters. They must come back as plain text and not split the field.
        r.Company = QStringLiteral("Ltd., \"Quotes\"; and; more");
        r.Remarks = QStringLiteral("~notes.txt Tilde=3");
        r.Special = QStringLiteral(":off, really");
        // Both flags are the opposite of what a card without them gives, so they come back only if
        // they are really written and read.
        r.LogCalls = 0;
        r.AskJobCode = 1;
        cases.push_back({"the characters vCard escapes, and the flags", r});
    }
    {
        BookRecord r = record(QString::fromUtf8("M\u00FCller, J\u00FCrgen \u20AC"));
        r.City = QString::fromUtf8("K\u00F6ln");
        r.Addr2 = QStringLiteral("PO Box 7");
        // Country is filled to its 20 characters. The check for no cuts below then shows that a
        // value of exactly the full width is not counted as shortened.
        r.Country = QString(20, u'c');
        cases.push_back({"Windows-1252 letters and full fields", r});
    }
    {
        BookRecord r = record("Rows, With Gaps");
        r.PhoneNumber[1] = QStringLiteral("2");
        // The reader puts the place first and writes types in lower case, so "fax home" and "Home"
        // would come back as "home fax" and "home" if they were written as types. The user's own
        // spelling has to survive.
        r.PhoneLabel[1] = QStringLiteral("fax home");
        r.PhoneNumber[4] = QStringLiteral("5");
        r.PhoneLabel[4] = QStringLiteral("Home");
        r.PhoneNumber[5] = QStringLiteral("6");
        r.PhoneLabel[5] = QStringLiteral("cell");
        r.BbsUserId[2] = QStringLiteral("user@bbs");
        // An EMAIL property is read back with the board name "E-mail". This row differs from that
        // in one capital and must still return unchanged.
        r.BbsName[2] = QStringLiteral("e-mail");
        r.BbsUserId[3] = QStringLiteral("http://x\\y");
        r.BbsName[3] = QStringLiteral("Web");
        cases.push_back({"phones and rows after empty ones, labels of the user's", r});
    }
    {
        BookRecord r = record("Only, Boards");
        // A row with just one half filled is still a row. The missing half must stay empty and
        // must not be given a standard name by the reader.
        r.BbsName[0] = QStringLiteral("Board only");
        r.BbsUserId[1] = QStringLiteral("id only");
        cases.push_back({"BBS rows with one half empty", r});
    }
    // Taken by reference because the record number is set in the loop.
    for (auto& [what, r] : cases) {
        SCOPED_TRACE(what);
        // The card does not carry the record number. Both records get the same one, or the byte
        // comparison would fail on it alone.
        r.RecNo = 7;
        QByteArray card;
        VCard::AppendCard(r, ListField::kAll, card);
        ASSERT_TRUE(VCard::LooksLikeVCard(card));
        const Read read = ReadAll(card);
        ASSERT_EQ(read.entries.size(), 1u);
        BookRecord back = read.entries[0].record;
        back.RecNo = 7;
        // The record was within its limits, so reading its own card may neither shorten a value
        // nor leave one without a place.
        EXPECT_EQ(read.entries[0].cut, 0);
        EXPECT_EQ(read.entries[0].dropped, 0);
        EXPECT_EQ(Described(back), Described(r)) << card.toStdString();
        // Described trims values and so cannot see differences in blanks; the stored bytes show
        // them. The original goes through its bytes once as well, so that both sides are compared
        // in the form a record has after being read from a file.
        EXPECT_EQ(back.ToBytes(), BookRecord::FromBytes(r.ToBytes()).ToBytes());
    }
}

}  // namespace
