#pragma once
// Book files for tests to start from: records written as they are, or as the
// program keeps a book (numbered from 1, book 1 after its two settings
// records).
#include <QByteArray>
#include <QString>
#include <initializer_list>
#include <utility>
#include <vector>

#include "base/bookfiles.h"
#include "base/bookrecord.h"
#include "tempdatadir.h"

// The bytes of a book file of `records` as they are.
inline QByteArray BookBytes(const std::vector<BookRecord>& records) {
    QByteArray bytes;
    for (const BookRecord& r : records) bytes += r.ToBytes();
    return bytes;
}

// Book `book`'s file holding `records` as they are.
inline void WriteBookFile(int book, const std::vector<BookRecord>& records) {
    TempDataDir::Write(BookFileNameOf(book), BookBytes(records));
}

// Book `book` holding `entries` numbered from 1; book 1 gets two blank
// settings records first.
inline void WriteBook(int book, std::vector<BookRecord> entries) {
    std::vector<BookRecord> records;
    if (book == 1) records.resize(2);
    for (BookRecord& r : entries) records.push_back(std::move(r));
    for (size_t i = 0; i < records.size(); ++i) records[i].RecNo = static_cast<qint16>(i + 1);
    WriteBookFile(book, records);
}

// The same with entries that hold a name and nothing else.
inline void WriteBook(int book, std::initializer_list<QString> names) {
    std::vector<BookRecord> entries;
    for (const QString& name : names) {
        BookRecord r;
        r.Name = name;
        entries.push_back(r);
    }
    WriteBook(book, std::move(entries));
}
