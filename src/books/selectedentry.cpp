/*
 * Turns the record in the shared buffer into the main window's entry and the settings of the next
 * call. HandOver copies the buffer first and works on that copy, passes it to ApplyDialSpecials,
 * and calls ShowEntry once the fields are filled.
 */
#include "books/selectedentry.h"

#include "base/appcontext.h"
#include "base/entrystate.h"

namespace {

const QString kPrimary = QStringLiteral("primary");
const QString kTildeKey = QStringLiteral("Tilde=");

}  // namespace

bool CallInProgress(const AppContext& ctx) {
    return ctx.call.Dialing || ctx.call.TimerRunning || ctx.call.RedialPending;
}

void ApplyDialSpecials(AppContext& ctx, const BookRecord& entry) {
    CallState& call = ctx.call;
    call.SpecialOn = false;
    call.PauseDigit = 0;
    // The colon counts only as the very first character, since the field is not trimmed yet.
    // SpecialText keeps its former value here and for a blank Special, so SpecialOn must be tested
    // before it is used.
    if (entry.Special.startsWith(u':')) return;
    const QString special = entry.Special.trimmed();
    if (!special.isEmpty()) {
        call.SpecialOn = true;
        call.SpecialText = special;
    }
    const qsizetype at = entry.Remarks.indexOf(kTildeKey);
    if (at >= 0) {
        const qsizetype digitAt = at + kTildeKey.size();
        const QChar c = digitAt < entry.Remarks.size() ? entry.Remarks.at(digitAt) : QChar();
        // One digit is taken: "Tilde=3" gives 3 and "Tilde=12" gives 1. A letter, a space or the
        // end of the text gives 0.
        call.PauseDigit = c >= u'0' && c <= u'9' ? c.unicode() - u'0' : 0;
    }
}

void HandOver(AppContext& ctx) {
    SelectionState& selection = ctx.selection;
    const int book = selection.ChosenBook;
    if (book == 0) return;
    selection.DialRecord = ctx.book.Buffer;
    selection.SelectedBook = book;
    BookRecord& entry = selection.DialRecord;

    MainWindowState& m = ctx.main;
    m.numberText = entry.PhoneNumber[0].trimmed();
    m.nameText = entry.Name.trimmed();
    // The first number is the primary one; only the copy gets the word.
    if (!m.numberText.isEmpty() && entry.PhoneLabel[0].trimmed().isEmpty())
        entry.PhoneLabel[0] = kPrimary;
    m.phoneLabels.clear();
    for (const QString& label : entry.PhoneLabel) m.phoneLabels.append(label.trimmed());
    m.phoneIndex = 0;
    m.bookLabel = QStringLiteral("book ") + QString::number(book);
    m.remarksText = entry.Remarks.trimmed();

    ctx.call.JobCodeWanted = entry.AskJobCode == 1;
    ctx.call.LogThisCall = entry.LogCalls == 1;
    // The follow-on text belongs to the entry handed over, however it was
    // chosen: an entry opened for viewing must not dial another's.
    ApplyDialSpecials(ctx, entry);
    ShowEntry(ctx);
}

void ClearSelection(AppContext& ctx) {
    ResetKeys(ctx);
    // With 0 here a later HandOver returns at once, until a new choice sets the book.
    ctx.selection.ChosenBook = 0;
    ctx.selection.ChosenPosition = -1;
    ctx.main.remarksText.clear();
    ctx.Refresh();
}

void ToggleRemarks(AppContext& ctx) {
    MainWindowState& m = ctx.main;
    m.RemarksVisible = !m.RemarksVisible;
    if (m.RemarksVisible) m.remarksText = ctx.selection.DialRecord.Remarks.trimmed();
    ctx.Refresh();
}
