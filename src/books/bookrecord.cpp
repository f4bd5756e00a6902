/*
 * Converts an address-book record between its stored bytes and a BookRecord, field by field at
 * offsets built from the field widths. FromBytes and ToBytes each pass a pair of lambdas to
 * VisitFields, which pairs every field with its place, so reading and writing can't drift apart.
 * The old-size variants reuse these two and cut the bytes at kOldSize. NameAndRecNo goes round
 * VisitFields and repeats the reading rules for its two fields.
 */
#include "books/bookrecord.h"

#include <QtEndian>
#include <algorithm>

#include "platform/codec.h"

namespace {

using R = BookRecord;

// Byte offsets of the fields, each following the one before without padding.
constexpr int kNameAt = 0;
// Each offset is the previous offset plus the previous width, so changing one width moves every
// later field: Spare1 is at 0 + 25 = 25, Company at 25 + 20 = 45.
constexpr int kSpare1At = kNameAt + R::kNameWidth;
constexpr int kCompanyAt = kSpare1At + R::kSpare1Width;
constexpr int kAddr1At = kCompanyAt + R::kCompanyWidth;
constexpr int kCityAt = kAddr1At + R::kAddr1Width;
constexpr int kSpare2At = kCityAt + R::kCityWidth;
constexpr int kZipAt = kSpare2At + R::kSpare2Width;
constexpr int kSpare3At = kZipAt + R::kZipWidth;
constexpr int kCountryAt = kSpare3At + R::kSpare3Width;
constexpr int kSpare4At = kCountryAt + R::kCountryWidth;
constexpr int kSpecialAt = kSpare4At + R::kSpare4Width;
constexpr int kRemarksAt = kSpecialAt + R::kSpecialWidth;
constexpr int kStateAt = kRemarksAt + R::kRemarksWidth;
constexpr int kLogCallsAt = kStateAt + R::kStateWidth;
constexpr int kIntWidth = 2;
constexpr int kAskJobCodeAt = kLogCallsAt + kIntWidth;
constexpr int kRecNoAt = kAskJobCodeAt + kIntWidth;
constexpr int kSpare5At = kRecNoAt + kIntWidth;
constexpr int kSpare6At = kSpare5At + kIntWidth;
constexpr int kOldEnd = kSpare6At + kIntWidth;
// The newer fields start where the old record stops, which is why both record sizes can share one
// table of offsets.
constexpr int kPhoneNumberAt = kOldEnd;
constexpr int kPhoneLabelAt = kPhoneNumberAt + 6 * R::kPhoneNumberWidth;
constexpr int kBbsUserIdAt = kPhoneLabelAt + 6 * R::kPhoneLabelWidth;
constexpr int kBbsNameAt = kBbsUserIdAt + 4 * R::kBbsUserIdWidth;
constexpr int kAddr2At = kBbsNameAt + 4 * R::kBbsNameWidth;
constexpr int kEnd = kAddr2At + R::kAddr2Width;

// These pin the layout to the stored format. A changed width stops the build instead of misreading
// existing books, for example State at 239 + 40 = 279 and LogCalls at 279 + 20 = 299.
static_assert(kStateAt == 279 && kLogCallsAt == 299 && kRecNoAt == 303);
static_assert(kPhoneLabelAt == 459 && kBbsUserIdAt == 531 && kBbsNameAt == 671 && kAddr2At == 719);
static_assert(kOldEnd == R::kOldSize, "the old record ends after Spare6");
static_assert(kEnd == R::kSize, "the fields fill the record exactly");

// Calls text(offset, width, field) and integer(offset, field) for every field
// in file order; shared by the reader and the writer so that both use the one
// table of offsets. Works on a const record too.
template <typename Record, typename Text, typename Integer>
void VisitFields(Record& r, Text text, Integer integer) {
    // A field missing from this list still compiles: it would read as its default and be written
    // as the blanks ToBytes starts with, which in an integer is 0x2020, or 8224.
    text(kNameAt, R::kNameWidth, r.Name);
    text(kSpare1At, R::kSpare1Width, r.Spare1);
    text(kCompanyAt, R::kCompanyWidth, r.Company);
    text(kAddr1At, R::kAddr1Width, r.Addr1);
    text(kCityAt, R::kCityWidth, r.City);
    text(kSpare2At, R::kSpare2Width, r.Spare2);
    text(kZipAt, R::kZipWidth, r.Zip);
    text(kSpare3At, R::kSpare3Width, r.Spare3);
    text(kCountryAt, R::kCountryWidth, r.Country);
    text(kSpare4At, R::kSpare4Width, r.Spare4);
    text(kSpecialAt, R::kSpecialWidth, r.Special);
    text(kRemarksAt, R::kRemarksWidth, r.Remarks);
    text(kStateAt, R::kStateWidth, r.State);
    integer(kLogCallsAt, r.LogCalls);
    integer(kAskJobCodeAt, r.AskJobCode);
    integer(kRecNoAt, r.RecNo);
    integer(kSpare5At, r.Spare5);
    integer(kSpare6At, r.Spare6);
    // All six numbers come first and then all six labels, not in pairs: number i is at 309 + 25 *
    // i, so i = 2 is at 359, while its label is at 459 + 2 * 12 = 483.
    for (int i = 0; i < 6; ++i)
        text(kPhoneNumberAt + i * R::kPhoneNumberWidth, R::kPhoneNumberWidth, r.PhoneNumber[i]);
    for (int i = 0; i < 6; ++i)
        text(kPhoneLabelAt + i * R::kPhoneLabelWidth, R::kPhoneLabelWidth, r.PhoneLabel[i]);
    for (int i = 0; i < 4; ++i)
        text(kBbsUserIdAt + i * R::kBbsUserIdWidth, R::kBbsUserIdWidth, r.BbsUserId[i]);
    for (int i = 0; i < 4; ++i)
        text(kBbsNameAt + i * R::kBbsNameWidth, R::kBbsNameWidth, r.BbsName[i]);
    text(kAddr2At, R::kAddr2Width, r.Addr2);
}

}  // namespace

