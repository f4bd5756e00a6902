#pragma once
// The modem link: the serial parameters, opening and closing the port,
// writing commands, reading and decoding the modem's numeric result codes,
// and the modem status text of the main window.
#include <QDateTime>
#include <QString>
#include <QStringList>

#include "platform/comport.h"

struct AppContext;
struct Settings;
class ProfileFile;

// What the reply poll needs of the dial-progress window.
struct DialProgressView {
    virtual ~DialProgressView() = default;
    virtual void SetResult(const QString& result) = 0;  // "" or "Busy"
    virtual void Close() = 0;                           // ends the dial wait
    virtual void SetStatus(const QString& text) = 0;
    virtual void SetPrompt(const QString& text) = 0;
};

// "No Modem", or "Modem Off Line (COM2:)".
QString ModemStatusText(const Settings& settings);

// The device of a port name "COM1:".."COM4:": key COMn of [Ports] in the
// settings file, else /dev/ttyS0../dev/ttyS3. Empty for any other name.
QString PortDevicePath(const ProfileFile& ini, const QString& portName);

// The number a reply line starts with (its leading digits), else 0.
int ResultCode(QStringView line);
// The reply a numeric result code stands for; empty for codes that show nothing.
QString ReplyForCode(int code);
// The replies of every line of `text` (lines end with CR, LF or both), in
// order, leaving out the lines that show nothing (echoes read as code 0).
QStringList DecodeModemReplies(QStringView text);

class ModemLink {
public:
    static constexpr int kReceiveQueue = 2048;
    static constexpr int kTransmitQueue = 2048;
    static constexpr int kEventMask = 0x3FF;
    static constexpr int kReplyReadCount = 128;
    static constexpr int kWriteWaitMs = 500;
    // A modem echoes each command at once: a port that has given back nothing
    // this long after it was opened has no modem on it.
    static constexpr int kNoReplyMs = 5000;
    // Replies are short lines of printable text; a device that sends more
    // than this many other bytes is not a modem (or runs at another speed).
    static constexpr int kGarbledLimit = 64;

    ModemLink(AppContext& ctx, ComPort& port);

    // Marks the port closed and fills the serial parameters (1200 baud, 8N1).
    void PrepareCommParams();
    // Opens the device of `PortName`, asking when it is held elsewhere;
    // reports a failure itself. Returns PortOpenOk().
    bool OpenPort();
    // Sends `text` as it stands (the caller adds the CR), then waits 0.5 s
    // without yielding, whether or not the write went through. Once the port
    // of this dial is lost, later writes do nothing: the failure was told once.
    void WriteModem(const QString& text);
    // Up to maxCount received characters, with a LF after every CR; empty
    // when nothing was received, maxCount < 1, or the read failed.
    QString ReadModem(int maxCount);
    void ClosePort();
    // The 500-ms poll: reads the modem's replies and shows them in `progress`;
    // a busy line with automatic redial on closes it with the result "Busy".
    // A port that never answers, or answers with garbage, is closed with one
    // message and the dial wait ended.
    void PollModemReplies(DialProgressView& progress);
    // The port opened for this dial has been closed by a failure (a write or
    // read failure, no reply, garbled replies) and not yet by ClosePort.
    bool LinkLost() const { return portHandle_ >= 0 && !port_.IsOpen(); }

    int PortHandle() const { return portHandle_; }  // -1 when closed
    int PortNumber() const { return portNumber_; }  // -1 when closed
    bool PortOpenOk() const { return portOpenOk_; }
    bool WriteFailed() const { return writeFailed_; }
    const CommParams& Params() const { return commParams_; }

private:
    AppContext& ctx_;
    ComPort& port_;
    int portHandle_ = -1;
    int portNumber_ = -1;
    bool portOpenOk_ = false;
    bool writeFailed_ = false;
    CommParams commParams_;
    QDateTime openedAt_;
    qint64 received_ = 0;  // bytes read since the port was opened
    qint64 garbled_ = 0;   // of those, bytes no modem reply holds
};
