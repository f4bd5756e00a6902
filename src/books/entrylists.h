#pragma once
// The "Phone Numbers" and "BBS List" windows as core state: their rows, which
// keep what was typed until the windows are emptied or refilled, the length
// check of each row, and "&OK", which copies the rows into the shared record
// buffer. Also the state the four entry windows share.
#include <QString>
#include <array>
#include <optional>

struct AppContext;
class EntryLists;

struct EntryWindowState {
    bool RecordChanged = false;  // the user changed the shown entry
    bool FillingFields = false;  // the Address Book window is being filled from a record
    int InputBook = 0;           // the book the Input Data window adds to
    bool SearchMode = false;     // the Input Data window is the search form
};

enum class ListKind { Phone, Bbs };

// What the lists need of their windows.
struct EntryListView {
    virtual ~EntryListView() = default;
    // Shows the window of `kind` modally over the rows of `lists`; true when
    // it was left with "&OK".
    virtual bool Run(ListKind kind, EntryLists& lists) = 0;
};

class EntryLists {
public:
    static constexpr int kPhoneRows = 6;
    static constexpr int kBbsRows = 4;
    // Column 0 is the wide box (number, user ID), column 1 the narrow one
    // (identifier, board name).
    static int RowCount(ListKind kind) { return kind == ListKind::Phone ? kPhoneRows : kBbsRows; }
    static int Width(ListKind kind, int column);

    EntryLists(AppContext& ctx, EntryWindowState& state, EntryListView& view);

    const QString& Cell(ListKind kind, int row, int column) const;
    // A change typed by the user: marks the entry changed and runs the
    // length check; gives the text to show instead when it was cut.
    std::optional<QString> Edit(ListKind kind, int row, int column, const QString& text);

    // Shows the window; "&OK" copies its rows into the buffer's arrays.
    bool Open(ListKind kind);
    // Empties the rows of one window, or of both.
    void Clear(ListKind kind);
    void Clear();
    // The rows from the buffer's arrays, trimmed.
    void Fill();

    // "&Help" of both windows: the topic "Add Name"; not there without a
    // help viewer.
    bool HelpAvailable() const;
    void Help();

private:
    QString& CellRef(ListKind kind, int row, int column);

    AppContext& ctx_;
    EntryWindowState& state_;
    EntryListView& view_;
    std::array<QString, kPhoneRows> phoneNumber_, phoneLabel_;
    std::array<QString, kBbsRows> bbsUserId_, bbsName_;
};
