// The "Envelope Setup" window bound to [Envelope].
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "books/envelopesetupwindow.h"
#include "platform/profilefile.h"
#include "qtapp.h"
#include "scriptedprompter.h"
#include "tempdatadir.h"

// The window shows positions in the chosen unit but stores them in one unit whatever the display.
// Typing 2.5 with metric on must save 1417.5, which makes 567 stored units to the centimetre.
TEST(EnvelopeSetupWindow, MetricRedisplaysAndSaveWritesTheTypedPositions) {
    EnsureApplication();
    TempDataDir dir;
    ScriptedPrompter prompter;
    ProfileFile ini(QStringLiteral("Vokari.ini"));
    EnvelopeSetupWindow window(ini, prompter, nullptr);
    EXPECT_FALSE(window.helpButton()->isEnabled());
    window.Load(EnvelopeSettings());
    EXPECT_EQ(window.box(EnvelopeSetupWindow::kRtnX)->text(), QStringLiteral("1.5"));
    EXPECT_EQ(window.unitLabel(EnvelopeSetupWindow::kRtnX)->text(), QStringLiteral("inches"));
    window.metricBox()->setChecked(true);
    EXPECT_EQ(window.box(EnvelopeSetupWindow::kRtnX)->text(), QStringLiteral("3.81"));
    EXPECT_EQ(window.unitLabel(EnvelopeSetupWindow::kAddrY)->text(), QStringLiteral("cm"));
    // keyClicks inserts at the cursor, so the old 3.81 has to go first or the typed digits would
    // be added to it.
    window.box(EnvelopeSetupWindow::kRtnX)->clear();
    QTest::keyClicks(window.box(EnvelopeSetupWindow::kRtnX), QStringLiteral("2.5"));
    // Replacing the callback keeps a modal font dialog from opening. Only the address font is
    // chosen, so the return font must still be the default after saving.
    window.chooseFont = [](QWidget*, const EnvelopeFont&) {
        return std::optional<EnvelopeFont>(EnvelopeFont{QStringLiteral("Arial"), 11, false, true});
    };
    window.addrFontButton()->click();
    window.saveButton()->click();
    const std::optional<EnvelopeSettings> saved = LoadEnvelopeSettings(ini, prompter);
    ASSERT_TRUE(saved);
    EXPECT_DOUBLE_EQ(saved->rtnX, 1417.5);
    EXPECT_TRUE(saved->metric);
    EXPECT_EQ(saved->addrFont, (EnvelopeFont{QStringLiteral("Arial"), 11, false, true}));
    EXPECT_EQ(saved->rtnFont, EnvelopeFont());
}
