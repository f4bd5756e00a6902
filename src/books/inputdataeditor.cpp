/*
 * Runs one modal entry window in two roles, chosen by state_.SearchMode: adding entries to a book,
 * or collecting search patterns. AddNames and RunSearchForm prepare the state and then block in
 * view_.Run, while the window's actions call back into this object until the view is closed. An
 * entry gathers in form_ and the shared ctx_.book.Buffer, and Store writes it at slot_, which
 * moves on only after a successful write. In search mode nothing is written, and cancelled_ tells
 * RunSearchForm whether to return patterns.
 */
#include "books/inputdataeditor.h"

#include "base/appcontext.h"
#include "base/bookfiles.h"
#include "base/constants.h"
#include "books/nameselection.h"
#include "books/selectedentry.h"
#include "platform/codec.h"
#include "platform/files.h"

namespace {

const QString kHint = QStringLiteral("*Use mouse, Tab or CR to move to next field");
const QString kSearchHint = QStringLiteral("Enter search parameters");

}  // namespace

InputDataEditor::InputDataEditor(AppContext& ctx, NameSelection& names, EntryLists& lists,
                                 EntryWindowState& state, InputDataView& view)
    : ctx_(ctx), names_(names), lists_(lists), state_(state), view_(view) {}

QString InputDataEditor::caption() const {
    const QString book = QString::number(state_.InputBook);
    return state_.SearchMode ? QStringLiteral("Book ") + book + QStringLiteral(" Search")
                             : QStringLiteral("Book ") + book + QStringLiteral(" Input");
}

QString InputDataEditor::topLabel() const {
    return state_.SearchMode ? kSearchHint : kHint;
}

bool InputDataEditor::HelpAvailable() const {
    return static_cast<bool>(ctx_.showHelp);
}

void InputDataEditor::StartEntry() {
    form_.Clear();
    // A new entry starts blank: numbers of the entry before must not slip
    // into one whose list windows were never opened.
    ctx_.book.Buffer = BookRecord();
    // A slot beyond kMaxRecords gives record number 0 here; Store refuses such an entry.
    ctx_.book.Buffer.RecNo = static_cast<qint16>(slot_ <= kMaxRecords ? slot_ : 0);
}

// The append slot and the stored names must be known before the window runs, because the duplicate
// check works from memory. If reading them fails, the book is closed again and the mode and
// InputBook stay untouched.
void InputDataEditor::AddNames(int book) {
    BookFiles files(ctx_);
    if (!files.OpenBook(book) || ctx_.book.OpenBookNo != book) return;
    const std::optional<int> slot = files.AppendSlot(book);
    if (!slot) {
        files.CloseBook();
        return;
    }
    slot_ = *slot;

    // The names already there, for the duplicate check; a last record that
    // is taken again holds no entry.
    storedNames_.clear();
    BookRecord record;
    // Stops short of slot_, where the new entry goes: with slot_ at 5, record 4 is the last one
    // read.
    for (int r = BookFiles::FirstNameRecord(book); r < slot_; ++r) {
        if (!files.Read(r, record)) {
            files.CloseBook();
            return;
        }
        const QString name = record.Name.trimmed();
        if (!name.isEmpty()) storedNames_.insert(name);
    }

    state_.InputBook = book;
    state_.SearchMode = false;
    lists_.Clear();
    StartEntry();
    view_.Run(*this);
    // Done and Cancel close the book themselves; this covers a window that ended with it still
    // open.
    if (ctx_.book.OpenBookNo == book) files.CloseBook();
    lists_.Clear();

    if (ctx_.selection.SelectedBook == book && ctx_.main.EntryShown) {
        ClearSelection(ctx_);
    } else {
        names_.RefreshSelection();
    }
}

// Both ways out leave search mode off and the lists empty. A field left blank comes back as an
// empty string.
std::optional<SearchFields> InputDataEditor::RunSearchForm(int book) {
    state_.InputBook = book;
    state_.SearchMode = true;
    cancelled_ = true;  // the close box cancels
    form_.Clear();
    lists_.Clear();
    view_.Run(*this);
    state_.SearchMode = false;
    if (cancelled_) {
        lists_.Clear();
        return std::nullopt;
    }
    SearchFields fields;
    for (int i = 0; i < kEntryFieldCount; ++i)
        fields[static_cast<size_t>(i)] = form_.Text(static_cast<EntryField>(i)).trimmed();
    // Row 2 puts its number in field 12 and its identifier in field 18; BBS row 1 below fills 23
    // and 27.
    for (int row = 0; row < EntryLists::kPhoneRows; ++row) {
        fields[static_cast<size_t>(10 + row)] = lists_.Cell(ListKind::Phone, row, 0).trimmed();
        fields[static_cast<size_t>(16 + row)] = lists_.Cell(ListKind::Phone, row, 1).trimmed();
    }
    for (int row = 0; row < EntryLists::kBbsRows; ++row) {
        fields[static_cast<size_t>(22 + row)] = lists_.Cell(ListKind::Bbs, row, 0).trimmed();
        fields[static_cast<size_t>(26 + row)] = lists_.Cell(ListKind::Bbs, row, 1).trimmed();
    }
    // Patterns typed into the list windows must not linger into the next form.
    lists_.Clear();
    return fields;
}

