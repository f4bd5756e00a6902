#pragma once
// The "Address Book" window as core logic: one existing entry of a book shown
// from the shared record buffer, changed, saved after the question of message
// 5, stepped through in the order of the Select Name list, and handed to the
// main window when the window is left with "&Done".
#include <QString>
#include <functional>
#include <optional>

#include "books/entryform.h"
#include "books/entrylists.h"

struct AppContext;
class AddressBookEditor;
class MessageControl;
class NameSelection;

// What the editor needs of its window.
struct AddressBookView {
    virtual ~AddressBookView() = default;
    // Shows the window modally over the editor; returns when it is closed.
    virtual void Run(AddressBookEditor& editor) = 0;
    // The editor's fields changed: show them.
    virtual void ShowFields() = 0;
    virtual void Focus(EntryControl control) = 0;
    virtual void Close() = 0;
};

class AddressBookEditor {
public:
    AddressBookEditor(AppContext& ctx, MessageControl& messages, NameSelection& names,
                      EntryLists& lists, EntryWindowState& state, AddressBookView& view);

    // Opens the window on the entry in the buffer, which is a record of
    // `book` chosen from the Select Name list.
    void Open(int book);

    // Fills the window from the buffer.
    void ShowRecord();
    // Copies the window's fields into the buffer as they stand.
    void ReadAddressBookWindow();
    // Asks through message 5 when the entry was changed and saves it on OK
    // (or when the message is turned off). True when it saved.
    bool SaveIfChanged();

    // The window's actions.
    std::optional<QString> Edit(EntryField field, const QString& text);
    void SetLogging(bool on);
    void SetJobCode(bool on);
    void Enter(EntryControl control);
    void OpenList(ListKind kind);
    void Step(int direction);  // "Prev Rec" -1, "Next Rec" +1
    void MoreHint();           // "More"
    void RemarksActivated();   // a click on Remarks, or Enter in it
    void Envelope();           // "&Env"
    void Done();               // "&Done"
    void CloseRequested();     // the close box or Escape
    void Help();

    const EntryForm& form() const { return form_; }
    int book() const { return book_; }
    QString caption() const;
    bool EnvelopeAvailable() const { return static_cast<bool>(printEnvelope); }
    bool HelpAvailable() const;

    // Opens the notes window modally on an entry's notes file.
    std::function<void(const QString& fileName)> openEntryNotes;
    // True while the notes window is open (then it is not opened again).
    std::function<bool()> entryNotesInUse;
    // Prints an envelope for the shown entry of `book`.
    std::function<void(int book, const BookRecord& entry)> printEnvelope;

private:
    bool NameMissing();
    // The Select Name list must list this book for Prev/Next; another
    // listing (a return address chosen for an envelope) may have replaced it.
    void KeepListOnBook();
    void Finish();

    AppContext& ctx_;
    MessageControl& messages_;
    NameSelection& names_;
    EntryLists& lists_;
    EntryWindowState& state_;
    AddressBookView& view_;
    EntryForm form_;
    int book_ = 0;
};
