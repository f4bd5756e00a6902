#pragma once
// Time as the program sees it. The waits are measured on a monotonic clock, so
// a wait that crosses midnight (or a change of the system time) still ends
// after its length.
#include <QDateTime>
#include <QString>

class Clock {
public:
    virtual ~Clock() = default;
    virtual QDateTime Now() const = 0;
    // Waits without handling any event (the modem waits, the splash window).
    virtual void Wait(int milliseconds) = 0;
    // Waits while the event loop keeps running (the redial delay).
    virtual void WaitYielding(int milliseconds) = 0;
    // Sets the computer's clock; false with the reason when it could not.
    virtual bool SetSystemTime(const QDateTime& when, QString* why) = 0;
};

class SystemClock : public Clock {
public:
    QDateTime Now() const override;
    void Wait(int milliseconds) override;
    void WaitYielding(int milliseconds) override;
    bool SetSystemTime(const QDateTime& when, QString* why) override;
};
