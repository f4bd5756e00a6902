#include "books/sortednamelist.h"

#include <algorithm>
#include <numeric>

void SortedNameList::Clear() {
    texts_.clear();
    keys_.clear();
    source_.clear();
}

void SortedNameList::Assign(const QStringList& names) {
    const qsizetype n = names.size();
    std::vector<QString> folded;
    folded.reserve(static_cast<size_t>(n));
    for (const QString& name : names) folded.push_back(name.toCaseFolded());
    std::vector<int> order(static_cast<size_t>(n));
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(),
                     [&](int a, int b) { return folded[a] < folded[b]; });

    texts_.clear();
    texts_.reserve(n);
    keys_.clear();
    keys_.reserve(static_cast<size_t>(n));
    for (int i : order) {
        texts_.append(names[i]);
        keys_.push_back(std::move(folded[i]));
    }
    source_ = std::move(order);
}

int SortedNameList::FindPrefix(const QString& prefix) const {
    if (prefix.isEmpty()) return Count() > 0 ? 0 : -1;
    const QString key = prefix.toCaseFolded();
    // Every key that begins with the prefix sorts at or after it, and they
    // all follow one another.
    const auto it = std::lower_bound(keys_.begin(), keys_.end(), key);
    if (it == keys_.end() || !it->startsWith(key)) return -1;
    return static_cast<int>(it - keys_.begin());
}

int SortedNameList::Find(const QString& text) const {
    const QString key = text.toCaseFolded();
    auto it = std::lower_bound(keys_.begin(), keys_.end(), key);
    for (; it != keys_.end() && *it == key; ++it) {
        const int position = static_cast<int>(it - keys_.begin());
        if (texts_[position] == text) return position;
    }
    return -1;
}
