#include "platform/codec.h"

#include <QHash>
#include <QStringDecoder>
#include <array>

#include "platform/prompter.h"

namespace {

// Built once from Qt's own converter. The five bytes Windows-1252 leaves
// undefined (0x81, 0x8D, 0x8F, 0x90, 0x9D) map to the C1 control of the same
// value, as Windows itself does, so that every byte survives a round trip.
struct Tables {
    std::array<char16_t, 256> decode{};
    QHash<char16_t, char> encode;  // characters at 0x80 and above only

    Tables() {
        QStringDecoder decoder("windows-1252", QStringDecoder::Flag::Stateless);
        for (int b = 0; b < 256; ++b) {
            const char byte = static_cast<char>(b);
            char16_t c = static_cast<char16_t>(b);
            if (decoder.isValid()) {
                const QString s = decoder(QByteArrayView(&byte, 1));
                if (s.size() == 1 && s.at(0) != QChar::ReplacementCharacter) c = s.at(0).unicode();
            }
            decode[b] = c;
            if (c >= 0x80) encode.insert(c, byte);
        }
    }
};

const Tables& TheTables() {
    static const Tables tables;
    return tables;
}

}  // namespace

namespace Ansi {

QString Decode(QByteArrayView bytes) {
    const Tables& t = TheTables();
    QString out(bytes.size(), Qt::Uninitialized);
    QChar* dst = out.data();
    for (qsizetype i = 0; i < bytes.size(); ++i)
        dst[i] = QChar(t.decode[static_cast<unsigned char>(bytes[i])]);
    return out;
}

QByteArray Encode(QStringView text) {
    const Tables& t = TheTables();
    // Written into a buffer of the full size: appending byte by byte was a
    // measurable part of writing a full book's listing.
    QByteArray out(text.size(), Qt::Uninitialized);
    char* dst = out.data();
    qsizetype n = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        if (c < 0x80) {
            dst[n++] = static_cast<char>(c);
            continue;
        }
        // A character outside the BMP is one "?", not two.
        if (QChar::isHighSurrogate(c) && i + 1 < text.size() && text[i + 1].isLowSurrogate()) ++i;
        const auto it = t.encode.constFind(c);
        dst[n++] = it != t.encode.cend() ? *it : '?';
    }
    out.truncate(n);
    return out;
}

bool Holds(QStringView text) {
    const Tables& t = TheTables();
    for (QChar c : text) {
        if (c.unicode() >= 0x80 && !t.encode.contains(c.unicode())) return false;
    }
    return true;
}

}  // namespace Ansi

void LostCharacters::Check(const QString& field, QStringView text) {
    if (!Ansi::Holds(text) && !fields_.contains(field)) fields_.append(field);
}

QString LostCharacters::Message() const {
    if (fields_.isEmpty()) return QString();
    QString names = fields_.back();
    if (fields_.size() > 1)
        names = fields_.first(fields_.size() - 1).join(QStringLiteral(", ")) +
                QStringLiteral(" and ") + names;
    return QStringLiteral("Some characters of ") + names +
           QStringLiteral(" cannot be stored and were saved as \"?\".");
}

void LostCharacters::Report(Prompter& prompter) const {
    if (Any()) prompter.Inform(Message());
}
