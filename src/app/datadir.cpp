/*
 * Picks the data directory from the command line, the environment or a default, makes it usable,
 * and adds the shipped files it lacks. PrepareDataDir makes it the current directory, and
 * CopyShippedFiles writes to bare names, so the copy must come after a successful prepare.
 */
#include "app/datadir.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTemporaryFile>

#include "platform/files.h"

DataDirChoice ChooseDataDir(const QStringList& arguments) {
    DataDirChoice choice;
    for (int i = 0; i < arguments.size(); ++i) {
        const QString& a = arguments[i];
        if (a == u"--data-dir") {
            if (i + 1 >= arguments.size()) {
                choice.error = QStringLiteral("--data-dir needs a directory");
                return choice;
            }
            // The increment consumes the directory as well, keeping it out of otherArguments. A
            // later option replaces an earlier one.
            choice.path = arguments[++i];
        } else if (a.startsWith(QLatin1String("--data-dir="))) {
            // The prefix has 11 characters: "--data-dir=/tmp/v" gives "/tmp/v". An empty rest
            // falls back to the environment.
            choice.path = a.mid(11);
        } else {
            choice.otherArguments << a;
        }
    }
    if (choice.path.isEmpty()) choice.path = qEnvironmentVariable("VOKARI_DIR");
    if (choice.path.isEmpty()) {
        QString base = qEnvironmentVariable("XDG_DATA_HOME");
        if (base.isEmpty()) base = QDir::homePath() + QStringLiteral("/.local/share");
        choice.path = base + QStringLiteral("/vokari");
    }
    // Made absolute before PrepareDataDir changes the current directory, after which a relative
    // path would mean another place.
    choice.path = QDir::cleanPath(QDir(choice.path).absolutePath());
    return choice;
}

bool PrepareDataDir(const QString& path, QString* error) {
    QFileInfo info(path);
    if (info.exists() && !info.isDir()) {
        *error = QStringLiteral("The data directory %1 is not a directory.").arg(path);
        return false;
    }
    if (!info.exists()) {
        if (!QDir().mkpath(path)) {
            *error = QStringLiteral("The data directory %1 cannot be created.").arg(path);
            return false;
        }
        // Only a directory created here is narrowed to its owner; an existing one keeps its
        // permissions.
        QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                        QFileDevice::ExeOwner);
    }
    // Permission bits do not tell for root or read-only mounts: try a write.
    QTemporaryFile probe(path + QStringLiteral("/.vokatel-probe-XXXXXX"));
    if (!probe.open()) {
        *error = QStringLiteral("The data directory %1 cannot be written: %2")
                     .arg(path, probe.errorString());
        return false;
    }
    // Closing keeps the probe file; its destructor removes it on return.
    probe.close();
    if (!QDir::setCurrent(path)) {
        *error = QStringLiteral("Cannot change to the data directory %1.").arg(path);
        return false;
    }
    return true;
}

void CopyShippedFiles(const QString& shippedDir) {
    QDir dir(shippedDir);
    if (!dir.exists()) return;
    for (const QString& name : dir.entryList(QDir::Files)) {
        if (FileExists(name)) continue;
        QFile::copy(dir.filePath(name), name);
        // The copy takes over the source's permissions, so a read-only shipped file would stay
        // read-only.
        QFile::setPermissions(name, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    }
}
