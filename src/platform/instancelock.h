#pragma once
// One running copy per data directory. The lock file records the holder's
// process; a lock left by a copy that died is taken over.
#include <memory>
#include <QString>

class QLockFile;

class InstanceLock {
public:
    explicit InstanceLock(const QString& dataDir);
    ~InstanceLock();
    // False when another running copy holds the data directory.
    bool TryLock();

private:
    std::unique_ptr<QLockFile> lock_;
};
