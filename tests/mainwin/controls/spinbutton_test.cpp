/*
 * Checks that the two-arrow control turns a press, by mouse or by key, into one up or down signal.
 * The control is shown first, then the press is sent and signal spies or a connected counter tell
 * what came out. It reports steps only; the position is kept by whoever listens.
 */
#include "mainwin/controls/spinbutton.h"

#include <gtest/gtest.h>

#include <QSignalSpy>
#include <QTest>
#include <QToolButton>

#include "qtapp.h"

namespace {

class SpinButtonTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { EnsureApplication(); }
};

enum class Press { kUpArrow, kDownArrow, kUpKey, kDownKey, kLeftKey, kRightKey };

// One press and the number of up and down signals expected from it.
struct PressCase {
    Qt::Orientation orientation;
    Press press;
    int ups;
    int downs;
};

TEST_F(SpinButtonTest, EachPressRaisesExactlyOneEvent) {
    // The arrow keys follow the orientation: up and down for a vertical control, right for up and
    // left for down in a horizontal one.
    const PressCase cases[] = {
        {Qt::Vertical, Press::kUpArrow, 1, 0},    {Qt::Vertical, Press::kDownArrow, 0, 1},
        {Qt::Vertical, Press::kUpKey, 1, 0},      {Qt::Vertical, Press::kDownKey, 0, 1},
        {Qt::Horizontal, Press::kUpArrow, 1, 0},  {Qt::Horizontal, Press::kDownArrow, 0, 1},
        {Qt::Horizontal, Press::kRightKey, 1, 0}, {Qt::Horizontal, Press::kLeftKey, 0, 1},
    };
    // A new control and new spies for each case keep the counts from adding up.
    for (const PressCase& c : cases) {
        SpinButton spin(nullptr, c.orientation);
        spin.show();
        QSignalSpy ups(&spin, &SpinButton::SpinUp);
        QSignalSpy downs(&spin, &SpinButton::SpinDown);
        switch (c.press) {
            case Press::kUpArrow:
                QTest::mouseClick(spin.upButton(), Qt::LeftButton);
                break;
            case Press::kDownArrow:
                QTest::mouseClick(spin.downButton(), Qt::LeftButton);
                break;
            case Press::kUpKey:
                QTest::keyClick(&spin, Qt::Key_Up);
                break;
            case Press::kDownKey:
                QTest::keyClick(&spin, Qt::Key_Down);
                break;
            case Press::kLeftKey:
                QTest::keyClick(&spin, Qt::Key_Left);
                break;
            case Press::kRightKey:
                QTest::keyClick(&spin, Qt::Key_Right);
                break;
        }
        // A failure below is tagged with the number of the press, from 0 for kUpArrow to 5 for
        // kRightKey.
        SCOPED_TRACE(static_cast<int>(c.press));
        EXPECT_EQ(ups.count(), c.ups);
        EXPECT_EQ(downs.count(), c.downs);
    }
}

TEST_F(SpinButtonTest, NeverReachesAnEnd) {
    // A window counting far past any range the old control had (-1000..1000)
    // still gets every event.
    SpinButton spin;
    spin.show();
    int position = 0;
    QObject::connect(&spin, &SpinButton::SpinDown, [&] { --position; });
    for (int i = 0; i < 1500; ++i) QTest::keyClick(&spin, Qt::Key_Down);
    EXPECT_EQ(position, -1500);
    QTest::mouseClick(spin.downButton(), Qt::LeftButton);
    EXPECT_EQ(position, -1501);
}

}  // namespace
