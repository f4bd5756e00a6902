#pragma once
// The main window's ways into a book: "&View/Edit Books", the book buttons
// "B&1".."B&4", "&A" and the name box, and Prev/Next over the selected
// entry's book.
struct AppContext;
class AddressBookEditor;
class NameSelection;

class BookBrowser {
public:
    BookBrowser(AppContext& ctx, NameSelection& names, AddressBookEditor& editor);

    // Lists the book and opens the chosen entry in the Address Book window.
    void ViewEditBook(int book);
    // Lists the book and makes the chosen entry the one to dial.
    void SelectForDialing(int book);
    // "&A" and a double click on the name box: the selected entry, read
    // afresh, in the Address Book window.
    void EditSelectedEntry();
    // Prev/Next of the main window (+1 next, -1 previous): the neighbour of
    // the selected entry in its book's sorted list becomes the entry to dial.
    void StepSelected(int direction);

private:
    // Books 2 to 4 are closed after viewing; book 1 stays open.
    void CloseViewedBook(int book);

    AppContext& ctx_;
    NameSelection& names_;
    AddressBookEditor& editor_;
};
