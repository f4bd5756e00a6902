#pragma once
// The rewrites whose interruption must never cost the user data: each one
// builds the files it starts from with the program's own writers, then runs
// one real operation of the program on them, answering every question it asks
// so that it runs unattended (in the test process or in rewrite_driver).
#include <QByteArray>
#include <QMap>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>
#include <vector>

#include "platform/prompter.h"

enum class Rewrite {
    Compact,   // CompactBook of a book with names marked for deletion
    JobCodes,  // DeleteJobCodes of three codes
    Appt,      // SaveApptBook after one day's text changed
    Profile,   // the speed-dial save of Vokari.ini after one number changed
    Notes,     // a save of a book's notes with a line added
    Transfer,  // names of book 3 copied into book 2, which already holds names
    Import,    // ImportBook of Import.txt into book 2
    CallLog,   // the line of a call appended to a long log
    // The settings stores, and the saves that write them with other files.
    Setup,        // "&Set" of the Com Port Setup window: settings record 1
    Options,      // "&Set" of the Options window: record 2, and the card put away in Vokari.ini
    SpeedEditor,  // "&OK" of the speed-dial editor after two rows changed
    Cards,        // "&OK" of the card window after a card was changed and one added
    Calendar,     // the calendar window closed: record 2 and the appointment book
};

struct RewriteSpec {
    Rewrite op;
    const char* name;     // the driver's argument
    QStringList files;    // the data files the operation may change
    QString failureText;  // part of what the user is told when it cannot write
    // It overwrites records in place, which needs no room on the disk.
    bool inPlace = false;
};

const std::vector<RewriteSpec>& AllRewrites();
const RewriteSpec& SpecOf(Rewrite op);
std::optional<Rewrite> RewriteNamed(const QString& name);

// The data files of a directory by name.
using DirState = QMap<QString, QByteArray>;

// Writes the starting files into the current directory, and a little of the
// other data files a user has, which the operation must leave alone. `small`
// keeps them within a few hundred kilobytes, for a tiny file system.
void PrepareRewrite(Rewrite op, bool small);

struct RewriteOutcome {
    std::vector<Prompter::Message> messages;  // every message box shown, in order
};

// Runs the operation in the current directory. `begin` is called once the
// files it starts from have been read and the user's edits made, just before
// the operation itself.
RewriteOutcome PerformRewrite(Rewrite op, const std::function<void()>& begin = {});

// What an uninterrupted run must have kept: every entry, code, appointment,
// setting, note and log line of `before` is in `after`, except those the
// operation removes, and what it adds is there. The first loss found, or empty.
QString LossInNewFiles(Rewrite op, const DirState& before, const DirState& after);

// Every plain file of a directory and its bytes.
DirState ReadDirState(const QString& dir);
// Makes `dir` hold exactly `state` (other files are removed).
void WriteDirState(const QString& dir, const DirState& state);
