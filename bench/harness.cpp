/*
 * Times the chosen rows' operations, floors and commands, prints a table and, if a path is given,
 * writes JSON. RunRows warms each operation up once, then calls RunRound for each row in each
 * round; RunRound passes the steps through Time and adds their Measures to that row's Results,
 * from which medians, ranges and ratios come. Steps use relative file names, so the current
 * directory must be the row's own while they run. The rest is what steps are built from: read and
 * write floors, spawned commands and memory figures from /proc.
 */
#include "harness.h"

#include <fcntl.h>
#include <malloc.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <algorithm>
#include <chrono>
#include <cstdio>

extern char** environ;

namespace {

struct Figures {
    std::vector<double> values;
    void Add(double v) { values.push_back(v); }
    double Median() const {
        if (values.empty()) return 0;
        std::vector<double> v = values;
        std::sort(v.begin(), v.end());
        const size_t n = v.size();
        // Seven values give the fourth, v[3]; four values give the mean of v[1] and v[2].
        return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
    }
    double Min() const {
        return values.empty() ? 0 : *std::min_element(values.begin(), values.end());
    }
    double Max() const {
        return values.empty() ? 0 : *std::max_element(values.begin(), values.end());
    }
    QJsonObject Json() const { return {{"median", Median()}, {"min", Min()}, {"max", Max()}}; }
};

// One per chosen row. Ratios are taken within a round and only then summarised: operations of 10
// and 30 ms over floors of 5 and 10 ms give ratios 2 and 3, median 2.5, where dividing the medians
// would give 2.67.
struct Results {
    Figures op, floor, peakKb;
    Figures floorRatio;
    std::vector<Figures> command, commandRatio;
};

// One timed run. Whatever the previous step wrote is on disk first, so no
// step waits for another's write-back.
bool Time(Step& step, bool memory, Measure* m) {
    if (step.before) step.before();
    ::sync();
    long idleKb = 0;
    if (memory) {
        ResetPeakResident();
        idleKb = ResidentKb();
    }
    const auto start = std::chrono::steady_clock::now();
    const bool ok = step.run(*m);
    const auto end = std::chrono::steady_clock::now();
    if (m->ms < 0) m->ms = std::chrono::duration<double, std::milli>(end - start).count();
    // Growth over the resident size just before the run: 40,000 kB idle and a peak of 52,000 kB
    // give 12,000. This overwrites a peak the step set itself, so a row that measures another
    // process must have memory false.
    if (memory) m->peakKb = PeakResidentKb() - idleKb;
    if (step.after) step.after();
    if (!ok) std::fprintf(stderr, "bench: %s failed\n", step.name.c_str());
    return ok;
}

// Runs the row's steps once and adds their figures to r, or discards them when r is null. A failed
// step ends the round before anything is added, so op, floor and the commands keep the same number
// of values.
bool RunRound(Row& row, Results* r, bool reverse) {
    QDir::setCurrent(row.dir);
    Measure op, floor;
    std::vector<Measure> commands(row.commands.size());
    // Alternating the order cancels what running first or second does.
    auto runCommands = [&] {
        for (size_t i = 0; i < row.commands.size(); ++i)
            if (!Time(row.commands[i], false, &commands[i])) return false;
        return true;
    };
    bool ok = true;
    if (reverse) {
        ok = Time(row.op, row.memory, &op) && Time(row.floor, false, &floor) && runCommands();
    } else {
        ok = runCommands() && Time(row.floor, false, &floor) && Time(row.op, row.memory, &op);
    }
    if (!ok || !r) return ok;
    r->op.Add(op.ms);
    r->floor.Add(floor.ms);
    r->floorRatio.Add(op.ms / floor.ms);
    // A separate process's growth is what it holds above the floor's process.
    if (op.peakKb >= 0) r->peakKb.Add(floor.peakKb >= 0 ? op.peakKb - floor.peakKb : op.peakKb);
    r->command.resize(commands.size());
    r->commandRatio.resize(commands.size());
    for (size_t i = 0; i < commands.size(); ++i) {
        r->command[i].Add(commands[i].ms);
        r->commandRatio[i].Add(op.ms / commands[i].ms);
    }
    return true;
}

QString Range(const Figures& f, int decimals) {
    return QStringLiteral("%1 (%2–%3)")
        .arg(f.Median(), 0, 'f', decimals)
        .arg(f.Min(), 0, 'f', decimals)
        .arg(f.Max(), 0, 'f', decimals);
}

// 0.05 ms shows as 0.0500, 3.2 ms as 3.20 and 25 ms as 25.0, so short times keep some digits.
int Decimals(double ms) {
    return ms < 0.1 ? 4 : ms < 10 ? 2 : 1;
}

}  // namespace

