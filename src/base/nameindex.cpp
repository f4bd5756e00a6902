#include "base/nameindex.h"

void NameIndex::Clear() {
    names_.Clear();
    recNos_.clear();
    first_.clear();
    hashed_ = false;
}

void NameIndex::Add(QStringView name, qint16 recNo) {
    names_.Append(name);
    recNos_.push_back(recNo);
    hashed_ = false;
}

void NameIndex::Reserve(int count, qsizetype chars) {
    names_.Reserve(count, chars);
    recNos_.reserve(static_cast<size_t>(count));
}

std::optional<qint16> NameIndex::Find(QStringView listText) const {
    const std::optional<int> entry = FindEntry(listText);
    if (!entry) return std::nullopt;
    return At(*entry).recNo;
}

std::optional<int> NameIndex::FindEntry(QStringView listText) const {
    if (!hashed_) {
        first_.clear();
        first_.reserve(Count());
        // Only the first entry of a name is ever found: walked from the
        // end, each earlier entry replaces a later one.
        for (int i = Count(); i >= 1; --i) first_.insert(names_.At(i - 1).trimmed(), i);
        hashed_ = true;
    }
    const auto it = first_.constFind(listText.trimmed());
    if (it == first_.constEnd()) return std::nullopt;
    return it.value();
}
