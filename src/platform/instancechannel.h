#pragma once
// Lines handed from a later copy of the program to the copy that runs on the
// same data directory, over a local socket that only this user can reach.
// Which copy runs is the instance lock's decision, never the socket's: only
// the lock's holder listens, and listening takes the socket's place over, so
// a socket left by a copy that died is replaced rather than spoken to.
#include <QObject>
#include <QString>
#include <functional>
#include <memory>

class QLocalServer;

class InstanceChannel : public QObject {
public:
    explicit InstanceChannel(const QString& dataDir, QObject* parent = nullptr);
    ~InstanceChannel() override;

    // The lock's holder takes lines from now on. False with the reason when
    // there is no safe place for the socket or it cannot be made.
    bool Listen(QString* why);
    bool Listening() const { return server_ != nullptr; }
    // Stops taking lines and removes the socket. Called before the lock is
    // let go, so that the next holder's socket is never the one removed.
    void Close();
    // A later copy: true once the copy that runs has the line. Waits a moment
    // for a copy that has just taken the lock to start listening.
    bool Send(const QString& line, QString* why) const;

    // Each line received, once its sender has been told.
    std::function<void(const QString&)> onLine;

    // The socket of a data directory: in $XDG_RUNTIME_DIR when that is the
    // user's own, else in a folder of the user's own in the temporary
    // directory, named by a hash of the data directory (a socket's path holds
    // at most 107 bytes). `create` makes the folder (the listener); otherwise
    // it is only looked for. Empty with the reason when there is no safe place.
    static QString SocketPath(const QString& dataDir, bool create, QString* why);

    static constexpr qsizetype kMaxLine = 4096;  // bytes, without the line end

private:
    void Accept();

    QString dataDir_;
    std::unique_ptr<QLocalServer> server_;
};
