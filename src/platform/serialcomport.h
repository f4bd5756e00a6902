#pragma once
// The serial port over QSerialPort. Single-threaded: the port's notifiers
// fill its buffer while the event loop runs, and the received-characters test
// polls the device itself when it does not.
#include <QSerialPort>

#include "platform/comport.h"

class SerialComPort : public ComPort {
public:
    SerialComPort();

    OpenResult Open(const QString& devicePath) override;
    bool Configure(const CommParams& params) override;
    bool Write(const QByteArray& bytes) override;
    bool ReceivedCharacters() override;
    std::optional<QByteArray> Read(int maxBytes) override;
    void Close() override;
    bool IsOpen() const override;
    QString ErrorString() const override { return errorString_; }
    int ErrorNumber() const override { return errorNumber_; }

private:
    bool DeviceFailed() const;
    void NoteFailure(int systemError);

    QSerialPort port_;
    bool readFailed_ = false;  // seen by ReceivedCharacters, reported by Read
    QString errorString_;
    int errorNumber_ = -1;
};
