#pragma once
// Time as the program sees it. The waits are measured on a monotonic clock, so
// a wait that crosses midnight (or a change of the system time) still ends
// after its length.
#include <QDateTime>
#include <QString>
#include <vector>

class QEventLoop;

class Clock {
public:
    virtual ~Clock() = default;
    virtual QDateTime Now() const = 0;
    // Waits without handling any event (the modem waits, the splash window).
    virtual void Wait(int milliseconds) = 0;
    // Waits while the event loop keeps running (the redial delay). False when
    // it was cut short because the program is closing.
    [[nodiscard]] virtual bool WaitYielding(int milliseconds) = 0;
    // The program is closing: the yielding waits under way end now, and every
    // later one at once, so nothing is left waiting on a window that is gone.
    virtual void EndWaits() = 0;
    // Sets the computer's clock; false with the reason when it could not.
    virtual bool SetSystemTime(const QDateTime& when, QString* why) = 0;
};

class SystemClock : public Clock {
public:
    QDateTime Now() const override;
    void Wait(int milliseconds) override;
    bool WaitYielding(int milliseconds) override;
    void EndWaits() override;
    bool SetSystemTime(const QDateTime& when, QString* why) override;

private:
    bool ended_ = false;
    std::vector<QEventLoop*> loops_;  // the yielding waits under way, innermost last
};
