/*
 * Puts a size-limited tmpfs over a temporary directory, so a test can meet a full or read-only
 * file system without touching the real disk. Mount() comes first, since the remount and the
 * filling act on whatever lies at that path. The mounted_ flag tells Unmount(), which the
 * destructor also calls, whether there is something to undo.
 */
#include "tmpfsmount.h"

#include <fcntl.h>
#include <sys/mount.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <cerrno>
#include <cstring>

namespace {

QString ErrnoText() {
    return QString::fromLocal8Bit(std::strerror(errno));
}

const char kFiller[] = ".filler";

}  // namespace

TmpfsMount::TmpfsMount() : previous_(QDir::currentPath()) {}

TmpfsMount::~TmpfsMount() {
    Unmount();
}

bool TmpfsMount::Mount(qint64 bytes, QString* why) {
    if (::geteuid() != 0) {
        *why = QStringLiteral("mounting a tmpfs needs root");
        return false;
    }
    if (!point_.isValid()) {
        *why = QStringLiteral("no directory to mount on: ") + point_.errorString();
        return false;
    }
    const QByteArray options = "size=" + QByteArray::number(bytes) + ",mode=0700";
    if (::mount("tmpfs", QFile::encodeName(Path()).constData(), "tmpfs", MS_NOSUID | MS_NODEV,
                options.constData()) != 0) {
        *why = QStringLiteral("cannot mount a tmpfs: ") + ErrnoText();
        return false;
    }
    // Set before the data directory is made, so that a failure there still leaves the destructor a
    // mount to undo.
    mounted_ = true;
    if (!QDir(Path()).mkdir(QStringLiteral("data")) || !QDir::setCurrent(DataPath())) {
        *why = QStringLiteral("cannot make the data directory");
        return false;
    }
    return true;
}

bool TmpfsMount::RemountReadOnly(QString* why) {
    // The kernel ignores source and type on a remount, hence the nulls. It refuses with EBUSY
    // while a file there is open for writing.
    if (::mount(nullptr, QFile::encodeName(Path()).constData(), nullptr, MS_REMOUNT | MS_RDONLY,
                nullptr) != 0) {
        *why = QStringLiteral("cannot remount read-only: ") + ErrnoText();
        return false;
    }
    return true;
}

void TmpfsMount::Unmount() {
    if (!mounted_) return;
    // A busy directory cannot be unmounted, and the test works inside it.
    QDir::setCurrent(previous_);
    const QByteArray path = QFile::encodeName(Path());
    // MNT_DETACH works even while files are still open there: the mount leaves the tree at once
    // and is released with its last user.
    if (::umount2(path.constData(), 0) != 0) ::umount2(path.constData(), MNT_DETACH);
    mounted_ = false;
}

bool TmpfsMount::FillLeaving(qint64 leaveFree, QString* why) {
    const QByteArray path = QFile::encodeName(QDir(Path()).filePath(QLatin1String(kFiller)));
    const int fd = ::open(path.constData(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    if (fd < 0) {
        *why = QStringLiteral("cannot create the filler: ") + ErrnoText();
        return false;
    }
    static const QByteArray chunk(64 * 1024, 'F');
    qint64 size = 0;
    for (;;) {
        const ssize_t n = ::write(fd, chunk.constData(), chunk.size());
        if (n <= 0) break;
        size += n;
    }
    if (errno != ENOSPC) {
        *why = QStringLiteral("filling stopped early: ") + ErrnoText();
        ::close(fd);
        return false;
    }
    // With 4096-byte pages, a filler of 1048576 bytes and leaveFree 10000 is cut to 1038576 bytes,
    // which still takes 254 of 256 pages, so 8192 bytes come free.
    const bool ok = leaveFree <= 0 || ::ftruncate(fd, std::max<qint64>(0, size - leaveFree)) == 0;
    ::close(fd);
    if (!ok) *why = QStringLiteral("cannot shorten the filler: ") + ErrnoText();
    return ok;
}
