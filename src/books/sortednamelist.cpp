#include "books/sortednamelist.h"

namespace {

std::u16string_view View(const QString& s) {
    return std::u16string_view(reinterpret_cast<const char16_t*>(s.utf16()),
                               static_cast<size_t>(s.size()));
}

}  // namespace

void SortedNameList::Clear() {
    names_.Clear();
    source_.clear();
    keyText_.clear();
    keyAt_.clear();
}

void SortedNameList::Assign(NameTexts names, const NameCollator& collator) {
    collator_ = collator;
    names_ = std::move(names);
    // Names that differ only in case compare equal and keep their order.
    source_ = collator_.SortedOrder(names_);
    keyText_.clear();
    keyAt_.clear();
}

QStringList SortedNameList::Texts() const {
    QStringList texts;
    texts.reserve(Count());
    for (int p = 0; p < Count(); ++p) texts.append(Text(p));
    return texts;
}

void SortedNameList::MakeKeys() const {
    const size_t n = static_cast<size_t>(Count());
    qsizetype total = 0;
    for (int i = 0; i < Count(); ++i) total += names_.At(i).size();
    keyText_.reserve(total);
    keyAt_.reserve(n + 1);
    for (size_t p = 0; p < n; ++p) {
        keyAt_.push_back(keyText_.size());
        collator_.AppendPrefixKey(TextView(static_cast<int>(p)), keyText_);
    }
    keyAt_.push_back(keyText_.size());
}

int SortedNameList::FindPrefix(const QString& prefix) const {
    if (prefix.isEmpty()) return Count() > 0 ? 0 : -1;
    if (keyAt_.empty()) MakeKeys();
    const QString key = collator_.PrefixKey(prefix);
    // From the first item, as the list box searches; the keys are not in an
    // order a binary search could use (the names are in the collation's).
    for (size_t p = 0; p < static_cast<size_t>(Count()); ++p)
        if (Key(p).starts_with(View(key))) return static_cast<int>(p);
    return -1;
}

int SortedNameList::Find(QStringView text) const {
    for (int p = 0; p < Count(); ++p)
        if (TextView(p) == text) return p;
    return -1;
}
