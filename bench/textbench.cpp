// The call log, the appointment book and the help file at their limits.
#include <benchmark/benchmark.h>

#include <QFile>

#include "appointments/appointmentbook.h"
#include "base/appcontext.h"
#include "base/messagecontrol.h"
#include "datasets.h"
#include "dialer/loglines.h"
#include "dialer/logpages.h"
#include "dialer/logutils.h"
#include "extras/helptopics.h"
#include "fakeclock.h"
#include "memoryclipboard.h"
#include "platform/codec.h"
#include "platform/files.h"
#include "recordinglauncher.h"
#include "recordingprinter.h"
#include "scriptedprompter.h"

namespace {

struct MessageWindow : MessageView {
    MessageResult Show(const QString&, bool) override { return {}; }
};

void SortLogByName(benchmark::State& state) {
    WorkDir work;
    work.Place(DataSets::Get().LogFile(static_cast<int>(state.range(0))), LogFileNameOf(2));
    ScriptedPrompter prompter;
    FakeClock clock;
    AppContext ctx{prompter, clock};
    ctx.settings.SortLogsByName = true;
    MessageWindow window;
    MessageControl messages{ctx.ini, prompter, window};
    RecordingLauncher launcher;
    RecordingPrinter printer;
    LogUtils utils(ctx, launcher, messages, printer);
    for (auto _ : state) {
        QString path = LogFileNameOf(2);
        if (!utils.SortLogByName(path)) state.SkipWithError("sort failed");
    }
}

// The page file of a printed log: read, paged, written.
void PrintLogPages(benchmark::State& state) {
    WorkDir work;
    work.Place(DataSets::Get().LogFile(static_cast<int>(state.range(0))), LogFileNameOf(2));
    for (auto _ : state) {
        QByteArray bytes;
        if (!ReadWholeFile(LogFileNameOf(2), &bytes)) state.SkipWithError("read failed");
        const QStringList lines = Ansi::Decode(bytes).split(QStringLiteral("\r\n"));
        const QStringList pages = LogPages(lines, false);
        if (!WriteFileAtomically(LogUtils::kPageFile,
                                 Ansi::Encode(pages.join(QStringLiteral("\r\n")))))
            state.SkipWithError("write failed");
    }
}

struct Appointments {
    WorkDir work;
    ScriptedPrompter prompter;
    MemoryClipboard clipboard;
    AppointmentBook book;
    std::vector<int> days;
    Appointments() {
        work.Place(DataSets::Get().ApptFile(), AppointmentBook::FileNameOf(1));
        book.OpenApptBook(1, 46000, prompter);
        days = book.EntryDays();
    }
};

void SplitAtDay(benchmark::State& state) {
    Appointments a;
    size_t i = 0;
    for (auto _ : state) {
        // Days spread over the book, as the calendar is clicked.
        if (!a.book.SplitAtDay(a.days[(i += 97) % a.days.size()], a.prompter))
            state.SkipWithError("split refused");
    }
    state.counters["chars"] = static_cast<double>(a.book.Text().size());
}

void StoreDay(benchmark::State& state) {
    Appointments a;
    size_t i = 0;
    for (auto _ : state) {
        a.book.SetBoxText(a.book.BoxText());
        if (!a.book.StoreDay(a.days[(i += 97) % a.days.size()], a.prompter, a.clipboard))
            state.SkipWithError("store refused");
    }
}

void FindText(benchmark::State& state) {
    Appointments a;
    const QString needle = QString::fromLatin1(DataSets::kApptNeedle);
    for (auto _ : state) {
        const auto hit = a.book.FindText(needle, 0);
        if (!hit) state.SkipWithError("not found");
        benchmark::DoNotOptimize(hit);
    }
}

void HelpTopicList(benchmark::State& state) {
    for (auto _ : state) {
        QByteArray bytes;
        ReadWholeFile(DataSets::Get().HelpFile(), &bytes);
        HelpTopicFile file(HelpTopicFile::Decode(bytes));
        QStringList names;
        for (const HelpTopic& t : file.topics()) names << t.name;
        if (names.size() != 2000) state.SkipWithError("topics missing");
    }
}

void LogArgs(benchmark::internal::Benchmark* b) {
    for (long n : kLogSizes) b->Arg(n);
    b->Unit(benchmark::kMillisecond);
}

}  // namespace

BENCHMARK(SortLogByName)->Name("Op:SortLogByName")->Apply(LogArgs);
BENCHMARK(PrintLogPages)->Name("Op:PrintLog_pages")->Apply(LogArgs);
BENCHMARK(SplitAtDay)->Name("Op:SplitAtDay")->Unit(benchmark::kMillisecond);
BENCHMARK(StoreDay)->Name("Op:StoreDay")->Unit(benchmark::kMillisecond);
BENCHMARK(FindText)->Name("Op:FindText")->Unit(benchmark::kMillisecond);
BENCHMARK(HelpTopicList)->Name("Op:HelpTopicList")->Unit(benchmark::kMillisecond);
