// The whole-book operations on books of 1 000, 8 000 and 32 765 names, driven
// through the core with scripted windows as the tests drive them.
#include <benchmark/benchmark.h>

#include <QFile>
#include <deque>

#include "base/appcontext.h"
#include "base/bookfiles.h"
#include "base/messagecontrol.h"
#include "books/bookimport.h"
#include "books/booksession.h"
#include "books/bookutils.h"
#include "books/importfile.h"
#include "books/listings.h"
#include "datasets.h"
#include "fakeclock.h"
#include "platform/printer.h"
#include "scriptedprompter.h"

namespace {

using Answer = Prompter::Answer;

// Windows that do what the current step says, or what "&Cancel" does.
struct SelectNameWindow : SelectNameView {
    void Run(SelectNameModel& model) override { model.Cancel(); }
};
struct SelectNamesWindow : SelectNamesView {
    void Run(SelectNamesModel& model) override {
        if (step)
            step(model);
        else
            model.Cancel();
    }
    std::function<void(SelectNamesModel&)> step;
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

// A printer that counts the lines and keeps none: what is measured is the
// listing's memory, not a recording of its pages.
struct CountingPrinter : Printer {
    bool Begin(PageOrientation, const PrintFont&, QString*) override { return true; }
    void PrintLine(const QString&) override { ++lines; }
    void NewPage() override {}
    void PrintAt(int, int, const QString&, const PrintFont&) override {}
    bool End(QString*) override { return true; }
    QString Destination() const override { return QStringLiteral("bench"); }
    bool PrintsToFile() const override { return false; }
    long lines = 0;
};

// The program state and the book core over the scripted windows.
struct Books {
    WorkDir work;
    ScriptedPrompter prompter;
    FakeClock clock;
    AppContext ctx{prompter, clock};
    MessageWindow messageWindow;
    MessageControl messages{ctx.ini, prompter, messageWindow};
    SelectNameWindow selectName;
    SelectNamesWindow selectNames;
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
    CountingPrinter printer;

