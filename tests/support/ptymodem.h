#pragma once
// A scripted modem on a real pseudo-terminal. The code under test opens the
// terminal side as its serial device; the test plays the modem on the other
// side: it reads what the program wrote, writes replies, and can hang up to
// stand for a modem that is unplugged.
#include <termios.h>

#include <QByteArray>
#include <QString>
#include <optional>

class ProfileFile;

class PtyModem {
public:
    PtyModem();
    ~PtyModem();
    PtyModem(const PtyModem&) = delete;
    PtyModem& operator=(const PtyModem&) = delete;

    bool IsValid() const { return master_ >= 0 && slave_ >= 0; }
    // The device path the program opens.
    const QString& DevicePath() const { return slavePath_; }
    // Makes COMn of the settings file name this device.
    bool InstallAsPort(ProfileFile& ini, int comNumber) const;

    // What the program wrote: waits up to timeoutMs until `count` bytes came.
    QByteArray Expect(int count, int timeoutMs = 2000);
    // Everything written so far, read until quietMs pass without more.
    QByteArray Drain(int quietMs = 50);
    // Sends a reply and waits until it can be read on the program's side.
    bool Reply(const QByteArray& bytes, int timeoutMs = 2000);
    // Hands over as much of `bytes` as the terminal takes now, without
    // waiting; returns how many it took (a modem flooding the line).
    qsizetype Offer(const QByteArray& bytes);
    // Closes the modem's side: the program's side hangs up.
    void Unplug();

    // The modem's end, for a test that answers as bytes arrive.
    int MasterFd() const { return master_; }
    // How many descriptors of this process have the device open, the test's
    // own one included: 1 once the program has closed its port.
    int OpenCount() const;

    // The line settings on the program's side; nothing after a hang-up.
    std::optional<termios> LineSettings() const;

private:
    int master_ = -1;
    int slave_ = -1;  // held open so the device stays up between the program's opens
    QString slavePath_;
};
