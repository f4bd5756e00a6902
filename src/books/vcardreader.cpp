/*
 * Turns the bytes of a vCard file into address book records. A Reader first brings the input to
 * bytes without a byte-order mark, joins folded and soft-broken lines into logical ones, and hands
 * out one Card of parsed properties per Next(), until it returns nothing. Values stay raw in a
 * Property: Text() undoes the transfer encoding and character set, and only after that are
 * separators split and backslash escapes resolved. ReadEntry then maps one card to a BookRecord
 * under a mask of wanted fields, counting what it had to drop or cut. LooksLikeVCard needs no
 * Reader and tests just the first few characters.
 */
#include "books/vcardreader.h"

#include <QHash>
#include <QStringDecoder>
#include <algorithm>
#include <array>

#include "books/entryform.h"
#include "books/importfile.h"
#include "platform/codec.h"

namespace VCard {

namespace {

using ImportFile::Bit;

// Three bytes long; the sliced(3) calls that skip it rely on that length.
constexpr char kUtf8Bom[] = "\xEF\xBB\xBF";

bool IsUtf16Le(QByteArrayView b) {
    return b.size() >= 2 && uchar(b[0]) == 0xFF && uchar(b[1]) == 0xFE;
}
bool IsUtf16Be(QByteArrayView b) {
    return b.size() >= 2 && uchar(b[0]) == 0xFE && uchar(b[1]) == 0xFF;
}

// Windows programs write UTF-16 with a byte-order mark; everything else is
// read as bytes.
QByteArray FromUtf16(QByteArrayView bytes) {
    // The caller must have found one of the two marks already: input without the little-endian
    // mark is taken as big-endian, and sliced(2) needs the two bytes to be there.
    QStringDecoder decoder(IsUtf16Le(bytes) ? QStringDecoder::Utf16LE : QStringDecoder::Utf16BE,
                           QStringDecoder::Flag::Stateless);
    const QString text = decoder.decode(bytes.sliced(2));
    return text.toUtf8();
}

bool EqualsIgnoringCase(QByteArrayView a, QByteArrayView b) {
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

QByteArrayView TrimmedView(QByteArrayView line) {
    return line.trimmed();
}

bool IsBegin(QByteArrayView line) {
    return EqualsIgnoringCase(TrimmedView(line), "BEGIN:VCARD");
}
bool IsEnd(QByteArrayView line) {
    return EqualsIgnoringCase(TrimmedView(line), "END:VCARD");
}

bool IsNameChar(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
           c == '_';
}

// Whether the property part of a line (before its first colon) asks for
// quoted-printable, whose lines end in "=" where the value goes on.
bool HeadAsksQuotedPrintable(QByteArrayView line, bool* headComplete) {
    // Without a colon the whole line counts as head and headComplete is false, so LogicalLine asks
    // again once a folded line has been added.
    const qsizetype colon = line.indexOf(':');
    *headComplete = colon >= 0;
    const QByteArrayView head = colon >= 0 ? line.first(colon) : line;
    return head.toByteArray().toUpper().contains("QUOTED-PRINTABLE");
}

// Splits at `separator` outside double quotes.
QByteArrayList SplitOutsideQuotes(QByteArrayView text, char separator) {
    // The quotes stay in the parts, and an unclosed quote makes the rest one part. There is one
    // part more than there are splits, so empty text gives a single empty part.
    QByteArrayList parts;
    bool quoted = false;
    qsizetype from = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] == '"') quoted = !quoted;
        if (!quoted && text[i] == separator) {
            parts << text.sliced(from, i - from).toByteArray();
            from = i + 1;
        }
    }
    parts << text.sliced(from).toByteArray();
    return parts;
}

QByteArray Unquoted(QByteArray value) {
    value = value.trimmed();
    // The size test keeps a lone quote character, which both starts and ends with a quote, from
    // being sliced to a negative length.
    if (value.size() >= 2 && value.startsWith('"') && value.endsWith('"'))
        return value.sliced(1, value.size() - 2);
    return value;
}

