#include "platform/profilefile.h"

#include <QFileInfo>
#include <QList>
#include <algorithm>
#include <utility>

#include "platform/codec.h"
#include "platform/files.h"

namespace {

bool IsBlank(QChar c) {
    return c == QLatin1Char(' ') || c == QLatin1Char('\t');
}

// Only blanks and tabs: a no-break space (0xA0) is part of a value.
QStringView Trim(QStringView s) {
    qsizetype begin = 0;
    qsizetype end = s.size();
    while (begin < end && IsBlank(s[begin])) ++begin;
    while (end > begin && IsBlank(s[end - 1])) --end;
    return s.mid(begin, end - begin);
}

// The file as lines without their ends. CR LF, LF and a lone CR all end a line.
struct Lines {
    QList<QString> lines;
    bool readable = true;  // false: the file exists but could not be read
    QString why;           // and the reason
};

// Far more than any settings file holds; a larger one is not a settings file.
constexpr qint64 kMaxProfileBytes = qint64(4) << 20;

Lines Load(const QString& fileName) {
    Lines out;
    const QString path = ResolveFile(fileName);
    // A link, also a dangling one, is not "no file": it is never read or replaced.
    out.why = NotRegularReason(path);
    if (out.why.isEmpty() && !QFileInfo::exists(path)) return out;
    QByteArray bytes;
    WholeRead rules;
    rules.maxBytes = kMaxProfileBytes;
    if (!out.why.isEmpty() || !ReadWholeFile(path, &bytes, &out.why, rules)) {
        out.readable = false;
        return out;
    }
    const QString text = Ansi::Decode(bytes);
    qsizetype start = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c != QLatin1Char('\r') && c != QLatin1Char('\n')) continue;
        out.lines << text.mid(start, i - start);
        if (c == QLatin1Char('\r') && i + 1 < text.size() && text[i + 1] == QLatin1Char('\n')) ++i;
        start = i + 1;
    }
    if (start < text.size()) out.lines << text.mid(start);
    return out;
}

bool Save(const QString& fileName, const QList<QString>& lines) {
    QString text;
    for (const QString& line : lines) {
        text += line;
        text += QLatin1String("\r\n");
    }
    return WriteFileAtomically(fileName, Ansi::Encode(text));
}

// The name of a section header line, or nothing for any other line.
std::optional<QStringView> SectionName(QStringView line) {
    const QStringView t = Trim(line);
    if (!t.startsWith(QLatin1Char('['))) return std::nullopt;
    const qsizetype close = t.lastIndexOf(QLatin1Char(']'));
    if (close < 1) return std::nullopt;
    return Trim(t.mid(1, close - 1));
}

struct KeyLine {
    QStringView key;
    QStringView value;
};

std::optional<KeyLine> ParseKeyLine(QStringView line) {
    const QStringView t = Trim(line);
    if (t.startsWith(QLatin1Char(';'))) return std::nullopt;
    const qsizetype eq = t.indexOf(QLatin1Char('='));
    if (eq < 0) return std::nullopt;
    return KeyLine{Trim(t.left(eq)), Trim(t.mid(eq + 1))};
}

bool Same(QStringView a, QStringView b) {
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

// Line range [begin, end) of the body of a section; begin - 1 is its header.
struct Range {
    qsizetype begin = -1;
    qsizetype end = -1;
    bool found() const { return begin >= 0; }
};

Range FindSection(const QList<QString>& lines, QStringView section, qsizetype from = 0) {
    Range r;
    for (qsizetype i = from; i < lines.size(); ++i) {
        const auto name = SectionName(lines[i]);
        if (!name) continue;
        if (r.found()) {
            r.end = i;
            return r;
        }
        if (Same(*name, section)) r.begin = i + 1;
    }
    if (r.found()) r.end = lines.size();
    return r;
}

qsizetype FindKey(const QList<QString>& lines, Range r, QStringView key) {
    for (qsizetype i = r.begin; i < r.end; ++i) {
        const auto kv = ParseKeyLine(lines[i]);
        if (kv && Same(kv->key, key)) return i;
    }
    return -1;
}

QString Unquote(QStringView value) {
    if (value.size() >= 2) {
        const QChar q = value.front();
        if ((q == QLatin1Char('"') || q == QLatin1Char('\'')) && value.back() == q)
            return value.mid(1, value.size() - 2).toString();
    }
    return value.toString();
}

// A line end inside a name cannot be stored; a value's line ends become blanks.
bool UsableName(QStringView name) {
    return !name.isEmpty() && !name.contains(QLatin1Char('\r')) &&
           !name.contains(QLatin1Char('\n'));
}

}  // namespace

ProfileFile::ProfileFile(QString fileName) : fileName_(std::move(fileName)) {}

namespace {

std::optional<QString> ValueAt(const QList<QString>& lines, Range r, QStringView key,
                               int bufferSize) {
    key = Trim(key);
    if (key.isEmpty() || !r.found()) return std::nullopt;
    const qsizetype at = FindKey(lines, r, key);
    if (at < 0) return std::nullopt;
    QString value = Unquote(ParseKeyLine(lines[at])->value);
    value.truncate(std::max(0, bufferSize - 1));
    return value;
}

}  // namespace

