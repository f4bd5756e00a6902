#pragma once
// The order of names in every list: the alphabet of the user's locale
// (QLocale(), which a test may set), without regard to letter case, digits
// compared as characters. Type-ahead matches a prefix at the collation's
// primary strength, so "e" finds "Émile" wherever "Émile" sorts among the e's.
#include <QCollator>
#include <QHash>
#include <QString>
#include <QStringView>
#include <vector>

#include "base/nametexts.h"

class NameCollator {
public:
    NameCollator();
    explicit NameCollator(const QLocale& locale);

    int Compare(QStringView a, QStringView b) const { return collator_.compare(a, b); }
    bool Less(QStringView a, QStringView b) const { return Compare(a, b) < 0; }
    // The numbers 0..Count()-1 of `names` in this order, equal names in the
    // order given: the same as a stable sort by Less, but each name's
    // collation key is made once instead of the collation running for every
    // comparison.
    std::vector<int> SortedOrder(const NameTexts& names) const;

    // The form in which type-ahead compares texts: case folded, and every
    // accented letter that this alphabet counts as its base letter (é as e;
    // ä as a in German, but not in Swedish, where ä is a letter of its own)
    // replaced by that letter. A name matches a typed prefix when its key
    // begins with the prefix's key.
    QString PrefixKey(QStringView text) const;
    void AppendPrefixKey(QStringView text, QString& out) const;
    bool StartsWith(QStringView name, QStringView prefix) const;

private:
    QString FoldLetter(char16_t c) const;

    QCollator collator_;
    // Each letter beyond ASCII is looked up in the collation once.
    mutable QHash<char16_t, QString> folded_;
};