void AddParam(Property& p, QByteArrayView text) {
    const qsizetype eq = text.indexOf('=');
    if (eq < 0) {
        // 2.1 writes a parameter's value alone: "TEL;HOME;VOICE",
        // "NOTE;QUOTED-PRINTABLE".
        const QByteArray value = text.trimmed().toByteArray().toUpper();
        if (value.isEmpty()) return;
        static const QByteArrayList kEncodings = {"QUOTED-PRINTABLE", "BASE64", "B", "8BIT",
                                                  "7BIT"};
        // Bare words are sorted into ENCODING or TYPE here so that ParamValue and Types() need not
        // know which version wrote them. "TEL;HOME;VOICE" gives two TYPE parameters of one value
        // each, while "TYPE=home,voice" gives one parameter with two values.
        p.params.push_back({kEncodings.contains(value) ? "ENCODING" : "TYPE", {value}});
        return;
    }
    Param param;
    // Names are stored in upper case because ParamValue compares them exactly. Values after "="
    // keep their case, so readers of a value fold it themselves.
    param.name = text.first(eq).trimmed().toByteArray().toUpper();
    for (const QByteArray& v : SplitOutsideQuotes(text.sliced(eq + 1), ',')) {
        // TYPE="voice,home" is one quoted list.
        const QByteArray unquoted = Unquoted(v);
        if (unquoted.contains(','))
            for (const QByteArray& inner : unquoted.split(',')) param.values << inner.trimmed();
        else
            param.values << unquoted;
    }
    p.params.push_back(std::move(param));
}

// "[group.]name *(;param) : value"; nothing for a line that is no property.
std::optional<Property> ParseProperty(QByteArrayView line) {
    qsizetype i = 0;
    while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) ++i;
    // Reads the longest run of name characters at i and moves i past it; the result is empty when
    // i is at some other character or at the end.
    auto token = [&] {
        const qsizetype from = i;
        while (i < line.size() && IsNameChar(line[i])) ++i;
        return line.sliced(from, i - from);
    };
    Property p;
    QByteArrayView name = token();
    if (name.isEmpty()) return std::nullopt;
    // The first token was a group, not the name. "item1.TEL;TYPE=home:555" gives group ITEM1, name
    // TEL, one parameter and the value "555".
    if (i < line.size() && line[i] == '.') {
        p.group = name.toByteArray().toUpper();
        ++i;
        name = token();
        if (name.isEmpty()) return std::nullopt;
    }
    p.name = name.toByteArray().toUpper();
    while (i < line.size() && line[i] == ';') {
        const qsizetype from = ++i;
        bool quoted = false;
        // A parameter ends at the next ";" or ":" outside quotes, so a quoted value may contain
        // both. The quotes are left in the slice for AddParam, which needs them to split at
        // commas.
        while (i < line.size() && (quoted || (line[i] != ';' && line[i] != ':'))) {
            if (line[i] == '"') quoted = !quoted;
            ++i;
        }
        AddParam(p, line.sliced(from, i - from));
    }
    // An unclosed quote runs to the end of the line, finds no colon and so makes the line no
    // property.
    if (i >= line.size() || line[i] != ':') return std::nullopt;
    // Everything after the first colon outside quotes is kept as raw bytes, further colons and
    // blanks included; decoding waits until Text() knows the parameters.
    p.value = line.sliced(i + 1).toByteArray();
    return p;
}

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

QByteArray DecodeQuotedPrintable(QByteArrayView in) {
    QByteArray out;
    out.reserve(in.size());
    for (qsizetype i = 0; i < in.size(); ++i) {
        // Only "=" followed by two hex digits is decoded: "=41" becomes "A". Any other "=", such
        // as one left at the very end, is copied as it stands instead of losing text.
        if (in[i] == '=' && i + 2 < in.size() && HexDigit(in[i + 1]) >= 0 &&
            HexDigit(in[i + 2]) >= 0) {
            out += char(HexDigit(in[i + 1]) * 16 + HexDigit(in[i + 2]));
            i += 2;
        } else {
            out += in[i];
        }
    }
    return out;
}

bool IsAscii(QByteArrayView bytes) {
    return std::all_of(bytes.begin(), bytes.end(), [](char c) { return uchar(c) < 0x80; });
}

