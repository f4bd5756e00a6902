#pragma once
// The names of a list box that sorts its items: in the user's alphabet,
// without regard to letter case, equal names in the order they were added.
// The order is computed once when the names are assigned, so walking, prefix
// search and look-up by text need no window.
#include <QString>
#include <QStringList>
#include <string_view>
#include <vector>

#include "base/namecollator.h"

class SortedNameList {
public:
    void Clear();
    // Replaces the items and sorts them (stable) in the order of the
    // collator, by default the one of the current locale.
    void Assign(const QStringList& names, const NameCollator& collator = NameCollator());

    int Count() const { return static_cast<int>(texts_.size()); }
    bool IsEmpty() const { return texts_.isEmpty(); }
    // Position 0..Count()-1.
    const QString& Text(int position) const { return texts_[position]; }
    const QStringList& Texts() const { return texts_; }

    // The first position whose text begins with `prefix`, ignoring case and
    // the accents the alphabet ignores at its first level; -1 when none does.
    int FindPrefix(const QString& prefix) const;
    // The first position whose text equals `text` exactly; -1 when none.
    int Find(const QString& text) const;
    // Where the name at `position` stood among the names assigned (0-based):
    // equal names keep their file order, and each record is found once.
    int SourceIndex(int position) const { return source_[static_cast<size_t>(position)]; }
    // The order the names were sorted in.
    const NameCollator& collator() const { return collator_; }

private:
    std::u16string_view Key(size_t position) const {
        return std::u16string_view(
            reinterpret_cast<const char16_t*>(keyText_.utf16()) + keyAt_[position],
            static_cast<size_t>(keyAt_[position + 1] - keyAt_[position]));
    }

    NameCollator collator_;
    QStringList texts_;
    // The type-ahead keys in list order, one after the other in a single
    // string: key p is keyText_[keyAt_[p], keyAt_[p + 1]). A full book's keys
    // are then one allocation, and a prefix search reads them from one place.
    QString keyText_;
    std::vector<qsizetype> keyAt_;
    std::vector<int> source_;
};