    void PlaceBook(int book, int names) {
        BookFiles(ctx).CloseBook();
        work.Place(DataSets::Get().BookFile(names), BookFileNameOf(book));
    }
    void Drop(const QString& name) { QFile::remove(name); }
    void Check(bool ok, benchmark::State& state, const char* what) {
        if (!ok) state.SkipWithError(what);
    }
};

int Names(const benchmark::State& state) {
    return static_cast<int>(state.range(0));
}

void OpenBook(benchmark::State& state) {
    Books b;
    b.PlaceBook(2, Names(state));
    for (auto _ : state) {
        const std::optional<int> n = b.session.names().ListBook(2);
        b.Check(n && *n == Names(state), state, "listing failed");
    }
}

void SearchBooks(benchmark::State& state) {
    Books b;
    b.PlaceBook(2, Names(state));
    b.session.search().SetTransfers(b.utils.TransferHooks());
    const QString pattern = QString::fromLatin1(DataSets::kSearchPatterns[state.range(1)]);
    for (auto _ : state) {
        b.inputData.step = [&](InputDataEditor& e) {
            e.Edit(state.range(1) == 1 ? EntryField::City : EntryField::Name, pattern);
            e.Done();
        };
        b.prompter.Next(Answer::Cancel);  // the matches stay where they are
        b.session.search().SearchBooks(2);
        b.prompter.replies.clear();
    }
}

void DeleteNames(benchmark::State& state) {
    Books b;
    const int n = Names(state);
    // 1 000 names of the full book, as many in proportion of the smaller ones.
    const int k = std::max(1, n * 1000 / 32765);
    b.selectNames.step = [n, k](SelectNamesModel& m) {
        for (int i = 0; i < k; ++i)
            m.SetSelected(static_cast<int>(static_cast<long>(i) * n / k), true);
        m.Ok();
    };
    for (auto _ : state) {
        state.PauseTiming();
        b.PlaceBook(2, n);
        b.prompter.Next(Answer::Yes);
        state.ResumeTiming();
        b.utils.DeleteNames(2);
    }
}

void Transfer(benchmark::State& state, bool duplicates) {
    Books b;
    const int n = Names(state);
    b.PlaceBook(2, n);
    b.selectNames.step = [](SelectNamesModel& m) {
        m.SelectAll();
        m.Ok();
    };
    for (auto _ : state) {
        state.PauseTiming();
        if (duplicates) {
            b.PlaceBook(3, n);
            for (int i = 0; i < n; ++i) b.prompter.Next(Answer::No);
        } else {
            b.Drop(BookFileNameOf(3));
        }
        b.prompter.shown.clear();
        state.ResumeTiming();
        const TransferResult r = b.utils.transfer().TransferBook(2, 3);
        b.Check(r == TransferResult::Done, state, "transfer not done");
    }
}
void TransferIntoEmpty(benchmark::State& state) {
    Transfer(state, false);
}

// "&Restore to" an empty book: the saved book's names go there and the saved
// book is deleted.
void RestoreBook(benchmark::State& state) {
    Books b;
    const int n = Names(state);
    for (auto _ : state) {
        state.PauseTiming();
        b.PlaceBook(BookUtils::kSavedBook, n);
        b.Drop(BookFileNameOf(3));
        state.ResumeTiming();
        b.Check(b.utils.RestoreBook(3), state, "restore failed");
    }
}
void TransferOntoSame(benchmark::State& state) {
    Transfer(state, true);
}

void ImportBook(benchmark::State& state) {
    Books b;
    const int n = Names(state);
    b.work.Place(DataSets::Get().ImportFile(n), QStringLiteral("Import.txt"));
    BookImport importer(b.ctx, b.fields);
    b.fields.mask = (1u << ImportFile::kMaskBits) - 1;
    for (auto _ : state) {
        state.PauseTiming();
        BookFiles(b.ctx).CloseBook();
        b.Drop(BookFileNameOf(3));
        b.prompter.replies.clear();
        b.prompter.Type(QStringLiteral("Import.txt"));
        state.ResumeTiming();
        importer.ImportBook(3);
    }
    b.Check(QFile(BookFileNameOf(3)).size() == qint64(n) * BookRecord::kSize, state,
            "import incomplete");
}

void ListBook(benchmark::State& state, ListOutput output, bool oneLine) {
    Books b;
    const int n = Names(state);
    {  // book 1 holds the listing's settings record
        QFile settings(BookFileNameOf(1));
        settings.open(QIODevice::WriteOnly);
        settings.write(BookRecord().ToBytes() + BookRecord().ToBytes());
    }
    b.PlaceBook(2, n);
    Listings listings(b.ctx, b.messages, b.printer, b.fields);
    b.fields.mask = ListField::kAll;
    long above = 0;  // the most the listing took above the program before it
    for (auto _ : state) {
        state.PauseTiming();
        b.Drop(QStringLiteral("list.txt"));
        b.printer.lines = 0;
        b.prompter.replies.clear();
        if (output == ListOutput::File) b.prompter.Type(QStringLiteral("list.txt"));
        ResetPeakResident();
        const long idle = ResidentKb();
        state.ResumeTiming();
        listings.ListBook(2, output, oneLine);
        state.PauseTiming();
        above = std::max(above, PeakResidentKb() - idle);
        state.ResumeTiming();
    }
    state.counters["peak_over_idle_x_file"] =
        static_cast<double>(above) * 1024.0 / (double(n) * BookRecord::kSize);
}
void ListBlock(benchmark::State& state) {
    ListBook(state, ListOutput::File, false);
}
void ListOneLine(benchmark::State& state) {
    ListBook(state, ListOutput::File, true);
}
void ListPages(benchmark::State& state) {
    ListBook(state, ListOutput::Printer, false);
}

void BookArgs(benchmark::internal::Benchmark* b) {
    for (long n : kBookSizes) b->Arg(n);
    b->Unit(benchmark::kMillisecond);
}
void SearchArgs(benchmark::internal::Benchmark* b) {
    for (long n : kBookSizes)
        for (long p = 0; p < 3; ++p) b->Args({n, p});
    b->Unit(benchmark::kMillisecond);
}

}  // namespace

// The label names the reference the operation is compared with.
BENCHMARK(OpenBook)->Name("Op:OpenBook")->Apply(BookArgs);
BENCHMARK(SearchBooks)->Name("Op:SearchBooks")->Apply(SearchArgs);
BENCHMARK(DeleteNames)->Name("Op:DeleteNames+CompactBook")->Apply(BookArgs);
BENCHMARK(TransferIntoEmpty)->Name("Op:TransferBook_empty")->Apply(BookArgs);
BENCHMARK(TransferOntoSame)->Name("Op:TransferBook_duplicates")->Apply(BookArgs);
BENCHMARK(RestoreBook)->Name("Op:RestoreBook")->Apply(BookArgs);
BENCHMARK(ImportBook)->Name("Op:ImportBook")->Apply(BookArgs);
BENCHMARK(ListBlock)->Name("Op:ListBook_block")->Apply(BookArgs);
BENCHMARK(ListOneLine)->Name("Op:ListBook_oneline")->Apply(BookArgs);
BENCHMARK(ListPages)->Name("Op:ListBook_pages")->Apply(BookArgs);
