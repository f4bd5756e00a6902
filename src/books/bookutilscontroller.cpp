/*
 * Builds the two windows, then BookUtils and BookImport over them, and points the menu commands at
 * these two. The handlers hold plain references to the heap objects, so the destructor swaps each
 * handler for an empty one before the members are freed.
 */
#include "books/bookutilscontroller.h"

#include "base/appcontext.h"
#include "books/bookcontroller.h"
#include "books/bookimport.h"
#include "books/bookutils.h"
#include "books/copybookwindow.h"
#include "books/selectionlistwindow.h"
#include "mainwin/mainwindow.h"

namespace {

// The commands whose handlers the constructor sets itself and the destructor empties again; one
// added there but not here would keep a dangling reference once this object is gone.
constexpr MenuCommand kCommands[] = {MenuCommand::DeleteNames, MenuCommand::CopyBook,
                                     MenuCommand::SaveBook, MenuCommand::RestoreBook,
                                     MenuCommand::ImportBook};

}  // namespace

BookUtilsController::BookUtilsController(AppContext& ctx, MainWindow& main, BookController& books)
    : main_(main),
      books_(books),
      copyBook_(std::make_unique<CopyBookWindow>(&main)),
      selectionList_(std::make_unique<SelectionListWindow>(&main)),
      utils_(std::make_unique<BookUtils>(ctx, books.names(), *copyBook_)),
      import_(std::make_unique<BookImport>(ctx, *selectionList_)) {
    MainMenu& menu = main.menu();
    BookUtils& utils = *utils_;
    BookImport& import = *import_;
    menu.SetHandler(MenuCommand::DeleteNames, [&utils](int book) { utils.DeleteNames(book); });
    menu.SetHandler(MenuCommand::CopyBook, [&utils](int) { utils.CopyBook(); });
    menu.SetHandler(MenuCommand::SaveBook, [&utils](int book) { utils.SaveBookCommand(book); });
    menu.SetHandler(MenuCommand::RestoreBook,
                    [&utils](int book) { utils.RestoreBookCommand(book); });
    menu.SetHandler(MenuCommand::ImportBook, [&import](int book) { import.ImportBook(book); });
    // Sets the "S&earch Books" handler as well.
    books.SetTransfers(utils.TransferHooks());
}

BookUtilsController::~BookUtilsController() {
    // The menu and the search keep their handlers; past this point they must
    // not reach us.
    MainMenu& menu = main_.menu();
    for (MenuCommand c : kCommands)
        if (menu.HasHandler(c)) menu.SetHandler(c, [](int) {});
    // Empty hooks cut the search off from BookUtils. Its menu command is emptied separately, not
    // through kCommands, because it is set by way of SetTransfers.
    books_.session().search().SetTransfers(BookTransferHooks{});
    if (menu.HasHandler(MenuCommand::SearchBooks))
        menu.SetHandler(MenuCommand::SearchBooks, [](int) {});
}
