#pragma once
// The Launcher of this system: detached processes, with the editor and the
// word processor taken from Vokari.ini, [Programs] "Editor" and
// "WordProcessor" (each "xdg-open" when unset). A setting is a program name
// or path, optionally followed by arguments, split like a command line
// (double quotes group words); a value that names an existing file is that
// program alone. It is never run through a shell. The file goes last, as one
// argument with its full path.
#include "platform/launcher.h"

class ProfileFile;

class ProcessLauncher : public Launcher {
public:
    explicit ProcessLauncher(ProfileFile& ini);

    bool OpenInEditor(const QString& fileName, QString* error) override;
    bool OpenInWordProcessor(const QString& fileName, QString* error) override;
    bool StartProgram(const QString& program, const QStringList& arguments,
                      QString* error) override;

    // The configured command split into program and arguments; the default
    // when the key is missing or blank.
    QStringList EditorCommand() const;
    QStringList WordProcessorCommand() const;

    static inline const QString kSection = QStringLiteral("Programs");
    static inline const QString kDefaultProgram = QStringLiteral("xdg-open");

private:
    QStringList Command(const QString& key) const;
    bool Open(const QStringList& command, const QString& what, const QString& fileName,
              QString* error);

    ProfileFile& ini_;
};
