#pragma once
// Wires the book utilities into the main window: "&Delete Names", "&Copy
// Book", "Save &Book", "&Restore to --------->" and "&Import to Book", and
// hands the save, restore and transfer to the search, which enables
// "S&earch Books". Its windows are children of the main window, and it uses
// the name selection of the BookController: it must go before either does.
#include <memory>

struct AppContext;
class BookController;
class BookImport;
class BookUtils;
class CopyBookWindow;
class MainWindow;
class SelectionListWindow;

class BookUtilsController {
public:
    BookUtilsController(AppContext& ctx, MainWindow& main, BookController& books);
    ~BookUtilsController();
    BookUtilsController(const BookUtilsController&) = delete;
    BookUtilsController& operator=(const BookUtilsController&) = delete;

    BookUtils& utils() { return *utils_; }
    BookImport& import() { return *import_; }
    // The "Selection List" window, for the listings too.
    SelectionListWindow& selectionListWindow() { return *selectionList_; }
    CopyBookWindow& copyBookWindow() { return *copyBook_; }

private:
    MainWindow& main_;
    BookController& books_;
    std::unique_ptr<CopyBookWindow> copyBook_;
    std::unique_ptr<SelectionListWindow> selectionList_;
    std::unique_ptr<BookUtils> utils_;
    std::unique_ptr<BookImport> import_;
};
