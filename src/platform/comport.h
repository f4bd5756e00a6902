#pragma once
// A serial port as the modem link uses it: open a device, set the line,
// write, test for received characters, read, close. Every call returns at
// once (a write waits at most about a second for the device to take the
// bytes); a device that goes away turns into a failed write or read, after
// which the port counts as closed.
#include <QByteArray>
#include <QString>
#include <optional>

// The serial parameter block in the shape of the Windows device control
// block the stored settings were made for; fields this platform has no use
// for stay 0.
struct CommParams {
    int portId = -1;  // the handle of the opened port
    int baudRate = 1200;
    int byteSize = 8;  // 5 to 8 data bits
    int parity = 0;    // 0 none, 1 odd, 2 even, 3 mark, 4 space
    int stopBits = 0;  // 0 one, 1 one and a half, 2 two
    int rlsdTimeout = 0;
    int ctsTimeout = 0;
    int dsrTimeout = 0;
    int flags = 0;  // 0: no hardware and no software flow control
    int xonChar = 0;
    int xoffChar = 0;
    int xonLimit = 0;
    int xoffLimit = 0;
    int parityErrorChar = 0;
    int eofChar = 0;
    int eventChar = 0;
    int txDelay = 0;
};

class ComPort {
public:
    enum class OpenResult {
        Ok,
        Busy,    // held by another program, or already open here
        Failed,  // missing, not a serial device, no permission
    };

    virtual ~ComPort() = default;

    virtual OpenResult Open(const QString& devicePath) = 0;
    // Applies speed, data bits, parity, stop bits and flow control.
    virtual bool Configure(const CommParams& params) = 0;
    // The whole of `bytes` handed to the device, or false (the port is then closed).
    virtual bool Write(const QByteArray& bytes) = 0;
    // The received-characters event: true when characters are waiting, and
    // also when the device has failed, so that the following Read reports it.
    // False on a closed port. Never waits.
    virtual bool ReceivedCharacters() = 0;
    // Up to `maxBytes` of what has been received; nothing when the read
    // failed (the port is then closed).
    virtual std::optional<QByteArray> Read(int maxBytes) = 0;
    virtual void Close() = 0;
    virtual bool IsOpen() const = 0;

    // About the last failure: a text for the log, and the system error
    // number, or -1 when the failure has none (a device that hung up).
    virtual QString ErrorString() const = 0;
    virtual int ErrorNumber() const = 0;
};
