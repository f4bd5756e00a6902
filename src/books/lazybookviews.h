#pragma once
// The address books' windows as views made on first use: the choosers and
// entry windows are built when the user first opens them, not at start-up.
#include "books/addressbookwindow.h"
#include "books/bookselectorwindow.h"
#include "books/inputdatawindow.h"
#include "books/selectnameswindow.h"
#include "books/selectnamewindow.h"
#include "platform/lazywindow.h"

class LazySelectNameView final : public SelectNameView {
public:
    explicit LazySelectNameView(QWidget* parent) : window(parent) {}
    void Run(SelectNameModel& model) override { window->Run(model); }
    LazyWindow<SelectNameWindow> window;
};

class LazySelectNamesView final : public SelectNamesView {
public:
    explicit LazySelectNamesView(QWidget* parent) : window(parent) {}
    void Run(SelectNamesModel& model) override { window->Run(model); }
    LazyWindow<SelectNamesWindow> window;
};

class LazyBookSelectorView final : public BookSelectorView {
public:
    explicit LazyBookSelectorView(QWidget* parent) : window(parent) {}
    int Choose() override { return window->Choose(); }
    LazyWindow<BookSelectorWindow> window;
};

// A window that was never made has nothing to close.
template <typename View, typename Window, typename Editor>
class LazyEntryView : public View {
public:
    explicit LazyEntryView(QWidget* parent) : window(parent) {}
    void Run(Editor& editor) override { window->Run(editor); }
    void ShowFields() override { window->ShowFields(); }
    void Focus(EntryControl control) override { window->Focus(control); }
    void Close() override {
        if (Window* made = window.IfMade()) made->Close();
    }
    LazyWindow<Window> window;
};

class LazyAddressBookView final
    : public LazyEntryView<AddressBookView, AddressBookWindow, AddressBookEditor> {
public:
    using LazyEntryView::LazyEntryView;
};

class LazyInputDataView final
    : public LazyEntryView<InputDataView, InputDataWindow, InputDataEditor> {
public:
    using LazyEntryView::LazyEntryView;
};
