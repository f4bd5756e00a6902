#include "platform/instancelock.h"

#include <QDir>
#include <QLockFile>

InstanceLock::InstanceLock(const QString& dataDir)
    : lock_(std::make_unique<QLockFile>(QDir(dataDir).filePath(QStringLiteral("vokatel.lock")))) {
    // A running copy's lock never goes stale by age, however long it runs; a
    // lock whose process has died is still recognised and taken over.
    lock_->setStaleLockTime(0);
}

InstanceLock::~InstanceLock() = default;

bool InstanceLock::TryLock() { return lock_->isLocked() || lock_->tryLock(0); }
