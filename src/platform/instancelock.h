#pragma once
// One running copy per data directory. The lock file records the holder's
// process and stays locked by it while it runs; a lock file no running copy
// holds (left by a copy that died, emptied, garbled, or written on another
// host) is taken over.
#include <QString>
#include <memory>

class QLockFile;

class InstanceLock {
public:
    enum class Outcome {
        Locked,       // this copy holds the data directory
        HeldByOther,  // another running copy holds it
        CannotWrite,  // the lock file cannot be written; Reason() says why
    };

    explicit InstanceLock(const QString& dataDir);
    ~InstanceLock();

    Outcome TryLock();
    QString FileName() const;
    // The system's reason after CannotWrite, e.g. "No space left on device".
    QString Reason() const { return reason_; }

private:
    Outcome TakeOver();
    Outcome Took();

    std::unique_ptr<QLockFile> lock_;
    QString reason_;
};
