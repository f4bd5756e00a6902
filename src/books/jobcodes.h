#pragma once
// Job codes: short labels a logged call can carry, kept in "VokaJbCd.Dat" for
// all books. They are listed in the Select Name window, which the address
// books lend for it and get back unchanged; new codes are typed in the "Job
// Code Data" window.
#include <QString>
#include <optional>
#include <vector>

#include "books/jobcodefile.h"

struct AppContext;
class NameSelection;
class Prompter;

// The core behind the "Job Code Data" window: each code stored goes to the
// next record of the job-code file.
class JobCodeEntry {
public:
    // `current` receives each code stored, with its record number; the first
    // goes to `firstRecNo`.
    JobCodeEntry(Prompter& prompter, JobCodeFile& file, JobCodeRecord& current, int firstRecNo);

    // "&More": stores the code and readies the next record; true when stored
    // (the window then empties its box), false after telling the user why
    // (the focus goes back to the box).
    bool More(const QString& text);
    // "&Done": stores the code and closes the file; true when the window is
    // to close.
    bool Done(const QString& text);
    // "&Cancel": a code not stored yet is dropped; the file is closed.
    void Cancel();

    static QString HelpTopic() { return QStringLiteral("Job Codes"); }
    int nextRecNo() const { return next_; }
    int storedCount() const { return stored_; }

private:
    bool Store(const QString& text);

    Prompter& prompter_;
    JobCodeFile& file_;
    JobCodeRecord& current_;
    int next_;
    int stored_ = 0;
};

// What AddJobCodes needs of the "Job Code Data" window: shown modally, its
// buttons go to the entry.
struct JobCodeDataView {
    virtual ~JobCodeDataView() = default;
    virtual void Run(JobCodeEntry& entry) = 0;
};

class JobCodes {
public:
    JobCodes(AppContext& ctx, NameSelection& names, JobCodeDataView& dataView);

    // "&View" of "&Job Code Utils": the list, closed only by "&Cancel".
    void ViewJobCodes();
    // "&Add": appends the codes typed in the "Job Code Data" window.
    void AddJobCodes();
    // "&Delete": removes the codes chosen one after another, then rewrites
    // the file without them.
    void DeleteJobCodes();
    // The end of a logged call ("Job Codes"): the chosen code, or the last one
    // stored through "&New"; 12 characters, blank padded. Nothing when no
    // code was chosen.
    std::optional<QString> ChooseForCall();

    // The code chosen or typed last, and its record number.
    const JobCodeRecord& current() const { return current_; }

private:
    enum class Choice { None, Chosen };

    bool OpenJobFile();
    void CloseJobFile();
    // Lists the codes not deleted so far under `title` (which also sets the
    // window's mode) and leaves the choice in current_ and chosenIndex_.
    // Opens the file and reads the codes when nothing is deleted yet.
    Choice ChooseJobCode(const QString& title, int deletedSoFar);
    void Report(const QString& what, const QString& fileName, const QString& reason);

    AppContext& ctx_;
    NameSelection& names_;
    JobCodeDataView& dataView_;
    JobCodeFile file_;
    JobCodeRecord current_;
    // The codes as listed, in file order; deletions remove them here first.
    std::vector<JobCodeRecord> codes_;
    size_t chosenIndex_ = 0;
};
