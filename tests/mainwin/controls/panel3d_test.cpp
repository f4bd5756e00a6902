/*
 * Checks a caption panel and the colour helper that also works on ordinary widgets. The panel's
 * accessible name follows its caption until a window sets a name of its own, or is built from a
 * role and the caption once a role is given. Mouse presses are watched through signal spies.
 */
#include "mainwin/controls/panel3d.h"

#include <gtest/gtest.h>

#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

#include "mainwin/controls/colours.h"
#include "qtapp.h"

namespace {

class Panel3DTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { EnsureApplication(); }
};

TEST_F(Panel3DTest, CaptionColoursAndClicks) {
    Panel3D panel(QStringLiteral("Elapsed Time"));
    EXPECT_EQ(panel.accessibleName(), QStringLiteral("Elapsed Time"));
    panel.SetCaption(QStringLiteral("00:01:05"));
    EXPECT_EQ(panel.Caption(), QStringLiteral("00:01:05"));
    EXPECT_EQ(panel.accessibleName(), QStringLiteral("00:01:05"));
    // A name given by the window stays when the caption changes.
    panel.setAccessibleName(QStringLiteral("Time panel"));
    panel.SetCaption(QStringLiteral("10:15"));
    EXPECT_EQ(panel.accessibleName(), QStringLiteral("Time panel"));

    const QColor back(0x12, 0x34, 0x56);
    const QColor fore(0xAB, 0xCD, 0xEF);
    panel.SetBackColour(back);
    panel.SetForeColour(fore);
    EXPECT_EQ(panel.BackColour(), back);
    EXPECT_EQ(panel.ForeColour(), fore);
    // A child widget paints its palette's background only with this flag on, so setting the back
    // colour has to turn it on.
    EXPECT_TRUE(panel.autoFillBackground());

    panel.show();
    QSignalSpy clicks(&panel, &Panel3D::Clicked);
    QSignalSpy doubles(&panel, &Panel3D::DoubleClicked);
    QTest::mouseClick(&panel, Qt::LeftButton);
    EXPECT_EQ(clicks.count(), 1);
    QTest::mouseDClick(&panel, Qt::LeftButton);
    EXPECT_EQ(doubles.count(), 1);
}

TEST_F(Panel3DTest, ColoursOfAPlainButton) {
    QPushButton button(QStringLiteral("&Dial"));
    const QColor fore(0x80, 0x00, 0x20);
    // The two calls set one colour each, so the last check of this test shows that the second call
    // kept the text colour of the first.
    SetColours(&button, QColor(), fore);
    EXPECT_EQ(button.palette().color(QPalette::ButtonText), fore);
    // An invalid colour leaves that part alone.
    EXPECT_FALSE(button.autoFillBackground());
    const QColor back(0xC0, 0xC0, 0xC0);
    SetColours(&button, back, QColor());
    EXPECT_EQ(button.palette().color(QPalette::Button), back);
    EXPECT_EQ(button.palette().color(QPalette::ButtonText), fore);
}

TEST_F(Panel3DTest, APanelWithARoleReadsItBeforeItsCaption) {
    Panel3D panel;
    panel.SetValueRole(QStringLiteral("Modem status"));
    // With no caption yet the role stands alone, without a colon.
    EXPECT_EQ(panel.accessibleName(), QStringLiteral("Modem status"));
    EXPECT_EQ(panel.accessibleDescription(), QStringLiteral("Modem status"));
    panel.SetCaption(QStringLiteral(" Modem Dialing "));
    // The caption keeps its blanks; only the spoken name is trimmed.
    EXPECT_EQ(panel.Caption(), QStringLiteral(" Modem Dialing "));
    EXPECT_EQ(panel.accessibleName(), QStringLiteral("Modem status: Modem Dialing"));
}

}  // namespace
