/*
 * Registers Google Benchmark entries that time grep, cp and sort on the data sets' files. Each
 * benchmark function builds an argument list and hands it to Run, which has RunCommand start the
 * program and wait for it once per iteration. The Args functions choose the sizes, which the
 * benchmark functions read back through state.range().
 */
#include "reference.h"

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <string>
#include <vector>

#include "datasets.h"

extern char** environ;

bool RunCommand(const QStringList& argv, const QString& outputFile) {
    std::vector<std::string> args;
    for (const QString& a : argv) args.push_back(a.toStdString());
    std::vector<char*> raw;
    for (std::string& a : args) raw.push_back(a.data());
    raw.push_back(nullptr);
    const std::string out = outputFile.isEmpty() ? "/dev/null" : outputFile.toStdString();
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // Only the child gets this file as standard output; its error output still goes where this
    // process's does.
    posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    pid_t pid = 0;
    const int rc = posix_spawnp(&pid, raw[0], &actions, nullptr, raw.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (rc != 0) return false;
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) && WEXITSTATUS(status) <= 1;
}

namespace {

// Starting the process and waiting for its end are inside the timing, so each figure includes that
// cost.
void Run(benchmark::State& state, const QStringList& argv) {
    for (auto _ : state)
        if (!RunCommand(argv)) state.SkipWithError("reference command failed");
}

// range(0) is the book size and range(1) picks the search pattern, in the order SearchArgs passes
// them.
void GrepBook(benchmark::State& state) {
    const auto& d = DataSets::Get();
    Run(state, {"grep", "-c", DataSets::kSearchPatterns[state.range(1)],
                d.BookFile(static_cast<int>(state.range(0)))});
}
// From the second iteration on, cp overwrites the copy.dat of the one before.
void CpBook(benchmark::State& state) {
    WorkDir work;
    Run(state, {"cp", DataSets::Get().BookFile(static_cast<int>(state.range(0))), "copy.dat"});
}
void CpImport(benchmark::State& state) {
    WorkDir work;
    Run(state, {"cp", DataSets::Get().ImportFile(static_cast<int>(state.range(0))), "copy.txt"});
}
// LC_ALL=C, set through env for the child alone, makes sort compare bytes, and -f folds lower case
// to upper.
void SortLog(benchmark::State& state) {
    WorkDir work;
    Run(state, {"env", "LC_ALL=C", "sort", "-f", "-o", "sorted.txt",
                DataSets::Get().LogFile(static_cast<int>(state.range(0)))});
}
void CpLog(benchmark::State& state) {
    WorkDir work;
    Run(state, {"cp", DataSets::Get().LogFile(static_cast<int>(state.range(0))), "copy.txt"});
}
void GrepAppt(benchmark::State& state) {
    Run(state, {"grep", "-c", DataSets::kApptNeedle, DataSets::Get().ApptFile()});
}
void CpAppt(benchmark::State& state) {
    WorkDir work;
    Run(state, {"cp", DataSets::Get().ApptFile(), "copy.dat"});
}
void GrepHelp(benchmark::State& state) {
    Run(state, {"grep", "-c", ".TOPIC:", DataSets::Get().HelpFile()});
}

void BookArgs(benchmark::internal::Benchmark* b) {
    for (long n : kBookSizes) b->Arg(n);
}
void LogArgs(benchmark::internal::Benchmark* b) {
    for (long n : kLogSizes) b->Arg(n);
}
// Every size is paired with patterns 0, 1 and 2, so three sizes would make nine runs.
void SearchArgs(benchmark::internal::Benchmark* b) {
    for (long n : kBookSizes)
        for (long p = 0; p < 3; ++p) b->Args({n, p});
}

}  // namespace

BENCHMARK(GrepBook)->Name("Ref:grep_c")->Apply(SearchArgs)->Unit(benchmark::kMillisecond);
BENCHMARK(CpBook)->Name("Ref:cp_book")->Apply(BookArgs)->Unit(benchmark::kMillisecond);
// Import files are asked for by book size, hence BookArgs.
BENCHMARK(CpImport)->Name("Ref:cp_import")->Apply(BookArgs)->Unit(benchmark::kMillisecond);
BENCHMARK(SortLog)->Name("Ref:sort_f")->Apply(LogArgs)->Unit(benchmark::kMillisecond);
BENCHMARK(CpLog)->Name("Ref:cp_log")->Apply(LogArgs)->Unit(benchmark::kMillisecond);
BENCHMARK(GrepAppt)->Name("Ref:grep_c_appt")->Unit(benchmark::kMillisecond);
BENCHMARK(CpAppt)->Name("Ref:cp_appt")->Unit(benchmark::kMillisecond);
BENCHMARK(GrepHelp)->Name("Ref:grep_c_help")->Unit(benchmark::kMillisecond);
