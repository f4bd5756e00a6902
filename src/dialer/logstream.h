#pragma once
// The log's text work done on its bytes as they are read: the pages of a
// printout written line by line, and the copy sorted by the called name held
// as one block of bytes with a small index. Lines are Windows-1252, without
// their line ends, as the log file holds them; one byte is one character.
#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <functional>
#include <vector>

#include "dialer/logpages.h"

// Lays out the page file of a log (see LogPages), handing each line on as
// it is made: a line and the prefix that goes before it.
class LogPageBuilder {
public:
    using LineOut = std::function<void(QByteArrayView line, QByteArrayView prefix)>;
    // `heading` holds the log's first lines; missing ones count as empty,
    // and only lines 1 to 5 are used. The first page starts at once.
    LogPageBuilder(bool extended, const QList<QByteArray>& heading, LineOut out);
    // The next call line of the log.
    void AddCall(QByteArrayView line);
    // After the last call: the last page padded to its foot and numbered.
    void Finish();

private:
    void StartPage();
    void PageNumber();

    LogPageGeometry geometry_;
    bool extended_;
    LineOut out_;
    QList<QByteArray> heading_;
    QByteArray rule_;
    QByteArray indent_;
    qint64 calls_ = 0;
    int page_ = 1;
    int count_ = 0;
    bool pageClosed_ = false;
};

// The log sorted by name (see SortedByName), fed line by line.
class LogSorter {
public:
    // The log's size in bytes, when known, saves growing the store.
    void Reserve(qint64 bytes);
    // The log's lines, in order.
    void Add(QByteArrayView line);
    // The lines added so far.
    qsizetype Added() const { return static_cast<qsizetype>(heading_.size() + starts_.size()); }
    // Rearranges the column headers and sorts the calls, once. False, leaving
    // the lines as they were, when line 4 holds no "Name".
    bool Sort();
    // The heading, then the calls (in name order after Sort).
    qsizetype LineCount() const { return Added(); }
    QByteArrayView Line(qsizetype i) const;

private:
    // The call's first 40 characters (name, date, time) as their places in
    // the order: they settle nearly every comparison without a look at the
    // line itself, which is slow for being anywhere in the store.
    static constexpr int kKeyWords = 5;
    static constexpr qsizetype kKeyBytes = kKeyWords * 8;
    struct Entry {
        quint64 key[kKeyWords] = {};
        qsizetype call = 0;  // its place in the log
    };
    QByteArrayView Call(qsizetype call) const;

    QList<QByteArray> heading_;
    QByteArray text_;                // the call lines, rearranged, one after the other
    std::vector<qsizetype> starts_;  // of each call in text_
    std::vector<Entry> calls_;       // the calls in name order, once sorted
    bool sorted_ = false;
};
