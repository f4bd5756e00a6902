#pragma once
// The names of one book in file order with their record numbers. A name
// chosen from a sorted list maps back to the first record of that name in file
// order; a hash of the first occurrence answers that in constant time.
#include <QHash>
#include <QString>
#include <optional>
#include <vector>

class NameIndex {
public:
    struct Entry {
        QString name;  // as stored (untrimmed)
        qint16 recNo = 0;
    };

    void Clear();
    // Entries are numbered 1..Count() in the order they were added.
    void Add(const QString& name, qint16 recNo) { Add(name, name.trimmed(), recNo); }
    // The same, with the caller's trimmed copy of the name.
    void Add(const QString& name, const QString& trimmed, qint16 recNo);
    void Reserve(int count);
    int Count() const { return static_cast<int>(entries_.size()); }
    const Entry& At(int i) const { return entries_[static_cast<size_t>(i - 1)]; }
    // RecNo of the first entry whose trimmed name equals the trimmed text.
    std::optional<qint16> Find(const QString& listText) const;
    // Entry number (1-based) of that first entry.
    std::optional<int> FindEntry(const QString& listText) const;

private:
    std::vector<Entry> entries_;
    QHash<QString, int> first_;  // trimmed name -> entry number
};
