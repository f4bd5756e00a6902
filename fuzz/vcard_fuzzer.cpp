// The vCard reader on arbitrary bytes: the cards it finds, the entry each
// makes under a field mask taken from the input, and that entry written as a
// card and read back with every field, which must give the entry again.
#include "base/bookrecord.h"
#include "books/importfile.h"
#include "books/listings.h"
#include "books/vcardreader.h"
#include "books/vcardwriter.h"
#include "fuzzsupport.h"

namespace {

constexpr quint32 kEveryField = (quint32(1) << ImportFile::kMaskBits) - 1;

// Every text field trimmed, as the book's readers see it, and the flags.
QStringList Fields(const BookRecord& r) {
    QStringList out = {r.Name,  r.Company, r.Addr1,   r.Addr2,   r.City,
                       r.State, r.Zip,     r.Country, r.Special, r.Remarks};
    for (size_t i = 0; i < 6; ++i) {
        out << r.PhoneNumber[i];
        // Apple's own label names ("_$!<Home>!$_") read as their meaning, so
        // a stored identifier that looks like one does not come back as it is.
        out << (r.PhoneLabel[i].startsWith(QStringLiteral("_$!<")) ? QString() : r.PhoneLabel[i]);
    }
    for (size_t i = 0; i < 4; ++i) out << r.BbsUserId[i] << r.BbsName[i];
    for (QString& f : out) f = f.trimmed();
    out << QString::number(r.LogCalls) << QString::number(r.AskJobCode);
    return out;
}

void CheckWidths(const BookRecord& r) {
    FUZZ_CHECK(r.Name.size() <= BookRecord::kNameWidth);
    FUZZ_CHECK(r.Company.size() <= BookRecord::kCompanyWidth);
    FUZZ_CHECK(r.Addr1.size() <= BookRecord::kAddr1Width);
    FUZZ_CHECK(r.Country.size() <= BookRecord::kCountryWidth);
    FUZZ_CHECK(r.Remarks.size() <= BookRecord::kRemarksWidth);
    for (size_t i = 0; i < 6; ++i) {
        FUZZ_CHECK(r.PhoneNumber[i].size() <= BookRecord::kPhoneNumberWidth);
        FUZZ_CHECK(r.PhoneLabel[i].size() <= BookRecord::kPhoneLabelWidth);
    }
    for (size_t i = 0; i < 4; ++i) FUZZ_CHECK(r.BbsUserId[i].size() <= BookRecord::kBbsUserIdWidth);
    // Nothing is left that Windows-1252 cannot hold.
    for (const QString& field : Fields(r)) FUZZ_CHECK(Ansi::Holds(field));
}

void CheckRoundTrip(const BookRecord& stored) {
    QByteArray card;
    VCard::AppendCard(stored, ListField::kAll, card);
    FUZZ_CHECK(VCard::LooksLikeVCard(card));
    // Folded: no line longer than 75 octets.
    for (const QByteArray& line : card.split('\n')) FUZZ_CHECK(line.size() <= 76);
    VCard::Reader reader(card);
    const std::optional<VCard::Card> back = reader.Next();
    FUZZ_CHECK(back.has_value() && back->ended);
    FUZZ_CHECK(!reader.Next().has_value());
    LostCharacters lost;
    const VCard::Entry entry = VCard::ReadEntry(*back, kEveryField, lost);
    FUZZ_CHECK(!lost.Any());
    FUZZ_CHECK(entry.cut == 0 && entry.dropped == 0);
    FUZZ_CHECK(entry.named);
    FUZZ_CHECK(Fields(entry.record) == Fields(stored));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::Bytes in(data, size);
    const quint32 mask = in.Long() & kEveryField;
    const QByteArray file = in.Rest();
    (void)VCard::LooksLikeVCard(file);

    VCard::Reader reader(file);
    LostCharacters lost;
    qsizetype cards = 0;
    while (const std::optional<VCard::Card> card = reader.Next()) {
        // Each card begins with a BEGIN line of its own.
        FUZZ_CHECK(++cards <= file.size() / 11 + 1);
        const VCard::Entry entry = VCard::ReadEntry(*card, mask, lost);
        CheckWidths(entry.record);
        FUZZ_CHECK(entry.named == !entry.record.Name.trimmed().isEmpty());
        FUZZ_CHECK(entry.cut >= 0 && entry.dropped >= 0);
        if (entry.named) CheckRoundTrip(BookRecord::FromBytes(entry.record.ToBytes()));
    }
    return 0;
}
