#include "base/namecollator.h"

#include <QCollatorSortKey>
#include <QLocale>
#include <algorithm>
#include <numeric>

NameCollator::NameCollator() : NameCollator(QLocale()) {}

NameCollator::NameCollator(const QLocale& locale) : collator_(locale) {
    collator_.setCaseSensitivity(Qt::CaseInsensitive);
    collator_.setNumericMode(false);
    collator_.setIgnorePunctuation(false);
}

std::vector<int> NameCollator::SortedOrder(const NameTexts& names) const {
    const int n = names.Count();
    std::vector<int> order(static_cast<size_t>(n));
    std::iota(order.begin(), order.end(), 0);
    // The C locale compares without a collation (by folded case), which its
    // keys would not follow; that comparison is cheap anyway. So is a key of
    // no use where the collation could not be opened: it then tells nothing
    // apart.
    const bool keyed =
        collator_.locale().language() != QLocale::C &&
        collator_.sortKey(QStringLiteral("a")).compare(collator_.sortKey(QStringLiteral("b"))) != 0;
    if (!keyed) {
        std::stable_sort(order.begin(), order.end(),
                         [&](int a, int b) { return Less(names.At(a), names.At(b)); });
        return order;
    }
    std::vector<QCollatorSortKey> keys;
    keys.reserve(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) {
        const QStringView name = names.At(i);
        keys.push_back(collator_.sortKey(QString::fromRawData(name.data(), name.size())));
    }
    // An empty name sorts first even before a name that collates as nothing.
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
        const bool noA = names.At(a).isEmpty(), noB = names.At(b).isEmpty();
        if (noA || noB) return noA && !noB;
        return keys[static_cast<size_t>(a)].compare(keys[static_cast<size_t>(b)]) < 0;
    });
    return order;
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