bool RunRows(Rows& rows, const Options& options) {
    std::vector<Row*> chosen;
    for (Row& row : rows)
        if (row.operation.find(options.filter) != std::string::npos) chosen.push_back(&row);
    // The warm-up: caches filled, and each floor told what its operation wrote.
    for (Row* row : chosen) {
        QDir::setCurrent(row->dir);
        Measure m;
        if (row->op.before) row->op.before();
        if (!row->op.run(m)) {
            std::fprintf(stderr, "bench: %s failed\n", row->op.name.c_str());
            return false;
        }
        // learn() must come before after(), which may delete the very files it reads.
        if (row->learn) row->learn();
        if (row->op.after) row->op.after();
    }
    std::vector<Results> results(chosen.size());
    for (int round = 0; round < options.rounds; ++round) {
        std::fprintf(stderr, "round %d of %d\n", round + 1, options.rounds);
        // Round 0 starts with the commands, round 1 with the operation; of seven rounds, four go
        // the first way and three the second.
        for (size_t i = 0; i < chosen.size(); ++i)
            if (!RunRound(*chosen[i], &results[i], round % 2)) return false;
    }

    std::printf("%-34s %7s %26s %22s %22s %9s %8s\n", "operation", "size", "time ms (range)",
                "floor", "× floor (range)", "peak MB", "× input");
    QJsonArray json;
    for (size_t i = 0; i < chosen.size(); ++i) {
        const Row& row = *chosen[i];
        const Results& r = results[i];
        // The highest peak of all rounds, not the median; -1 marks a row with no memory figure.
        const double peakMb = r.peakKb.values.empty() ? -1 : r.peakKb.Max() / 1024.0;
        // A peak of 20,480 kB for an input of 10,485,760 bytes gives 2.0.
        const double peakRatio =
            peakMb < 0 || row.inputBytes <= 0 ? -1 : r.peakKb.Max() * 1024.0 / row.inputBytes;
        const int d = Decimals(r.op.Median());
        std::printf("%-34s %7s %26s %22s %22s %9s %8s\n", row.operation.c_str(), row.size.c_str(),
                    qPrintable(Range(r.op, d)),
                    qPrintable(QStringLiteral("%1 %2").arg(
                        QString::fromStdString(row.floor.name),
                        QString::number(r.floor.Median(), 'f', Decimals(r.floor.Median())))),
                    qPrintable(Range(r.floorRatio, 2)),
                    peakMb < 0 ? "" : qPrintable(QString::number(peakMb, 'f', 1)),
                    peakRatio < 0 ? "" : qPrintable(QString::number(peakRatio, 'f', 2)));
        QJsonArray commands;
        for (size_t c = 0; c < row.commands.size(); ++c) {
            std::printf(
                "%-34s %7s %26s %22s %22s\n", "", "", "",
                qPrintable(QStringLiteral("%1 %2").arg(
                    QString::fromStdString(row.commands[c].name),
                    QString::number(r.command[c].Median(), 'f', Decimals(r.command[c].Median())))),
                qPrintable(Range(r.commandRatio[c], 2)));
            commands.append(QJsonObject{{"name", QString::fromStdString(row.commands[c].name)},
                                        {"ms", r.command[c].Json()},
                                        {"ratio", r.commandRatio[c].Json()}});
        }
        QJsonObject o{{"operation", QString::fromStdString(row.operation)},
                      {"size", QString::fromStdString(row.size)},
                      {"inputBytes", row.inputBytes},
                      {"ms", r.op.Json()},
                      {"floor", QString::fromStdString(row.floor.name)},
                      {"floorMs", r.floor.Json()},
                      {"floorRatio", r.floorRatio.Json()},
                      {"commands", commands}};
        if (peakMb >= 0) {
            o.insert("peakMb", peakMb);
            o.insert("peakRatio", peakRatio);
        }
        json.append(o);
    }
    // The table is out before the JSON is tried, so it is kept even when that file cannot be
    // opened and the result is false.
    std::fflush(stdout);
    if (!options.json.empty()) {
        QFile out(QString::fromStdString(options.json));
        if (!out.open(QIODevice::WriteOnly)) return false;
        out.write(QJsonDocument(QJsonObject{{"rounds", options.rounds}, {"rows", json}}).toJson());
    }
    return true;
}

// The 1 MiB buffer is static and reused by every call, so memory does not grow with the files, and
// calls must not overlap. An empty file passes, since read() gives 0 at once.
bool ReadFloor(const QStringList& files) {
    static char buffer[1 << 20];
    for (const QString& name : files) {
        const int fd = ::open(QFile::encodeName(name).constData(), O_RDONLY | O_CLOEXEC);
        if (fd < 0) return false;
        ssize_t got = 0;
        while ((got = ::read(fd, buffer, sizeof buffer)) > 0) {
        }
        ::close(fd);
        if (got < 0) return false;
    }
    return true;
}