// Text in the named character set; without one UTF-8, or Windows-1252 when
// the bytes are no UTF-8 (what older programs write).
QString DecodeBytes(QByteArrayView bytes, QByteArrayView charset) {
    // Pure ASCII bytes are read directly, whatever character set is named.
    if (IsAscii(bytes)) return QString::fromLatin1(bytes);
    const QByteArray name = charset.toByteArray().toLower();
    // The Latin-1 and ASCII names are read with the Windows code as well, so bytes above 0x7F
    // under any of these labels skip the UTF-8 attempt below.
    if (name == "windows-1252" || name == "cp1252" || name == "iso-8859-1" || name == "latin1" ||
        name == "us-ascii")
        return Ansi::Decode(bytes);
    if (!name.isEmpty() && name != "utf-8" && name != "utf8") {
        // A name the decoder does not know, or bytes that do not fit the named set, fall through
        // to the UTF-8 attempt rather than giving damaged text.
        QStringDecoder other(name.constData(), QStringDecoder::Flag::Stateless);
        if (other.isValid()) {
            QString text = other.decode(bytes);
            if (!other.hasError()) return text;
        }
    }
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = utf8.decode(bytes);
    if (!utf8.hasError()) return text;
    return Ansi::Decode(bytes);
}

// One line of text for a field of the book: line breaks and other control
// characters become blanks, a run of line breaks one blank.
QString OneLine(const QString& text) {
    QString out;
    out.reserve(text.size());
    bool inBreak = false;
    for (QChar c : text) {
        const bool isBreak = c == u'\r' || c == u'\n';
        if (isBreak) {
            // Only the first character of a run adds a blank, so CR LF counts as one break:
            // "a\r\nb" becomes "a b".
            if (!inBreak) out += u' ';
            inBreak = true;
            continue;
        }
        inBreak = false;
        out += c.unicode() < 0x20 || c.unicode() == 0x7F ? QChar(u' ') : c;
    }
    return out.trimmed();
}

QString TextOf(const Property& p) {
    return OneLine(Unescape(p.Text()));
}

QStringList PartsOf(const Property& p) {
    // Splitting has to come before unescaping, or an escaped ";" inside a part would be taken for
    // a separator. Line breaks survive here, which the street in ReadEntry depends on; Part() is
    // what flattens them.
    QStringList parts = SplitUnescaped(p.Text());
    for (QString& part : parts) part = Unescape(part);
    return parts;
}

QString Part(const QStringList& parts, int i) {
    // Writers may leave off trailing parts, so an index past the end is an empty string and not an
    // error.
    return i < parts.size() ? OneLine(parts[i]) : QString();
}

QString JoinNonEmpty(const QStringList& parts, const QString& separator) {
    QStringList kept;
    for (const QString& part : parts)
        if (!part.isEmpty()) kept << part;
    return kept.join(separator);
}

// The labels of Apple's own choices; a label typed by the user stays as it is.
QString AppleLabel(const QString& text) {
    static const QString kOpen = QStringLiteral("_$!<"), kClose = QStringLiteral(">!$_");
    if (!text.startsWith(kOpen) || !text.endsWith(kClose) ||
        text.size() < kOpen.size() + kClose.size())
        return text;
    const QString inner = text.mid(kOpen.size(), text.size() - kOpen.size() - kClose.size());
    static const QHash<QString, QString> kKnown = {
        {QStringLiteral("homefax"), QStringLiteral("home fax")},
        {QStringLiteral("workfax"), QStringLiteral("work fax")},
        {QStringLiteral("otherfax"), QStringLiteral("other fax")},
    };
    // Labels are looked up in lower case, and one that is not in the table is returned in lower
    // case: "_$!<HomeFAX>!$_" gives "home fax" and "_$!<Mobile>!$_" gives "mobile".
    const QString lower = inner.toLower();
    return kKnown.value(lower, lower);
}

