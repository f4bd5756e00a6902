/*
 * Leads from the main window to one entry of a book, to edit it or to make it the one to dial.
 * NameSelection lists the book and reads the entry, and the result goes to the editor's Open or to
 * HandOver. Choosing from a book and stepping are turned away while a call is in progress. The
 * shared book file is closed only after the entry has been used.
 */
#include "books/bookbrowser.h"

#include "base/appcontext.h"
#include "base/bookfiles.h"
#include "base/constants.h"
#include "base/stopmessage.h"
#include "books/addressbookeditor.h"
#include "books/nameselection.h"
#include "books/selectedentry.h"
#include "platform/files.h"

namespace {

QString BookCaption(int book) {
    return QStringLiteral("Book ") + QString::number(book);
}

}  // namespace

BookBrowser::BookBrowser(AppContext& ctx, NameSelection& names, AddressBookEditor& editor)
    : ctx_(ctx), names_(names), editor_(editor) {}

void BookBrowser::CloseViewedBook(int book) {
    // Comparing OpenBookNo leaves a different book alone: CloseViewedBook(3) closes the file only
    // while book 3 is the open one.
    if (book >= 2 && book <= 4 && ctx_.book.OpenBookNo == book) BookFiles(ctx_).CloseBook();
}

void BookBrowser::ViewEditBook(int book) {
    if (CallInProgress(ctx_)) {
        StopMessage(ctx_.prompter);
        return;
    }
    if (!FileExists(BookFileNameOf(book))) {
        ctx_.prompter.Inform(QStringLiteral("No Book") + QString::number(book) +
                             QStringLiteral(" File exists.") + kCr + kCr +
                             QStringLiteral("You must create it first with 'Addr Book Utils' "
                                            "under 'Addr Book Utils'."));
        return;
    }
    if (names_.SelectName(book, SelectMode::View, BookCaption(book))) editor_.Open(book);
    CloseViewedBook(book);
}

void BookBrowser::SelectForDialing(int book) {
    if (CallInProgress(ctx_)) {
        StopMessage(ctx_.prompter);
        return;
    }
    if (names_.SelectName(book, SelectMode::Dial, BookCaption(book))) {
        HandOver(ctx_);
    } else {
        names_.RefreshSelection();
    }
    BookFiles(ctx_).CloseBook();
}

void BookBrowser::EditSelectedEntry() {
    int book = 0;
    {
        // The block ends the busy cursor before the modal editor opens. The book number is copied
        // out of it, and ChosenBook 0 after the refresh means there is no entry to open.
        BusyCursor busy(ctx_.prompter);
        names_.RefreshSelection();
        if (ctx_.selection.ChosenBook == 0) return;
        book = ctx_.selection.SelectedBook;
    }
    editor_.Open(book);
    CloseViewedBook(book);
}

void BookBrowser::StepSelected(int direction) {
    if (CallInProgress(ctx_)) {
        StopMessage(ctx_.prompter);
        return;
    }
    const int book = ctx_.selection.SelectedBook;
    if (!ctx_.main.EntryShown || book == 0) return;
    // The list must be the selected entry's book, with the entry in it.
    SelectNameModel& list = names_.selectName();
    if (list.listBook() != book || list.position() < 0) {
        names_.RefreshSelection();
        if (ctx_.selection.ChosenBook == 0) return;
    }
    // ReadCurrent runs only after a successful step. If either fails, the chosen entry stays as it
    // was and nothing is handed over; otherwise the new position is stored before HandOver.
    if (names_.StepList(direction) && names_.ReadCurrent()) {
        ctx_.selection.ChosenBook = book;
        ctx_.selection.ChosenPosition = list.position();
        HandOver(ctx_);
    }
    BookFiles(ctx_).CloseBook();
}
