#include "books/importfile.h"

#include <QStringDecoder>
#include <algorithm>
#include <cstring>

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

char16_t Unit(QChar c) {
    return c.unicode();
}
char16_t Unit(char c) {
    return static_cast<unsigned char>(c);
}

// The same reading serves the text of a line and its bytes: every character
// it looks at is ASCII.
template <typename View>
bool AllBlank(View text) {
    return std::all_of(text.begin(), text.end(), [](auto c) { return IsBlank(Unit(c)); });
}

// What stands between a closing quote and the next opening one (or the end
// of the line).
enum class Gap { Blanks, Comma, Other };
template <typename View>
Gap GapOf(View text) {
    qsizetype i = 0;
    while (i < text.size() && IsBlank(Unit(text[i]))) ++i;
    if (i == text.size()) return Gap::Blanks;
    if (Unit(text[i]) != kComma) return Gap::Other;
    return AllBlank(text.sliced(i + 1)) ? Gap::Comma : Gap::Other;
}

// The quote as each view spells it.
constexpr QChar QuoteIn(QStringView) {
    return QChar(kQuote);
}
constexpr char QuoteIn(QByteArrayView) {
    return '"';
}

// One step of FieldReader::NextView over `rest`.
template <typename View>
std::optional<View> NextField(View& rest, quint32 mask, int bit, int& position, LineError& error) {
    if (error != LineError::None) return std::nullopt;
    if (rest.isEmpty()) return View();
    ++position;
    if ((mask & Bit(bit)) == 0) return View();
    const auto quote = QuoteIn(View());
    const qsizetype open = rest.indexOf(quote);
    const qsizetype close = open < 0 ? -1 : rest.indexOf(quote, open + 1);
    // Text outside the quotes would be a field without them, and reading on
    // from the next quote would put every later field into the wrong place:
    // only blanks may stand before a field, and only blanks round the comma
    // after it.
    if (close < 0 || !AllBlank(rest.first(open))) {
        error = LineError::Problem;
        return std::nullopt;
    }
    const View field = rest.sliced(open + 1, close - open - 1);
    const qsizetype next = rest.indexOf(quote, close + 1);
    const Gap gap = GapOf(rest.sliced(close + 1, (next >= 0 ? next : rest.size()) - close - 1));
    if (position == kMaxFields) {
        // The last field a line can hold: what follows it is never read.
        rest = View();
    } else if (gap == Gap::Other || (next >= 0 && gap != Gap::Comma)) {
        error = LineError::Problem;
        return std::nullopt;
    } else if (next >= 0) {
        rest = rest.sliced(next);
    } else if (gap == Gap::Blanks) {
        rest = View();
    } else {
        // A comma and no field after it.
        error = LineError::NotEnoughFields;
        return std::nullopt;
    }
    return field;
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
    return NextField(rest_, mask_, bit, position_, error_);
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

namespace ImportFile {

namespace {

constexpr qsizetype kReadPiece = 256 * 1024;

bool EndsText(char c) {
    return c == '\r' || c == '\n' || c == '\x1A';
}

bool IsAsciiBytes(QByteArrayView bytes) {
    unsigned char any = 0;
    for (char c : bytes) any |= static_cast<unsigned char>(c);
    return any < 0x80;
}

// Where the last character of `bytes` starts, when its bytes may go on in
// what follows: the bytes before it are whole characters.
qsizetype LastCharacterStart(QByteArrayView bytes) {
    for (qsizetype i = bytes.size(); i > 0 && i > bytes.size() - 4;) {
        --i;
        if ((static_cast<unsigned char>(bytes[i]) & 0xC0) != 0x80) return i;
    }
    return bytes.size();
}

// Windows-1252 both ways, as a byte for each character the codec defines:
// the record's bytes without a string for them.
struct AnsiTables {
    std::array<bool, 256> blank{};       // the byte's character is a space to trimmed()
    std::array<char, 0x10000> encode{};  // '?' where Windows-1252 lacks the character

    AnsiTables() {
        encode.fill('?');
        for (int b = 0; b < 256; ++b) {
            const char byte = static_cast<char>(b);
            const QChar c = Ansi::Decode(QByteArrayView(&byte, 1)).at(0);
            blank[static_cast<size_t>(b)] = c.isSpace();
            if (c.unicode() >= 0x80) encode[c.unicode()] = byte;
        }
        for (char16_t c = 0; c < 0x80; ++c) encode[c] = static_cast<char>(c);
    }
};

const AnsiTables& Tables() {
    static const AnsiTables tables;
    return tables;
}

QByteArrayView TrimmedBytes(QByteArrayView bytes) {
    const auto& blank = Tables().blank;
    auto isBlank = [&](char c) { return blank[static_cast<unsigned char>(c)]; };
    qsizetype from = 0, to = bytes.size();
    while (from < to && isBlank(bytes[from])) ++from;
    while (to > from && isBlank(bytes[to - 1])) --to;
    return bytes.sliced(from, to - from);
}

// Bytes that read as they are stored: up to `width` of them, and a zero
// byte ends the text.
void PutBytes(char* out, int width, QByteArrayView bytes) {
    qsizetype n = std::min<qsizetype>(bytes.size(), width);
    // An empty view may hold no buffer at all, which memchr and memcpy refuse.
    if (n <= 0) return;
    if (const void* zero = std::memchr(bytes.data(), 0, static_cast<size_t>(n)))
        n = static_cast<const char*>(zero) - bytes.data();
    std::memcpy(out, bytes.data(), static_cast<size_t>(n));
}

// Normalises the line's bytes into `out` as NormaliseLine does its text.
void NormaliseBytes(QByteArrayView line, QByteArray& out) {
    out.resize(0);
    if (line.startsWith(',')) out += "\"\"";
    qsizetype from = 0;
    for (qsizetype at = line.indexOf(','); at >= 0 && at + 1 < line.size();
         at = line.indexOf(',', at + 1)) {
        if (line[at + 1] != ',') continue;
        out.append(line.sliced(from, at + 1 - from));
        out += "\"\"";
        from = at + 1;
    }
    out.append(line.sliced(from));
}

}  // namespace

bool LineSource::Fill() {
    if (eof_) return false;
    if (pos_ > 0) {
        std::memmove(buffer_.data(), buffer_.constData() + pos_, static_cast<size_t>(end_ - pos_));
        end_ -= pos_;
        lineStart_ = std::max<qsizetype>(0, lineStart_ - pos_);
        pos_ = 0;
    }
    if (end_ == buffer_.size()) {
        // One line fills the buffer.
        if (end_ > kMaxLineBytes) {
            error_ = QStringLiteral("Line %1 is longer than %2 bytes")
                         .arg(number_ + 1)
                         .arg(kMaxLineBytes);
            return false;
        }
        buffer_.resize(std::min(std::max(kReadPiece, 2 * buffer_.size()), kMaxLineBytes + 1));
    }
    const qint64 n = file_.read(buffer_.data() + end_, buffer_.size() - end_);
    if (n < 0) {
        error_ = file_.errorString();
        return false;
    }
    if (n == 0) eof_ = true;
    end_ += n;
    return n > 0;
}

bool LineSource::Next(QByteArrayView* line) {
    if (!started_) {
        started_ = true;
        while (end_ < 3 && Fill()) {
        }
        mark_ = QByteArrayView(buffer_).first(end_).startsWith("\xEF\xBB\xBF");
        if (mark_) pos_ = 3;
    }
    if (ended_ || !error_.isEmpty()) return false;
    qsizetype scanned = 0;  // from pos_: no line end before this
    for (;;) {
        const char* data = buffer_.constData();
        qsizetype i = pos_ + scanned;
        while (i < end_ && !EndsText(data[i])) ++i;
        // A CR at the end of what was read may be the first half of CR LF.
        const bool needMore = i == end_ || (data[i] == '\r' && i + 1 == end_);
        if (!needMore || eof_) {
            const bool last = i == end_ || data[i] == '\x1A';
            if (last) {
                ended_ = true;
                // A line end at the end of the text starts no further line.
                if (i == pos_) return false;
            }
            *line = QByteArrayView(data + pos_, i - pos_);
            lineStart_ = pos_;
            ++number_;
            if (!last) {
                pos_ = i + 1;
                if (data[i] == '\r' && pos_ < end_ && data[pos_] == '\n') ++pos_;
            }
            return true;
        }
        scanned = i - pos_;
        if (!Fill() && !error_.isEmpty()) return false;
    }
}

bool LineSource::RestIsUtf8() {
    QByteArray piece = buffer_.sliced(lineStart_, end_ - lineStart_);
    if (eof_) return piece.isValidUtf8();
    const qint64 back = file_.pos();
    bool valid = true;
    for (;;) {
        const qsizetype whole = LastCharacterStart(piece);
        if (!QByteArrayView(piece).first(whole).isValidUtf8()) {
            valid = false;
            break;
        }
        piece.remove(0, whole);
        const qsizetype kept = piece.size();
        piece.resize(kept + kReadPiece);
        const qint64 n = file_.read(piece.data() + kept, kReadPiece);
        if (n < 0) {
            error_ = file_.errorString();
            break;
        }
        piece.resize(kept + n);
        if (n == 0) {
            valid = piece.isValidUtf8();
            break;
        }
    }
    if (!file_.seek(back) && error_.isEmpty()) error_ = file_.errorString();
    return valid;
}

QStringView RecordReader::Decoded(QByteArrayView field, QString& buffer) {
    buffer.resize(utf8_.requiredSpace(field.size()));
    QChar* end = utf8_.appendToBuffer(buffer.data(), field);
    return QStringView(buffer.constData(), end - buffer.constData());
}

void RecordReader::PutText(char* out, int width, QStringView text) {
    // As BookRecord::ToBytes encodes a field: a surrogate pair is one
    // character, and a zero character ends the text.
    const auto& encode = Tables().encode;
    int n = 0;
    for (qsizetype i = 0; i < text.size() && n < width; ++i) {
        const char16_t c = text[i].unicode();
        if (c == 0) break;
        out[n++] = encode[c];
        if (QChar::isHighSurrogate(c) && i + 1 < text.size() && text[i + 1].isLowSurrogate()) ++i;
    }
    for (QChar c : text)
        if (encode[c.unicode()] == '?' && c != u'?') lost_ = true;
}

void RecordReader::PutField(char* out, int width, QByteArrayView field, Coding coding) {
    if (coding == Coding::Ansi || IsAsciiBytes(field)) {
        PutBytes(out, width, field);
        return;
    }
    const QStringView text = Decoded(field, parts_[0]);
    PutText(out, width, text.first(std::min<qsizetype>(text.size(), width)));
}

void RecordReader::PutName(char* record, const std::array<QByteArrayView, kMaxFields>& fields,
                           Coding coding) {
    using R = BookRecord;
    char* out = record + R::kNameAt;
    const bool asBytes =
        coding == Coding::Ansi || std::all_of(fields.begin(), fields.begin() + 4, IsAsciiBytes);
    if (asBytes) {
        const QByteArrayView last = TrimmedBytes(fields[0]);
        if (last.isEmpty()) {
            PutBytes(out, R::kNameWidth, TrimmedBytes(fields[3]));
            return;
        }
        char name[R::kNameWidth];
        qsizetype n = 0;
        auto add = [&](QByteArrayView part) {
            const qsizetype take = std::min<qsizetype>(part.size(), R::kNameWidth - n);
            if (take <= 0) return;
            std::memcpy(name + n, part.data(), static_cast<size_t>(take));
            n += take;
        };
        add(last);
        add(", ");
        add(TrimmedBytes(fields[1]));
        add(" ");
        add(TrimmedBytes(fields[2]));
        PutBytes(out, R::kNameWidth, QByteArrayView(name, n));
        return;
    }
    // The text of each part, as ReadEntry puts the name together.
    std::array<QStringView, 4> part;
    for (size_t k = 0; k < 4; ++k) part[k] = Decoded(fields[k], parts_[k]);
    name_.resize(0);
    const QStringView last = part[0].trimmed();
    if (!last.isEmpty()) {
        name_.append(last)
            .append(u", ")
            .append(part[1].trimmed())
            .append(u' ')
            .append(part[2].trimmed());
        name_.truncate(R::kNameWidth);
    }
    QStringView name = name_;
    if (name.trimmed().isEmpty()) {
        name = part[3].trimmed();
        name = name.first(std::min<qsizetype>(name.size(), R::kNameWidth));
    }
    PutText(out, R::kNameWidth, name);
}

LineError RecordReader::Read(QByteArrayView line, quint32 mask, Coding coding, char* record) {
    using R = BookRecord;
    static const QByteArray blank = [] {
        BookRecord r;
        r.LogCalls = 1;
        return r.ToBytes();
    }();
    lost_ = false;
    NormaliseBytes(line, line_);
    const QByteArrayView normalised = line_;
    if (std::count(normalised.begin(), normalised.end(), '"') > 2 * kMaxFields)
        return LineError::TooManyFields;
    std::array<QByteArrayView, kMaxFields> fields;
    QByteArrayView rest = normalised;
    int position = 0;
    LineError error = LineError::None;
    for (size_t p = 0; p < fields.size(); ++p) {
        const std::optional<QByteArrayView> field =
            NextField(rest, mask, kPositionBits[p], position, error);
        if (!field) return error;
        fields[p] = *field;
    }

    std::memcpy(record, blank.constData(), R::kSize);
    PutName(record, fields, coding);
    PutField(record + R::kCompanyAt, R::kCompanyWidth, fields[3], coding);
    PutField(record + R::kAddr1At, R::kAddr1Width, fields[4], coding);
    PutField(record + R::kAddr2At, R::kAddr2Width, fields[5], coding);
    PutField(record + R::kCityAt, R::kCityWidth, fields[6], coding);
    PutField(record + R::kStateAt, R::kStateWidth, fields[7], coding);
    PutField(record + R::kZipAt, R::kZipWidth, fields[8], coding);
    PutField(record + R::kCountryAt, R::kCountryWidth, fields[9], coding);
    for (int k = 0; k < 6; ++k) {
        PutField(record + R::kPhoneNumberAt + k * R::kPhoneNumberWidth, R::kPhoneNumberWidth,
                 fields[static_cast<size_t>(10 + 2 * k)], coding);
        PutField(record + R::kPhoneLabelAt + k * R::kPhoneLabelWidth, R::kPhoneLabelWidth,
                 fields[static_cast<size_t>(11 + 2 * k)], coding);
    }
    for (int k = 0; k < 4; ++k) {
        PutField(record + R::kBbsUserIdAt + k * R::kBbsUserIdWidth, R::kBbsUserIdWidth,
                 fields[static_cast<size_t>(22 + 2 * k)], coding);
        PutField(record + R::kBbsNameAt + k * R::kBbsNameWidth, R::kBbsNameWidth,
                 fields[static_cast<size_t>(23 + 2 * k)], coding);
    }
    PutField(record + R::kSpecialAt, R::kSpecialWidth, fields[30], coding);
    PutField(record + R::kRemarksAt, R::kRemarksWidth, fields[31], coding);
    return LineError::None;
}

QString RecordReader::Text(Coding coding) const {
    if (coding == Coding::Ansi) return Ansi::Decode(line_);
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    return utf8.decode(line_);
}

}  // namespace ImportFile
