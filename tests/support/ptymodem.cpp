/*
 * Holds both ends of one pseudo-terminal in this process, opened non-blocking so that no read or
 * write can stall the test. Expect, Drain, Reply and Offer move bytes through the master; Reply
 * also asks the slave how much has arrived there. When the constructor gives up early, at least
 * slave_ stays at -1, which is what IsValid reports.
 */
#include "ptymodem.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <QDeadlineTimer>
#include <QDir>
#include <QFileInfo>
#include <cerrno>
#include <cstdlib>

#include "platform/profilefile.h"

namespace {

// poll waits without limit on a negative timeout, so the result is kept at 0 or above.
int Remaining(const QDeadlineTimer& deadline) {
    return static_cast<int>(qMax<qint64>(0, deadline.remainingTime()));
}

}  // namespace

PtyModem::PtyModem() {
    master_ = ::posix_openpt(O_RDWR | O_NOCTTY | O_NONBLOCK);
    if (master_ < 0) return;
    // The slave cannot be opened before grantpt and unlockpt have succeeded on the master.
    if (::grantpt(master_) != 0 || ::unlockpt(master_) != 0) return;
    const char* name = ::ptsname(master_);
    if (name == nullptr) return;
    slavePath_ = QString::fromLocal8Bit(name);
    slave_ = ::open(name, O_RDWR | O_NOCTTY | O_NONBLOCK);
    if (slave_ < 0) return;
    // Raw from the start: no echo, no line editing, no CR/LF translation.
    termios tio{};
    if (::tcgetattr(slave_, &tio) == 0) {
        ::cfmakeraw(&tio);
        ::tcsetattr(slave_, TCSANOW, &tio);
    }
}

PtyModem::~PtyModem() {
    if (slave_ >= 0) ::close(slave_);
    if (master_ >= 0) ::close(master_);
}

bool PtyModem::InstallAsPort(ProfileFile& ini, int comNumber) const {
    return ini.Write(u"Ports", QStringLiteral("COM%1").arg(comNumber), slavePath_);
}

// Returns fewer than `count` bytes when time runs out or the line closes, so the caller must
// compare the size. Reads are capped at what is still missing: for 300 bytes the first read takes
// at most 256, and after a full one the next takes at most 44. Anything beyond `count` stays
// queued for the next call.
QByteArray PtyModem::Expect(int count, int timeoutMs) {
    QByteArray got;
    if (master_ < 0) return got;
    QDeadlineTimer deadline(timeoutMs);
    while (got.size() < count) {
        pollfd pfd{master_, POLLIN, 0};
        if (::poll(&pfd, 1, Remaining(deadline)) <= 0) break;
        char buf[256];
        const ssize_t n = ::read(master_, buf, qMin<qsizetype>(sizeof buf, count - got.size()));
        if (n > 0) {
            got.append(buf, n);
        } else if (n == 0 || (errno != EAGAIN && errno != EINTR)) {
            break;  // the program's side is closed
        }
        if (deadline.hasExpired()) break;
    }
    return got;
}

// The quiet time starts anew after each chunk, so the whole call can last much longer than
// quietMs.
QByteArray PtyModem::Drain(int quietMs) {
    QByteArray got;
    if (master_ < 0) return got;
    for (;;) {
        pollfd pfd{master_, POLLIN, 0};
        if (::poll(&pfd, 1, quietMs) <= 0) break;
        char buf[256];
        const ssize_t n = ::read(master_, buf, sizeof buf);
        if (n <= 0) break;
        got.append(buf, n);
    }
    return got;
}

bool PtyModem::Reply(const QByteArray& bytes, int timeoutMs) {
    if (master_ < 0 || slave_ < 0) return false;
    // Bytes still unread on the slave must not count as part of this reply: with 3 waiting and a
    // reply of 4, the call succeeds once 7 are there. This needs the slave to stay unread during
    // the call.
    int before = 0;
    ::ioctl(slave_, FIONREAD, &before);
    qsizetype written = 0;
    QDeadlineTimer deadline(timeoutMs);
    while (written < bytes.size()) {
        // A non-blocking write may take only part of the bytes, so each round goes on from
        // `written`.
        const ssize_t n = ::write(master_, bytes.constData() + written, bytes.size() - written);
        if (n > 0) {
            written += n;
        } else if (errno != EAGAIN && errno != EINTR) {
            return false;
        }
        if (deadline.hasExpired()) return false;
    }
    // The terminal hands the bytes over a moment later; wait until they are there.
    for (;;) {
        int waiting = 0;
        if (::ioctl(slave_, FIONREAD, &waiting) != 0) return false;
        if (waiting >= before + bytes.size()) return true;
        if (deadline.hasExpired()) return false;
        ::usleep(1000);
    }
}

qsizetype PtyModem::Offer(const QByteArray& bytes) {
    if (master_ < 0 || bytes.isEmpty()) return 0;
    const ssize_t n = ::write(master_, bytes.constData(), bytes.size());
    // A full terminal and a failed write both give 0.
    return n > 0 ? n : 0;
}

void PtyModem::Unplug() {
    if (master_ >= 0) ::close(master_);
    // With -1 here the destructor does not close the descriptor a second time, and later reads and
    // writes return at once.
    master_ = -1;
}

std::optional<termios> PtyModem::LineSettings() const {
    termios tio{};
    if (slave_ < 0 || ::tcgetattr(slave_, &tio) != 0) return std::nullopt;
    return tio;
}

int PtyModem::OpenCount() const {
    int n = 0;
    const QDir fds(QStringLiteral("/proc/self/fd"));
    // Entries in /proc/self/fd are links to what each descriptor has open. The System filter is
    // needed because a terminal is a device, not a regular file.
    for (const QString& fd : fds.entryList(QDir::Files | QDir::System | QDir::NoDotAndDotDot))
        if (QFileInfo(fds.filePath(fd)).symLinkTarget() == slavePath_) ++n;
    return n;
}
