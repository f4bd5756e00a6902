#pragma once
// Copying names between two book files: the source open on the shared
// handle, the target on a second one. A name the target already holds is
// overwritten, skipped or ends the transfer, as the user answers.
#include <QString>
#include <vector>

struct AppContext;
class NameSelection;

enum class TransferResult {
    NotRun,     // the source has no names, or no names were chosen
    Done,       // every chosen name was copied, or skipped by the user
    Cancelled,  // the user stopped it at a duplicate question
    Failed,     // refused or stopped by a file error, already reported
};

class BookTransfer {
public:
    BookTransfer(AppContext& ctx, NameSelection& names);

    // Copies the names selected in the Select Names list from the open book
    // into `target`.
    TransferResult TransferSelected(int target);

    // Lists `source` and lets the user choose the names (all of them, without
    // asking, when either side is the saved-book area), copies them into
    // `target`, and brings the main window's selection up to date.
    TransferResult TransferBook(int source, int target);

private:
    struct Pick {
        QString name;  // trimmed
        qint16 recNo = 0;
    };
    // The selected names in list order, each with its own record: two equal
    // names stand for two records.
    std::vector<Pick> SelectedPicks() const;

    AppContext& ctx_;
    NameSelection& names_;
};
