#include "books/sortednamelist.h"

#include <algorithm>
#include <numeric>

namespace {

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

void SortedNameList::Assign(const QStringList& names, const NameCollator& collator) {
    collator_ = collator;
    const size_t n = static_cast<size_t>(names.size());
    std::vector<int> order(n);
    std::iota(order.begin(), order.end(), 0);
    // Names that differ only in case compare equal and keep their order.
    std::stable_sort(order.begin(), order.end(),
                     [&](int a, int b) { return collator_.Less(names[a], names[b]); });

    texts_.clear();
    texts_.reserve(static_cast<qsizetype>(n));
    qsizetype total = 0;
    for (const QString& name : names) total += name.size();
    keyText_.clear();
    keyText_.reserve(total);
    keyAt_.clear();
    keyAt_.reserve(n + 1);
    for (int i : order) {
        texts_.append(names[i]);
        keyAt_.push_back(keyText_.size());
        collator_.AppendPrefixKey(names[i], keyText_);
    }
    keyAt_.push_back(keyText_.size());
    source_ = std::move(order);
}

int SortedNameList::FindPrefix(const QString& prefix) const {
    if (prefix.isEmpty()) return Count() > 0 ? 0 : -1;
    const QString key = collator_.PrefixKey(prefix);
    // From the first item, as the list box searches; the keys are not in an
    // order a binary search could use (the names are in the collation's).
    for (size_t p = 0; p < static_cast<size_t>(Count()); ++p)
        if (Key(p).starts_with(View(key))) return static_cast<int>(p);
    return -1;
}

int SortedNameList::Find(const QString& text) const {
    return static_cast<int>(texts_.indexOf(text));
}
