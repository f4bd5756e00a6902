#include "base/bookrecord.h"

#include <QtEndian>
#include <algorithm>
#include <cstring>
#include <vector>

#include "platform/codec.h"

namespace {

using R = BookRecord;

constexpr int kOldEnd = R::kSpare6At + R::kIntWidth;
constexpr int kEnd = R::kAddr2At + R::kAddr2Width;

static_assert(R::kStateAt == 279 && R::kLogCallsAt == 299 && R::kRecNoAt == 303);
static_assert(R::kPhoneLabelAt == 459 && R::kBbsUserIdAt == 531 && R::kBbsNameAt == 671 &&
              R::kAddr2At == 719);
static_assert(kOldEnd == R::kOldSize, "the old record ends after Spare6");
static_assert(kEnd == R::kSize, "the fields fill the record exactly");

// Calls text(offset, width, field) and integer(offset, field) for every field
// in file order; shared by the reader and the writer so that both use the one
// table of offsets. Works on a const record too.
template <typename Record, typename Text, typename Integer>
void VisitFields(Record& r, Text text, Integer integer) {
    text(R::kNameAt, R::kNameWidth, r.Name);
    text(R::kSpare1At, R::kSpare1Width, r.Spare1);
    text(R::kCompanyAt, R::kCompanyWidth, r.Company);
    text(R::kAddr1At, R::kAddr1Width, r.Addr1);
    text(R::kCityAt, R::kCityWidth, r.City);
    text(R::kSpare2At, R::kSpare2Width, r.Spare2);
    text(R::kZipAt, R::kZipWidth, r.Zip);
    text(R::kSpare3At, R::kSpare3Width, r.Spare3);
    text(R::kCountryAt, R::kCountryWidth, r.Country);
    text(R::kSpare4At, R::kSpare4Width, r.Spare4);
    text(R::kSpecialAt, R::kSpecialWidth, r.Special);
    text(R::kRemarksAt, R::kRemarksWidth, r.Remarks);
    text(R::kStateAt, R::kStateWidth, r.State);
    integer(R::kLogCallsAt, r.LogCalls);
    integer(R::kAskJobCodeAt, r.AskJobCode);
    integer(R::kRecNoAt, r.RecNo);
    integer(R::kSpare5At, r.Spare5);
    integer(R::kSpare6At, r.Spare6);
    for (int i = 0; i < 6; ++i)
        text(R::kPhoneNumberAt + i * R::kPhoneNumberWidth, R::kPhoneNumberWidth, r.PhoneNumber[i]);
    for (int i = 0; i < 6; ++i)
        text(R::kPhoneLabelAt + i * R::kPhoneLabelWidth, R::kPhoneLabelWidth, r.PhoneLabel[i]);
    for (int i = 0; i < 4; ++i)
        text(R::kBbsUserIdAt + i * R::kBbsUserIdWidth, R::kBbsUserIdWidth, r.BbsUserId[i]);
    for (int i = 0; i < 4; ++i)
        text(R::kBbsNameAt + i * R::kBbsNameWidth, R::kBbsNameWidth, r.BbsName[i]);
    text(R::kAddr2At, R::kAddr2Width, r.Addr2);
}

// Where the text fields lie, from the one table of offsets.
struct TextSpan {
    int at, width;
};
const std::vector<TextSpan>& TextSpans() {
    static const std::vector<TextSpan> spans = [] {
        std::vector<TextSpan> out;
        BookRecord r;
        VisitFields(
            r,
            [&](int at, int width, QString&) {
                out.push_back({at, width});
            },
            [](int, qint16&) {});
        return out;
    }();
    return spans;
}

// The bytes of a field before its first zero byte.
qsizetype TextLength(QByteArrayView stored) {
    if (stored.isEmpty()) return 0;
    const void* zero = std::memchr(stored.data(), 0, static_cast<size_t>(stored.size()));
    return zero ? static_cast<const char*>(zero) - stored.data() : stored.size();
}

// A field's text from its stored bytes, which a short record may cut before
// `width`: blank padded from its first zero byte or its end.
QString FieldText(QByteArrayView stored, int width) {
    const qsizetype length = TextLength(stored);
    QString text = Ansi::Decode(stored.first(length));
    if (length < width) text.resize(width, u' ');
    return text;
}

}  // namespace

BookRecord BookRecord::FromBytes(QByteArrayView bytes) {
    // A short record reads as if the missing tail were blanks and zeros.
    const qsizetype size = std::min<qsizetype>(bytes.size(), kSize);
    auto byteAt = [&](qsizetype at) { return at < size ? static_cast<quint8>(bytes[at]) : 0; };

    BookRecord r;
    auto text = [&](int at, int width, QString& field) {
        const qsizetype have = std::clamp<qsizetype>(size - at, 0, width);
        field = FieldText(have > 0 ? bytes.sliced(at, have) : QByteArrayView(), width);
    };
    auto integer = [&](int at, qint16& field) {
        field = static_cast<qint16>(byteAt(at) | byteAt(at + 1) << 8);
    };
    VisitFields(r, text, integer);
    return r;
}

