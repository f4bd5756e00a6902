#pragma once
// Choosing names from a book: the "Select Name" window for one entry (for
// viewing or dialing), the "Select Names" window for several, the "Book
// Selector" window for a book, and bringing the main window's selection up to
// date after a book has changed under it. The Select Name list stays after a
// choice, so Prev/Next walk it.
#include <QString>
#include <optional>

#include "books/selectnamemodel.h"
#include "books/selectnamesmodel.h"

struct AppContext;

// What the choosers need of their windows; each shows its model modally and
// leaves the user's answer in it.
struct SelectNameView {
    virtual ~SelectNameView() = default;
    virtual void Run(SelectNameModel& model) = 0;
};
struct SelectNamesView {
    virtual ~SelectNamesView() = default;
    virtual void Run(SelectNamesModel& model) = 0;
};
struct BookSelectorView {
    virtual ~BookSelectorView() = default;
    // The checked book 1..4 after "&OK", -1 after "&Cancel".
    virtual int Choose() = 0;
};

enum class SelectMode { View = -1, Dial = 0 };

// The records a listing took its names from: records first .. first + n - 1.
struct NameRange {
    int first = 1;
    int n = 0;
};

class NameSelection {
public:
    NameSelection(AppContext& ctx, SelectNameView& selectName, SelectNamesView& selectNames,
                  BookSelectorView& bookSelector);

    // Lists the book and lets the user pick one name; true when one was
    // picked: its record is then in the shared buffer and ChosenBook is the
    // book. In Dial mode the entry's follow-on text and pause are taken too.
    bool SelectName(int book, SelectMode mode, const QString& caption);

    // Fills the Select Names list and the NameIndex with the book's names
    // (n = 0 after "There are no records in this file."); nothing when the
    // book could not be read.
    std::optional<NameRange> ListNamesForChoice(int book);
    // Shows the Select Names window; true when it was left with "&OK" and a
    // name selected.
    bool ChooseNames(const QString& caption, const QString& okCaption);

    // Re-reads the main window's selected entry after a book operation.
    void RefreshSelection();

    // The Book Selector: 1..4, or -1 after "&Cancel".
    int ChooseBook();

    // Shows the Select Name window over what the caller loaded into its
    // model (the job codes use the window so).
    void RunSelectName() { selectNameView_.Run(selectName_); }

    // Rebuilds the Select Name list and the NameIndex from the book's names
    // (the book is opened). The name count, or nothing when it failed.
    std::optional<int> ListBook(int book);

    // Moves the Select Name list one step (+1 next, -1 previous) and gives
    // the record number of the name there. At either end it beeps and stays.
    std::optional<qint16> StepList(int direction);
    // Reads the record of the list's current name into the shared buffer.
    bool ReadCurrent();

    SelectNameModel& selectName() { return selectName_; }
    SelectNamesModel& selectNames() { return selectNames_; }

private:
    // The names of records first .. first + n - 1 of the open book, and the
    // NameIndex over them.
    std::optional<NameTexts> ReadNames(int book, int first, int n);

    AppContext& ctx_;
    SelectNameView& selectNameView_;
    SelectNamesView& selectNamesView_;
    BookSelectorView& bookSelectorView_;
    SelectNameModel selectName_;
    SelectNamesModel selectNames_;
};
