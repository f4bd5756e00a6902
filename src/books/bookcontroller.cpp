/*
 * Connects the main window's book commands to a BookSession and owns the views which that session
 * is built from. The constructor makes the views, then the session, then calls Wire to install the
 * handlers. Those handlers refer to objects inside the session, so the destructor disarms them
 * before the members go. Notes, envelope printing and search transfers are plugged in later
 * through the Set methods.
 */
#include "books/bookcontroller.h"

#include "base/appcontext.h"
#include "books/entrylistwindow.h"
#include "books/lazybookviews.h"
#include "books/selectedentry.h"
#include "mainwin/mainwindow.h"

// The session is built from the dereferenced views, so session_ is declared last among the
// members: it is made after them and destroyed before them.
BookController::BookController(AppContext& ctx, MainWindow& main, MessageControl& messages)
    : ctx_(ctx),
      main_(main),
      selectName_(std::make_unique<LazySelectNameView>(&main)),
      selectNames_(std::make_unique<LazySelectNamesView>(&main)),
      bookSelector_(std::make_unique<LazyBookSelectorView>(&main)),
      addressBook_(std::make_unique<LazyAddressBookView>(&main)),
      inputData_(std::make_unique<LazyInputDataView>(&main)),
      lists_(std::make_unique<EntryListWindows>(&main)),
      session_(std::make_unique<BookSession>(ctx, messages,
                                             BookViews{*selectName_, *selectNames_, *bookSelector_,
                                                       *addressBook_, *inputData_, *lists_})) {
    Wire();
}

SelectNameWindow& BookController::selectNameWindow() {
    return selectName_->window.get();
}
SelectNamesWindow& BookController::selectNamesWindow() {
    return selectNames_->window.get();
}
AddressBookWindow& BookController::addressBookWindow() {
    return addressBook_->window.get();
}
InputDataWindow& BookController::inputDataWindow() {
    return inputData_->window.get();
}

BookController::~BookController() {
    // The menu keeps its handlers; past this point they must not reach us.
    MainMenu& menu = main_.menu();
    for (MenuCommand c : {MenuCommand::BookButton, MenuCommand::ViewEdit, MenuCommand::AddNames,
                          MenuCommand::SearchBooks, MenuCommand::EntryA, MenuCommand::Remarks}) {
        // Only commands that have a handler get the empty one. SearchBooks has none until
        // SetTransfers finds the search available, and an empty handler would make HasHandler true
        // for it.
        if (menu.HasHandler(c)) menu.SetHandler(c, [](int) {});
    }
    main_.onNameBox = nullptr;
    main_.onPrevNext = nullptr;
}

void BookController::Wire() {
    MainMenu& menu = main_.menu();
    // The lambdas capture this reference, which holds only as long as session_ lives.
    BookBrowser& browser = session_->browser();
    menu.SetHandler(MenuCommand::BookButton,
                    [&browser](int book) { browser.SelectForDialing(book); });
    menu.SetHandler(MenuCommand::ViewEdit, [&browser](int book) { browser.ViewEditBook(book); });
    menu.SetHandler(MenuCommand::AddNames,
                    [this](int book) { session_->inputData().AddNames(book); });
    menu.SetHandler(MenuCommand::EntryA, [&browser](int) { browser.EditSelectedEntry(); });
    menu.SetHandler(MenuCommand::Remarks, [this](int) { ToggleRemarks(ctx_); });
    main_.onNameBox = [this, &browser] {
        if (ctx_.main.EntryShown) browser.EditSelectedEntry();
    };
    main_.onPrevNext = [&browser](int direction) { browser.StepSelected(direction); };
    main_.Refresh();
}

void BookController::SetEntryNotes(std::function<bool()> inUse,
                                   std::function<void(const QString&)> open) {
    AddressBookEditor& editor = session_->addressBook();
    editor.entryNotesInUse = std::move(inUse);
    editor.openEntryNotes = std::move(open);
}

// The window asks EnvelopeAvailable() in Load, so a function set while the window is open changes
// the "&Env" button only at the next Load.
void BookController::SetEnvelopePrinting(std::function<void(int, const BookRecord&)> print) {
    session_->addressBook().printEnvelope = std::move(print);
}

void BookController::SetTransfers(BookTransferHooks hooks) {
    BookSearch& search = session_->search();
    search.SetTransfers(std::move(hooks));
    // Asked after the hooks are handed over, because they decide the answer. Without a full set no
    // handler is installed here.
    if (search.Available()) {
        main_.menu().SetHandler(MenuCommand::SearchBooks,
                                [&search](int book) { search.SearchBooks(book); });
    }
    main_.Refresh();
}
