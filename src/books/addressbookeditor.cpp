/*
 * Runs the window that shows and edits one address-book entry. The entry lives in the shared
 * ctx.book.Buffer: ShowRecord copies it to the form, Edit and the two setters change the form
 * alone, and SaveIfChanged copies the form back and writes it. RecordChanged says whether there is
 * anything to save, and FillingFields keeps the program's own filling from raising it. Step,
 * Envelope and Done save first; Step then reads another entry into the same buffer.
 */
#include "books/addressbookeditor.h"

#include "base/appcontext.h"
#include "base/bookfiles.h"
#include "base/constants.h"
#include "base/messagecontrol.h"
#include "base/stopmessage.h"
#include "books/entrynotes.h"
#include "books/nameselection.h"
#include "books/selectedentry.h"
#include "platform/codec.h"

namespace {

const QString kHelpTopic = QStringLiteral("Add Name");

}  // namespace

AddressBookEditor::AddressBookEditor(AppContext& ctx, MessageControl& messages,
                                     NameSelection& names, EntryLists& lists,
                                     EntryWindowState& state, AddressBookView& view)
    : ctx_(ctx), messages_(messages), names_(names), lists_(lists), state_(state), view_(view) {}

QString AddressBookEditor::caption() const {
    return QStringLiteral("Address Book ") + QString::number(book_);
}

bool AddressBookEditor::HelpAvailable() const {
    return static_cast<bool>(ctx_.showHelp);
}

// The buffer must already hold a record of this book. The changed flag is lowered after the fields
// are filled and before the window runs, so that each opening starts with nothing to save.
void AddressBookEditor::Open(int book) {
    book_ = book;
    ShowRecord();
    state_.RecordChanged = false;
    view_.Run(*this);
    lists_.Clear();
}

void AddressBookEditor::ShowRecord() {
    state_.FillingFields = true;
    form_.Fill(ctx_.book.Buffer);
    lists_.Fill();
    view_.ShowFields();
    state_.FillingFields = false;
}

void AddressBookEditor::ReadAddressBookWindow() {
    form_.CopyTo(ctx_.book.Buffer);
}

// True only when the record was written; no changes, a declined save and a failure all give false.
bool AddressBookEditor::SaveIfChanged() {
    if (!state_.RecordChanged) return false;
    const bool cancelled =
        messages_.ShowMessage(QStringLiteral("You made changes to this record.") + kCr +
                                  QStringLiteral("Do you wish to save them?"),
                              MessageNo::kSaveChanges);
    // Lowered whatever the answer, so the same edits are not asked about twice. When the user
    // declines, the buffer keeps the record as it was, since the form is copied to it only below.
    state_.RecordChanged = false;
    if (cancelled) return false;

    ReadAddressBookWindow();
    ClearSelection(ctx_);
    BookFiles files(ctx_);
    const int wasOpen = ctx_.book.OpenBookNo;
    if (wasOpen != book_ && !files.OpenBook(book_)) return false;
    const bool written = files.Write(ctx_.book.Buffer.RecNo, ctx_.book.Buffer);
    if (wasOpen == 0) {
        files.CloseBook();
    } else if (wasOpen != book_) {
        files.OpenBook(wasOpen);
    }
    if (written) {
        LostCharacters lost;
        CheckRecordText(ctx_.book.Buffer, lost);
        lost.Report(ctx_.prompter);
    }
    return written;
}

std::optional<QString> AddressBookEditor::Edit(EntryField field, const QString& text) {
    if (!state_.FillingFields) state_.RecordChanged = true;
    return form_.Edit(field, text, state_.FillingFields, ctx_.prompter);
}

void AddressBookEditor::SetLogging(bool on) {
    if (!state_.FillingFields) state_.RecordChanged = true;
    form_.logging = on;
}

void AddressBookEditor::SetJobCode(bool on) {
    if (!state_.FillingFields) state_.RecordChanged = true;
    form_.jobCode = on;
}

void AddressBookEditor::Enter(EntryControl control) {
    switch (control) {
        case EntryControl::Name:
            lists_.Open(ListKind::Phone);
            view_.Focus(EntryControl::Company);
            // Returns at once, because the next field is chosen by hand here and NextControl must
            // not move the focus again.
            return;
        case EntryControl::Country:
            lists_.Open(ListKind::Bbs);
            view_.Focus(EntryControl::Special);
            return;
        case EntryControl::Remarks:
            RemarksActivated();
            break;
        default:
            break;
    }
    view_.Focus(NextControl(control));
}

void AddressBookEditor::OpenList(ListKind kind) {
    lists_.Open(kind);
}

