// The real clipboard adapter against the application's QClipboard: what the
// program copies is what another program would paste, line ends included.
#include "platform/qtclipboard.h"

#include <gtest/gtest.h>

#include <QClipboard>
#include <QGuiApplication>

#include "qtapp.h"

namespace {

TEST(QtClipboard, CopiesThroughTheDesktopClipboardBothWays) {
    EnsureApplication();
    QtClipboard clipboard;
    clipboard.SetText("Smith, Al\r\n555-0123\r\nÉmile");
    EXPECT_EQ(QGuiApplication::clipboard()->text(), "Smith, Al\r\n555-0123\r\nÉmile");
    QGuiApplication::clipboard()->setText("pasted from elsewhere");
    EXPECT_EQ(clipboard.Text(), "pasted from elsewhere");
    QGuiApplication::clipboard()->clear();
    EXPECT_EQ(clipboard.Text(), "");
}

}  // namespace
