// The import file reader on arbitrary text: the text decoding, the line
// split, the normaliser of empty fields and the field reader, under a mask
// taken from the input.
#include "base/bookrecord.h"
#include "books/importfile.h"
#include "fuzzsupport.h"

namespace {

using namespace ImportFile;

void CheckNormalised(QStringView line, const QString& normalised) {
    // Every empty field is spelled out: no ",," is left and no leading ",".
    FUZZ_CHECK(!normalised.contains(QLatin1String(",,")));
    FUZZ_CHECK(!normalised.startsWith(u','));
    // Only "\"\"" is added, so the line's own characters stay in order.
    QString stripped = normalised;
    FUZZ_CHECK(stripped.remove(u'"') == line.toString().remove(u'"'));
    FUZZ_CHECK(NormaliseLine(normalised) == normalised);
}

void CheckEntry(const Entry& entry) {
    if (entry.error != LineError::None) return;
    const BookRecord& r = entry.record;
    FUZZ_CHECK(r.Name.size() <= BookRecord::kNameWidth);
    FUZZ_CHECK(r.Company.size() <= BookRecord::kCompanyWidth);
    FUZZ_CHECK(r.Special.size() <= BookRecord::kSpecialWidth);
    FUZZ_CHECK(r.Remarks.size() <= BookRecord::kRemarksWidth);
    for (const QString& phone : r.PhoneNumber)
        FUZZ_CHECK(phone.size() <= BookRecord::kPhoneNumberWidth);
    // The record as the book stores it reads back as it was written.
    const QByteArray bytes = r.ToBytes();
    FUZZ_CHECK(bytes.size() == BookRecord::kSize);
    FUZZ_CHECK(BookRecord::FromBytes(bytes).ToBytes() == bytes);
}

// The reader asked for positions in an order of the input's choosing: it
// never reads past the line, and once faulty it stays faulty.
void ReadFreely(QStringView line, quint32 mask, fuzz::Bytes& in) {
    FieldReader reader(line, mask);
    for (int i = 0; i < kMaxFields + 4; ++i) {
        const std::optional<QString> field = reader.Next(in.Byte() % kMaskBits);
        if (!field) {
            FUZZ_CHECK(reader.error() != LineError::None);
            FUZZ_CHECK(!reader.Next(kLast).has_value());
            return;
        }
        FUZZ_CHECK(field->size() <= line.size());
        FUZZ_CHECK(!field->contains(u'"'));
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::Bytes in(data, size);
    const quint32 mask = in.Long() & ((quint32(1) << kMaskBits) - 1);
    const QByteArray fileBytes = in.Until('\0');

    const QString text = DecodeText(fileBytes);
    const QStringList lines = SplitLines(text);
    for (const QString& line : lines) {
        FUZZ_CHECK(!line.contains(u'\r') && !line.contains(u'\n'));
        FUZZ_CHECK(!line.contains(QChar(0x1A)));
        const QString normalised = NormaliseLine(line);
        CheckNormalised(line, normalised);
        CheckEntry(ReadEntry(normalised, mask));
        ReadFreely(normalised, mask, in);
    }
    // The reader also gets lines the normaliser never saw.
    ReadFreely(QString::fromLatin1(fileBytes), ~quint32(0), in);
    return 0;
}
