#pragma once
// The names of a list box that sorts its items: in the user's alphabet,
// without regard to letter case, equal names in the order they were added.
// The order is computed once when the names are assigned, so walking, prefix
// search and look-up by text need no window. The names stay in one string
// in the order given; a text is made only for the items asked for.
#include <QString>
#include <QStringList>
#include <QStringView>
#include <string_view>
#include <vector>

#include "base/namecollator.h"
#include "base/nametexts.h"

class SortedNameList {
public:
    void Clear();
    // Replaces the items and sorts them (stable) in the order of the
    // collator, by default the one of the current locale.
    void Assign(NameTexts names, const NameCollator& collator = NameCollator());
    void Assign(const QStringList& names, const NameCollator& collator = NameCollator()) {
        Assign(NameTexts(names), collator);
    }

    int Count() const { return names_.Count(); }
    bool IsEmpty() const { return names_.IsEmpty(); }
    // Position 0..Count()-1.
    QStringView TextView(int position) const { return names_.At(SourceIndex(position)); }
    QString Text(int position) const { return TextView(position).toString(); }
    // Every text in list order (a string each: for small lists and checks).
    QStringList Texts() const;

    // The first position whose text begins with `prefix`, ignoring case and
    // the accents the alphabet ignores at its first level; -1 when none does.
    int FindPrefix(const QString& prefix) const;
    // The first position whose text equals `text` exactly; -1 when none.
    int Find(QStringView text) const;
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
    void MakeKeys() const;

    NameCollator collator_;
    NameTexts names_;  // in the order assigned
    std::vector<int> source_;
    // The type-ahead keys in list order, one after the other in a single
    // string: key p is keyText_[keyAt_[p], keyAt_[p + 1]). Made at the first
    // prefix search: most listings never search.
    mutable QString keyText_;
    mutable std::vector<qsizetype> keyAt_;
};
