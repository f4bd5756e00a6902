#pragma once
// A Launcher for tests: records every start instead of starting anything.
// With `startWorks` false every start fails with `failure` as its error.
#include <QString>
#include <QStringList>
#include <vector>

#include "platform/launcher.h"

class RecordingLauncher : public Launcher {
public:
    enum class Opener { Editor, WordProcessor };
    struct Open {
        Opener opener;
        QString fileName;
    };
    struct Start {
        QString program;
        QStringList arguments;
    };

    bool OpenInEditor(const QString& fileName, QString* error) override {
        opened.push_back({Opener::Editor, fileName});
        return Result(error);
    }
    bool OpenInWordProcessor(const QString& fileName, QString* error) override {
        opened.push_back({Opener::WordProcessor, fileName});
        return Result(error);
    }
    bool StartProgram(const QString& program, const QStringList& arguments,
                      QString* error) override {
        started.push_back({program, arguments});
        return Result(error);
    }

    std::vector<Open> opened;    // the editor and the word processor
    std::vector<Start> started;  // other programs
    bool startWorks = true;
    QString failure = QStringLiteral("Unable to start it: permission denied");

private:
    bool Result(QString* error) const {
        if (!startWorks && error) *error = failure;
        return startWorks;
    }
};
