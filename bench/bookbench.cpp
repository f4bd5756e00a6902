// The whole-book operations, driven through the program's own code with its
// real list windows and its real printer (into a PDF file); only the answers
// a person gives (which names, which fields, Yes/No) are scripted.
#include <QCoreApplication>
#include <QFile>
#include <memory>

#include "base/appcontext.h"
#include "base/bookfiles.h"
#include "base/messagecontrol.h"
#include "bench.h"
#include "books/bookimport.h"
#include "books/booksession.h"
#include "books/bookutils.h"
#include "books/importfile.h"
#include "books/listings.h"
#include "books/selectnameswindow.h"
#include "books/selectnamewindow.h"
#include "datasets.h"
#include "fakeclock.h"
#include "platform/qtprinter.h"
#include "scriptedprompter.h"

namespace {

using Answer = Prompter::Answer;

// The real Select Name window, filled and painted, then left with Cancel.
struct ShownSelectName : SelectNameView {
    SelectNameWindow window;
    void Run(SelectNameModel& model) override {
        window.Load(model);
        window.show();
        QCoreApplication::processEvents();
        window.reject();
    }
};
// The real Select Names window, filled and painted; `step` is the person's
// choice.
struct ShownSelectNames : SelectNamesView {
    SelectNamesWindow window;
    std::function<void(SelectNamesModel&)> step;
    void Run(SelectNamesModel& model) override {
        window.Load(model);
        window.show();
        QCoreApplication::processEvents();
        if (step)
            step(model);
        else
            model.Cancel();
        window.hide();
    }
};
struct BookSelectorWindow : BookSelectorView {
    int Choose() override { return -1; }
};
struct AddressBookWindow : AddressBookView {
    void Run(AddressBookEditor&) override {}
    void ShowFields() override {}
    void Focus(EntryControl) override {}
    void Close() override {}
};
// The search form as a person fills it in.
struct InputDataWindow : InputDataView {
    void Run(InputDataEditor& editor) override {
        if (step) step(editor);
    }
    void ShowFields() override {}
    void Focus(EntryControl) override {}
    void Close() override {}
    std::function<void(InputDataEditor&)> step;
};
struct ListWindow : EntryListView {
    bool Run(ListKind, EntryLists&) override { return false; }
};
struct MessageWindow : MessageView {
    MessageResult Show(const QString&, bool) override { return {}; }
};
struct CopyBookWindow : CopyBookView {
    std::optional<CopyChoice> Choose(const std::array<bool, 5>&,
                                     const std::function<bool(CopyChoice)>&) override {
        return std::nullopt;
    }
};
struct FieldsWindow : SelectionListView {
    quint32 ChooseFields(const SelectionListRequest&) override { return mask; }
    quint32 mask = 0;
};

// The program state and the book code over those windows, in a data
// directory of its own.
struct Books {
    WorkDir work;
    ScriptedPrompter prompter;
    FakeClock clock;
    AppContext ctx{prompter, clock};
    MessageWindow messageWindow;
    MessageControl messages{ctx.ini, prompter, messageWindow};
    ShownSelectName selectName;
    ShownSelectNames selectNames;
    BookSelectorWindow bookSelector;
    AddressBookWindow addressBook;
    InputDataWindow inputData;
    ListWindow lists;
    BookSession session{
        ctx, messages,
        BookViews{selectName, selectNames, bookSelector, addressBook, inputData, lists}};
    CopyBookWindow copyBook;
    BookUtils utils{ctx, session.names(), copyBook};
    FieldsWindow fields;
    QtPrinter printer{ctx.ini};

