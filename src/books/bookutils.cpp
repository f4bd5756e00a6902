/*
 * Runs the whole-book commands, with BookFiles doing the file work and the shared Select Names
 * list holding the names to act on. Deleting marks the chosen records with RecNo -1 and then
 * compacts the book; copying, saving and restoring go through BookTransfer, with book 5 as the
 * saved area. Listing a book takes over the name index behind the main window, so deleting ends by
 * clearing or refreshing the selection. SaveBook and RestoreBook answer true or false, which the
 * menu commands turn into a report.
 */
#include "books/bookutils.h"

#include <QFileInfo>

#include "base/appcontext.h"
#include "base/bookfiles.h"
#include "base/constants.h"
#include "base/stopmessage.h"
#include "books/nameselection.h"
#include "books/selectedentry.h"
#include "platform/files.h"

namespace {

using Answer = Prompter::Answer;
using Buttons = Prompter::Buttons;
using Icon = Prompter::Icon;

QString BookText(int book) {
    return QStringLiteral("Book") + QString::number(book);
}

}  // namespace

// Books 1 and 5 are left alone, as is a missing file or one with at least one record. The book is
// closed before its file goes, and the menu is refreshed last so that it sees the file gone.
void RemoveEmptyBook(AppContext& ctx, int book) {
    if (book < 2 || book > 4) return;
    const QString name = ResolveFile(BookFileNameOf(book));
    const QFileInfo info(name);
    if (!info.isFile() || RecordCountForLength(info.size()) > 0) return;
    BookFiles files(ctx);
    if (ctx.book.OpenBookNo == book) files.CloseBook();
    RemoveFile(name);
    files.RefreshBookCommands();
}

BookUtils::BookUtils(AppContext& ctx, NameSelection& names, CopyBookView& copyView)
    : ctx_(ctx), names_(names), copyView_(copyView), transfer_(ctx, names) {}

// A selection in the changed book is cleared, as its records may have moved; one in another book
// still stands and only needs refreshing after the listing.
void BookUtils::LeaveBook(int book) {
    if (ctx_.selection.SelectedBook == book)
        ClearSelection(ctx_);
    else
        names_.RefreshSelection();
}

void BookUtils::Report(const QString& text) {
    ctx_.main.bookReport = text;
    ctx_.Refresh();
}

void BookUtils::DeleteNames(int book) {
    BookFiles files(ctx_);
    if (!files.OpenBook(book)) return;
    if (files.NameCount(book) < 1) {
        ctx_.prompter.Inform(QStringLiteral("There are no records in this file.") + kCr + kCr +
                             QStringLiteral("Select 'File' and 'Addr Book Utils' from menu."));
        files.CloseBook();
        RemoveEmptyBook(ctx_, book);
        names_.RefreshSelection();
        return;
    }
    const std::optional<NameRange> range = names_.ListNamesForChoice(book);
    if (!range || range->n < 1) {
        names_.RefreshSelection();
        return;
    }
    SelectNamesModel& list = names_.selectNames();
    if (!names_.ChooseNames(QStringLiteral("Delete Names"), QStringLiteral("Delete"))) {
        list.Reset();
        names_.RefreshSelection();
        return;
    }
    if (ctx_.prompter.Ask(QStringLiteral("Are you sure you want to delete ") +
                              QString::number(list.SelectedCount()) +
                              QStringLiteral(" selected name(s)?"),
                          Buttons::YesNo, Icon::Exclamation, Answer::No) != Answer::Yes) {
        list.Reset();
        names_.RefreshSelection();
        return;
    }

    BusyCursor busy(ctx_.prompter);
    const SortedNameList& names = list.list();
    const NameIndex& index = ctx_.book.nameIndex;
    // Both ends are included: first 3 with n 10 gives last 12. Marking skips numbers outside this
    // range, so records before the first name stay untouched.
    const int first = range->first;
    const int last = range->first + range->n - 1;
    // Each list item is its own record, found through the index the list was
    // made from; marked records are remembered so that a failed write can
    // put the marks back rather than leave half a deletion.
    std::vector<std::pair<int, qint16>> marked;
    BookRecord record;
    bool ok = true;
    for (int p = 0; p < names.Count() && ok; ++p) {
        if (!list.IsSelected(p)) continue;
        // SourceIndex counts from 0 and the index from 1, so source item 0 is entry 1. Going by
        // position rather than by name keeps two equal names apart.
        const qint16 recNo = index.At(names.SourceIndex(p) + 1).recNo;
        if (recNo < first || recNo > last) continue;
        ok = files.Read(recNo, record);
        // A record already marked is passed over and not remembered, so the undo below leaves it
        // as it was.
        if (!ok || record.RecNo == -1) continue;
        const qint16 own = record.RecNo;
        record.RecNo = -1;
        // The compaction below makes the book durable as a whole.
        ok = files.Write(recNo, record, BookFiles::Sync::Later);
        if (ok) marked.emplace_back(recNo, own);
    }
    list.Reset();
    if (!ok) {
        // Each record is read again because `record` holds only the last one read; the undo gives
        // up at the first failure.
        for (const auto& [recNo, own] : marked) {
            if (!files.Read(recNo, record)) break;
            record.RecNo = own;
            if (!files.Write(recNo, record, BookFiles::Sync::Later)) break;
        }
        files.CloseBook();
        names_.RefreshSelection();
        return;
    }
    // The count passed is the one from before the deletion, marked records included.
    files.CompactBook(book, range->n);
    LeaveBook(book);
}

