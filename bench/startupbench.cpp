// Start-up with four full books against an empty Qt window: each as a whole
// process (loading Qt and the libraries counts), and the program's own
// start-up path again inside this process, where only its own work counts.
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QFile>
#include <QStringList>
#include <QWidget>

#include "base/bookfiles.h"
#include "datasets.h"
#include "reference.h"
#include "startonce.h"

namespace {

constexpr int kFullBook = 32765;

// A data directory whose four books are full: a first start makes book 1
// with its settings records, and the names follow them.
bool MakeFourFullBooks(const WorkDir& work) {
    if (!StartOnce(work.Path())) return false;
    QFile book1(BookFileNameOf(1));
    QFile names(DataSets::Get().BookFile(kFullBook));
    if (!book1.open(QIODevice::Append) || !names.open(QIODevice::ReadOnly)) return false;
    const QByteArray bytes = names.readAll();
    if (bytes.size() != qint64(kFullBook) * BookRecord::kSize || book1.write(bytes) < 0)
        return false;
    book1.close();
    for (int book = 2; book <= 4; ++book)
        work.Place(DataSets::Get().BookFile(kFullBook), BookFileNameOf(book));
    return true;
}

// The start probe as a whole process, with `mode` ("" for the program).
void RunProbe(benchmark::State& state, const char* mode) {
    QStringList argv{QStringLiteral(VOKATEL_STARTPROBE)};
    if (*mode) argv << QString::fromLatin1(mode);
    for (auto _ : state)
        if (!RunCommand(argv)) state.SkipWithError("start probe failed");
}

void StartUpProcess(benchmark::State& state) {
    WorkDir work;
    if (!MakeFourFullBooks(work)) {
        state.SkipWithError("four full books not made");
        return;
    }
    RunProbe(state, "");
}

void EmptyWindowProcess(benchmark::State& state) {
    RunProbe(state, "--empty");
}
void TextWindowProcess(benchmark::State& state) {
    RunProbe(state, "--text");
}

void StartUpInProcess(benchmark::State& state) {
    WorkDir work;
    if (!MakeFourFullBooks(work)) {
        state.SkipWithError("four full books not made");
        return;
    }
    for (auto _ : state)
        if (!StartOnce(work.Path())) state.SkipWithError("start-up failed");
}

void EmptyWindowInProcess(benchmark::State& state) {
    for (auto _ : state) {
        QWidget window;
        window.resize(400, 300);
        window.show();
        QCoreApplication::processEvents();
        benchmark::DoNotOptimize(window.isVisible());
    }
}

}  // namespace

BENCHMARK(StartUpProcess)->Name("Op:StartUp_four_full_books")->Unit(benchmark::kMillisecond);
BENCHMARK(EmptyWindowProcess)->Name("Ref:qt_window")->Unit(benchmark::kMillisecond);
BENCHMARK(TextWindowProcess)->Name("Ref:qt_window_text")->Unit(benchmark::kMillisecond);
BENCHMARK(StartUpInProcess)->Name("Op:StartUp_in_process")->Unit(benchmark::kMillisecond);
BENCHMARK(EmptyWindowInProcess)->Name("Ref:qt_window_in_process")->Unit(benchmark::kMillisecond);
