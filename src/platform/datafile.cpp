/*
 * Opens, reads, replaces and syncs data files through system calls, accepting regular files only.
 * The three functions that open existing files share one path: open without blocking, then let
 * KeepIfRegular examine the descriptor, so that the check and the later use concern the same file.
 * AtomicFile writes a temporary file beside the target and renames it into place; its calls go
 * Open, Write, Commit, and an object given up before that cleans up through Cancel. Failures come
 * back as false, with the reason in the error string if the caller passed one.
 */
#include "platform/datafile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <cerrno>
#include <cstring>

#include "platform/files.h"

namespace {

QString Reason(int err) {
    return QString::fromLocal8Bit(std::strerror(err));
}

void SetError(QString* error, const QString& text) {
    if (error) *error = text;
}

// An empty text means a regular file. Links show up only in a mode from lstat, since fstat sees
// what was opened.
QString KindReason(mode_t mode) {
    if (S_ISREG(mode)) return {};
    const char* kind = S_ISLNK(mode)                    ? "a symbolic link"
                       : S_ISDIR(mode)                  ? "a directory"
                       : S_ISFIFO(mode)                 ? "a named pipe"
                       : S_ISCHR(mode) || S_ISBLK(mode) ? "a device"
                       : S_ISSOCK(mode)                 ? "a socket"
                                                        : "a special file";
    return QStringLiteral("It is %1, not a regular file").arg(QLatin1String(kind));
}

QString TooLargeReason(qint64 size, qint64 max) {
    return QStringLiteral("It is too large: %1 bytes, where a file of this kind holds at most %2")
        .arg(size)
        .arg(max);
}

// The open(2) flags for QFile's open mode, without creation.
int AccessFlags(QIODevice::OpenMode mode) {
    const bool reads = mode & QIODevice::ReadOnly;
    const bool writes = mode & (QIODevice::WriteOnly | QIODevice::Append);
    int flags = reads && writes ? O_RDWR : writes ? O_WRONLY : O_RDONLY;
    if (mode & QIODevice::Append) flags |= O_APPEND;
    // Non-blocking, so that a named pipe is refused instead of waited for.
    return flags | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC;
}

// The open failed with `err`: a link or a special file says what it is, the
// rest says the system's word.
QString OpenFailure(const QByteArray& path, int err) {
    // With O_NOFOLLOW a link fails as ELOOP, whose system text would mislead; lstat finds the
    // plain reason.
    struct stat info {};
    if (::lstat(path.constData(), &info) == 0 && !S_ISREG(info.st_mode))
        return KindReason(info.st_mode);
    return Reason(err);
}

// The descriptor an open(2) of `path` gave, kept only when it is a regular
// file (closed otherwise); -1 with the reason when the open failed or the
// file is refused.
int KeepIfRegular(int fd, const QByteArray& path, QString* error, struct stat* info) {
    // errno still belongs to the caller's open, so no other call may come between the two.
    if (fd < 0) {
        SetError(error, OpenFailure(path, errno));
        return -1;
    }
    if (::fstat(fd, info) != 0) {
        SetError(error, Reason(errno));
        ::close(fd);
        return -1;
    }
    if (!S_ISREG(info->st_mode)) {
        SetError(error, KindReason(info->st_mode));
        ::close(fd);
        return -1;
    }
    // Reads and writes of a regular file wait as usual from here on.
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    return fd;
}

// The temporary shares the target's directory because rename cannot cross file systems.
QString TemporaryNameFor(const QString& target) {
    static constexpr char kLetters[] =
        "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    QString name = target + QLatin1String(kSaveTemporaryMark);
    for (int i = 0; i < 6; ++i)
        name += QLatin1Char(kLetters[QRandomGenerator::global()->bounded(62)]);
    return name;
}

}  // namespace