void BookUtils::CopyBook() {
    if (CallInProgress(ctx_)) {
        StopMessage(ctx_.prompter);
        return;
    }
    std::array<bool, 5> sources{};
    for (int book = 1; book <= 4; ++book) sources[book] = FileExists(BookFileNameOf(book));
    // Answering false keeps the window open after the refusal, so the user can pick another pair
    // without starting over.
    const std::optional<CopyChoice> choice = copyView_.Choose(sources, [this](CopyChoice c) {
        if (c.from != c.to) return true;
        ctx_.prompter.Refuse(QStringLiteral("You cannot copy from/to the same book."));
        return false;
    });
    if (!choice) return;
    transfer_.TransferBook(choice->from, choice->to);
}

// An old saved book is removed first, once the user agrees, so the transfer meets no existing
// names and has no duplicate questions to ask. It is gone even if the save then fails.
bool BookUtils::SaveBook(int book) {
    BookFiles files(ctx_);
    const QString saved = BookFileNameOf(kSavedBook);
    if (FileExists(saved)) {
        if (ctx_.prompter.Ask(QStringLiteral("A saved Book already exists.  OK to delete it?"),
                              Buttons::YesNo, Icon::Critical, Answer::No) != Answer::Yes)
            return false;
        QString why;
        if (!RemoveFile(saved, &why)) {
            ctx_.prompter.Refuse(QStringLiteral("Unable to delete ") + saved +
                                 QStringLiteral(": ") + why);
            return false;
        }
        files.RefreshBookCommands();
    }
    const TransferResult result = transfer_.TransferBook(book, kSavedBook);
    // NotRun here means that the source had no names: the transfer stopped before opening the
    // saved book, so there is nothing to remove.
    if (result == TransferResult::Done) return true;
    // Part of a book is no saved book: whoever asked would delete the rest.
    if (result != TransferResult::NotRun) {
        RemoveFile(saved);
        files.RefreshBookCommands();
    }
    return false;
}

bool BookUtils::RestoreBook(int book) {
    BookFiles files(ctx_);
    const QString saved = BookFileNameOf(kSavedBook);
    if (!FileExists(saved)) {
        ctx_.prompter.Inform(QStringLiteral("No saved data exists."));
        return false;
    }
    if (!files.OpenBook(book)) return false;
    if (files.NameCount(book) > 0 &&
        ctx_.prompter.Ask(
            BookText(book) + QStringLiteral(" already has data.  Do you wish to add to it?"),
            Buttons::YesNo, Icon::Question) != Answer::Yes) {
        files.CloseBook();
        ctx_.prompter.Inform(QStringLiteral(
            "You must delete all records in the book before you can restore to it."));
        return false;
    }
    // The saved book goes only when all of it arrived; after a Cancel or a
    // failure it stays for another try.
    if (transfer_.TransferBook(kSavedBook, book) != TransferResult::Done) {
        // A target among books 2 to 4 that still has no records loses its file; a partly filled
        // one keeps what arrived.
        RemoveEmptyBook(ctx_, book);
        return false;
    }
    files.EnableBookCommands(book);
    QString why;
    if (!RemoveFile(saved, &why))
        ctx_.prompter.Refuse(QStringLiteral("Unable to delete ") + saved + QStringLiteral(": ") +
                             why);
    files.RefreshBookCommands();
    return true;
}

void BookUtils::SaveBookCommand(int book) {
    if (ctx_.book.OpenBookNo == book) BookFiles(ctx_).CloseBook();
    ClearSelection(ctx_);
    // A declined question, a book without names and a failed transfer all end as "NOT saved".
    Report(BookText(book) +
           (SaveBook(book) ? QStringLiteral(" saved") : QStringLiteral(" NOT saved")));
}

void BookUtils::RestoreBookCommand(int book) {
    if (ctx_.book.OpenBookNo == book) BookFiles(ctx_).CloseBook();
    ClearSelection(ctx_);
    Report(RestoreBook(book) ? QStringLiteral(" Restored to Book") + QString::number(book)
                             : BookText(book) + QStringLiteral(" NOT restored"));
}

BookTransferHooks BookUtils::TransferHooks() {
    // The functions capture this object, so they must be withdrawn before it goes. The last one
    // expects the source book to be open and its names selected in the list; it ignores its last
    // two arguments.
    return BookTransferHooks{[this](int book) { return SaveBook(book); },
                             [this](int book) { return RestoreBook(book); },
                             [this](int target, int, int) { transfer_.TransferSelected(target); }};
}