void BookRecord::NameAndRecNo(QByteArrayView bytes, QString* name, qint16* recNo) {
    const qsizetype size = std::min<qsizetype>(bytes.size(), kSize);
    auto byteAt = [&](qsizetype at) { return at < size ? static_cast<quint8>(bytes[at]) : 0; };
    const qsizetype have = std::clamp<qsizetype>(size - R::kNameAt, 0, kNameWidth);
    *name = FieldText(have > 0 ? bytes.sliced(R::kNameAt, have) : QByteArrayView(), kNameWidth);
    *recNo = static_cast<qint16>(byteAt(R::kRecNoAt) | byteAt(R::kRecNoAt + 1) << 8);
}

BookRecord BookRecord::FromOldBytes(QByteArrayView bytes) {
    return FromBytes(bytes.first(std::min<qsizetype>(bytes.size(), kOldSize)));
}

QByteArray BookRecord::ToBytes() const {
    QByteArray out(kSize, ' ');
    char* data = out.data();
    // Each character (a surrogate pair counts as one) becomes one byte, so the
    // field is encoded straight into its place, without a string of its own.
    auto text = [&](int at, int width, const QString& field) {
        char* out = data + at;
        const QChar* chars = field.constData();
        const qsizetype size = field.size();
        int n = 0;
        for (qsizetype i = 0; i < size && n < width; ++i) {
            const char16_t c = chars[i].unicode();
            if (c < 0x80) {
                if (c == 0) break;  // the rest stays blank
                out[n++] = static_cast<char>(c);
                continue;
            }
            const qsizetype length =
                QChar::isHighSurrogate(c) && i + 1 < size && chars[i + 1].isLowSurrogate() ? 2 : 1;
            const QByteArray encoded = Ansi::Encode(QStringView(chars + i, length));
            out[n++] = encoded.isEmpty() ? '?' : encoded.at(0);
            i += length - 1;
        }
    };
    auto integer = [&](int at, qint16 field) { qToLittleEndian<qint16>(field, data + at); };
    VisitFields(*this, text, integer);
    return out;
}

QByteArray BookRecord::ToOldBytes() const {
    return ToBytes().first(kOldSize);
}

QByteArray BookRecord::Padded(QByteArrayView bytes) {
    static const QByteArray blank = BookRecord().ToBytes();
    if (bytes.size() >= kSize) return bytes.first(kSize).toByteArray();
    // The blank record has zeros in its integers, so a 16-bit field cut in
    // half reads its missing high byte as zero, as FromBytes does.
    QByteArray out = blank;
    std::copy_n(bytes.data(), bytes.size(), out.data());
    return out;
}

bool BookRecord::HasZeroInText(QByteArrayView record) {
    // The text fields lie in two runs, before and after the integers.
    const qsizetype size = std::min<qsizetype>(record.size(), kSize);
    auto zeroIn = [&](qsizetype from, qsizetype to) {
        to = std::min(to, size);
        return from < to && std::memchr(record.data() + from, 0, static_cast<size_t>(to - from));
    };
    return zeroIn(0, kLogCallsAt) || zeroIn(kPhoneNumberAt, kSize);
}

bool BookRecord::BlankAfterZeros(char* record, qsizetype size) {
    size = std::min<qsizetype>(size, kSize);
    if (!HasZeroInText(QByteArrayView(record, size))) return false;
    for (const TextSpan& f : TextSpans()) {
        const qsizetype have = std::clamp<qsizetype>(size - f.at, 0, f.width);
        if (have == 0) continue;
        const qsizetype length = TextLength(QByteArrayView(record + f.at, have));
        std::fill(record + f.at + length, record + f.at + have, ' ');
    }
    return true;
}

QByteArrayView BookRecord::Trimmed(QByteArrayView bytes) {
    // The bytes whose character QString::trimmed() removes, taken from the
    // codec itself so that both trim alike.
    static const std::array<bool, 256> blank = [] {
        std::array<bool, 256> t{};
        for (int b = 0; b < 256; ++b) {
            const char byte = static_cast<char>(b);
            t[b] = Ansi::Decode(QByteArrayView(&byte, 1)).at(0).isSpace();
        }
        return t;
    }();
    const char* begin = bytes.data();
    const char* end = begin + TextLength(bytes);
    // Stored fields are mostly blank padding, so trailing blanks go eight at
    // a time first: a byte at a time was much of a one-line listing.
    static constexpr char kBlanks[8] = {' ', ' ', ' ', ' ', ' ', ' ', ' ', ' '};
    while (end - begin >= 8 && std::memcmp(end - 8, kBlanks, 8) == 0) end -= 8;
    while (begin < end && blank[static_cast<unsigned char>(*begin)]) ++begin;
    while (end > begin && blank[static_cast<unsigned char>(end[-1])]) --end;
    return QByteArrayView(begin, end - begin);
}

qint16 BookRecord::IntAt(QByteArrayView record, int at) {
    return static_cast<qint16>(static_cast<quint8>(record[at]) | static_cast<quint8>(record[at + 1])
                                                                     << 8);
}

void BookRecord::SetIntAt(char* record, int at, qint16 value) {
    qToLittleEndian<qint16>(value, record + at);
}
