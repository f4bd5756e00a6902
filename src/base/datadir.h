#pragma once
// Where the data lives: --data-dir DIR, else $VOKARI_DIR, else
// $XDG_DATA_HOME/vokari (~/.local/share/vokari).
#include <QString>
#include <QStringList>

struct DataDirChoice {
    QString path;
    QStringList otherArguments;  // the program's own arguments, --data-dir removed
    QString error;               // set when the arguments are wrong
};

DataDirChoice ChooseDataDir(const QStringList& arguments);

// Creates the directory with owner-only permissions when missing, checks that
// it can be written and makes it the current directory. False with a message
// for the user.
bool PrepareDataDir(const QString& path, QString* error);

// Copies the files shipped beside the program into the data directory where
// they are missing there (in any letter case).
void CopyShippedFiles(const QString& shippedDir);
