#pragma once
// Runs `act` once the modal window that opens next is up; a window still open
// afterwards is closed, so that no window test hangs.
#include <gtest/gtest.h>

#include <QDialog>
#include <QTimer>
#include <functional>

inline void WhenShown(QDialog* window, std::function<void()> act) {
    QTimer::singleShot(0, window, [window, act] {
        EXPECT_TRUE(window->isVisible());
        act();
        if (window->isVisible()) window->done(QDialog::Rejected);
    });
}
