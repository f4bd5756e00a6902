#include "platform/instancechannel.h"

#include <sys/stat.h>
#include <unistd.h>

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QThread>
#include <QTimer>
#include <cerrno>

namespace {

constexpr qsizetype kMaxSocketPath = 107;  // sockaddr_un's path, less its terminator
// Folders of the temporary directory tried in turn: one that another user
// made first, or that others may write to, is passed over.
constexpr int kFolderTries = 8;
constexpr int kConnectTries = 10;
constexpr int kConnectPauseMs = 100;
constexpr int kAnswerMs = 10000;
// A sender that says nothing is dropped after this long.
constexpr int kQuietSenderMs = 5000;
const QByteArray kReceived = QByteArrayLiteral("ok\n");

QByteArray Native(const QString& path) {
    return QFile::encodeName(path);
}

bool Exists(const QString& path) {
    struct stat st {};
    return ::lstat(Native(path).constData(), &st) == 0;
}

// Only a folder of this user's own that nobody else may enter can hold the
// socket: in any other, the socket could be swapped for another's.
bool OwnerOnlyFolder(const QString& path) {
    struct stat st {};
    if (::lstat(Native(path).constData(), &st) != 0) return false;
    return S_ISDIR(st.st_mode) && st.st_uid == ::geteuid() && (st.st_mode & 077) == 0;
}

bool OwnSocket(const QString& path) {
    struct stat st {};
    if (::lstat(Native(path).constData(), &st) != 0) return false;
    return S_ISSOCK(st.st_mode) && st.st_uid == ::geteuid();
}

bool Fits(const QString& path) {
    return Native(path).size() <= kMaxSocketPath;
}

// Two spellings of one data directory (a symbolic link, "..") name one socket.
QString SocketName(const QString& dataDir) {
    QString canonical = QFileInfo(dataDir).canonicalFilePath();
    if (canonical.isEmpty()) canonical = QDir::cleanPath(QDir(dataDir).absolutePath());
    const QByteArray hash =
        QCryptographicHash::hash(canonical.toUtf8(), QCryptographicHash::Sha256);
    return QStringLiteral("vokatel-") + QString::fromLatin1(hash.toHex().left(16));
}

}  // namespace

InstanceChannel::InstanceChannel(const QString& dataDir, QObject* parent)
    : QObject(parent), dataDir_(dataDir) {}

InstanceChannel::~InstanceChannel() {
    Close();
}

QString InstanceChannel::SocketPath(const QString& dataDir, bool create, QString* why) {
    const QString name = SocketName(dataDir);
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (QDir::isAbsolutePath(runtime) && OwnerOnlyFolder(runtime)) {
        const QString path = QDir::cleanPath(runtime) + u'/' + name;
        if (Fits(path)) return path;
    }
    QStringList bases{QDir::cleanPath(QDir::tempPath())};
    if (bases.first() != u"/tmp") bases << QStringLiteral("/tmp");
    const QString own = QStringLiteral("vokatel-") + QString::number(::geteuid());
    for (const QString& base : bases) {
        for (int n = 0; n < kFolderTries; ++n) {
            const QString folder =
                base + u'/' + own + (n == 0 ? QString() : u'.' + QString::number(n));
            const QString path = folder + u'/' + name;
            if (!Fits(path)) break;
            if (!Exists(folder)) {
                // The listener makes the first free folder, so a sender
                // finds none beyond a missing one.
                if (!create) break;
                if (::mkdir(Native(folder).constData(), 0700) == 0) {
                    ::chmod(Native(folder).constData(), 0700);  // whatever the umask
                } else if (errno != EEXIST) {
                    break;
                }
            }
            if (OwnerOnlyFolder(folder)) return path;
        }
    }
    if (why) {
        *why = create ? QStringLiteral("there is no folder of this user's own for its socket")
                      : QStringLiteral("no running copy takes links");
    }
    return QString();
}

bool InstanceChannel::Listen(QString* why) {
    Close();
    const QString path = SocketPath(dataDir_, true, why);
    if (path.isEmpty()) return false;
    auto server = std::make_unique<QLocalServer>();
    server->setSocketOptions(QLocalServer::UserAccessOption);
    if (!server->listen(path)) {
        if (why) *why = server->errorString();
        return false;
    }
    server_ = std::move(server);
    connect(server_.get(), &QLocalServer::newConnection, this, &InstanceChannel::Accept);
    return true;
}

void InstanceChannel::Close() {
    if (!server_) return;
    server_->close();
    server_.reset();
}

void InstanceChannel::Accept() {
    while (QLocalSocket* sender = server_->nextPendingConnection()) {
        auto received = std::make_shared<QByteArray>();
        connect(sender, &QLocalSocket::disconnected, sender, &QObject::deleteLater);
        QTimer::singleShot(kQuietSenderMs, sender, [sender] { sender->abort(); });
        connect(sender, &QLocalSocket::readyRead, sender, [this, sender, received] {
            received->append(sender->read(kMaxLine + 1 - received->size()));
            const qsizetype end = received->indexOf('\n');
            if (end < 0) {
                if (received->size() > kMaxLine) sender->abort();
                return;
            }
            disconnect(sender, &QLocalSocket::readyRead, nullptr, nullptr);
            const QString line = QString::fromUtf8(received->left(end));
            sender->write(kReceived);
            sender->flush();
            sender->disconnectFromServer();
            if (onLine) onLine(line);
        });
    }
}

bool InstanceChannel::Send(const QString& line, QString* why) const {
    QByteArray bytes = line.toUtf8();
    // One line: a line break inside it arrives as U+FFFD, never as its end.
    bytes.replace('\n', "\xEF\xBF\xBD").replace('\r', "\xEF\xBF\xBD");
    if (bytes.size() > kMaxLine) {
        if (why) *why = QStringLiteral("the text is too long to hand over");
        return false;
    }
    bytes += '\n';

    QLocalSocket socket;
    for (int attempt = 1;; ++attempt) {
        // Only a socket of this user's own, in a folder nobody else may
        // enter, is spoken to.
        const QString path = SocketPath(dataDir_, false, why);
        if (!path.isEmpty() && OwnSocket(path)) {
            socket.connectToServer(path);
            if (socket.waitForConnected(kAnswerMs)) break;
            if (why) *why = socket.errorString();
        } else if (why && !path.isEmpty()) {
            *why = QStringLiteral("no running copy takes links");
        }
        if (attempt == kConnectTries) return false;
        QThread::msleep(kConnectPauseMs);
    }
    socket.write(bytes);
    socket.waitForBytesWritten(kAnswerMs);
    QByteArray answer;
    while (!answer.contains('\n') && socket.state() == QLocalSocket::ConnectedState &&
           socket.waitForReadyRead(kAnswerMs)) {
        answer += socket.readAll();
    }
    answer += socket.readAll();
    if (answer.startsWith(kReceived)) return true;
    if (why) *why = QStringLiteral("the running copy did not answer");
    return false;
}
