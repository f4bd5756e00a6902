#pragma once
// Wires the address books into the main window: the book buttons "B&1".."B&4",
// "&View/Edit Books", "&Add Names", "S&earch Books", "&A", "&Rm", the name
// box and Prev/Next. Owns the choosers, the entry windows and the core behind
// them for the whole run; each window is made when first used. Its windows
// are children of the main window, so it must go before the main window does.
#include <QString>
#include <functional>
#include <memory>

#include "books/booksession.h"

struct AppContext;
struct BookRecord;
class AddressBookWindow;
class EntryListWindows;
class InputDataWindow;
class LazyAddressBookView;
class LazyBookSelectorView;
class LazyInputDataView;
class LazySelectNameView;
class LazySelectNamesView;
class MainWindow;
class MessageControl;
class SelectNameWindow;
class SelectNamesWindow;

class BookController {
public:
    BookController(AppContext& ctx, MainWindow& main, MessageControl& messages);
    ~BookController();
    BookController(const BookController&) = delete;
    BookController& operator=(const BookController&) = delete;

    BookSession& session() { return *session_; }
    NameSelection& names() { return session_->names(); }
    BookBrowser& browser() { return session_->browser(); }

    // The notes window: whether it is open, and opening it modally on an
    // entry's notes file. Until set, the Remarks field opens nothing.
    void SetEntryNotes(std::function<bool()> inUse, std::function<void(const QString&)> open);
    // Envelope printing for the entry shown in the Address Book window;
    // "&Env" stays disabled until it is set.
    void SetEnvelopePrinting(std::function<void(int book, const BookRecord& entry)> print);
    // The book utilities the search transfers through; "S&earch Books" is
    // enabled once they are all there.
    void SetTransfers(BookTransferHooks hooks);

    // The windows, made now if they were not yet.
    SelectNameWindow& selectNameWindow();
    SelectNamesWindow& selectNamesWindow();
    AddressBookWindow& addressBookWindow();
    InputDataWindow& inputDataWindow();

private:
    void Wire();

    AppContext& ctx_;
    MainWindow& main_;
    std::unique_ptr<LazySelectNameView> selectName_;
    std::unique_ptr<LazySelectNamesView> selectNames_;
    std::unique_ptr<LazyBookSelectorView> bookSelector_;
    std::unique_ptr<LazyAddressBookView> addressBook_;
    std::unique_ptr<LazyInputDataView> inputData_;
    std::unique_ptr<EntryListWindows> lists_;
    std::unique_ptr<BookSession> session_;
};
