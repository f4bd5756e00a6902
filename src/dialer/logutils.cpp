/*
 * Carries out the view, print, save and delete commands for one book's call log. Each command
 * first checks that it can go ahead, then takes the log as it stands or, with the sort option on,
 * passes it through a LogSorter that also leaves a sorted copy in kSortedFile. The result goes to
 * the editor, the page file and printer, a text copy or a CSV file. The member helpers that read,
 * sort and write tell the user about a failure themselves, so a command that gets a failure back
 * from one of them just returns.
 */
#include "dialer/logutils.h"

#include <QFile>
#include <QFileInfo>

#include "base/appcontext.h"
#include "base/constants.h"
#include "base/linereader.h"
#include "base/printtextfile.h"
#include "base/programfiles.h"
#include "base/taskchooser.h"
#include "dialer/logcsv.h"
#include "dialer/loglines.h"
#include "dialer/logpages.h"
#include "dialer/logstream.h"
#include "platform/codec.h"
#include "platform/files.h"
#include "platform/launcher.h"
#include "platform/textfilewriter.h"

namespace {

const QString kCloseInWrite =
    QStringLiteral("You must first close the open file in the Write program.");
const QString kNotSaved = QStringLiteral("File NOT saved");

// With 262,144 bytes to a block, a file of 600,000 bytes typically takes two full reads and one of
// 75,712; the next read gives 0 and ends the loop.
constexpr qsizetype kCopyBlock = 256 * 1024;

// The copy replaces an old file only once it is complete; it is read and
// written a block at a time, as a log has no size limit.
bool CopyDataFile(const QString& from, const QString& to, QString* error) {
    QFile source;
    // Unbuffered, because the block below already serves as the buffer.
    if (!OpenDataFile(source, from, QIODevice::ReadOnly | QIODevice::Unbuffered, error))
        return false;
    AtomicFile target;
    if (!target.Open(to, error)) return false;
    // The bytes start out unset, which does no harm as only the first n, filled by the read, are
    // written.
    QByteArray block(kCopyBlock, Qt::Uninitialized);
    for (;;) {
        // A negative count is a read error and 0 is the end of the file. The two must be kept
        // apart: an error taken for the end would commit a cut-off copy.
        const qint64 n = source.read(block.data(), block.size());
        if (n < 0) {
            *error = source.errorString();
            return false;
        }
        if (n == 0) break;
        if (!target.Write(QByteArrayView(block.constData(), n), error)) return false;
    }
    return target.Commit(error);
}

// Opens the file just to learn whether it can be read; the local QFile closes it again on return.
// The answer holds for that moment only, so later opens still need their own check.
bool CanOpenForReading(const QString& name) {
    QFile file;
    return OpenDataFile(file, name, QIODevice::ReadOnly);
}

}  // namespace

LogUtils::LogUtils(AppContext& ctx, Launcher& launcher, MessageControl& messages, Printer& printer,
                   QLocale locale)
    : ctx_(ctx),
      launcher_(launcher),
      messages_(messages),
      printer_(printer),
      locale_(std::move(locale)) {}

void LogUtils::ShowFileError(const QString& text) {
    ctx_.prompter.Show(
        {text, QString(), Prompter::Icon::Exclamation, Prompter::Buttons::Ok, std::nullopt});
}

// Task 1 views the log and every other task number prints it. Without a choice nothing happens.
void LogUtils::ChooseLogTask(TaskChooserView& view) {
    const std::optional<TaskChoice> choice = ChooseTask(
        ctx_.ini, ctx_.prompter, view, QStringLiteral("View/Print Logs"),
        QStringLiteral("LogOptions"), QStringLiteral("Unable to write Log Options to file"));
    if (!choice) return;
    if (choice->task == 1) {
        ViewLog(choice->book);
    } else {
        PrintLog(choice->book);
    }
}

// The reason from the reader is shown only for something that is not a regular file. In other
// cases the user is asked to close the file in the editor.
bool LogUtils::OpenLog(const QString& path, TextLineReader& reader) {
    QString why;
    if (reader.Open(path, &why)) return true;
    // A link or a special file is no file another program holds open.
    if (!NotRegularReason(path).isEmpty())
        ShowFileError(QStringLiteral("Unable to read %1: %2").arg(path, why));
    else
        ctx_.prompter.Inform(kCloseInWrite);
    return false;
}

