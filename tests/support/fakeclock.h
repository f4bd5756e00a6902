#pragma once
// A Clock whose time moves only when the test (or a wait) moves it. Waits
// advance it at once; a yielding wait also runs `onYield` so a test can act
// while the program waits.
#include <QStringList>
#include <functional>

#include "platform/clock.h"

class FakeClock : public Clock {
public:
    explicit FakeClock(QDateTime start = QDateTime(QDate(2026, 12, 21), QTime(10, 0, 0)))
        : now_(start) {}

    QDateTime Now() const override { return now_; }
    void Wait(int ms) override {
        waits << ms;
        now_ = now_.addMSecs(ms);
    }
    bool WaitYielding(int ms) override {
        if (ended) return false;
        yieldingWaits << ms;
        now_ = now_.addMSecs(ms);
        if (onYield) onYield();
        return !ended;
    }
    void EndWaits() override { ended = true; }
    bool SetSystemTime(const QDateTime& when, QString* why) override {
        if (!allowSetTime) {
            if (why) *why = QStringLiteral("not permitted");
            return false;
        }
        now_ = when;
        return true;
    }

    void Advance(qint64 ms) { now_ = now_.addMSecs(ms); }
    void Set(const QDateTime& t) { now_ = t; }

    QList<int> waits;
    QList<int> yieldingWaits;
    std::function<void()> onYield;
    bool allowSetTime = true;
    bool ended = false;  // EndWaits was called

private:
    QDateTime now_;
};
