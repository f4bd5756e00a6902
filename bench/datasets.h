#pragma once
// The data the timings run on, made once per run in a temporary directory:
// books of realistic, fully filled entries, an import file, call logs, an
// appointment book at its size limit and a large help file.
#include <QString>
#include <QTemporaryDir>
#include <vector>

// Names per book: a small, a middle and a full book (kMaxRecords less the
// two settings records of book 1).
inline const std::vector<long> kBookSizes = {1000, 8000, 32765};
inline const std::vector<long> kLogSizes = {1000, 8000, 100000};

class DataSets {
public:
    // Writes every file; call once before the timings run.
    static void Make();
    static const DataSets& Get();

    QString BookFile(int names) const;    // a book of that many names
    QString ImportFile(int lines) const;  // the same entries as import lines
    QString LogFile(int calls) const;     // a call log
    QString ApptFile() const;             // ApptDat1.dat at kStoreLimit
    QString HelpFile() const;             // 1 MB, 2 000 topics
    QString Path(const QString& name) const { return dir_.filePath(name); }

    // For the searches: a last name and a city that occur, and a name that
    // occurs nowhere in the data.
    static inline const char* kSearchPatterns[3] = {"Miller", "Springfield", "Quimby"};
    static inline const char* kApptNeedle = "Quarterly review";

private:
    QTemporaryDir dir_;
};

// A fresh, empty working directory, made current when it is made.
class WorkDir {
public:
    WorkDir();
    ~WorkDir();
    QString Path() const { return dir_.path(); }
    // Copies `from` into the working directory as `name`.
    void Place(const QString& from, const QString& name) const;

private:
    QString previous_;
    QTemporaryDir dir_;
};
