#include "base/nameindex.h"

void NameIndex::Clear() {
    entries_.clear();
    first_.clear();
}

void NameIndex::Add(const QString& name, const QString& trimmed, qint16 recNo) {
    entries_.push_back({name, recNo});
    // Only the first entry of a name is ever found.
    if (!first_.contains(trimmed)) first_.insert(trimmed, Count());
}

void NameIndex::Reserve(int count) {
    entries_.reserve(static_cast<size_t>(count));
    first_.reserve(count);
}

std::optional<qint16> NameIndex::Find(const QString& listText) const {
    const std::optional<int> entry = FindEntry(listText);
    if (!entry) return std::nullopt;
    return At(*entry).recNo;
}

std::optional<int> NameIndex::FindEntry(const QString& listText) const {
    const auto it = first_.constFind(listText.trimmed());
    if (it == first_.constEnd()) return std::nullopt;
    return it.value();
}