// True means failure here, the reverse of the other helpers. A reading loop stops when Next gives
// false, which alone does not tell the end of the log from an error, so this must be asked after
// each such loop.
bool LogUtils::ReadFailed(const TextLineReader& reader) {
    if (!reader.Failed()) return false;
    ctx_.prompter.Inform(kCloseInWrite);
    return true;
}

// On false the sorter may hold part of the log, so the caller must drop it.
bool LogUtils::ReadSorter(const QString& path, LogSorter& sorter) {
    TextLineReader reader;
    if (!OpenLog(path, reader)) return false;
    sorter.Reserve(reader.Size());
    QByteArrayView line;
    while (reader.Next(&line)) sorter.Add(line);
    return !ReadFailed(reader);
}

// The lines are gathered in a local list and handed over only after the read is known to be
// complete; on failure `lines` keeps what it had.
bool LogUtils::ReadLog(const QString& path, QStringList* lines) {
    TextLineReader reader;
    if (!OpenLog(path, reader)) return false;
    QStringList read;
    QByteArrayView line;
    while (reader.Next(&line)) read << Ansi::Decode(line);
    if (ReadFailed(reader)) return false;
    *lines = std::move(read);
    return true;
}

// The old copy is removed before the sort, so that a sort that fails cannot leave an earlier run's
// lines behind under this name. `path` serves only to name the log in the message.
bool LogUtils::WriteSorted(const QString& path, LogSorter& sorter) {
    if (!RemoveFile(kSortedFile)) {
        ctx_.prompter.Inform(
            QStringLiteral("You must first close the open temp.txt file in the Write program."));
        return false;
    }
    // Sort fails for a log of fewer than four lines as well as for a fourth line without "Name".
    // It may run only once on a sorter, since it ORs the sort keys into index entries that it
    // expects to be zero.
    if (!sorter.Sort()) {
        ctx_.prompter.Inform(
            QStringLiteral("Unable to sort by Name.\r\r") + path +
            QStringLiteral(" has been modified.  The 4th line must be the line with the 'Date', "
                           "'Time', 'Name' headers.  Please correct and start over."));
        return false;
    }
    // A work file: rewritten by every run, it need not survive a crash.
    TextFileWriter out(kSortedFile, TextFileWriter::Kind::Work);
    // After the sort, Line gives the heading first, with the name column moved to the front of the
    // header line, and then the calls in name order.
    for (qsizetype i = 0; i < sorter.LineCount(); ++i) out.Line(sorter.Line(i));
    QString error;
    if (!out.Commit(&error)) {
        ShowFileError(QStringLiteral("Unable to write %1: %2").arg(kSortedFile, error));
        return false;
    }
    return true;
}

// Pulls one call at a time from `nextCall` until it gives false, so the calls need not all be in
// memory. False may also mean that reading broke off; a caller that reads from a file must check
// that afterwards, because the pages are finished and committed either way.
bool LogUtils::WritePages(bool extended, const QList<QByteArray>& heading,
                          const std::function<bool(QByteArrayView*)>& nextCall) {
    // The writer must be declared before the builder: the builder's constructor already sends the
    // first page's heading through the lambda, which holds `out` by reference.
    TextFileWriter out(kPageFile, TextFileWriter::Kind::Work);
    LogPageBuilder pages(extended, heading, [&out](QByteArrayView line, QByteArrayView prefix) {
        out.Line(line, prefix);
    });
    QByteArrayView call;
    while (nextCall(&call)) pages.AddCall(call);
    // Closes a page that is only partly filled. When the last call has just filled its page, this
    // adds nothing.
    pages.Finish();
    QString error;
    if (!out.Commit(&error)) {
        ShowFileError(QStringLiteral("Unable to write %1: %2").arg(kPageFile, error));
        return false;
    }
    return true;
}

// `path` is changed last, so after a failure it still names the log.
bool LogUtils::SortLogByName(QString& path) {
    if (!ctx_.settings.SortLogsByName) return true;
    LogSorter sorter;
    if (!ReadSorter(path, sorter) || !WriteSorted(path, sorter)) return false;
    path = kSortedFile;
    return true;
}

