#include "platform/instancelock.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QTemporaryFile>

namespace {

// A starting copy creates its lock file empty and locks it a moment later,
// before it writes it. An empty file this young, or one that is gone (a new
// one may appear at any moment), may be one being created and is left alone;
// an older empty one was left by a copy that died creating it.
constexpr qint64 kCreationMs = 10000;

bool MayBeBeingCreated(const QString& path) {
    const QFileInfo info(path);
    if (!info.exists()) return true;
    if (info.size() != 0) return false;
    return qAbs(info.lastModified().msecsTo(QDateTime::currentDateTime())) < kCreationMs;
}

// QLockFile keeps the system's reason to itself. A file of our own beside the
// lock file meets the same condition and reports it.
QString WhyNotWritable(const QString& lockPath, QLockFile::LockError error) {
    QTemporaryFile probe(lockPath + QStringLiteral(".probe.XXXXXX"));
    const QByteArray bytes(128, '\n');
    if (!probe.open()) return probe.errorString();
    if (probe.write(bytes) != bytes.size() || !probe.flush()) return probe.errorString();
    return error == QLockFile::PermissionError ? QStringLiteral("Permission denied")
                                               : QStringLiteral("the system refused to create it");
}

}  // namespace

InstanceLock::InstanceLock(const QString& dataDir)
    : lock_(std::make_unique<QLockFile>(
          QDir(dataDir).absoluteFilePath(QStringLiteral("vokatel.lock")))) {
    // A running copy's lock never goes stale by age, however long it runs; a
    // lock whose process has died is still recognised and taken over.
    lock_->setStaleLockTime(0);
}

InstanceLock::~InstanceLock() = default;

QString InstanceLock::FileName() const {
    return lock_->fileName();
}

InstanceLock::Outcome InstanceLock::TryLock() {
    reason_.clear();
    if (lock_->isLocked()) return Outcome::Locked;
    if (lock_->tryLock(0)) return Took();
    if (lock_->error() == QLockFile::LockFailedError) return TakeOver();
    reason_ = WhyNotWritable(lock_->fileName(), lock_->error());
    return Outcome::CannotWrite;
}

// Qt judges a lock file by the process it names only, and keeps one it cannot
// read or that names another host. A running copy keeps its lock file locked
// (flock), so removeStaleLockFile() succeeds exactly when no running copy
// holds it. Takeovers go one at a time through the guard file Qt uses for its
// own removals, so that two starting copies never remove each other's new lock.
InstanceLock::Outcome InstanceLock::TakeOver() {
    QLockFile guard(lock_->fileName() + QStringLiteral(".rmlock"));
    if (!guard.tryLock(0)) {
        if (guard.error() == QLockFile::LockFailedError) {
            return Outcome::HeldByOther;  // another copy is taking it over now
        }
        reason_ = WhyNotWritable(guard.fileName(), guard.error());
        return Outcome::CannotWrite;
    }
    if (lock_->tryLock(0)) return Took();
    if (lock_->error() == QLockFile::LockFailedError) {
        if (!MayBeBeingCreated(lock_->fileName())) {
            lock_->removeStaleLockFile();  // fails while a running copy holds it
        }
        if (lock_->tryLock(0)) return Took();
        if (lock_->error() == QLockFile::LockFailedError) return Outcome::HeldByOther;
    }
    reason_ = WhyNotWritable(lock_->fileName(), lock_->error());
    return Outcome::CannotWrite;
}

// Like every file of the data directory, the lock is the owner's alone,
// whatever the umask made of it.
InstanceLock::Outcome InstanceLock::Took() {
    QFile::setPermissions(lock_->fileName(), QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    return Outcome::Locked;
}
