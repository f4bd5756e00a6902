#include "dialer/logutils.h"

#include <QFile>
#include <QFileInfo>

#include "base/appcontext.h"
#include "base/constants.h"
#include "base/printtextfile.h"
#include "base/programfiles.h"
#include "base/taskchooser.h"
#include "dialer/logcsv.h"
#include "dialer/loglines.h"
#include "dialer/logpages.h"
#include "platform/codec.h"
#include "platform/files.h"
#include "platform/launcher.h"

namespace {

const QString kCloseInWrite =
    QStringLiteral("You must first close the open file in the Write program.");
const QString kNotSaved = QStringLiteral("File NOT saved");

QByteArray JoinLines(const QStringList& lines) {
    if (lines.isEmpty()) return {};
    return Ansi::Encode(lines.join(kCrLf) + kCrLf);
}

// Work files are rewritten by every run and need not survive a crash, so
// they are written straight, without the flush to disk of a safe save.
bool WriteWorkFile(const QString& name, const QByteArray& bytes, QString* error) {
    QFile file;
    if (!OpenDataFile(file, name, QIODevice::WriteOnly | QIODevice::Truncate, error)) return false;
    if (!WriteAll(file, bytes) || !file.flush()) {
        *error = file.errorString();
        return false;
    }
    file.close();
    return true;
}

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

bool LogUtils::ReadLog(const QString& path, QStringList* lines) {
    QByteArray bytes;
    QString why;
    if (!ReadWholeFile(path, &bytes, &why)) {
        // A link or a special file is no file another program holds open.
        if (!NotRegularReason(path).isEmpty())
            ShowFileError(QStringLiteral("Unable to read %1: %2").arg(path, why));
        else
            ctx_.prompter.Inform(kCloseInWrite);
        return false;
    }
    *lines = SplitTextLines(Ansi::Decode(bytes));
    return true;
}

bool LogUtils::WriteSorted(const QString& path, QStringList& lines) {
    if (!RemoveFile(kSortedFile)) {
        ctx_.prompter.Inform(
            QStringLiteral("You must first close the open temp.txt file in the Write program."));
        return false;
    }
    std::optional<QStringList> sorted = SortedByName(lines);
    if (!sorted) {
        ctx_.prompter.Inform(
            QStringLiteral("Unable to sort by Name.\r\r") + path +
            QStringLiteral(" has been modified.  The 4th line must be the line with the 'Date', "
                           "'Time', 'Name' headers.  Please correct and start over."));
        return false;
    }
    QString error;
    if (!WriteWorkFile(kSortedFile, JoinLines(*sorted), &error)) {
        ShowFileError(QStringLiteral("Unable to write %1: %2").arg(kSortedFile, error));
        return false;
    }
    lines = std::move(*sorted);
    return true;
}

bool LogUtils::SortLogByName(QString& path) {
    if (!ctx_.settings.SortLogsByName) return true;
    QStringList lines;
    if (!ReadLog(path, &lines) || !WriteSorted(path, lines)) return false;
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
    if (!CanOpenForReading(log)) {
        ctx_.prompter.Inform(kCloseInWrite);
        return;
    }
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
        BusyCursor busy(ctx_.prompter);
        if (!FileExists(log)) {
            ctx_.prompter.Inform(QStringLiteral("File ") + log +
                                 QStringLiteral(" does not exist."));
            return;
        }
        QStringList lines;
        if (!ReadLog(log, &lines)) return;
        // Without its whole heading a log has no calls, and the pages would
        // be a heading made up of what is there.
        if (lines.size() < kLogHeadingLines) {
            ctx_.prompter.Inform(QStringLiteral("The log ") + log +
                                 QStringLiteral(" holds no calls to print."));
            return;
        }
        QString path = log;
        if (ctx_.settings.SortLogsByName && !WriteSorted(path, lines)) return;
        QString error;
        if (!WriteWorkFile(kPageFile, JoinLines(LogPages(lines, extended)), &error)) {
            ShowFileError(QStringLiteral("Unable to write %1: %2").arg(kPageFile, error));
            return;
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
    const QString proposal = QStringLiteral("Lg") + QString::number(book) + u'_' +
                             ctx_.clock.Now().toString(QStringLiteral("MMdd")) +
                             QStringLiteral(".txt");
    const std::optional<QString> answer =
        ctx_.prompter.AskText(QStringLiteral("Enter filename with ext"), proposal);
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
    if (name.endsWith(QStringLiteral(".csv"), Qt::CaseInsensitive)) {
        SaveAsCsv(book, log, name);
        return;
    }
    QString path = log;
    if (!SortLogByName(path)) return;
    // The old file is replaced only by a complete copy, so a failure keeps it.
    QByteArray bytes;
    QString error;
    if (!ReadWholeFile(path, &bytes, &error) || !WriteFileAtomically(name, bytes, &error))
        ShowFileError(error);
}

void LogUtils::SaveAsCsv(int book, const QString& log, const QString& name) {
    QStringList lines;
    if (!ReadLog(log, &lines)) return;
    // The rows come in the order of the text copy; the sort checks the
    // heading and writes the same sorted copy.
    if (ctx_.settings.SortLogsByName) {
        if (!WriteSorted(log, lines)) return;
        lines = UnsortedLayout(lines);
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
    for (BookCommand command : CommandState::kLogFileCommands)
        ctx_.commands.SetEnabled(command, book, false);
    ctx_.Refresh();
}
