/*
 * A second thread sleeps until the destructor sets done_ or the time is up; in the latter case it
 * prints the test's name and ends the process with status 3.
 */
#include "watchdog.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>

namespace {

std::string CurrentTest() {
    const testing::TestInfo* info = testing::UnitTest::GetInstance()->current_test_info();
    if (info == nullptr) return "the test binary";
    return std::string(info->test_suite_name()) + "." + info->name();
}

}  // namespace

Watchdog::Watchdog(int seconds, std::function<QString()> waitingFor) : test_(CurrentTest()) {
    thread_ = std::thread([this, seconds, waitingFor = std::move(waitingFor)] {
        std::unique_lock<std::mutex> lock(mutex_);
        if (cv_.wait_for(lock, std::chrono::seconds(seconds), [this] { return done_; })) return;
        std::fprintf(stderr, "%s hung for %d s", test_.c_str(), seconds);
        if (waitingFor) std::fprintf(stderr, "; %s", qPrintable(waitingFor()));
        std::fprintf(stderr, "\n");
        std::fflush(stderr);
        // _Exit runs no destructors or exit handlers, which could block on the hung test.
        std::_Exit(3);
    });
}

Watchdog::~Watchdog() {
    {
        // The lock keeps the waiter from missing the change between its check and its sleep.
        std::lock_guard<std::mutex> lock(mutex_);
        done_ = true;
    }
    cv_.notify_all();
    thread_.join();
}
