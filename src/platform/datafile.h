#pragma once
// Opening, reading and saving the files of the data directory. Only a regular
// file is ever opened or replaced: a symbolic link (also a dangling one), a
// directory, a named pipe or a device is refused with the reason, so nothing
// outside the data directory is written through a planted link and a special
// file can neither block the program nor feed it without end. Files this
// code creates are 0600 whatever the umask.
#include <QByteArray>
#include <QByteArrayView>
#include <QIODevice>
#include <QString>

class QFile;
class QFileDevice;

// Opens `name` (found in any letter case) as a regular file, following no
// link and never blocking. `mode` takes the flags QFile::open takes; writing
// creates a missing file unless ExistingOnly is given, and WriteOnly without
// ReadOnly, Append or NewOnly empties the file. A file it creates is made
// 0600 and its directory synced. The QFile has no file name afterwards: keep
// the name where it is needed.
bool OpenDataFile(QFile& file, const QString& name, QIODevice::OpenMode mode,
                  QString* error = nullptr);

// How a file read whole may be reached and how large it may be.
struct WholeRead {
    // A file the user named elsewhere (an import, a file to print) may be
    // reached through a link; a file of the data directory may not.
    bool followLink = false;
    // Larger files are refused before a byte is read, so a huge or endless
    // file is a message, never an abort.
    qint64 maxBytes = kAnySize;

    static constexpr qint64 kAnySize = qint64(1) << 30;
};

// Reads the whole regular file. On failure `bytes` is left alone.
bool ReadWholeFile(const QString& name, QByteArray* bytes, QString* error = nullptr,
                   WholeRead rules = {});

// Opens the regular file to read a piece at a time, as ReadWholeFile reaches
// it (a link followed only when `followLink`); no size limit applies.
bool OpenFileToRead(QFile& file, const QString& name, bool followLink, QString* error = nullptr);

// Writes the whole file through a temporary file beside it (created
// exclusively, 0600), fsync and a rename over the target, then syncs the
// directory: a crash or a full disk leaves the old content or the new, and a
// target that is not a regular file is refused, never written through.
bool WriteFileAtomically(const QString& name, const QByteArray& bytes, QString* error = nullptr);

// The same save written piece by piece, for a file too large to build in
// memory first. Nothing replaces the target until Commit(); a destroyed
// AtomicFile that was not committed leaves the old file and no temporary.
class AtomicFile {
public:
    AtomicFile() = default;
    ~AtomicFile();
    AtomicFile(const AtomicFile&) = delete;
    AtomicFile& operator=(const AtomicFile&) = delete;

    bool Open(const QString& name, QString* error = nullptr);
    bool Write(QByteArrayView bytes, QString* error = nullptr);
    bool Commit(QString* error = nullptr);
    void Cancel();

private:
    int fd_ = -1;
    QString target_;
    QByteArray temporary_;
};

// Makes what was written to `file` durable.
bool SyncFile(QFileDevice& file, QString* error = nullptr);
// Makes a rename, a creation or a removal in the directory of `path` durable.
void SyncDirectoryOf(const QString& path);

// A save's temporary file is "<target>.vokatel-XXXXXX".
inline constexpr char kSaveTemporaryMark[] = ".vokatel-";
// Deletes, in the current directory, the temporary files of saves a crash
// cut short: part of a file, never taken for one, but they pile up.
void RemoveInterruptedSaves();

// Why a file of this kind is refused: "It is a symbolic link, not a regular
// file" and the like; empty for a regular file or one that does not exist.
QString NotRegularReason(const QString& name);