std::optional<QString> ProfileFile::Lookup(QStringView section, QStringView key,
                                           int bufferSize) const {
    section = Trim(section);
    if (section.isEmpty()) return std::nullopt;
    const Lines file = Load(fileName_);
    return ValueAt(file.lines, FindSection(file.lines, section), key, bufferSize);
}

ProfileSection ProfileFile::ReadSection(QStringView section) const {
    ProfileSection out;
    section = Trim(section);
    if (section.isEmpty()) return out;
    const Lines file = Load(fileName_);
    const Range r = FindSection(file.lines, section);
    if (r.found()) out.lines_ = file.lines.mid(r.begin, r.end - r.begin);
    return out;
}

std::optional<QString> ProfileSection::Lookup(QStringView key, int bufferSize) const {
    return ValueAt(lines_, Range{0, lines_.size()}, key, bufferSize);
}

QString ProfileSection::Read(QStringView key, int bufferSize) const {
    return Lookup(key, bufferSize).value_or(QString());
}

QString ProfileSection::ReadOr(QStringView key, int bufferSize, const QString& fallback) const {
    const QString value = Read(key, bufferSize);
    return value.isEmpty() ? fallback : value;
}

QString ProfileFile::Read(QStringView section, QStringView key, int bufferSize) const {
    return Lookup(section, key, bufferSize).value_or(QString());
}

QString ProfileFile::ReadOr(QStringView section, QStringView key, int bufferSize,
                            const QString& fallback) const {
    const QString value = Read(section, key, bufferSize);
    return value.isEmpty() ? fallback : value;
}

namespace {

// Sets one key in the lines of the file: the first matching key is replaced,
// a new key goes after the last line of its section, a new section at the end.
void SetKey(QList<QString>& lines, QStringView section, QStringView key, const QString& value) {
    QString clean = value;
    clean.replace(QLatin1Char('\r'), QLatin1Char(' ')).replace(QLatin1Char('\n'), QLatin1Char(' '));
    // A read drops one pair of quotes round a value ("C:\My Player\play.exe"
    // "a song.mp3" would lose its outer ones, and become another command):
    // such a value is written inside a pair of its own, so it reads back as it
    // was. Blanks round a value without quotes are dropped as ever.
    const QStringView trimmed = Trim(clean);
    if (Unquote(trimmed) != trimmed) clean = QLatin1Char('"') + clean + QLatin1Char('"');

    const Range r = FindSection(lines, section);
    if (r.found()) {
        const qsizetype at = FindKey(lines, r, key);
        if (at >= 0) {
            lines[at] = ParseKeyLine(lines[at])->key.toString() + QLatin1Char('=') + clean;
        } else {
            qsizetype insertAt = r.begin;
            for (qsizetype i = r.end; i > r.begin; --i) {
                if (!Trim(lines[i - 1]).isEmpty()) {
                    insertAt = i;
                    break;
                }
            }
            lines.insert(insertAt, key.toString() + QLatin1Char('=') + clean);
        }
    } else {
        if (!lines.isEmpty() && !Trim(lines.back()).isEmpty()) lines << QString();
        lines << QLatin1Char('[') + section.toString() + QLatin1Char(']');
        lines << key.toString() + QLatin1Char('=') + clean;
    }
}

}  // namespace

bool ProfileFile::Readable(QString* why) const {
    const Lines file = Load(fileName_);
    if (why) *why = file.why;
    return file.readable;
}

bool ProfileFile::Write(QStringView section, QStringView key, const QString& value) {
    return WriteKeys(section, {{key.toString(), value}});
}

bool ProfileFile::WriteKeys(QStringView section, const QList<std::pair<QString, QString>>& keys) {
    return WriteSections({{section.toString(), keys}});
}

bool ProfileFile::WriteSections(const QList<SectionKeys>& sections) {
    for (const auto& [section, keys] : sections) {
        if (!UsableName(Trim(section))) return false;
        for (const auto& [key, value] : keys) {
            if (!UsableName(Trim(key))) return false;
        }
    }
    Lines file = Load(fileName_);
    if (!file.readable) return false;
    for (const auto& [section, keys] : sections) {
        for (const auto& [key, value] : keys) SetKey(file.lines, Trim(section), Trim(key), value);
    }
    return Save(fileName_, file.lines);
}

bool ProfileFile::RemoveKey(QStringView section, QStringView key) {
    section = Trim(section);
    key = Trim(key);
    if (section.isEmpty() || key.isEmpty()) return false;
    Lines file = Load(fileName_);
    if (!file.readable) return false;
    const Range r = FindSection(file.lines, section);
    if (!r.found()) return true;
    // Every copy in the section goes, so a later duplicate does not resurface.
    bool changed = false;
    for (qsizetype i = r.end - 1; i >= r.begin; --i) {
        const auto kv = ParseKeyLine(file.lines[i]);
        if (kv && Same(kv->key, key)) {
            file.lines.removeAt(i);
            changed = true;
        }
    }
    return !changed || Save(fileName_, file.lines);
}

bool ProfileFile::RemoveSection(QStringView section) {
    section = Trim(section);
    if (section.isEmpty()) return false;
    Lines file = Load(fileName_);
    if (!file.readable) return false;
    bool changed = false;
    for (Range r = FindSection(file.lines, section); r.found();
         r = FindSection(file.lines, section, r.begin - 1)) {
        file.lines.remove(r.begin - 1, r.end - r.begin + 1);
        changed = true;
    }
    return !changed || Save(fileName_, file.lines);
}
