#include "books/importfile.h"

#include <QStringDecoder>
#include <algorithm>

#include "platform/codec.h"

namespace ImportFile {

namespace {

constexpr char16_t kQuote = u'"';
constexpr char16_t kComma = u',';
const QString kEmptyField = QStringLiteral("\"\"");

QString Cut(QStringView text, int width) {
    return text.first(std::min<qsizetype>(text.size(), width)).toString();
}

bool IsBlank(char16_t c) {
    return c == u' ' || c == u'\t';
}

bool AllBlank(QStringView text) {
    return std::all_of(text.begin(), text.end(), [](QChar c) { return IsBlank(c.unicode()); });
}

// What stands between a closing quote and the next opening one (or the end
// of the line).
enum class Gap { Blanks, Comma, Other };
Gap GapOf(QStringView text) {
    qsizetype i = 0;
    while (i < text.size() && IsBlank(text[i].unicode())) ++i;
    if (i == text.size()) return Gap::Blanks;
    if (text[i] != kComma) return Gap::Other;
    return AllBlank(text.sliced(i + 1)) ? Gap::Comma : Gap::Other;
}

bool IsAscii(const QByteArray& bytes) {
    for (char c : bytes)
        if (static_cast<unsigned char>(c) >= 0x80) return false;
    return true;
}

}  // namespace

QString NormaliseLine(QStringView line) {
    QString out;
    out.reserve(line.size() + 8);
    if (line.startsWith(kComma)) out += kEmptyField;
    // Putting "" into every ",," in turn never makes a new ",,", so one pass
    // gives what replacing the first ",," until none is left gives. The text
    // between goes over a piece at a time: a character at a time was a large
    // part of importing a full book.
    qsizetype from = 0;
    for (qsizetype at = line.indexOf(kComma); at >= 0 && at + 1 < line.size();
         at = line.indexOf(kComma, at + 1)) {
        if (line[at + 1] != kComma) continue;
        out.append(line.sliced(from, at + 1 - from));
        out += kEmptyField;
        from = at + 1;
    }
    out.append(line.sliced(from));
    return out;
}

std::optional<QString> FieldReader::Next(int bit) {
    const std::optional<QStringView> field = NextView(bit);
    if (!field) return std::nullopt;
    return field->toString();
}

std::optional<QStringView> FieldReader::NextView(int bit) {
    if (error_ != LineError::None) return std::nullopt;
    if (rest_.isEmpty()) return QStringView();
    ++position_;
    if ((mask_ & Bit(bit)) == 0) return QStringView();
    const qsizetype open = rest_.indexOf(kQuote);
    const qsizetype close = open < 0 ? -1 : rest_.indexOf(kQuote, open + 1);
    // Text outside the quotes would be a field without them, and reading on
    // from the next quote would put every later field into the wrong place:
    // only blanks may stand before a field, and only blanks round the comma
    // after it.
    if (close < 0 || !AllBlank(rest_.first(open))) {
        error_ = LineError::Problem;
        return std::nullopt;
    }
    const QStringView field = rest_.sliced(open + 1, close - open - 1);
    const qsizetype next = rest_.indexOf(kQuote, close + 1);
    const Gap gap = GapOf(rest_.sliced(close + 1, (next >= 0 ? next : rest_.size()) - close - 1));
    if (position_ == kMaxFields) {
        // The last field a line can hold: what follows it is never read.
        rest_ = QStringView();
    } else if (gap == Gap::Other || (next >= 0 && gap != Gap::Comma)) {
        error_ = LineError::Problem;
        return std::nullopt;
    } else if (next >= 0) {
        rest_ = rest_.sliced(next);
    } else if (gap == Gap::Blanks) {
        rest_ = QStringView();
    } else {
        // A comma and no field after it.
        error_ = LineError::NotEnoughFields;
        return std::nullopt;
    }
    return field;
}

Entry ReadEntry(QStringView line, quint32 mask) {
    Entry entry;
    if (line.count(kQuote) > 2 * kMaxFields) {
        entry.error = LineError::TooManyFields;
        return entry;
    }
    // The fields stay views into the line: only what goes into the record
    // is copied, once.
    FieldReader reader(line, mask);
    std::array<QStringView, kMaxFields> fields;
    for (int p = 0; p < kMaxFields; ++p) {
        std::optional<QStringView> field = reader.NextView(kPositionBits[static_cast<size_t>(p)]);
        if (!field) {
            entry.error = reader.error();
            return entry;
        }
        fields[static_cast<size_t>(p)] = *field;
    }

    BookRecord& r = entry.record;
    using R = BookRecord;
    // Each part loses its outer blanks; with no middle name the blank before
    // it stays ("Smith, Anna "), which the blank padding of the field hides.
    const QStringView last = fields[0].trimmed();
    if (!last.isEmpty()) {
        QString name;
        name.reserve(last.size() + fields[1].size() + fields[2].size() + 3);
        name.append(last)
            .append(u", ")
            .append(fields[1].trimmed())
            .append(u' ')
            .append(fields[2].trimmed());
        name.truncate(R::kNameWidth);
        r.Name = std::move(name);
    }
    r.Company = Cut(fields[3], R::kCompanyWidth);
    if (QStringView(r.Name).trimmed().isEmpty()) r.Name = Cut(fields[3].trimmed(), R::kNameWidth);
    r.Addr1 = Cut(fields[4], R::kAddr1Width);
    r.Addr2 = Cut(fields[5], R::kAddr2Width);
    r.City = Cut(fields[6], R::kCityWidth);
    r.State = Cut(fields[7], R::kStateWidth);
    r.Zip = Cut(fields[8], R::kZipWidth);
    r.Country = Cut(fields[9], R::kCountryWidth);
    for (size_t k = 0; k < 6; ++k) {
        r.PhoneNumber[k] = Cut(fields[10 + 2 * k], R::kPhoneNumberWidth);
        r.PhoneLabel[k] = Cut(fields[11 + 2 * k], R::kPhoneLabelWidth);
    }
    for (size_t k = 0; k < 4; ++k) {
        r.BbsUserId[k] = Cut(fields[22 + 2 * k], R::kBbsUserIdWidth);
        r.BbsName[k] = Cut(fields[23 + 2 * k], R::kBbsNameWidth);
    }
    r.Special = Cut(fields[30], R::kSpecialWidth);
    r.Remarks = Cut(fields[31], R::kRemarksWidth);
    r.LogCalls = 1;
    r.AskJobCode = 0;
    r.Spare3.clear();
    return entry;
}

QString DecodeText(const QByteArray& bytes) {
    static constexpr char kBom[] = "\xEF\xBB\xBF";
    if (bytes.startsWith(kBom)) {
        QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
        return utf8.decode(QByteArrayView(bytes).sliced(3));
    }
    if (!IsAscii(bytes)) {
        QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
        QString text = utf8.decode(bytes);
        if (!utf8.hasError()) return text;
    }
    return Ansi::Decode(bytes);
}

QStringList SplitLines(const QString& text) {
    QStringList lines;
    qsizetype end = text.indexOf(QChar(0x1A));
    if (end < 0) end = text.size();
    // Through a plain pointer: with text.at() the loop read the string's
    // data again for every character, as appending a line might change it.
    const char16_t* chars = QStringView(text).utf16();
    qsizetype start = 0;
    for (qsizetype i = 0; i < end; ++i) {
        const char16_t c = chars[i];
        if (c != u'\r' && c != u'\n') continue;
        lines.append(text.sliced(start, i - start));
        if (c == u'\r' && i + 1 < end && chars[i + 1] == u'\n') ++i;
        start = i + 1;
    }
    if (start < end) lines.append(text.sliced(start, end - start));
    return lines;
}

}  // namespace ImportFile
