#pragma once
// Starting other programs: the user's text editor and word processor with a
// work file, or a program of the user's choice. The program is started
// detached and is not waited for; a failure to start it is reported back, so
// that the caller can say so and carry on.
#include <QString>
#include <QStringList>

class Launcher {
public:
    virtual ~Launcher();

    // Open the file in the text editor / word processor. False when the
    // program could not be started; `error` then holds a sentence for the
    // user naming the program and the reason.
    virtual bool OpenInEditor(const QString& fileName, QString* error) = 0;
    virtual bool OpenInWordProcessor(const QString& fileName, QString* error) = 0;
    // Starts `program` with `arguments`, each passed as it stands (no shell).
    virtual bool StartProgram(const QString& program, const QStringList& arguments,
                              QString* error) = 0;
};