bool OpenDataFile(QFile& file, const QString& name, QIODevice::OpenMode mode, QString* error) {
    const QString path = ResolveFile(name);
    const QByteArray encoded = QFile::encodeName(path);
    const bool writes = mode & (QIODevice::WriteOnly | QIODevice::Append);
    const int flags = AccessFlags(mode);
    bool created = false;
    int fd = -1;
    if (writes && (mode & QIODevice::NewOnly)) {
        fd = ::open(encoded.constData(), flags | O_CREAT | O_EXCL, 0600);
        created = fd >= 0;
    } else {
        // Tried without creation first, so that `created` tells whether this call made the file.
        // If another process creates it before the second open, O_EXCL makes that open fail.
        fd = ::open(encoded.constData(), flags);
        if (fd < 0 && errno == ENOENT && writes && !(mode & QIODevice::ExistingOnly)) {
            // O_EXCL with O_NOFOLLOW: a link planted meanwhile is not followed.
            fd = ::open(encoded.constData(), flags | O_CREAT | O_EXCL, 0600);
            created = fd >= 0;
        }
    }
    struct stat info {};
    if (KeepIfRegular(fd, encoded, error, &info) < 0) return false;
    // The file is cut only after it proved regular, not by O_TRUNC at the open. WriteOnly alone
    // implies cutting, as in QFile; ReadWrite and Append keep the contents.
    const bool truncate =
        (mode & QIODevice::Truncate) ||
        ((mode & QIODevice::WriteOnly) &&
         !(mode & (QIODevice::ReadOnly | QIODevice::Append | QIODevice::NewOnly)));
    if (truncate && !created && info.st_size > 0 && ::ftruncate(fd, 0) != 0) {
        SetError(error, Reason(errno));
        ::close(fd);
        return false;
    }
    if (created) {
        ::fchmod(fd, 0600);  // the umask may have taken bits from the mode given
        SyncDirectoryOf(path);
    }
    const QIODevice::OpenMode qtMode =
        mode & ~(QIODevice::Truncate | QIODevice::NewOnly | QIODevice::ExistingOnly);
    if (!file.open(fd, qtMode, QFileDevice::AutoCloseHandle)) {
        SetError(error, file.errorString());
        ::close(fd);
        return false;
    }
    return true;
}

bool ReadWholeFile(const QString& name, QByteArray* bytes, QString* error, WholeRead rules) {
    const QString path = ResolveFile(name);
    const QByteArray encoded = QFile::encodeName(path);
    int flags = O_RDONLY | O_NONBLOCK | O_CLOEXEC;
    if (!rules.followLink) flags |= O_NOFOLLOW;
    struct stat info {};
    const int fd = KeepIfRegular(::open(encoded.constData(), flags), encoded, error, &info);
    if (fd < 0) return false;
    const qint64 max = std::min(rules.maxBytes, WholeRead::kAnySize);
    if (info.st_size > max) {
        SetError(error, TooLargeReason(info.st_size, max));
        ::close(fd);
        return false;
    }
    // The file may grow while it is read: never more than the limit.
    QByteArray data(static_cast<qsizetype>(info.st_size), Qt::Uninitialized);
    qsizetype got = 0;
    for (;;) {
        // A full buffer grows up to max + 1 bytes; the extra byte reveals a file over the limit
        // without reading the rest. With max 100 and a size of 40, the buffer goes from 40 to 101:
        // end of file at 40 succeeds, while 101 bytes read are refused below.
        if (got == data.size()) {
            if (data.size() > max) break;
            data.resize(std::min<qint64>(max + 1, data.size() + 65536));
        }
        const ssize_t n = ::read(fd, data.data() + got, data.size() - got);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            SetError(error, Reason(errno));
            ::close(fd);
            return false;
        }
        if (n == 0) break;
        got += n;
    }
    ::close(fd);
    if (got > max) {
        SetError(error, TooLargeReason(got, max));
        return false;
    }
    data.truncate(got);
    if (bytes) *bytes = std::move(data);
    return true;
}

bool OpenFileToRead(QFile& file, const QString& name, bool followLink, QString* error) {
    const QByteArray encoded = QFile::encodeName(ResolveFile(name));
    int flags = O_RDONLY | O_NONBLOCK | O_CLOEXEC;
    if (!followLink) flags |= O_NOFOLLOW;
    struct stat info {};
    const int fd = KeepIfRegular(::open(encoded.constData(), flags), encoded, error, &info);
    if (fd < 0) return false;
    // Unbuffered: the reader keeps its own buffer.
    if (!file.open(fd, QIODevice::ReadOnly | QIODevice::Unbuffered, QFileDevice::AutoCloseHandle)) {
        SetError(error, file.errorString());
        ::close(fd);
        return false;
    }
    return true;
}

AtomicFile::~AtomicFile() {
    Cancel();
}

