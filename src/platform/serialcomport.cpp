/*
 * Drives a serial device whose input is polled: Open, then Configure, then ReceivedCharacters to
 * look and Read to collect. A failing device is reported on the same path, as ReceivedCharacters
 * answers true for it and Read, once the buffer is empty, returns nothing and closes the port.
 * readFailed_ carries that state between the two calls. NoteFailure keeps the reason in
 * errorString_ and errorNumber_, which outlast Close, so it has to run before the port's own error
 * is cleared.
 */
#include "platform/serialcomport.h"

#include <unistd.h>

#include <QDeadlineTimer>
#include <cerrno>

namespace {

// The kernel takes a modem command into its buffer at once; only a stalled
// device makes a write wait, and then not for longer than this.
constexpr int kWriteTimeoutMs = 1000;

QSerialPort::DataBits ToDataBits(int byteSize) {
    switch (byteSize) {
        case 5:
            return QSerialPort::Data5;
        case 6:
            return QSerialPort::Data6;
        case 7:
            return QSerialPort::Data7;
        default:
            return QSerialPort::Data8;
    }
}

QSerialPort::Parity ToParity(int parity) {
    switch (parity) {
        case 1:
            return QSerialPort::OddParity;
        case 2:
            return QSerialPort::EvenParity;
        case 3:
            return QSerialPort::MarkParity;
        case 4:
            return QSerialPort::SpaceParity;
        default:
            return QSerialPort::NoParity;
    }
}

// These are codes, not counts: 1 is one and a half stop bits, and 0 or an unknown code is one.
QSerialPort::StopBits ToStopBits(int stopBits) {
    switch (stopBits) {
        case 1:
            return QSerialPort::OneAndHalfStop;
        case 2:
            return QSerialPort::TwoStop;
        default:
            return QSerialPort::OneStop;
    }
}

}  // namespace

SerialComPort::SerialComPort() = default;

ComPort::OpenResult SerialComPort::Open(const QString& devicePath) {
    if (port_.isOpen()) {
        errorString_ = QStringLiteral("the port is already open");
        errorNumber_ = -1;
        return OpenResult::Busy;
    }
    readFailed_ = false;
    if (devicePath.isEmpty()) {
        errorString_ = QStringLiteral("no device for the port");
        errorNumber_ = -1;
        return OpenResult::Failed;
    }
    port_.setPortName(devicePath);
    port_.clearError();
    // Cleared so that a failure does not record an error number left by some earlier call.
    errno = 0;
    if (port_.open(QIODevice::ReadWrite)) return OpenResult::Ok;
    NoteFailure(errno);
    // QSerialPort reports both a lock file held by another program and a
    // device opened exclusively elsewhere (EBUSY) as a permission error; a
    // device we may read and write is then busy, not forbidden.
    if (port_.error() == QSerialPort::OpenError) return OpenResult::Busy;
    if (port_.error() == QSerialPort::PermissionError &&
        ::access(devicePath.toLocal8Bit().constData(), R_OK | W_OK) == 0)
        return OpenResult::Busy;
    return OpenResult::Failed;
}

bool SerialComPort::Configure(const CommParams& params) {
    if (!port_.isOpen()) return false;
    bool ok = port_.setBaudRate(params.baudRate);
    // The setter stands before ok so that it runs even after an earlier one failed; a false result
    // leaves the port open with the settings that were accepted.
    ok = port_.setDataBits(ToDataBits(params.byteSize)) && ok;
    ok = port_.setParity(ToParity(params.parity)) && ok;
    ok = port_.setStopBits(ToStopBits(params.stopBits)) && ok;
    ok = port_.setFlowControl(QSerialPort::NoFlowControl) && ok;
    if (!ok) NoteFailure(errno);
    port_.clearError();
    return ok;
}

bool SerialComPort::Write(const QByteArray& bytes) {
    if (!port_.isOpen()) {
        errorString_ = QStringLiteral("the port is not open");
        errorNumber_ = -1;
        return false;
    }
    if (bytes.isEmpty()) return true;
    port_.clearError();
    errno = 0;
    bool ok = port_.write(bytes) == bytes.size();
    // One limit for the whole write: if the first wait takes 400 ms, the next gets at most 600.
    QDeadlineTimer deadline(kWriteTimeoutMs);
    while (ok && port_.bytesToWrite() > 0) {
        if (deadline.hasExpired()) {
            ok = false;
            break;
        }
        if (port_.waitForBytesWritten(static_cast<int>(deadline.remainingTime()))) continue;
        if (port_.bytesToWrite() == 0) break;
        // A read error met meanwhile counts too: the device is gone.
        if (port_.error() != QSerialPort::TimeoutError) ok = false;
    }
    if (ok) return true;
    // The reason must be taken before Close, which clears it in the port. Some of the bytes may
    // already have gone out.
    NoteFailure(errno);
    Close();
    return false;
}

bool SerialComPort::DeviceFailed() const {
    switch (port_.error()) {
        case QSerialPort::ReadError:
        case QSerialPort::ResourceError:
        case QSerialPort::UnknownError:
            return true;
        default:
            return false;
    }
}

bool SerialComPort::ReceivedCharacters() {
    if (!port_.isOpen()) return false;
    if (readFailed_ || port_.bytesAvailable() > 0) return true;
    // An error met by the notifiers while the event loop ran.
    if (DeviceFailed()) {
        // The system's error number may be long overwritten by now, so just the port's text is
        // kept and the number becomes -1.
        NoteFailure(0);
        readFailed_ = true;
        return true;
    }
    port_.clearError();
    errno = 0;
    // A zero wait lets the port look at the device once without blocking; the timeout it reports
    // when nothing came is cleared at the end.
    port_.waitForReadyRead(0);
    // Saved at once, as the calls below may change errno.
    const int systemError = errno;
    if (port_.bytesAvailable() > 0) return true;
    if (DeviceFailed()) {
        NoteFailure(systemError);
        readFailed_ = true;
        return true;
    }
    port_.clearError();
    return false;
}

std::optional<QByteArray> SerialComPort::Read(int maxBytes) {
    if (!port_.isOpen()) {
        errorString_ = QStringLiteral("the port is not open");
        errorNumber_ = -1;
        return std::nullopt;
    }
    // What arrived before the device failed is still handed out first.
    if (port_.bytesAvailable() == 0 && readFailed_) {
        // The reason was noted when ReceivedCharacters saw the failure.
        Close();
        return std::nullopt;
    }
    // A negative limit becomes 0. Fewer bytes than asked for is normal, and an empty array means
    // nothing was waiting, unlike the missing result of a failure.
    QByteArray data(qMax(maxBytes, 0), Qt::Uninitialized);
    errno = 0;
    const qint64 n = port_.read(data.data(), data.size());
    if (n < 0) {
        NoteFailure(errno);
        Close();
        return std::nullopt;
    }
    data.truncate(static_cast<int>(n));
    return data;
}

void SerialComPort::Close() {
    if (port_.isOpen()) port_.close();
    port_.clearError();
    readFailed_ = false;
}

bool SerialComPort::IsOpen() const {
    return port_.isOpen();
}

void SerialComPort::NoteFailure(int systemError) {
    errorString_ = port_.errorString();
    // A number of 0 or less means the system gave none, and is stored as -1.
    errorNumber_ = systemError > 0 ? systemError : -1;
}