BookRecord BookRecord::FromBytes(QByteArrayView bytes) {
    // A short record reads as if the missing tail were blanks and zeros.
    const qsizetype size = std::min<qsizetype>(bytes.size(), kSize);
    // The cast to quint8 keeps bytes from 0x80 up from being sign-extended, which would spoil the
    // upper half of the integer they are combined into.
    auto byteAt = [&](qsizetype at) { return at < size ? static_cast<quint8>(bytes[at]) : 0; };

    BookRecord r;
    auto text = [&](int at, int width, QString& field) {
        // Clamping covers fields cut short or wholly past the end. With 290 bytes, State at 279
        // has 11 bytes and gets 9 blanks; Addr2 at 719 gives -429, clamped to 0, and becomes 25
        // blanks.
        const qsizetype have = std::clamp<qsizetype>(size - at, 0, width);
        field = have > 0 ? Ansi::Decode(bytes.sliced(at, have)) : QString();
        if (have < width) field.append(QString(width - have, u' '));
    };
    auto integer = [&](int at, qint16& field) {
        // Low byte first: 0x2C 0x01 gives 300, and 0xFF 0xFF gives -1 after the cast to qint16.
        field = static_cast<qint16>(byteAt(at) | byteAt(at + 1) << 8);
    };
    VisitFields(r, text, integer);
    return r;
}

// The clamping, padding and byte order here must stay the same as in FromBytes, or a name list
// would differ from the records it was made from.
void BookRecord::NameAndRecNo(QByteArrayView bytes, QString* name, qint16* recNo) {
    const qsizetype size = std::min<qsizetype>(bytes.size(), kSize);
    auto byteAt = [&](qsizetype at) { return at < size ? static_cast<quint8>(bytes[at]) : 0; };
    const qsizetype have = std::clamp<qsizetype>(size - kNameAt, 0, kNameWidth);
    *name = have > 0 ? Ansi::Decode(bytes.sliced(kNameAt, have)) : QString();
    if (have < kNameWidth) name->append(QString(kNameWidth - have, u' '));
    *recNo = static_cast<qint16>(byteAt(kRecNoAt) | byteAt(kRecNoAt + 1) << 8);
}

BookRecord BookRecord::FromOldBytes(QByteArrayView bytes) {
    // Bytes after the old record are cut off even if the input is longer, so FromBytes treats the
    // newer fields as missing and blanks them.
    return FromBytes(bytes.first(std::min<qsizetype>(bytes.size(), kOldSize)));
}

QByteArray BookRecord::ToBytes() const {
    // Starting from blanks pads every short text without further work; the integers overwrite
    // their own two bytes.
    QByteArray out(kSize, ' ');
    char* data = out.data();
    auto text = [&](int at, int width, const QString& field) {
        const QByteArray bytes = Ansi::Encode(field);
        // The limit to width keeps a long value from running into its neighbour: a 30-character
        // Name writes 25 bytes and leaves Spare1 at offset 25 alone.
        std::copy_n(bytes.constData(), std::min<qsizetype>(bytes.size(), width), data + at);
    };
    auto integer = [&](int at, qint16 field) { qToLittleEndian<qint16>(field, data + at); };
    VisitFields(*this, text, integer);
    return out;
}

QByteArray BookRecord::ToOldBytes() const {
    // Phone numbers, labels, the BBS fields and Addr2 lie past this cut and are lost in the old
    // format.
    return ToBytes().first(kOldSize);
}
