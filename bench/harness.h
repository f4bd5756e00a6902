#pragma once
// Rows of the benchmark table and the run that times them: each row is an
// operation of the program, the floor it is measured against (the least any
// program must do to move the same bytes) and, where one stands for it, a
// command of the system doing the same work. They run pair by pair, round
// after round, so drift on a shared machine reaches both sides of a ratio.
#include <QByteArray>
#include <QString>
#include <QStringList>
#include <functional>
#include <string>
#include <vector>

// What one timed run found. A step that times itself (a separate process)
// sets `ms`; otherwise the run's wall time is taken. A step that measures
// another process's peak memory sets `peakKb`.
struct Measure {
    double ms = -1;
    long peakKb = -1;
};

struct Step {
    std::string name;
    std::function<void()> before;  // untimed, before each run
    std::function<bool(Measure&)> run;
    std::function<void()> after;  // untimed, after each run
};

struct Row {
    std::string operation;
    QString dir;  // made the current directory for each of its steps
    std::string size;
    double inputBytes = 0;  // what peak memory is set against
    Step op;
    Step floor;
    std::vector<Step> commands;
    // Untimed, once after the warm-up run of `op`: the floor learns what the
    // operation wrote (sizes, bytes).
    std::function<void()> learn;
    // In-process operations: peak resident growth over the run (VmHWM).
    bool memory = true;
};

struct Options {
    int rounds = 7;
    bool allSizes = false;
    std::string filter;  // a row runs when its operation name contains it
    std::string json;    // where the results go as JSON
};

using Rows = std::vector<Row>;

// Runs every row: one warm-up, then `rounds` rounds; prints the table and
// writes the JSON. False when a step failed.
bool RunRows(Rows& rows, const Options& options);

// The floors.
// Reads the files through a small buffer, as the least a reader does.
bool ReadFloor(const QStringList& files);
// How durable the operation makes what it writes: not at all, the new
// file's directory entry (a work file), or the file and then its directory
// (a save through a temporary file).
enum class Sync { None, Directory, FileAndDirectory };
const char* FloorName(Sync sync);  // "read+write", "read+write+fsync", …
// Writes `bytes` to a new file in the current directory, made as durable as
// `sync` says. The file is removed afterwards by RemoveFloorFiles().
bool WriteFloor(const QByteArray& bytes, Sync sync);
void RemoveFloorFiles();

// A command of the system, its standard output sent to a new file (never
// /dev/null, which lets grep stop at the first match). Exit 0 or 1 is fine.
bool RunCommand(const QStringList& argv, const QString& outputFile);
Step CommandStep(const std::string& name, std::function<QStringList()> argv);

// Resident memory of this process (Linux): now, the peak, a reset of the peak.
long ResidentKb();
long PeakResidentKb();
void ResetPeakResident();
// VmHWM of another process.
long PeakResidentKbOf(int pid);