std::optional<QString> InputDataEditor::Edit(EntryField field, const QString& text) {
    return form_.Edit(field, text, false, ctx_.prompter);
}

void InputDataEditor::Enter(EntryControl control) {
    if (state_.SearchMode) return;
    switch (control) {
        case EntryControl::Name:
            // A duplicate has already sent the focus back to Name, and going on to Company would
            // undo that.
            if (!CheckDuplicateName()) return;
            lists_.Clear(ListKind::Phone);
            lists_.Open(ListKind::Phone);
            view_.Focus(EntryControl::Company);
            return;
        case EntryControl::Country:
            lists_.Open(ListKind::Bbs);
            view_.Focus(EntryControl::Special);
            return;
        default:
            view_.Focus(NextControl(control));
    }
}

void InputDataEditor::OpenList(ListKind kind) {
    lists_.Open(kind);
}

void InputDataEditor::NameFocusLost() {
    if (!state_.SearchMode) CheckDuplicateName();
}

// Names are compared trimmed but with case, so "Smith" and "SMITH" count as different. An empty
// name passes, which is why More and Done ask NameMissing first.
bool InputDataEditor::CheckDuplicateName() {
    const QString name = form_.Text(EntryField::Name).trimmed();
    if (name.isEmpty() || !storedNames_.contains(name)) return true;
    ctx_.prompter.Inform(QStringLiteral("'") + name + QStringLiteral("'") +
                         QStringLiteral(" already exists in address book") +
                         QString::number(state_.InputBook) + QStringLiteral(".") + kCr + kCr +
                         QStringLiteral("(Use 'View Addr Book' to change.)"));
    // The form is emptied before ShowFields, which draws from it; otherwise the refused name would
    // stay on screen.
    form_.SetText(EntryField::Name, QString());
    view_.ShowFields();
    view_.Focus(EntryControl::Name);
    return false;
}

bool InputDataEditor::NameMissing() {
    if (!form_.Text(EntryField::Name).trimmed().isEmpty()) return false;
    ctx_.prompter.Inform(QStringLiteral("No Name entered"));
    view_.Focus(EntryControl::Name);
    return true;
}

bool InputDataEditor::Store() {
    const int book = state_.InputBook;
    if (slot_ > kMaxRecords) {
        ctx_.prompter.Refuse(QStringLiteral("Book %1 is full: a book holds at most %2 records.")
                                 .arg(book)
                                 .arg(kMaxRecords));
        return false;
    }
    BookFiles files(ctx_);
    // Reopens the book if another one, or none, is open by the time the entry is stored.
    if (ctx_.book.OpenBookNo != book && !files.OpenBook(book)) return false;
    BookRecord& entry = ctx_.book.Buffer;
    form_.CopyTo(entry);
    const QString name = form_.Text(EntryField::Name).trimmed();
    // Trimming comes before the cut, so leading blanks take up none of the field's width.
    entry.Name = name.left(BookRecord::kNameWidth);
    entry.Company = form_.Text(EntryField::Company).trimmed().left(BookRecord::kCompanyWidth);
    entry.RecNo = static_cast<qint16>(slot_);
    // After a failed write slot_, the record count and storedNames_ are unchanged, so a second try
    // goes to the same slot.
    if (!files.Write(slot_, entry)) return false;
    LostCharacters lost;
    CheckRecordText(entry, lost);
    // The entry is already stored at this point; the report does not hold it back.
    lost.Report(ctx_.prompter);
    storedNames_.insert(entry.Name);
    ctx_.book.RecordCount[book] = static_cast<qint16>(slot_);
    ++slot_;
    return true;
}

void InputDataEditor::More() {
    if (state_.SearchMode) return;
    if (NameMissing() || !CheckDuplicateName() || !Store()) return;
    lists_.Clear();
    // Must follow Store, which has moved slot_ on, so that the blank entry carries the next record
    // number.
    StartEntry();
    view_.ShowFields();
    view_.Focus(EntryControl::Name);
}

void InputDataEditor::Done() {
    if (state_.SearchMode) {
        // Overrides the value RunSearchForm set beforehand, so that the patterns are read and
        // returned.
        cancelled_ = false;
        view_.Close();
        return;
    }
    if (NameMissing() || !CheckDuplicateName() || !Store()) return;
    BookFiles(ctx_).CloseBook();
    lists_.Clear();
    view_.Close();
}

void InputDataEditor::Cancel() {
    if (state_.SearchMode) {
        cancelled_ = true;
        view_.Close();
        return;
    }
    BookFiles files(ctx_);
    const int book = state_.InputBook;
    // Cancelling removes the file of a book without records, except book 1. Entries stored by More
    // raise RecordCount, so a book that received some keeps its file.
    if (book != 1 && ctx_.book.RecordCount[book] == 0) {
        files.CloseBook();
        QString why;
        if (!RemoveFile(BookFileNameOf(book), &why))
            ctx_.prompter.Refuse(QStringLiteral("Unable to delete ") + BookFileNameOf(book) +
                                 QStringLiteral(": ") + why);
        files.RefreshBookCommands();
    }
    lists_.Clear();
    view_.Close();
    files.CloseBook();
}

void InputDataEditor::Help() {
    if (ctx_.showHelp)
        ctx_.showHelp(state_.SearchMode ? QStringLiteral("Search Books")
                                        : QStringLiteral("Add Name"));
}