// A phone given as a tel: URI, as the number it dials; what follows the
// number (";ext=") is not kept. A text value is the number as written.
QString PhoneNumberOf(const Property& p, bool* shortened) {
    *shortened = false;
    const QString value = TextOf(p);
    if (p.ParamValue("VALUE").toLower() != "uri" ||
        !value.startsWith(QStringLiteral("tel:"), Qt::CaseInsensitive))
        return value;
    // Drops the four characters of "tel:". From "tel:+1-555-0100;ext=12" the number is
    // "+1-555-0100" and shortened is set; a semicolon with nothing after it does not set it.
    QString number = value.mid(4);
    const qsizetype semicolon = number.indexOf(u';');
    if (semicolon >= 0) {
        *shortened = !number.mid(semicolon + 1).trimmed().isEmpty();
        number.truncate(semicolon);
    }
    return number.trimmed();
}

// Hands out the rows of a list (phones, BBS entries): the next free one, or
// the one the slot parameter names.
class Rows {
public:
    explicit Rows(int count) : used_(static_cast<size_t>(count), false) {}
    // The row for the next value; -1 when none is left.
    int Take(const Property& p) {
        int row = next_;
        bool ok = false;
        const int slot = p.ParamValue(kSlotParam).toInt(&ok);
        const bool named = ok && slot >= 1;
        // Slots count from 1, rows from 0. A slot beyond the list is clamped to Count(), which the
        // test below turns into -1: slot 9 of 6 gives row 6, so no row.
        if (named) row = std::min(slot - 1, Count());
        while (!named && row < Count() && used_[static_cast<size_t>(row)]) ++row;
        // A named slot that is already taken is refused too; the value is not moved to another
        // row.
        if (row >= Count() || used_[static_cast<size_t>(row)]) return -1;
        used_[static_cast<size_t>(row)] = true;
        // Values without a slot go on after the row handed out last. After slot 3 (row 2) the next
        // one starts looking at row 3, and skipped rows before it stay empty unless a slot names
        // them.
        next_ = row + 1;
        return row;
    }
    int Count() const { return static_cast<int>(used_.size()); }

private:
    std::vector<bool> used_;
    int next_ = 0;
};

// Each text field of a record with its width.
template <typename Visit>
void ForEachText(BookRecord& r, Visit visit) {
    // Label and number, and user and board, are visited together row by row, so each pair of
    // arrays must have the same length. A new text field has to be reached from here, or ReadEntry
    // will neither flatten nor cut it.
    for (int f = 0; f < kEntryFieldCount; ++f) {
        const auto field = static_cast<EntryField>(f);
        visit(FieldOf(r, field), FieldWidth(field));
    }
    for (size_t i = 0; i < r.PhoneNumber.size(); ++i) {
        visit(r.PhoneNumber[i], BookRecord::kPhoneNumberWidth);
        visit(r.PhoneLabel[i], BookRecord::kPhoneLabelWidth);
    }
    for (size_t i = 0; i < r.BbsUserId.size(); ++i) {
        visit(r.BbsUserId[i], BookRecord::kBbsUserIdWidth);
        visit(r.BbsName[i], BookRecord::kBbsNameWidth);
    }
}

}  // namespace

// Looks at no more than 16 characters: the 11 of "BEGIN:VCARD" and what follows them. In UTF-16
// that is 2 bytes of mark plus 32 bytes. Unlike IsBegin, it accepts no blanks before the word.
bool LooksLikeVCard(QByteArrayView bytes) {
    QByteArray head;
    if (IsUtf16Le(bytes) || IsUtf16Be(bytes)) {
        head = FromUtf16(bytes.first(std::min<qsizetype>(bytes.size(), 2 + 2 * 16)));
    } else {
        if (bytes.startsWith(kUtf8Bom)) bytes = bytes.sliced(3);
        head = bytes.first(std::min<qsizetype>(bytes.size(), 16)).toByteArray();
    }
    if (!head.toUpper().startsWith("BEGIN:VCARD")) return false;
    // The word must end here, so "BEGIN:VCARDS" is refused, while a file that stops right after
    // the word passes.
    const QByteArrayView rest = QByteArrayView(head).sliced(11);
    return rest.isEmpty() || rest[0] == '\r' || rest[0] == '\n' || rest[0] == ' ' ||
           rest[0] == '\t';
}