namespace {
// Number of the next floor file. WriteFloor counts up even when its open fails; RemoveFloorFiles
// deletes every name below this number and starts again at 0.
int floorFiles = 0;
}

const char* FloorName(Sync sync) {
    switch (sync) {
        case Sync::None:
            return "read+write";
        case Sync::Directory:
            return "read+write+dir fsync";
        case Sync::FileAndDirectory:
            break;
    }
    return "read+write+fsync";
}

bool WriteFloor(const QByteArray& bytes, Sync sync) {
    const QByteArray name = "floor-" + QByteArray::number(floorFiles++) + ".out";
    // O_EXCL refuses a name that exists, so each run pays for creating a file.
    const int fd = ::open(name.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0) return false;
    bool ok = true;
    for (qsizetype done = 0; ok && done < bytes.size();) {
        // Writes at most 1 MiB at a time and goes on after a short write from where it stopped:
        // 2.5 MiB takes at least three calls. Empty input leaves an empty file.
        const qsizetype block = std::min<qsizetype>(bytes.size() - done, 1 << 20);
        const ssize_t put = ::write(fd, bytes.constData() + done, static_cast<size_t>(block));
        ok = put > 0;
        done += put;
    }
    if (ok && sync == Sync::FileAndDirectory) ok = ::fsync(fd) == 0;
    ::close(fd);
    // An fsync of the file does not cover its name, so the directory holding it is synced as well,
    // after the file.
    if (ok && sync != Sync::None) {
        const int dir = ::open(".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        ok = dir >= 0 && ::fsync(dir) == 0;
        if (dir >= 0) ::close(dir);
    }
    return ok;
}

// Names are relative, so the current directory must still be the one WriteFloor wrote in.
void RemoveFloorFiles() {
    for (int i = 0; i < floorFiles; ++i) QFile::remove(QStringLiteral("floor-%1.out").arg(i));
    floorFiles = 0;
}

bool RunCommand(const QStringList& argv, const QString& outputFile) {
    std::vector<std::string> args;
    for (const QString& a : argv) args.push_back(a.toStdString());
    std::vector<char*> raw;
    // Pointers are taken only once args is complete, as growing the vector could move the strings.
    for (std::string& a : args) raw.push_back(a.data());
    raw.push_back(nullptr);
    const std::string out = outputFile.toStdString();
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    pid_t pid = 0;
    const int rc = posix_spawnp(&pid, raw[0], &actions, nullptr, raw.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (rc != 0) return false;
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) && WEXITSTATUS(status) <= 1;
}

Step CommandStep(const std::string& name, std::function<QStringList()> argv) {
    // Every run writes a new file, removed after it, so none waits for the
    // write-back of the one before.
    auto count = std::make_shared<int>(0);
    // count is shared by run and after, and by copies of the step. The third run writes
    // command-2.out, with {out} standing for command-2.out.2; after() removes both and moves on to
    // 3.
    auto output = [count] { return QStringLiteral("command-%1.out").arg(*count); };
    Step s;
    s.name = name;
    s.run = [argv = std::move(argv), output](Measure&) {
        QStringList a = argv();
        for (QString& arg : a)
            arg.replace(QStringLiteral("{out}"), output() + QStringLiteral(".2"));
        return RunCommand(a, output());
    };
    s.after = [count, output] {
        QFile::remove(output());
        QFile::remove(output() + QStringLiteral(".2"));
        ++*count;
    };
    return s;
}

namespace {
// Finds the line that starts with field and reads its first number: "VmRSS:   12345 kB" gives
// 12345. -1 means the file could not be opened or has no such line.
long StatusKb(const QString& path, const char* field) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return -1;
    for (const QByteArray& line : f.readAll().split('\n'))
        if (line.startsWith(field))
            return line.mid(static_cast<qsizetype>(qstrlen(field)))
                .trimmed()
                .split(' ')
                .value(0)
                .toLong();
    return -1;
}
}  // namespace

long ResidentKb() {
    return StatusKb(QStringLiteral("/proc/self/status"), "VmRSS:");
}
long PeakResidentKb() {
    return StatusKb(QStringLiteral("/proc/self/status"), "VmHWM:");
}
long PeakResidentKbOf(int pid) {
    return StatusKb(QStringLiteral("/proc/%1/status").arg(pid), "VmHWM:");
}
void ResetPeakResident() {
    // Memory freed before goes back to the system first: otherwise an
    // operation that reuses it shows no growth at all.
    malloc_trim(0);
    // Writing 5 sets VmHWM back to the present resident size. If the file cannot be opened, the
    // old peak stays and PeakResidentKb reports it.
    QFile f(QStringLiteral("/proc/self/clear_refs"));
    if (f.open(QIODevice::WriteOnly)) f.write("5");
}
