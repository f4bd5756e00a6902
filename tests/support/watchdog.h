#pragma once
// Ends the test binary when a test hangs (a modal loop or a wait that never
// ends), so that the run goes on and says which test it was. The only check
// that goes by wall time; it runs on a thread of its own, as the hung test
// holds the main one.
#include <QString>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <string>
#include <thread>

class Watchdog {
public:
    // `waitingFor`, asked only when the time is up, says what the test was
    // waiting for.
    explicit Watchdog(int seconds, std::function<QString()> waitingFor = {});
    ~Watchdog();
    Watchdog(const Watchdog&) = delete;
    Watchdog& operator=(const Watchdog&) = delete;

private:
    std::string test_;
    std::mutex mutex_;
    std::condition_variable cv_;
    bool done_ = false;
    std::thread thread_;
};
