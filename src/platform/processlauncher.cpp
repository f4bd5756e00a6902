#include "platform/processlauncher.h"

#include <QFileInfo>
#include <QProcess>

#include "platform/files.h"
#include "platform/profilefile.h"

Launcher::~Launcher() = default;

namespace {

// Enough for a long path with a few arguments.
constexpr int kCommandBuffer = 1024;

bool StartDetached(const QString& program, const QStringList& arguments, QString* reason) {
    QProcess process;
    process.setProgram(program);
    process.setArguments(arguments);
    if (process.startDetached()) return true;
    if (reason) *reason = process.errorString();
    return false;
}

}  // namespace

ProcessLauncher::ProcessLauncher(ProfileFile& ini) : ini_(ini) {}

QStringList ProcessLauncher::Command(const QString& key) const {
    const QString value = ini_.Read(kSection, key, kCommandBuffer).trimmed();
    // The settings file drops the quotes around a whole value, so a path with
    // blanks written in quotes arrives without them: taken whole when it names
    // a file.
    if (!value.isEmpty() && QFileInfo(value).isFile()) return {value};
    QStringList command = QProcess::splitCommand(value);
    if (command.isEmpty()) command << kDefaultProgram;
    return command;
}

QStringList ProcessLauncher::EditorCommand() const {
    return Command(QStringLiteral("Editor"));
}

QStringList ProcessLauncher::WordProcessorCommand() const {
    return Command(QStringLiteral("WordProcessor"));
}

bool ProcessLauncher::OpenInEditor(const QString& fileName, QString* error) {
    return Open(EditorCommand(), QStringLiteral("the text editor"), fileName, error);
}

bool ProcessLauncher::OpenInWordProcessor(const QString& fileName, QString* error) {
    return Open(WordProcessorCommand(), QStringLiteral("the word processor"), fileName, error);
}

bool ProcessLauncher::Open(const QStringList& command, const QString& what, const QString& fileName,
                           QString* error) {
    // A full path: an editor that is already running elsewhere resolves a
    // bare name against its own directory, and a name starting with "-"
    // must not be taken for an option.
    QStringList arguments = command.mid(1);
    arguments << QFileInfo(ResolveFile(fileName)).absoluteFilePath();
    QString reason;
    if (StartDetached(command.front(), arguments, &reason)) return true;
    if (error)
        *error = QStringLiteral("Unable to start %1 (%2): %3").arg(what, command.front(), reason);
    return false;
}

bool ProcessLauncher::StartProgram(const QString& program, const QStringList& arguments,
                                   QString* error) {
    QString reason;
    if (StartDetached(program, arguments, &reason)) return true;
    if (error) *error = QStringLiteral("Unable to start %1: %2").arg(program, reason);
    return false;
}