// Reopening drops an unfinished temporary first. A link as target is refused because the rename
// would replace the link itself, not the file it leads to.
bool AtomicFile::Open(const QString& name, QString* error) {
    Cancel();
    target_ = ResolveFile(name);
    const QString why = NotRegularReason(target_);
    if (!why.isEmpty()) {
        SetError(error, why);
        return false;
    }
    for (int attempt = 0; attempt < 100 && fd_ < 0; ++attempt) {
        temporary_ = QFile::encodeName(TemporaryNameFor(target_));
        fd_ = ::open(temporary_.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC,
                     0600);
        // Only a name already taken is worth another try.
        if (fd_ < 0 && errno != EEXIST) break;
    }
    if (fd_ < 0) {
        SetError(error, Reason(errno));
        // After EEXIST the name belongs to another file, which Cancel must not unlink.
        temporary_.clear();
        return false;
    }
    ::fchmod(fd_, 0600);  // the umask may have taken bits from the mode given
    return true;
}

bool AtomicFile::Write(QByteArrayView bytes, QString* error) {
    if (fd_ < 0) {
        SetError(error, Reason(EBADF));
        return false;
    }
    qsizetype done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd_, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        // A write may take only part of the bytes, hence the loop; a result of 0 would repeat
        // forever, so it counts as a full disk.
        if (n <= 0) {
            SetError(error, Reason(n < 0 ? errno : ENOSPC));
            return false;
        }
        done += n;
    }
    return true;
}

// The order matters: contents reach the disk before the rename, or a crash could leave the
// target's name on incomplete data. Until the rename the old target is untouched, and a failure up
// to there removes the temporary.
bool AtomicFile::Commit(QString* error) {
    if (fd_ < 0) {
        SetError(error, Reason(EBADF));
        return false;
    }
    auto fail = [&](int err) {
        SetError(error, Reason(err));
        Cancel();
        return false;
    };
    if (::fsync(fd_) != 0) return fail(errno);
    const int closed = ::close(fd_);
    // Cleared even if close failed: Linux has released the descriptor by then, and Cancel must not
    // close a number that may be in use again.
    fd_ = -1;
    if (closed != 0) return fail(errno);
    if (::rename(temporary_.constData(), QFile::encodeName(target_).constData()) != 0)
        return fail(errno);
    temporary_.clear();
    SyncDirectoryOf(target_);
    return true;
}

void AtomicFile::Cancel() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
    if (!temporary_.isEmpty()) ::unlink(temporary_.constData());
    temporary_.clear();
}

// A failed step stops the chain, and the destructor then removes the temporary.
bool WriteFileAtomically(const QString& name, const QByteArray& bytes, QString* error) {
    AtomicFile file;
    return file.Open(name, error) && file.Write(bytes, error) && file.Commit(error);
}

// flush hands QFile's buffer to the system and fsync takes it to the disk; reversed, the buffered
// bytes would be missed.
bool SyncFile(QFileDevice& file, QString* error) {
    if (!file.flush()) {
        SetError(error, file.errorString());
        return false;
    }
    if (::fsync(file.handle()) != 0) {
        SetError(error, Reason(errno));
        return false;
    }
    return true;
}

// A new or renamed entry lasts through a power loss only once its directory is synced. Failures
// here are not reported.
void SyncDirectoryOf(const QString& path) {
    const QString dir = QFileInfo(path).absolutePath();
    const int fd = ::open(QFile::encodeName(dir).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

void RemoveInterruptedSaves() {
    // The wildcard's "?" takes any character; the expression narrows it to the letters and digits
    // TemporaryNameFor uses, so an ending "a1B2c3" passes and "a1-2c3" does not.
    static const QRegularExpression kTemporary(QStringLiteral("\\.vokatel-[A-Za-z0-9]{6}$"));
    for (const QString& name : MatchFiles(QStringLiteral("*.vokatel-??????"))) {
        // Only regular files: a link of that name is removed, never followed.
        if (kTemporary.match(name).hasMatch()) ::unlink(QFile::encodeName(name).constData());
    }
}

QString NotRegularReason(const QString& name) {
    struct stat info {};
    // A path that lstat cannot examine gets the same empty answer as a regular file, which lets
    // AtomicFile create a target that does not exist yet.
    if (::lstat(QFile::encodeName(ResolveFile(name)).constData(), &info) != 0) return {};
    return KindReason(info.st_mode);
}
