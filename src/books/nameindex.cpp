/*
 * Keeps names in the order added, repeats included, and maps each trimmed name to its first entry,
 * so that text from a list, trimmed the same way, leads back to a record number.
 */
#include "books/nameindex.h"

void NameIndex::Clear() {
    entries_.clear();
    first_.clear();
}

void NameIndex::Add(const QString& name, qint16 recNo) {
    entries_.push_back({name, recNo});
    const QString key = name.trimmed();
    // Only the first entry of a name is ever found.
    if (!first_.contains(key)) first_.insert(key, Count());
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