    Books() {
        // Printing goes into a PDF file, whatever printers the machine has.
        ctx.ini.Write(QtPrinter::kSection, QtPrinter::kPdfKey, QStringLiteral("print.pdf"));
    }
    void PlaceBook(int book, int names) {
        BookFiles(ctx).CloseBook();
        work.Place(DataSets::Get().BookFile(names), BookFileNameOf(book));
    }
    void WriteSettingsRecords() {  // book 1 holds the listing's settings record
        QFile settings(work.Path() + QStringLiteral("/") + BookFileNameOf(1));
        settings.open(QIODevice::WriteOnly);
        settings.write(BookRecord().ToBytes() + BookRecord().ToBytes());
    }
};

QByteArray Bytes(const QString& name) {
    QFile f(name);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

struct RowMaker {
    Rows& rows;
    long n;
    std::shared_ptr<Books> b = std::make_shared<Books>();
    std::shared_ptr<QByteArray> written = std::make_shared<QByteArray>();

    Row& Add(const std::string& operation, double inputBytes) {
        Row row;
        row.operation = operation;
        row.size = std::to_string(n);
        row.dir = b->work.Path();
        row.inputBytes = inputBytes;
        row.op.name = operation;
        rows.push_back(std::move(row));
        return rows.back();
    }
    // A read-only operation's floor: its input files read.
    void ReadOnly(Row& row, QStringList files) {
        row.floor = {"read", {}, [files](Measure&) { return ReadFloor(files); }, {}};
    }
    // A rewrite's floor: its input read and what it wrote written again to
    // new files, made durable when the operation makes its file durable.
    void Rewrite(Row& row, QStringList inputs, QStringList outputs, Sync sync) {
        auto w = written;
        row.floor = {
            FloorName(sync),
            {},
            [inputs, w, sync](Measure&) { return ReadFloor(inputs) && WriteFloor(*w, sync); },
            RemoveFloorFiles};
        row.learn = [w, outputs, dir = b->work.Path()] {
            w->clear();
            for (const QString& o : outputs) *w += Bytes(dir + QStringLiteral("/") + o);
        };
    }
    // cp of the book to a new name, as a command that moves the same bytes.
    void CpBook(Row& row) {
        const QString book = DataSets::Get().BookFile(static_cast<int>(n));
        row.commands.push_back(CommandStep("cp", [book] {
            return QStringList{QStringLiteral("cp"), book, QStringLiteral("{out}")};
        }));
    }
};

void AddRows(Rows& rows, long n) {
    const QString bookFile = DataSets::Get().BookFile(static_cast<int>(n));
    const double bookBytes = double(n) * BookRecord::kSize;

    {  // Opening a book: its names read, sorted, indexed and shown in the list.
        RowMaker m{rows, n};
        auto b = m.b;
        b->PlaceBook(2, static_cast<int>(n));
        Row& row = m.Add("OpenBook+SelectName list", bookBytes);
        row.op.before = [b] { BookFiles(b->ctx).CloseBook(); };
        row.op.run = [b](Measure&) {
            b->session.names().SelectName(2, SelectMode::View, QStringLiteral("View Name"));
            return b->session.names().selectName().list().Count() > 0;
        };
        m.ReadOnly(row, {bookFile});
    }

    // Searching names, cities and a name that is nowhere.
    static const char* kSearchRows[3] = {"SearchBooks name", "SearchBooks city",
                                         "SearchBooks absent name"};
    for (int p = 0; p < 3; ++p) {
        RowMaker m{rows, n};
        auto b = m.b;
        b->PlaceBook(2, static_cast<int>(n));
        b->session.search().SetTransfers(b->utils.TransferHooks());
        const QString pattern = QString::fromLatin1(DataSets::kSearchPatterns[p]);
        Row& row = m.Add(kSearchRows[p], bookBytes);
        row.op.before = [b, p, pattern] {
            b->inputData.step = [p, pattern](InputDataEditor& e) {
                e.Edit(p == 1 ? EntryField::City : EntryField::Name, pattern);
                e.Done();
            };
            b->prompter.replies.clear();
            b->prompter.shown.clear();
            b->prompter.Next(Answer::Cancel);  // the matches stay where they are
        };
        row.op.run = [b](Measure&) {
            b->session.search().SearchBooks(2);
            return !b->prompter.shown.empty();
        };
        m.ReadOnly(row, {bookFile});
        row.commands.push_back(CommandStep("grep -c", [bookFile, pattern] {
            return QStringList{QStringLiteral("grep"), QStringLiteral("-c"), pattern, bookFile};
        }));
    }

    {  // 1 000 names of the full book deleted (as many in proportion of a
       // smaller one), and the book compacted.
        RowMaker m{rows, n};
        auto b = m.b;
        const int k = std::max(1, static_cast<int>(n * 1000 / 32765));
        const int names = static_cast<int>(n);
        Row& row = m.Add("DeleteNames+CompactBook", bookBytes);
        row.op.before = [b, names, k] {
            b->PlaceBook(2, names);
            b->selectNames.step = [names, k](SelectNamesModel& model) {
                for (int i = 0; i < k; ++i)
                    model.SetSelected(static_cast<int>(static_cast<long>(i) * names / k), true);
                model.Ok();
            };
            b->prompter.replies.clear();
            b->prompter.Next(Answer::Yes);
        };
        row.op.run = [b, names, k](Measure&) {
            b->utils.DeleteNames(2);
            return QFile(BookFileNameOf(2)).size() == qint64(names - k) * BookRecord::kSize;
        };
        m.Rewrite(row, {bookFile}, {BookFileNameOf(2)}, Sync::FileAndDirectory);
        m.CpBook(row);
    }

    for (const bool duplicates : {false, true}) {
        RowMaker m{rows, n};
        auto b = m.b;
        const int names = static_cast<int>(n);
        b->PlaceBook(2, names);
        Row& row = m.Add(duplicates ? "TransferBook onto same (all No)" : "TransferBook into empty",
                         bookBytes);
        row.op.before = [b, names, duplicates] {
            b->selectNames.step = [](SelectNamesModel& model) {
                model.SelectAll();
                model.Ok();
            };
            b->prompter.replies.clear();
            b->prompter.shown.clear();
            if (duplicates) {
                b->PlaceBook(3, names);
                for (int i = 0; i < names; ++i) b->prompter.Next(Answer::No);
            } else {
                BookFiles(b->ctx).CloseBook();
                QFile::remove(BookFileNameOf(3));
            }
        };
        row.op.run = [b](Measure&) {
            return b->utils.transfer().TransferBook(2, 3) == TransferResult::Done;
        };
        if (duplicates) {
            // Nothing is written: both books read.
            m.ReadOnly(row, {bookFile, bookFile});
        } else {
            m.Rewrite(row, {bookFile}, {BookFileNameOf(3)}, Sync::FileAndDirectory);
            m.CpBook(row);
        }
    }

    {  // "&Restore to" an empty book: the saved book's names go there and
       // the saved book is deleted.
        RowMaker m{rows, n};
        auto b = m.b;
        const int names = static_cast<int>(n);
        Row& row = m.Add("RestoreBook", bookBytes);
        row.op.before = [b, names] {
            b->PlaceBook(BookUtils::kSavedBook, names);
            QFile::remove(BookFileNameOf(3));
        };
        row.op.run = [b](Measure&) { return b->utils.RestoreBook(3); };
        m.Rewrite(row, {bookFile}, {BookFileNameOf(3)}, Sync::FileAndDirectory);
        m.CpBook(row);
    }

    {  // An import file of every field into an empty book.
        RowMaker m{rows, n};
        auto b = m.b;
        const QString importFile = DataSets::Get().ImportFile(static_cast<int>(n));
        const qint64 expected = qint64(n) * BookRecord::kSize;
        b->work.Place(importFile, QStringLiteral("Import.txt"));
        auto importer = std::make_shared<BookImport>(b->ctx, b->fields);
        b->fields.mask = (1u << ImportFile::kMaskBits) - 1;
        Row& row = m.Add("ImportBook", static_cast<double>(QFile(importFile).size()));
        row.op.before = [b] {
            BookFiles(b->ctx).CloseBook();
            QFile::remove(BookFileNameOf(3));
            b->prompter.replies.clear();
            b->prompter.Type(QStringLiteral("Import.txt"));
        };
        row.op.run = [b, importer, expected](Measure&) {
            importer->ImportBook(3);
            return QFile(BookFileNameOf(3)).size() == expected;
        };
        m.Rewrite(row, {importFile}, {BookFileNameOf(3)}, Sync::FileAndDirectory);
        row.commands.push_back(CommandStep("cp", [importFile] {
            return QStringList{QStringLiteral("cp"), importFile, QStringLiteral("{out}")};
        }));
    }

    // The listings: to a file in blocks or one line a name, and printed.
    struct Listing {
        const char* name;
        ListOutput output;
        bool oneLine;
        const char* file;
    };
    for (const Listing& l :
         {Listing{"ListBook block to file", ListOutput::File, false, "list.txt"},
          Listing{"ListBook one line to file", ListOutput::File, true, "list.txt"},
          Listing{"ListBook printed to PDF", ListOutput::Printer, false, "print.pdf"}}) {
        RowMaker m{rows, n};
        auto b = m.b;
        b->WriteSettingsRecords();
        b->PlaceBook(2, static_cast<int>(n));
        auto listings = std::make_shared<Listings>(b->ctx, b->messages, b->printer, b->fields);
        b->fields.mask = ListField::kAll;
        const QString file = QString::fromLatin1(l.file);
        Row& row = m.Add(l.name, bookBytes);
        row.op.before = [b, l] {
            b->prompter.replies.clear();
            b->prompter.shown.clear();
            if (l.output == ListOutput::File) b->prompter.Type(QStringLiteral("list.txt"));
        };
        row.op.run = [b, listings, l, file](Measure&) {
            listings->ListBook(2, l.output, l.oneLine);
            return QFile(file).size() > 0;
        };
        row.op.after = [file] { QFile::remove(file); };  // each run writes a new file
        // A listing to a file is saved; a printed one goes through work files.
        m.Rewrite(row, {bookFile}, {file},
                  l.output == ListOutput::File ? Sync::FileAndDirectory : Sync::Directory);
        m.CpBook(row);
    }
}

}  // namespace

void AddBookRows(Rows& rows, const Options& options) {
    for (long n : kBookSizes)
        if (options.allSizes || n == kBookSizes.back()) AddRows(rows, n);
}
