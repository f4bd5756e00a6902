// The settings file on arbitrary text: every key is read, one key (of the
// file or a new one) is written, and the file is read again. The written
// value reads back as written, with its line ends turned into blanks, and
// every other key keeps its value.
#include <vector>

#include "fuzzsupport.h"
#include "platform/files.h"
#include "platform/profilefile.h"

namespace {

constexpr int kBuffer = 1 << 20;  // large enough that no value is cut
const QString kFile = QStringLiteral("Vokari.ini");

struct Key {
    QString section;
    QString key;
};

bool IsBlank(QChar c) {
    return c == u' ' || c == u'\t';
}

QString Trim(QStringView s) {
    qsizetype b = 0, e = s.size();
    while (b < e && IsBlank(s[b])) ++b;
    while (e > b && IsBlank(s[e - 1])) --e;
    return s.mid(b, e - b).toString();
}

// Every section and key name the text holds, as a reader of the format sees
// them. As with the private-profile functions, only the first section of a
// name counts.
std::vector<Key> KeysOf(const QString& text) {
    std::vector<Key> keys;
    QStringList seen;
    QString section;
    bool inSection = false;
    QString normalised = text;
    normalised.replace(QLatin1String("\r\n"), QLatin1String("\n")).replace(u'\r', u'\n');
    for (const QString& raw : normalised.split(u'\n')) {
        const QString line = Trim(raw);
        if (line.startsWith(u'[')) {
            const qsizetype close = line.lastIndexOf(u']');
            if (close >= 1) {
                section = Trim(QStringView(line).mid(1, close - 1));
                inSection = !seen.contains(section, Qt::CaseInsensitive);
                seen << section;
                continue;
            }
        }
        if (!inSection || line.startsWith(u';')) continue;
        const qsizetype eq = line.indexOf(u'=');
        if (eq < 0) continue;
        const QString key = Trim(QStringView(line).left(eq));
        if (!section.isEmpty() && !key.isEmpty()) keys.push_back({section, key});
    }
    return keys;
}

// A name the format can hold: no line end, no "=", not a comment or a
// section header, no blanks around it.
QString UsableName(QString name) {
    name.remove(u'\r').remove(u'\n').remove(u'=').remove(u'[').remove(u']');
    name = Trim(name);
    while (name.startsWith(u';')) name = Trim(QStringView(name).mid(1));
    return name.isEmpty() ? QStringLiteral("Key") : name;
}

// The value as a read gives it back: line ends become blanks, then the
// blanks around it go.
QString AsRead(QString value) {
    value.replace(u'\r', u' ').replace(u'\n', u' ');
    const QString v = Trim(value);
    // A value in a pair of quotes is written inside a pair of its own, and
    // comes back whole, quotes and blanks and all.
    const bool quoted =
        v.size() >= 2 && (v.front() == u'"' || v.front() == u'\'') && v.back() == v.front();
    return quoted ? value : v;
}

// Letter case changed where Windows-1252 has both cases of the letter.
QString OtherCase(const QString& s, bool upper) {
    QString out = s;
    for (QChar& c : out) {
        if (c.unicode() >= 0x80) continue;
        c = upper ? c.toUpper() : c.toLower();
    }
    return out;
}

bool Same(const QString& a, const QString& b) {
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::DataDir();
    fuzz::ClearDataDir();
    fuzz::Bytes in(data, size);
    const uint8_t how = in.Byte();
    const QByteArray fileBytes = in.Until('\0');
    const bool hasFile = !(how & 1);
    if (hasFile && !WriteFileAtomically(kFile, fileBytes))
        fuzz::Fail("writing the settings file", __FILE__, __LINE__);

    ProfileFile ini(kFile);
    const std::vector<Key> keys = hasFile ? KeysOf(Ansi::Decode(fileBytes)) : std::vector<Key>{};
    std::vector<std::optional<QString>> before;
    for (const Key& k : keys) {
        before.push_back(ini.Lookup(k.section, k.key, kBuffer));
        // A key seen in the file is found (perhaps an earlier one of that name).
        FUZZ_CHECK(before.back().has_value());
    }

    // The key to write: one of the file's, in another letter case perhaps, or
    // a new one.
    // A key that starts with "[" is left out: a value with a "]" would turn
    // its line into a section header, which the format cannot tell apart.
    std::vector<Key> writable;
    for (const Key& k : keys)
        if (!k.key.startsWith(u'[')) writable.push_back(k);
    Key target;
    if (!writable.empty() && how & 2) {
        target = writable[in.Byte() % writable.size()];
        if (how & 4) target.key = OtherCase(target.key, true);
        if (how & 8) target.section = QLatin1Char(' ') + OtherCase(target.section, false);
    } else {
        target.section = UsableName(in.Text(12));
        target.key = UsableName(in.Text(12));
    }
    const QString value = Ansi::Decode(in.Rest());
    const bool written = ini.Write(target.section, target.key, value);
    FUZZ_CHECK(written);

    const QString section = Trim(target.section);
    const std::optional<QString> got = ini.Lookup(section, target.key, kBuffer);
    FUZZ_CHECK(got.has_value() && *got == AsRead(value));
    for (size_t i = 0; i < keys.size(); ++i) {
        if (Same(keys[i].section, section) && Same(keys[i].key, target.key)) continue;
        FUZZ_CHECK(ini.Lookup(keys[i].section, keys[i].key, kBuffer) == before[i]);
    }
    // A short buffer cuts the value.
    const int buffer = 1 + in.Byte() % 8;
    FUZZ_CHECK(ini.Read(section, target.key, buffer) == AsRead(value).left(buffer - 1));
    return 0;
}
