/*
 * Loads a book's names into a list for a window and turns the chosen row back into a record.
 * ReadNames fills both the texts for the list and the shared ctx_.book.nameIndex in one walk.
 * ReadCurrent then looks up the current row's text in that index and reads the record into
 * ctx_.book.Buffer. Single and multiple choice share the one index, so the latest load decides
 * which book's names it can find.
 */
#include "books/nameselection.h"

#include "base/appcontext.h"
#include "base/bookfiles.h"
#include "base/constants.h"
#include "books/selectedentry.h"
#include "platform/files.h"

namespace {

QString BookCaption(int book) {
    return QStringLiteral("Book ") + QString::number(book);
}

}  // namespace

NameSelection::NameSelection(AppContext& ctx, SelectNameView& selectName,
                             SelectNamesView& selectNames, BookSelectorView& bookSelector)
    : ctx_(ctx),
      selectNameView_(selectName),
      selectNamesView_(selectNames),
      bookSelectorView_(bookSelector) {}

std::optional<NameTexts> NameSelection::ReadNames(int book, int first, int n) {
    BookFiles files(ctx_);
    NameIndex& index = ctx_.book.nameIndex;
    index.Clear();
    NameTexts names;
    // Only the name and RecNo of each record, read a block at a time:
    // decoding every field, or a read per record, made a full book slow to list.
    QString name;
    qint16 recNo = 0;
    // Widened before multiplying, so the product is not computed as an int.
    names.Reserve(n, qsizetype(n) * BookRecord::kNameWidth);
    index.Reserve(n, qsizetype(n) * BookRecord::kNameWidth);
    // Both ends count: first 101 and n 3 walk records 101 to 103. The index takes the number
    // stored inside the record, not the one the walk passes.
    const bool read = files.Walk(first, first + n - 1, [&](int, QByteArrayView bytes) {
        BookRecord::NameAndRecNo(bytes, &name, &recNo);
        names.Append(QStringView(name).trimmed());
        index.Add(name, recNo);
        return true;
    });
    // The index was already cleared and may be partly filled at this point, so the earlier list
    // can no longer rely on it.
    if (!read) return std::nullopt;
    return names;
}

bool NameSelection::SelectName(int book, SelectMode mode, const QString& caption) {
    // Viewing leaves the call state alone; other modes clear what an earlier entry set.
    if (mode != SelectMode::View) {
        ctx_.call.SpecialOn = false;
        ctx_.call.PauseDigit = 0;
    }
    BookFiles files(ctx_);
    selectName_.SetPosition(-1);
    if (ctx_.book.OpenBookNo != book && !files.OpenBook(book)) return false;
    const int n = files.NameCount(book);
    const int first = BookFiles::FirstNameRecord(book);
    if (n < 1) {
        ctx_.prompter.Inform(QStringLiteral("There are no records in this file.") + kCr + kCr +
                             QStringLiteral("Select 'File' and 'Addr Book Utils' from menu."));
        files.CloseBook();
        // An empty book 2, 3 or 4 loses its file, while book 1, which also holds settings, keeps
        // it. The book is closed first so the file is not removed while open.
        if (book >= 2 && book <= 4) {
            RemoveFile(BookFileNameOf(book));
            files.RefreshBookCommands();
        }
        return false;
    }
    std::optional<NameTexts> names = ReadNames(book, first, n);
    if (!names) return false;
    selectName_.Load(std::move(*names), caption, book);
    selectNameView_.Run(selectName_);
    if (selectName_.result() != SelectNameModel::Result::Chosen || selectName_.position() < 0) {
        selectName_.SetPosition(-1);
        return false;
    }
    if (!ReadCurrent()) return false;
    // Set only after the record was read, so a cancel or a failed read keeps the earlier choice.
    ctx_.selection.ChosenBook = book;
    ctx_.selection.ChosenPosition = selectName_.position();
    // Works on the buffer ReadCurrent has just filled, so it cannot come earlier.
    if (mode == SelectMode::Dial) ApplyDialSpecials(ctx_, ctx_.book.Buffer);
    return true;
}

