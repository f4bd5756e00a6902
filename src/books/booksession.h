#pragma once
// The address books' choosers, entry editors, search and main-window entries,
// built once over their windows and living for the whole run: the Select Name
// list and the rows of the list windows outlast every single window.
#include "books/addressbookeditor.h"
#include "books/bookbrowser.h"
#include "books/booksearch.h"
#include "books/entrylists.h"
#include "books/inputdataeditor.h"
#include "books/nameselection.h"

struct AppContext;
class MessageControl;

struct BookViews {
    SelectNameView& selectName;
    SelectNamesView& selectNames;
    BookSelectorView& bookSelector;
    AddressBookView& addressBook;
    InputDataView& inputData;
    EntryListView& lists;
};

class BookSession {
public:
    BookSession(AppContext& ctx, MessageControl& messages, BookViews views);

    NameSelection& names() { return names_; }
    EntryLists& lists() { return lists_; }
    AddressBookEditor& addressBook() { return addressBook_; }
    InputDataEditor& inputData() { return inputData_; }
    BookSearch& search() { return search_; }
    BookBrowser& browser() { return browser_; }
    EntryWindowState& state() { return state_; }

private:
    EntryWindowState state_;
    NameSelection names_;
    EntryLists lists_;
    AddressBookEditor addressBook_;
    InputDataEditor inputData_;
    BookSearch search_;
    BookBrowser browser_;
};
