#pragma once
// The whole-book commands of "Addr &Book Utils": deleting chosen names,
// copying names between books, and saving a book to the saved-book area
// (book 5) and restoring it from there.
#include <QString>
#include <array>
#include <functional>
#include <optional>

#include "books/booksearch.h"
#include "books/booktransfer.h"

struct AppContext;
class NameSelection;

struct CopyChoice {
    int from = 1;
    int to = 4;
};

// The "Copy Address Book" window.
struct CopyBookView {
    virtual ~CopyBookView() = default;
    // Shows the window modally; only the sources marked in `sources` (index
    // 1..4) can be chosen. `accept` is asked on "&OK" and keeps the window
    // open when it answers false. The books chosen, or nothing after "&Cancel".
    virtual std::optional<CopyChoice> Choose(const std::array<bool, 5>& sources,
                                             const std::function<bool(CopyChoice)>& accept) = 0;
};

// Removes the file of book 2, 3 or 4 when it holds no records: an empty book
// has no file, and its menu entries go with it.
void RemoveEmptyBook(AppContext& ctx, int book);

class BookUtils {
public:
    static constexpr int kSavedBook = 5;

    BookUtils(AppContext& ctx, NameSelection& names, CopyBookView& copyView);

    // Menu "&Delete Names" -> Book n.
    void DeleteNames(int book);
    // Menu "&Copy Book".
    void CopyBook();
    // The book's names into the saved-book area; true when all were saved.
    bool SaveBook(int book);
    // The saved book into `book`; true when all its names went there and the
    // saved book was deleted.
    bool RestoreBook(int book);

    // Menu "Save &Book" and "&Restore to" -> Book n: the book is closed and
    // the main window's selection cleared first, and the outcome is reported
    // in the main window.
    void SaveBookCommand(int book);
    void RestoreBookCommand(int book);

    // What the search transfers its matches through.
    BookTransferHooks TransferHooks();
    BookTransfer& transfer() { return transfer_; }

private:
    void LeaveBook(int book);
    void Report(const QString& text);

    AppContext& ctx_;
    NameSelection& names_;
    CopyBookView& copyView_;
    BookTransfer transfer_;
};