// The first parameter of that name with a value wins. The name must be given in upper case, as
// AddParam stores it; a missing parameter gives an empty result.
QByteArray Property::ParamValue(QByteArrayView upperName) const {
    for (const Param& param : params)
        if (param.name == upperName && !param.values.isEmpty()) return param.values.first();
    return QByteArray();
}

QStringList Property::Types() const {
    QStringList types;
    for (const Param& param : params) {
        if (param.name != "TYPE") continue;
        for (const QByteArray& v : param.values) types << QString::fromLatin1(v).toLower();
    }
    return types;
}

QString Property::Text() const {
    const QByteArray encoding = ParamValue("ENCODING").toUpper();
    // Base64 holds binary data such as pictures, so it has no text; callers see an empty string.
    if (encoding == "B" || encoding == "BASE64") return QString();
    const QByteArray charset = ParamValue("CHARSET");
    // Quoted-printable is undone on the bytes before the character set is applied, since one
    // character may be several escapes: "=C3=A9" in UTF-8 is a single letter.
    if (encoding == "QUOTED-PRINTABLE") return DecodeBytes(DecodeQuotedPrintable(value), charset);
    return DecodeBytes(value, charset);
}

Reader::Reader(QByteArrayView bytes) {
    if (IsUtf16Le(bytes) || IsUtf16Be(bytes)) {
        converted_ = FromUtf16(bytes);
        text_ = converted_;
    } else {
        text_ = bytes.startsWith(kUtf8Bom) ? bytes.sliced(3) : bytes;
    }
}

std::optional<QByteArrayView> Reader::PeekPhysical() {
    // The line is kept until TakePhysical clears it, so peeking repeatedly neither scans again nor
    // moves on. nextAt_ remembers where the following line starts and is valid only while a line
    // is peeked.
    if (peeked_) return peeked_;
    if (at_ >= text_.size()) return std::nullopt;
    // Lines end in CR LF, LF or a lone CR.
    qsizetype end = at_;
    const char* data = text_.data();
    while (end < text_.size() && data[end] != '\n' && data[end] != '\r') ++end;
    peeked_ = text_.sliced(at_, end - at_);
    qsizetype next = end;
    // Testing CR and then LF takes CR LF as one line end; otherwise each such pair would leave an
    // empty line between two real ones.
    if (next < text_.size() && data[next] == '\r') ++next;
    if (next < text_.size() && data[next] == '\n') ++next;
    nextAt_ = next;
    return peeked_;
}

std::optional<QByteArrayView> Reader::TakePhysical() {
    std::optional<QByteArrayView> line = PeekPhysical();
    if (line) {
        at_ = nextAt_;
        peeked_.reset();
    }
    return line;
}

// Joins physical lines for as long as the peeked one continues the value; a line that does not is
// left unread for the next call. The version matters only for the blank at a fold, so it must be
// that of the card being read.
std::optional<QByteArray> Reader::LogicalLine(Version version) {
    const std::optional<QByteArrayView> first = TakePhysical();
    if (!first) return std::nullopt;
    QByteArray line = first->toByteArray();
    bool headComplete = false;
    bool qp = HeadAsksQuotedPrintable(line, &headComplete);
    for (;;) {
        const std::optional<QByteArrayView> next = PeekPhysical();
        if (!next) break;
        // A value that ends in "=" by mistake must not swallow the line that closes this card or
        // opens the next, so those two are never joined on.
        if (qp && line.endsWith('=') && !IsEnd(*next) && !IsBegin(*next)) {
            // A soft line break: the value goes on at the start of the next line.
            line.chop(1);
            line += *next;
        } else if (!next->isEmpty() && ((*next)[0] == ' ' || (*next)[0] == '\t')) {
            // Folded: 2.1 keeps the blank that begins the next line, the
            // later versions drop it.
            line += version == Version::V21 ? *next : next->sliced(1);
        } else {
            break;
        }
        // The line was only peeked so far; taking it now keeps the loop from adding it again.
        TakePhysical();
        // A folded head may name its encoding only on a later line. Once the colon has been seen
        // the answer is final, so text in the value cannot change it.
        if (!headComplete) qp = HeadAsksQuotedPrintable(line, &headComplete);
    }
    return line;
}

