#pragma once
// Wires the address books into the main window: the book buttons "B&1".."B&4",
// "&View/Edit Books", "&Add Names", "S&earch Books", "&A", "&Rm", the name
// box and Prev/Next. Owns the choosers, the entry windows and the core behind
// them for the whole run. Its windows are children of the main window, so it
// must go before the main window does.
#include <QString>
#include <functional>
#include <memory>

#include "books/booksession.h"

struct AppContext;
struct BookRecord;
class AddressBookWindow;
class BookSelectorWindow;
class EntryListWindows;
class InputDataWindow;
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

    SelectNameWindow& selectNameWindow() { return *selectName_; }
    SelectNamesWindow& selectNamesWindow() { return *selectNames_; }
    AddressBookWindow& addressBookWindow() { return *addressBook_; }
    InputDataWindow& inputDataWindow() { return *inputData_; }

private:
    void Wire();

    AppContext& ctx_;
    MainWindow& main_;
    std::unique_ptr<SelectNameWindow> selectName_;
    std::unique_ptr<SelectNamesWindow> selectNames_;
    std::unique_ptr<BookSelectorWindow> bookSelector_;
    std::unique_ptr<AddressBookWindow> addressBook_;
    std::unique_ptr<InputDataWindow> inputData_;
    std::unique_ptr<EntryListWindows> lists_;
    std::unique_ptr<BookSession> session_;
};
