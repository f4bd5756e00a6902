#pragma once
// A Hayes modem on the far end of a pseudo-terminal that answers as the bytes
// arrive, while the program runs its own event loops: it echoes each command,
// answers "0" (OK), and answers each dial command with the next reply queued
// (busy "7", or nothing for a voice call the user takes). Every command is
// kept with the moment it came, so a journey can check what was sent and when.
#include <QByteArray>
#include <QElapsedTimer>
#include <QList>
#include <QObject>
#include <QSocketNotifier>
#include <deque>

class ModemPeer : public QObject {
public:
    struct Command {
        qint64 atMs;      // since the peer was made
        QByteArray text;  // without its CR
    };

    explicit ModemPeer(int masterFd);

    std::deque<QByteArray> dialReplies;  // for the dial commands, in order
    QList<Command> commands;

    qint64 Now() const { return since_.elapsed(); }
    // The commands that came at or after `ms`.
    QList<QByteArray> CommandsSince(qint64 ms) const;
    QList<QByteArray> Texts() const { return CommandsSince(0); }
    int DialCount() const;

private:
    void Read();
    void Answer(const QByteArray& command);

    int fd_;
    QSocketNotifier notifier_;
    QByteArray pending_;
    QElapsedTimer since_;
};
