#include "base/namecollator.h"

#include <QLocale>
#include <algorithm>

NameCollator::NameCollator() : NameCollator(QLocale()) {}

NameCollator::NameCollator(const QLocale& locale) : collator_(locale) {
    collator_.setCaseSensitivity(Qt::CaseInsensitive);
    collator_.setNumericMode(false);
    collator_.setIgnorePunctuation(false);
}

QString NameCollator::FoldLetter(char16_t c) const {
    const auto it = folded_.constFind(c);
    if (it != folded_.constEnd()) return it.value();
    const QString letter(QChar{c});
    QString folded = letter.toCaseFolded();
    const QString parts = letter.normalized(QString::NormalizationForm_D);
    // The collation counts the letter as its base letter when it sorts
    // before everything that continues that base: "ä" < "a\uFFFF" holds
    // only where ä is an a with a diaeresis.
    if (parts.size() > 1 && !QChar::isSurrogate(parts[0].unicode()) &&
        collator_.compare(letter, parts.first(1) + QChar(0xFFFF)) < 0)
        folded = parts.first(1).toCaseFolded();
    folded_.insert(c, folded);
    return folded;
}

void NameCollator::AppendPrefixKey(QStringView text, QString& out) const {
    const auto ascii = [](QChar c) { return c.unicode() < 0x80; };
    if (std::all_of(text.begin(), text.end(), ascii)) {
        const qsizetype at = out.size();
        out.resize(at + text.size());
        QChar* dst = out.data() + at;
        for (qsizetype i = 0; i < text.size(); ++i) {
            const char16_t c = text[i].unicode();
            dst[i] = QChar(c >= u'A' && c <= u'Z' ? char16_t(c + (u'a' - u'A')) : c);
        }
        return;
    }
    // Typed text may come decomposed; letters are looked up composed.
    const QString composed = text.toString().normalized(QString::NormalizationForm_C);
    for (const QChar c : composed) {
        if (ascii(c)) {
            out += c.toLower();
        } else if (c.isSurrogate()) {
            out += c;
        } else {
            out += FoldLetter(c.unicode());
        }
    }
}

QString NameCollator::PrefixKey(QStringView text) const {
    QString key;
    key.reserve(text.size());
    AppendPrefixKey(text, key);
    return key;
}

bool NameCollator::StartsWith(QStringView name, QStringView prefix) const {
    return PrefixKey(name).startsWith(PrefixKey(prefix));
}