// The lookup goes by text, so of several entries with the same name it reads the first one added
// to the index, whichever row is current.
bool NameSelection::ReadCurrent() {
    const int book = selectName_.listBook();
    const std::optional<qint16> recNo = ctx_.book.nameIndex.Find(selectName_.CurrentText());
    if (book == 0 || !recNo) return false;
    BookFiles files(ctx_);
    if (ctx_.book.OpenBookNo != book && !files.OpenBook(book)) return false;
    return files.Read(*recNo, ctx_.book.Buffer);
}

std::optional<int> NameSelection::ListBook(int book) {
    BookFiles files(ctx_);
    if (ctx_.book.OpenBookNo != book && !files.OpenBook(book)) return std::nullopt;
    const int n = files.NameCount(book);
    std::optional<NameTexts> names = ReadNames(book, BookFiles::FirstNameRecord(book), n);
    if (!names) return std::nullopt;
    selectName_.Load(std::move(*names), BookCaption(book), book);
    return n;
}

// Returns nothing when the book cannot be opened or read, but a range with n = 0 when it is merely
// empty and the user has been told.
std::optional<NameRange> NameSelection::ListNamesForChoice(int book) {
    BookFiles files(ctx_);
    if (ctx_.book.OpenBookNo != book && !files.OpenBook(book)) return std::nullopt;
    selectNames_.Reset();
    NameRange range{BookFiles::FirstNameRecord(book), files.NameCount(book)};
    if (range.n < 1) {
        // ReadNames is not reached on this path, so the names of the book listed before are
        // dropped here.
        ctx_.book.nameIndex.Clear();
        ctx_.prompter.Inform(QStringLiteral("There are no records in this file."));
        return NameRange{range.first, 0};
    }
    std::optional<NameTexts> names = ReadNames(book, range.first, range.n);
    if (!names) return std::nullopt;
    selectNames_.Load(std::move(*names));
    return range;
}

bool NameSelection::ChooseNames(const QString& caption, const QString& okCaption) {
    selectNames_.caption = caption;
    selectNames_.okCaption = okCaption;
    selectNamesView_.Run(selectNames_);
    // Accepting with no name selected counts as a cancel.
    return selectNames_.accepted() && selectNames_.SelectedCount() > 0;
}

void NameSelection::RefreshSelection() {
    SelectionState& selection = ctx_.selection;
    const int book = selection.SelectedBook;
    // A book whose file has gone has no entry to come back to; opening it
    // would only make an empty file again.
    if (!ctx_.main.EntryShown || book < 1 || book > 4 || !FileExists(BookFileNameOf(book))) {
        ClearSelection(ctx_);
        return;
    }
    const QString name = selection.DialRecord.Name.trimmed();
    // This tests whether the listing worked, not its count: an empty book's 0 passes, and the
    // failed name lookup catches it.
    if (!ListBook(book) || !ctx_.book.nameIndex.Find(name)) {
        ClearSelection(ctx_);
        return;
    }
    // The remembered position, unless names added or deleted before it have
    // moved the entry.
    const SortedNameList& list = selectName_.list();
    int position = selection.ChosenPosition;
    // If the entry was at 5 and a name was added before it, row 5 now shows another name and the
    // search finds row 6. A row that still matches is kept, which matters when a name occurs
    // twice.
    if (position < 0 || position >= list.Count() || list.Text(position) != name)
        position = list.Find(name);
    selectName_.SetPosition(position);
    if (!ReadCurrent()) {
        ClearSelection(ctx_);
        return;
    }
    selection.ChosenBook = book;
    selection.ChosenPosition = position;
    ctx_.main.bookLabel = QStringLiteral("book ") + QString::number(book);
    ctx_.Refresh();
}

int NameSelection::ChooseBook() {
    return bookSelectorView_.Choose();
}

// Moves the position and returns the record number, leaving the reading to the caller. With 10
// rows, stepping by 1 from row 9 gives 10, so it beeps and stays on 9.
std::optional<qint16> NameSelection::StepList(int direction) {
    const int position = selectName_.position() + direction;
    if (position < 0 || position >= selectName_.list().Count()) {
        ctx_.prompter.Beep();
        return std::nullopt;
    }
    selectName_.SetPosition(position);
    return ctx_.book.nameIndex.Find(selectName_.CurrentText());
}
