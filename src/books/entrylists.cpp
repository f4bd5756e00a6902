/*
 * Keeps the rows of the phone and BBS lists apart from the shared record buffer. Fill loads them
 * from the buffer, Edit changes them as the user types, and Open writes one list back once its
 * window reports "&OK". After any other ending the buffer stays as it was, while the rows still
 * hold what was typed.
 */
#include "books/entrylists.h"

#include "base/appcontext.h"
#include "base/fieldlength.h"

int EntryLists::Width(ListKind kind, int column) {
    if (kind == ListKind::Phone)
        return column == 0 ? BookRecord::kPhoneNumberWidth : BookRecord::kPhoneLabelWidth;
    return column == 0 ? BookRecord::kBbsUserIdWidth : BookRecord::kBbsNameWidth;
}

EntryLists::EntryLists(AppContext& ctx, EntryWindowState& state, EntryListView& view)
    : ctx_(ctx), state_(state), view_(view) {}

// Does no range check; row has to be below RowCount(kind), and any column but 0 means the second
// one.
QString& EntryLists::CellRef(ListKind kind, int row, int column) {
    const auto r = static_cast<size_t>(row);
    if (kind == ListKind::Phone) return column == 0 ? phoneNumber_[r] : phoneLabel_[r];
    return column == 0 ? bbsUserId_[r] : bbsName_[r];
}

const QString& EntryLists::Cell(ListKind kind, int row, int column) const {
    // The cast lets both accessors share one lookup. CellRef changes nothing itself, and the
    // result is const again for the caller.
    return const_cast<EntryLists*>(this)->CellRef(kind, row, column);
}

std::optional<QString> EntryLists::Edit(ListKind kind, int row, int column, const QString& text) {
    // Checked before the flag is set, so an ignored edit does not mark the entry changed. Row 4
    // passes for phones but not for BBS, which ends at row 3.
    if (row < 0 || row >= RowCount(kind) || column < 0 || column > 1) return std::nullopt;
    if (!state_.FillingFields) state_.RecordChanged = true;
    std::optional<QString> cut =
        CheckFieldLength(text, Width(kind, column), state_.FillingFields, ctx_.prompter);
    CellRef(kind, row, column) = cut ? *cut : text;
    return cut;
}

bool EntryLists::Open(ListKind kind) {
    if (!view_.Run(kind, *this)) return false;
    BookRecord& buffer = ctx_.book.Buffer;
    for (int row = 0; row < RowCount(kind); ++row) {
        const auto r = static_cast<size_t>(row);
        // Fill stores the buffer's texts trimmed but not measured, so the width is enforced here
        // as well.
        const QString first = Cell(kind, row, 0).left(Width(kind, 0));
        const QString second = Cell(kind, row, 1).left(Width(kind, 1));
        if (kind == ListKind::Phone) {
            buffer.PhoneNumber[r] = first;
            buffer.PhoneLabel[r] = second;
        } else {
            buffer.BbsUserId[r] = first;
            buffer.BbsName[r] = second;
        }
    }
    return true;
}

void EntryLists::Clear(ListKind kind) {
    for (int row = 0; row < RowCount(kind); ++row) {
        CellRef(kind, row, 0).clear();
        CellRef(kind, row, 1).clear();
    }
}

void EntryLists::Clear() {
    Clear(ListKind::Phone);
    Clear(ListKind::Bbs);
}

void EntryLists::Fill() {
    const BookRecord& buffer = ctx_.book.Buffer;
    for (size_t r = 0; r < kPhoneRows; ++r) {
        phoneNumber_[r] = buffer.PhoneNumber[r].trimmed();
        phoneLabel_[r] = buffer.PhoneLabel[r].trimmed();
    }
    for (size_t r = 0; r < kBbsRows; ++r) {
        bbsUserId_[r] = buffer.BbsUserId[r].trimmed();
        bbsName_[r] = buffer.BbsName[r].trimmed();
    }
}

bool EntryLists::HelpAvailable() const {
    return static_cast<bool>(ctx_.showHelp);
}

void EntryLists::Help() {
    if (ctx_.showHelp) ctx_.showHelp(QStringLiteral("Add Name"));
}