bool AddressBookEditor::NameMissing() {
    if (!form_.Text(EntryField::Name).trimmed().isEmpty()) return false;
    ctx_.prompter.Inform(QStringLiteral("No Name entered"));
    view_.Focus(EntryControl::Name);
    return true;
}

void AddressBookEditor::KeepListOnBook() {
    SelectNameModel& list = names_.selectName();
    if (list.listBook() != book_ && !names_.ListBook(book_)) return;
    const QString shown = ctx_.book.Buffer.Name.trimmed();
    // A list already showing this name is left alone: with several entries of one name, a search
    // by name could move it off the one shown.
    if (list.CurrentText() == shown) return;
    const int position = list.list().Find(shown);
    if (position >= 0) list.SetPosition(position);
}

void AddressBookEditor::Step(int direction) {
    if (CallInProgress(ctx_)) {
        StopMessage(ctx_.prompter);
        return;
    }
    if (NameMissing()) return;
    // A saved entry may have a new name: the list is rebuilt so that it
    // holds the names as they now are.
    if (SaveIfChanged()) names_.ListBook(book_);
    // The list may stand elsewhere, and the step below goes from where it stands, so it is first
    // put on the shown entry.
    KeepListOnBook();
    if (!names_.StepList(direction)) return;
    if (!names_.ReadCurrent()) return;
    // The chosen position belongs to the list of the chosen book, so it follows the step only when
    // that is this book.
    if (ctx_.selection.ChosenBook == book_)
        ctx_.selection.ChosenPosition = names_.selectName().position();
    ShowRecord();
    view_.Focus(EntryControl::Name);
}

void AddressBookEditor::MoreHint() {
    ctx_.prompter.Inform(
        QStringLiteral("If you need more than 40 characters, enter a filename preceded by a "
                       "tilde (~) character (~filename) into the Remarks field.  Then press "
                       "Enter or click on the field."));
    view_.Focus(EntryControl::Remarks);
}

void AddressBookEditor::RemarksActivated() {
    if (!openEntryNotes) return;
    const EntryNotesName notes = EntryNotesNameOf(form_.Text(EntryField::Remarks));
    if (notes.kind == EntryNotesName::Kind::None) return;
    if (notes.kind == EntryNotesName::Kind::Refused) {
        ctx_.prompter.Inform(QStringLiteral("Currently only 8 characters are permitted"));
        return;
    }
    if (notes.kind == EntryNotesName::Kind::Reserved) {
        ctx_.prompter.Refuse(notes.fileName +
                             QStringLiteral(" is one of Vokari's own files; choose another name "
                                            "for the notes."));
        return;
    }
    // Asked before EnsureNotesFile, so that nothing is done about the file on disk while the notes
    // window is busy.
    if (entryNotesInUse && entryNotesInUse()) {
        ctx_.prompter.Inform(QStringLiteral("Notepad is currently in use"));
        return;
    }
    QString onDisk;
    if (!EnsureNotesFile(notes.fileName, ctx_.prompter, &onDisk)) return;
    openEntryNotes(onDisk);
}

void AddressBookEditor::Envelope() {
    if (!printEnvelope) return;
    // Saving first gives the envelope the edits the user chose to keep; after a declined save it
    // gets the buffer's text, not what the form shows.
    SaveIfChanged();
    // Choosing a return address goes through the shared buffer, the Select
    // Name list and the pending choice; the shown entry comes back afterwards.
    const BookRecord shown = ctx_.book.Buffer;
    const SelectionState pending = ctx_.selection;
    printEnvelope(book_, shown);
    ctx_.book.Buffer = shown;
    // Only these two fields go back to their old values; DialRecord and SelectedBook stay as
    // printEnvelope left them.
    ctx_.selection.ChosenBook = pending.ChosenBook;
    ctx_.selection.ChosenPosition = pending.ChosenPosition;
    KeepListOnBook();
}

void AddressBookEditor::Finish() {
    lists_.Clear();
    view_.Close();
}

// The window closes and HandOver runs even if the user declined to save or the write failed; only
// a missing name stops it.
void AddressBookEditor::Done() {
    if (NameMissing()) return;
    SaveIfChanged();
    Finish();
    HandOver(ctx_);
}

// Tests the name itself instead of calling NameMissing, whose message and change of focus are
// meant for a window that stays open.
void AddressBookEditor::CloseRequested() {
    // Without a name there is nothing to save or hand over.
    if (form_.Text(EntryField::Name).trimmed().isEmpty()) {
        Finish();
        return;
    }
    Done();
}

void AddressBookEditor::Help() {
    if (ctx_.showHelp) ctx_.showHelp(kHelpTopic);
}
