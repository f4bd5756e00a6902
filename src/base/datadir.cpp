#include "base/datadir.h"

#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTemporaryFile>
#include <cerrno>
#include <cstring>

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
            choice.path = arguments[++i];
        } else if (a.startsWith(QLatin1String("--data-dir="))) {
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
    // A byte that is not UTF-8 arrives here as U+FFFD, which names another
    // directory: a new, empty one would be made and used in its place.
    if (choice.path.contains(QChar::ReplacementCharacter)) {
        choice.error = QStringLiteral(
                           "The data directory name %1 holds a byte that is not valid UTF-8, so "
                           "it cannot be used. Rename the directory, or name another one with "
                           "--data-dir.")
                           .arg(choice.path);
        return choice;
    }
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
        QFile::setPermissions(
            path, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    }
    // The books, logs and settings are the user's alone; a directory others
    // can change lets them plant or swap files under the program.
    struct stat st {};
    if (::stat(QFile::encodeName(path).constData(), &st) != 0) {
        *error = QStringLiteral("The data directory %1 cannot be used: %2")
                     .arg(path, QString::fromLocal8Bit(std::strerror(errno)));
        return false;
    }
    if (st.st_uid != ::geteuid()) {
        *error = QStringLiteral(
                     "The data directory %1 belongs to another user. Name a directory "
                     "of your own with --data-dir.")
                     .arg(path);
        return false;
    }
    if (st.st_mode & (S_IWGRP | S_IWOTH)) {
        *error = QStringLiteral(
                     "The data directory %1 can be changed by other users (its "
                     "permissions are %2). Make it yours alone with:\n\n    chmod 700 %1")
                     .arg(path, QString::number(st.st_mode & 07777, 8).rightJustified(4, u'0'));
        return false;
    }
    // Permission bits do not tell for root or read-only mounts: try a write.
    QTemporaryFile probe(path + QStringLiteral("/.vokatel-probe-XXXXXX"));
    if (!probe.open()) {
        *error = QStringLiteral("The data directory %1 cannot be written: %2")
                     .arg(path, probe.errorString());
        return false;
    }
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
        QByteArray bytes;
        WholeRead rules;
        rules.followLink = true;  // the installed copy may well be a link
        QFile copy;
        // Created new, never through a link planted under the name.
        if (!ReadWholeFile(dir.filePath(name), &bytes, nullptr, rules) ||
            !OpenDataFile(copy, name, QIODevice::WriteOnly | QIODevice::NewOnly))
            continue;
        if (!WriteAll(copy, bytes) || !SyncFile(copy)) {
            copy.close();
            RemoveFile(name);  // a half copy would pass for the file
        }
    }
}