void LogUtils::ViewLog(int book) {
    const QString log = LogFileNameOf(book);
    if (!FileExists(log)) {
        ctx_.prompter.Inform(QStringLiteral("No Log File exists for Book") + QString::number(book) +
                             QStringLiteral(".\r\rOnly phone entries that have logging enabled "
                                            "will be logged."));
        return;
    }
    // With sorting off nothing else here opens the log before the editor gets it, so this trial
    // open is what finds a log that cannot be read.
    if (!CanOpenForReading(log)) {
        ctx_.prompter.Inform(kCloseInWrite);
        return;
    }
    // A copy of the name, as SortLogByName may point it at the sorted file.
    QString path = log;
    if (!SortLogByName(path)) return;
    QString error;
    if (!launcher_.OpenInEditor(path, &error)) {
        // The file is there all the same; the user can open it by hand.
        ctx_.prompter.Refuse(error + QStringLiteral("\r\rThe file to view is ") +
                             QFileInfo(ResolveFile(path)).absoluteFilePath());
    }
}

void LogUtils::PrintLog(int book) {
    const QString log = LogFileNameOf(book);
    const bool extended = ctx_.settings.ExtendedLog(book);
    {
        // The inner block ends the busy cursor before PrintTextFile is called.
        BusyCursor busy(ctx_.prompter);
        if (!FileExists(log)) {
            ctx_.prompter.Inform(QStringLiteral("File ") + log +
                                 QStringLiteral(" does not exist."));
            return;
        }
        // Without its whole heading a log has no calls, and the pages would
        // be a heading made up of what is there.
        const QString noCalls =
            QStringLiteral("The log ") + log + QStringLiteral(" holds no calls to print.");
        if (ctx_.settings.SortLogsByName) {
            // The sort needs every call; the pages are made from the sorted
            // lines in memory.
            LogSorter sorter;
            // Reading and sorting are separate steps here, so that the lines can be counted in
            // between. A log of two lines is then reported as holding no calls, not as having a
            // damaged heading.
            if (!ReadSorter(log, sorter)) return;
            if (sorter.Added() < kLogHeadingLines) {
                ctx_.prompter.Inform(noCalls);
                return;
            }
            if (!WriteSorted(log, sorter)) return;
            QList<QByteArray> heading;
            // Taken after WriteSorted, because the sort rearranges the header line; taken earlier,
            // the headers would not stand over the columns of the sorted calls.
            for (qsizetype i = 0; i < kLogHeadingLines; ++i)
                heading << sorter.Line(i).toByteArray();
            qsizetype next = kLogHeadingLines;
            // `next` is held by reference and moves on with each call; it starts just past the
            // heading, at the first sorted call.
            const auto nextCall = [&sorter, &next](QByteArrayView* line) {
                if (next >= sorter.LineCount()) return false;
                *line = sorter.Line(next++);
                return true;
            };
            if (!WritePages(extended, heading, nextCall)) return;
        } else {
            // The pages are written as the log is read.
            TextLineReader reader;
            if (!OpenLog(log, reader)) return;
            QList<QByteArray> heading;
            QByteArrayView line;
            // The size is tested first. The other way round, one line too many would be read and
            // the first call would be missing from the pages.
            while (heading.size() < kLogHeadingLines && reader.Next(&line))
                heading << line.toByteArray();
            // Asked before the lines are counted, so that a read error is not reported as a log
            // without calls.
            if (ReadFailed(reader)) return;
            if (heading.size() < kLogHeadingLines) {
                ctx_.prompter.Inform(noCalls);
                return;
            }
            const auto nextCall = [&reader](QByteArrayView* call) { return reader.Next(call); };
            // The second test catches a log that broke off while the pages were being made; the
            // page file is then written but not printed.
            if (!WritePages(extended, heading, nextCall) || ReadFailed(reader)) return;
        }
    }
    PrintTextFile(ctx_.prompter, messages_, printer_, extended ? PrintKind::Wide : PrintKind::Plain,
                  kPageFile);
}