std::optional<Card> Reader::Next() {
    // Skips whatever stands before the next BEGIN, unless the previous call already consumed that
    // line while ending an unclosed card.
    if (!beginPending_) {
        for (;;) {
            const std::optional<QByteArray> line = LogicalLine(Version::V30);
            if (!line) return std::nullopt;
            if (IsBegin(*line)) break;
        }
    }
    beginPending_ = false;
    Card card;
    int nested = 0;  // a 2.1 AGENT's card inside this one
    while (const std::optional<QByteArray> line = LogicalLine(card.version)) {
        // Lines of an embedded card are passed over, counting BEGIN and END so that deeper nesting
        // closes at the right END and the outer card's own END is still seen.
        if (nested > 0) {
            if (IsBegin(*line)) ++nested;
            if (IsEnd(*line)) --nested;
            continue;
        }
        if (IsEnd(*line)) {
            card.ended = true;
            return card;
        }
        if (IsBegin(*line)) {
            // A BEGIN straight after an AGENT property with no value opens a card inside this one.
            // Any other BEGIN means this card was never closed: it is returned with ended not set,
            // and the pending flag makes the next call start right after this line.
            if (!card.properties.empty() && card.properties.back().name == "AGENT" &&
                card.properties.back().value.trimmed().isEmpty()) {
                nested = 1;
                continue;
            }
            beginPending_ = true;
            return card;
        }
        std::optional<Property> p = ParseProperty(*line);
        if (!p) continue;
        if (p->name == "VERSION") {
            const QByteArray v = p->value.trimmed();
            // Anything other than 2.1 and 4.0 is read as 3.0. The value takes effect at the next
            // LogicalLine call, where it decides how folds are joined.
            card.version = v == "2.1" ? Version::V21 : v == "4.0" ? Version::V40 : Version::V30;
            continue;
        }
        card.properties.push_back(std::move(*p));
    }
    return card;
}

QString Unescape(QStringView text) {
    if (!text.contains(u'\\')) return text.toString();
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        // A backslash at the very end has nothing to escape and is kept. So is one before an
        // unknown character: "C:\dir" stays as it is, because only the backslash is copied and the
        // next character is read normally.
        if (c != u'\\' || i + 1 == text.size()) {
            out += c;
            continue;
        }
        const QChar n = text[i + 1];
        if (n == u'n' || n == u'N') {
            out += u'\n';
            ++i;
        } else if (n == u'\\' || n == u',' || n == u';' || n == u':') {
            out += n;
            ++i;
        } else {
            out += c;
        }
    }
    return out;
}

QStringList SplitUnescaped(QStringView text, QChar separator) {
    QStringList parts;
    qsizetype from = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] == u'\\') {
            // Steps over the escaped character too, so "a\;b;c" splits into "a\;b" and "c". The
            // escapes stay in the parts for Unescape.
            ++i;
            continue;
        }
        if (text[i] == separator) {
            parts << text.sliced(from, i - from).toString();
            from = i + 1;
        }
    }
    parts << text.sliced(from).toString();
    return parts;
}

QString NameFromParts(const QString& surname, const QString& given, const QString& middle) {
    const QString rest = JoinNonEmpty({given, middle}, QStringLiteral(" "));
    // The comma is written only when both sides exist: "Smith", "Ann", "B" gives "Smith, Ann B",
    // and a lone surname or given name stands by itself.
    if (surname.isEmpty()) return rest;
    if (rest.isEmpty()) return surname;
    return surname + QStringLiteral(", ") + rest;
}

QString LabelOfTypes(const QStringList& types) {
    QStringList places, kinds;
    bool voice = false;
    for (const QString& type : types) {
        const QString t = type.trimmed().toLower();
        if (t.isEmpty() || t == u"pref" || t == u"internet" || t.startsWith(u"x-") ||
            t.contains(u'='))
            continue;
        if (t == u"voice") {
            voice = true;
            continue;
        }
        // Places are collected apart from kinds so that the label reads the same in any order of
        // types: "fax, work" and "work, fax" both give "work fax". "voice" is used only if nothing
        // else is left.
        QStringList& list = t == u"home" || t == u"work" ? places : kinds;
        if (!list.contains(t)) list << t;
    }
    const QString label = (places + kinds).join(u' ');
    return label.isEmpty() && voice ? QStringLiteral("voice") : label;
}

