#pragma once
// "Search Books": a pattern per field typed into the search form, every
// entry of a book that matches all of them, and the matches transferred into
// book 4 — after book 4's own data has been added to or put aside in the
// saved-book area.
#include <QByteArray>
#include <functional>
#include <vector>

#include "books/inputdataeditor.h"

struct AppContext;
struct BookRecord;
class NameSelection;

// The book utilities the search is built on.
struct BookTransferHooks {
    // The "Save &Book" procedure: book into the saved-book area; true when saved.
    std::function<bool(int book)> saveBook;
    // The "&Restore to" procedure: the saved book back into book; true when restored.
    std::function<bool(int book)> restoreBook;
    // Copies the names selected in the Select Names list from the open book
    // into `target`; first and n describe the NameIndex they were listed in.
    std::function<void(int target, int first, int n)> transferSelected;

    bool Complete() const { return saveBook && restoreBook && transferSelected; }
};

// The patterns matched on a record's stored bytes without decoding it: the
// answers of BookSearch::Matches(patterns, ValuesOf(record)), looking only at
// the fields that have a pattern.
class RecordMatcher {
public:
    explicit RecordMatcher(const SearchFields& patterns);
    // `record` holds the full 744 bytes.
    bool Matches(QByteArrayView record) const;

private:
    enum class Otherwise { Fails, IfThere, IfNotThere };
    struct Test {
        int at = 0, width = 0;
        QByteArray bytes;    // the pattern in Windows-1252
        bool occurs = true;  // false: no stored byte stands for some character of it
        Otherwise otherwise = Otherwise::Fails;
    };
    std::vector<Test> tests_;
};

class BookSearch {
public:
    static constexpr int kResultBook = 4;

    BookSearch(AppContext& ctx, NameSelection& names, InputDataEditor& form);

    void SetTransfers(BookTransferHooks hooks) { transfers_ = std::move(hooks); }
    bool Available() const { return transfers_.Complete(); }

    // Menu "S&earch Books" -> Book n.
    void SearchBooks(int book);

    // The thirty values of a record that the patterns are matched against.
    static SearchFields ValuesOf(const BookRecord& record);
    // Every non-empty pattern occurs in its value (exact case), or is "~*"
    // for a value that is there, or "~=" for one that is not.
    static bool Matches(const SearchFields& patterns, const SearchFields& values);

private:
    // Book 4 already holds data: add to it, or put it aside. False when the
    // search does not go on.
    bool MakeRoomInBook4(bool* saved);

    AppContext& ctx_;
    NameSelection& names_;
    InputDataEditor& form_;
    BookTransferHooks transfers_;
};