void LogUtils::SaveLogAs(int book) {
    const QString log = LogFileNameOf(book);
    if (!FileExists(log)) {
        ctx_.prompter.Inform(QStringLiteral("File ") + log + QStringLiteral(" does not exist."));
        return;
    }
    // For book 2 on 5 March the proposal is "Lg2_0305.txt".
    const QString proposal = QStringLiteral("Lg") + QString::number(book) + u'_' +
                             ctx_.clock.Now().toString(QStringLiteral("MMdd")) +
                             QStringLiteral(".txt");
    const std::optional<QString> answer =
        ctx_.prompter.AskText(QStringLiteral("Enter filename with ext"), proposal);
    // No answer and an answer of blanks both become an empty name, and nothing is saved.
    const QString name = answer.value_or(QString()).trimmed();
    if (name.isEmpty()) {
        ctx_.prompter.Inform(kNotSaved);
        return;
    }
    if (!IsBareFileName(name)) {
        ctx_.prompter.Refuse(NotBareFileNameText(name, QStringLiteral("copy")) + kCr + kCr +
                             kNotSaved);
        return;
    }
    // A copy over a log, a book or the settings would spoil the program's own
    // data; one under a work file's name would soon be deleted.
    if (IsProgramFile(name) || IsWorkFile(name)) {
        ctx_.prompter.Refuse(
            name + QStringLiteral(" is one of Vokari's own files; choose another name.\r\r") +
            kNotSaved);
        return;
    }
    if (FileExists(name)) {
        const Prompter::Answer a = ctx_.prompter.Ask(
            QStringLiteral("File ") + Excerpt(name) +
                QStringLiteral(" already exists.\r\rDelete it first?"),
            Prompter::Buttons::YesNo, Prompter::Icon::Question, Prompter::Answer::No);
        if (a != Prompter::Answer::Yes) {
            ctx_.prompter.Inform(kNotSaved);
            return;
        }
    }
    // Branches off only after the name checks, so that they hold for both kinds of copy. Case is
    // ignored: "CALLS.CSV" also gives a table.
    if (name.endsWith(QStringLiteral(".csv"), Qt::CaseInsensitive)) {
        SaveAsCsv(book, log, name);
        return;
    }
    QString path = log;
    if (!SortLogByName(path)) return;
    // The old file is replaced only by a complete copy, so a failure keeps it.
    QString error;
    if (!CopyDataFile(path, name, &error)) ShowFileError(error);
}

void LogUtils::SaveAsCsv(int book, const QString& log, const QString& name) {
    QStringList lines;
    // The rows come in the order of the text copy; the sort checks the
    // heading and writes the same sorted copy.
    if (ctx_.settings.SortLogsByName) {
        LogSorter sorter;
        if (!ReadSorter(log, sorter) || !WriteSorted(log, sorter)) return;
        lines.reserve(sorter.LineCount());
        for (qsizetype i = 0; i < sorter.LineCount(); ++i) lines << Ansi::Decode(sorter.Line(i));
        // The sorter's lines begin with the name, while those from ReadLog keep the log's own
        // column order. LogAsCsv is to get the same layout from both branches.
        lines = UnsortedLayout(lines);
    } else if (!ReadLog(log, &lines)) {
        return;
    }
    const QByteArray csv =
        LogAsCsv(lines, ctx_.settings.ExtendedLog(book), locale_, ctx_.clock.Now().date());
    QString error;
    if (!WriteFileAtomically(name, csv, &error)) ShowFileError(error);
}

void LogUtils::DeleteLog(int book) {
    const QString number = QString::number(book);
    if (ctx_.prompter.Ask(
            QStringLiteral("Delete Log ") + number + QStringLiteral("\r\rAre you sure?"),
            Prompter::Buttons::YesNo, Prompter::Icon::Exclamation,
            Prompter::Answer::No) != Prompter::Answer::Yes)
        return;
    const QString log = LogFileNameOf(book);
    QString error;
    if (!RemoveFile(log, &error)) {
        ShowFileError(QStringLiteral("Unable to delete %1: %2").arg(log, error));
        return;
    }
    // Reached only once the log is gone, so a failed deletion leaves the commands enabled. The
    // refresh comes last, when their new state is set.
    for (BookCommand command : CommandState::kLogFileCommands)
        ctx_.commands.SetEnabled(command, book, false);
    ctx_.Refresh();
}
