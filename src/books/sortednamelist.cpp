#include "books/sortednamelist.h"

#include <algorithm>
#include <numeric>

namespace {

// The case-folded text appended to `out`: what QString::toCaseFolded gives,
// without a string of its own for the common all-ASCII name.
void AppendFolded(const QString& text, QString& out) {
    const char16_t* data = reinterpret_cast<const char16_t*>(text.utf16());
    const qsizetype n = text.size();
    if (std::all_of(data, data + n, [](char16_t c) { return c < 0x80; })) {
        const qsizetype at = out.size();
        out.resize(at + n);
        char16_t* dst = reinterpret_cast<char16_t*>(out.data()) + at;
        for (qsizetype i = 0; i < n; ++i)
            dst[i] = data[i] >= u'A' && data[i] <= u'Z' ? data[i] + (u'a' - u'A') : data[i];
        return;
    }
    out += text.toCaseFolded();
}

std::u16string_view View(const QString& s) {
    return std::u16string_view(reinterpret_cast<const char16_t*>(s.utf16()),
                               static_cast<size_t>(s.size()));
}

}  // namespace

void SortedNameList::Clear() {
    texts_.clear();
    keyText_.clear();
    keyAt_.clear();
    source_.clear();
}

void SortedNameList::Assign(const QStringList& names) {
    const size_t n = static_cast<size_t>(names.size());
    // The keys in the order given, then sorted through their positions.
    QString folded;
    std::vector<qsizetype> foldedAt;
    foldedAt.reserve(n + 1);
    qsizetype total = 0;
    for (const QString& name : names) total += name.size();
    folded.reserve(total);
    for (const QString& name : names) {
        foldedAt.push_back(folded.size());
        AppendFolded(name, folded);
    }
    foldedAt.push_back(folded.size());
    const char16_t* base = reinterpret_cast<const char16_t*>(folded.utf16());
    auto key = [&](int i) {
        return std::u16string_view(base + foldedAt[i],
                                   static_cast<size_t>(foldedAt[i + 1] - foldedAt[i]));
    };
    std::vector<int> order(n);
    std::iota(order.begin(), order.end(), 0);
    // Code-unit order, as QString's own comparison; equal keys keep their order.
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) { return key(a) < key(b); });

    texts_.clear();
    texts_.reserve(static_cast<qsizetype>(n));
    keyText_.clear();
    keyText_.reserve(folded.size());
    keyAt_.clear();
    keyAt_.reserve(n + 1);
    for (int i : order) {
        texts_.append(names[i]);
        keyAt_.push_back(keyText_.size());
        const std::u16string_view k = key(i);
        keyText_.append(reinterpret_cast<const QChar*>(k.data()), static_cast<qsizetype>(k.size()));
    }
    keyAt_.push_back(keyText_.size());
    source_ = std::move(order);
}

size_t SortedNameList::LowerBound(std::u16string_view key) const {
    size_t low = 0, high = static_cast<size_t>(Count());
    while (low < high) {
        const size_t mid = low + (high - low) / 2;
        if (Key(mid) < key)
            low = mid + 1;
        else
            high = mid;
    }
    return low;
}

int SortedNameList::FindPrefix(const QString& prefix) const {
    if (prefix.isEmpty()) return Count() > 0 ? 0 : -1;
    const QString key = prefix.toCaseFolded();
    // Every key that begins with the prefix sorts at or after it, and they
    // all follow one another.
    const size_t p = LowerBound(View(key));
    if (p == static_cast<size_t>(Count()) || !Key(p).starts_with(View(key))) return -1;
    return static_cast<int>(p);
}

int SortedNameList::Find(const QString& text) const {
    const QString key = text.toCaseFolded();
    for (size_t p = LowerBound(View(key)); p < static_cast<size_t>(Count()) && Key(p) == View(key);
         ++p) {
        if (texts_[static_cast<qsizetype>(p)] == text) return static_cast<int>(p);
    }
    return -1;
}
