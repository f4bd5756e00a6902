#pragma once
// A size-limited tmpfs mounted on a fresh directory for one test; its folder
// "data" is the current directory while it is mounted. Mounting needs root (and a system
// that lets root mount); Mount() says why when it cannot.
#include <QString>
#include <QTemporaryDir>

class TmpfsMount {
public:
    TmpfsMount();
    ~TmpfsMount();  // unmounts, whatever the test did
    TmpfsMount(const TmpfsMount&) = delete;
    TmpfsMount& operator=(const TmpfsMount&) = delete;

    bool Mount(qint64 bytes, QString* why);
    bool RemountReadOnly(QString* why);
    void Unmount();
    QString Path() const { return point_.path(); }
    QString DataPath() const { return point_.filePath(QStringLiteral("data")); }

    // Fills the file system so that only `leaveFree` bytes (rounded down to
    // whole pages) stay free. False with the reason when it cannot.
    bool FillLeaving(qint64 leaveFree, QString* why);

private:
    QTemporaryDir point_;
    QString previous_;
    bool mounted_ = false;
};
