/*
 * Turns the bytes the program sends into recorded commands and answers them from within the same
 * event loop. The notifier calls Read(), which collects bytes in pending_, cuts off each command
 * at its CR and passes it to Answer(). All times come from since_, started at construction, so
 * values from Now() can be given to CommandsSince().
 */
#include "modempeer.h"

#include <unistd.h>

#include <cerrno>
#include <cstdio>

ModemPeer::ModemPeer(int masterFd) : fd_(masterFd), notifier_(masterFd, QSocketNotifier::Read) {
    since_.start();
    QObject::connect(&notifier_, &QSocketNotifier::activated, this, [this] { Read(); });
}

void ModemPeer::Read() {
    char buf[512];
    // Reads until nothing is left, which needs a non-blocking descriptor: otherwise the last read
    // would stall the event loop.
    for (;;) {
        const ssize_t n = ::read(fd_, buf, sizeof buf);
        if (n > 0) {
            pending_.append(buf, n);
            continue;
        }
        if (n < 0 && errno == EINTR) continue;
        break;  // EAGAIN: all read; EIO: the program's side is closed for now
    }
    qsizetype cr;
    // An unfinished command waits for more bytes: "ATZ\rATD" gives "ATZ" now and keeps "ATD".
    while ((cr = pending_.indexOf('\r')) >= 0) {
        const QByteArray command = pending_.left(cr).trimmed();
        pending_.remove(0, cr + 1);
        if (command.isEmpty()) continue;
        commands.push_back({since_.elapsed(), command});
        if (qEnvironmentVariableIsSet("JOURNEY_TRACE"))
            std::fprintf(stderr, "modem %6lld ms: %s\n", static_cast<long long>(since_.elapsed()),
                         command.constData());
        Answer(command);
    }
}

void ModemPeer::Answer(const QByteArray& command) {
    QByteArray reply = command + "\r";  // the echo (E1)
    // A queued reply must bring its own CR. With none queued, a dial command gets its echo alone.
    if (command.startsWith("ATD") && !dialReplies.empty()) {
        reply += dialReplies.front();
        dialReplies.pop_front();
    } else if (!command.startsWith("ATD")) {
        reply += "0\r";
    }
    qsizetype done = 0;
    while (done < reply.size()) {
        const ssize_t n = ::write(fd_, reply.constData() + done, reply.size() - done);
        if (n > 0) {
            done += n;
        } else if (n < 0 && errno != EINTR && errno != EAGAIN) {
            return;
        }
    }
}

QList<QByteArray> ModemPeer::CommandsSince(qint64 ms) const {
    QList<QByteArray> out;
    for (const Command& c : commands)
        if (c.atMs >= ms) out << c.text;
    return out;
}

int ModemPeer::DialCount() const {
    int n = 0;
    for (const Command& c : commands)
        if (c.text.startsWith("ATD")) ++n;
    return n;
}
