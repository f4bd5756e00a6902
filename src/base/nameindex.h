#pragma once
// The names of one book in file order with their record numbers. A name
// chosen from a sorted list maps back to the first record of that name in file
// order; a hash of the first occurrence answers that in constant time. The
// names are kept in one string, and the hash holds views into it.
#include <QHash>
#include <QString>
#include <QStringView>
#include <optional>
#include <vector>

#include "base/nametexts.h"

class NameIndex {
public:
    struct Entry {
        QStringView name;  // as stored (untrimmed); valid until the next Add
        qint16 recNo = 0;
    };

    void Clear();
    // Entries are numbered 1..Count() in the order they were added.
    void Add(QStringView name, qint16 recNo);
    void Reserve(int count, qsizetype chars = 0);
    int Count() const { return names_.Count(); }
    Entry At(int i) const { return {names_.At(i - 1), recNos_[static_cast<size_t>(i - 1)]}; }
    // RecNo of the first entry whose trimmed name equals the trimmed text.
    std::optional<qint16> Find(QStringView listText) const;
    // Entry number (1-based) of that first entry.
    std::optional<int> FindEntry(QStringView listText) const;

private:
    NameTexts names_;
    std::vector<qint16> recNos_;
    // Trimmed name -> entry number, made at the first look-up after the
    // names changed (the views would not survive the names' string growing).
    mutable QHash<QStringView, int> first_;
    mutable bool hashed_ = false;
};