Entry ReadEntry(const Card& card, quint32 mask, LostCharacters& lost) {
    using namespace ImportFile;
    Entry e;
    BookRecord& r = e.record;
    r.LogCalls = 1;
    r.AskJobCode = 0;

    // Apple names a phone's label in a property of the same group.
    QHash<QByteArray, QString> groupLabels;
    // A pass of its own, because the label may come after the phone it belongs to. The first label
    // of a group wins.
    for (const Property& p : card.properties)
        if (p.name == "X-ABLABEL" && !p.group.isEmpty() && !groupLabels.contains(p.group))
            groupLabels.insert(p.group, AppleLabel(TextOf(p)));

    constexpr quint32 kNameBits = Bit(kLast) | Bit(kFirst) | Bit(kMiddle);
    constexpr quint32 kAddressBits =
        Bit(kAddr1) | Bit(kAddr2) | Bit(kCity) | Bit(kState) | Bit(kZip) | Bit(kCountry);
    // Six adjacent bits from kPhone1 and four from kBbs1. These counts must match the two Rows
    // objects below, and the mask tests by kPhone1 + row and kBbs1 + row need the bits to be
    // consecutive.
    constexpr quint32 kPhoneBits = ((quint32(1) << 6) - 1) << kPhone1;
    constexpr quint32 kBbsBits = ((quint32(1) << 4) - 1) << kBbs1;

    const Property* n = nullptr;
    const Property* fn = nullptr;
    bool haveOrg = false, haveAdr = false, haveNote = false, haveSpecial = false;
    Rows phones(6), rows(4);
    // Counts one per property that found no place, however many bits it covers, and nothing when
    // none of those fields were asked for.
    auto drop = [&](quint32 bits) {
        if (mask & bits) ++e.dropped;
    };
    for (const Property& p : card.properties) {
        const QByteArray& name = p.name;
        if (name == "N") {
            if (!n) n = &p;
        } else if (name == "FN") {
            if (!fn) fn = &p;
        } else if (name == "ORG") {
            if (haveOrg) {
                drop(Bit(kCompany));
                continue;
            }
            // Set even if the mask leaves the company out, so the first ORG is always the one that
            // counts.
            haveOrg = true;
            if (mask & Bit(kCompany)) {
                QStringList parts = PartsOf(p);
                for (QString& part : parts) part = OneLine(part);
                r.Company = JoinNonEmpty(parts, QStringLiteral(", "));
            }
        } else if (name == "ADR") {
            const QStringList parts = PartsOf(p);
            if (haveAdr) {
                drop(kAddressBits);
                continue;
            }
            haveAdr = true;
            // Post office box; extended; street; city; region; code; country.
            // A street of several lines keeps its first in Addr1.
            QString street = parts.value(2);
            QString streetRest;
            const qsizetype lineBreak = street.indexOf(u'\n');
            if (lineBreak >= 0) {
                // Whatever follows the first line break moves to the front of Addr2: "1 Main
                // St\nFloor 2" gives "1 Main St" and "Floor 2", then the extended address and the
                // post office box.
                streetRest = OneLine(street.mid(lineBreak + 1));
                street.truncate(lineBreak);
            }
            auto take = [&](int bit, QString& field, const QString& value) {
                if (mask & Bit(bit)) field = value;
            };
            take(kAddr1, r.Addr1, OneLine(street));
            take(kAddr2, r.Addr2,
                 JoinNonEmpty({streetRest, Part(parts, 1), Part(parts, 0)}, QStringLiteral(", ")));
            take(kCity, r.City, Part(parts, 3));
            take(kState, r.State, Part(parts, 4));
            take(kZip, r.Zip, Part(parts, 5));
            take(kCountry, r.Country, Part(parts, 6));
        } else if (name == "TEL") {
            bool shortened = false;
            const QString number = PhoneNumberOf(p, &shortened);
            if (number.isEmpty()) continue;
            // The row is taken before the mask is tested, so a phone keeps its position whichever
            // rows were asked for. Empty numbers are skipped earlier and use up no row.
            const int row = phones.Take(p);
            if (row < 0) {
                drop(kPhoneBits);
                continue;
            }
            if (!(mask & Bit(kPhone1 + row))) continue;
            if (shortened) ++e.cut;
            const auto i = static_cast<size_t>(row);
            r.PhoneNumber[i] = number;
            r.PhoneLabel[i] = !p.group.isEmpty() && groupLabels.contains(p.group)
                                  ? groupLabels.value(p.group)
                                  : LabelOfTypes(p.Types());
        } else if (name == "EMAIL" || name == "URL" || name == "X-VOKATEL-BBS") {
            QString id, board;
            if (name == "X-VOKATEL-BBS") {
                const QStringList parts = PartsOf(p);
                id = Part(parts, 0);
                board = Part(parts, 1);
            } else {
                id = TextOf(p);
                board = name == "EMAIL" ? QStringLiteral("E-mail") : QStringLiteral("Web");
            }
            // An e-mail or web address without text is skipped, but an entry of the book's own
            // kind is kept if either its user or its board is filled. All three kinds share the
            // same four rows.
            if (id.isEmpty() && (name != "X-VOKATEL-BBS" || board.isEmpty())) continue;
            const int row = rows.Take(p);
            if (row < 0) {
                drop(kBbsBits);
                continue;
            }
            if (!(mask & Bit(kBbs1 + row))) continue;
            r.BbsUserId[static_cast<size_t>(row)] = id;
            r.BbsName[static_cast<size_t>(row)] = board;
        } else if (name == "NOTE") {
            if (haveNote) {
                drop(Bit(kRemarks));
                continue;
            }
            haveNote = true;
            if (mask & Bit(kRemarks)) r.Remarks = TextOf(p);
        } else if (name == "X-VOKATEL-SPECIAL") {
            if (haveSpecial) continue;
            haveSpecial = true;
            if (mask & Bit(kSpecial)) r.Special = TextOf(p);
        } else if (name == "X-VOKATEL-LOGCALLS" || name == "X-VOKATEL-ASKJOBCODE") {
            bool ok = false;
            const short value = TextOf(p).toShort(&ok);
            // A value that is no short integer leaves the default set at the top.
            if (ok) (name == "X-VOKATEL-LOGCALLS" ? r.LogCalls : r.AskJobCode) = value;
        }
    }

    // The name: N's parts, else FN (a name as a whole), else the company.
    if (n) {
        const QStringList parts = PartsOf(*n);
        r.Name = NameFromParts(mask & Bit(kLast) ? Part(parts, 0) : QString(),
                               mask & Bit(kFirst) ? Part(parts, 1) : QString(),
                               mask & Bit(kMiddle) ? Part(parts, 2) : QString());
    }
    // FN cannot be split into parts, so it is used whole if at least one name part was asked for.
    if (r.Name.isEmpty() && fn && (mask & kNameBits)) r.Name = TextOf(*fn);
    // The company is filled only when the mask includes it, so a card may still end up without a
    // name; named then tells the caller.
    if (r.Name.isEmpty()) r.Name = r.Company;
    e.named = !r.Name.trimmed().isEmpty();

    // One line of text each (an identifier made of TYPE values too), stored
    // as the book stores it, so that a cut counts stored characters.
    ForEachText(r, [](QString& text, int) { text = OneLine(text); });
    // Runs before the conversion below, while the text still has its original characters.
    CheckRecordText(r, lost);
    ForEachText(r, [&e](QString& text, int width) {
        if (text.isEmpty()) return;
        // The width is compared only after this round trip, since the stored form may differ in
        // length from the text read. Each field that is too long adds one to cut, on top of the
        // phone numbers shortened above.
        text = Ansi::Decode(Ansi::Encode(text));
        if (text.size() > width) {
            ++e.cut;
            text.truncate(width);
        }
    });
    return e;
}

}  // namespace VCard
