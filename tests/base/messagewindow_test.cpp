/*
 * Operates the message window from inside its own event loop. ShowAndDo queues the test's clicks
 * and calls Show, which blocks until the window closes and then returns whether it was cancelled
 * and whether the box was ticked. The same window object can be shown more than once, so nothing
 * of one showing may leak into the next.
 */
#include "base/messagewindow.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QTimer>

#include "qtapp.h"
#include "scriptedprompter.h"

namespace {

class MessageWindowTest : public ::testing::Test {
protected:
    // Widgets cannot be built without a QApplication, and this runs before the first fixture with
    // its window member is constructed.
    static void SetUpTestSuite() { EnsureApplication(); }

    // Runs `act` once the window is up and modal.
    MessageResult ShowAndDo(const QString& text, bool yesNo, std::function<void()> act) {
        // The timer has to be set before Show, which does not return while the window is open.
        // With a delay of 0 it fires as soon as the event loop runs.
        QTimer::singleShot(0, &window, [this, act] {
            EXPECT_TRUE(window.isVisible());
            act();
            if (window.isVisible()) window.done(QDialog::Rejected);  // never hang a test
        });
        return window.Show(text, yesNo);
    }

    // Declared before the window that is built with it, and so destroyed after it.
    ScriptedPrompter prompter;
    MessageWindow window{prompter};
};

TEST_F(MessageWindowTest, HelpKeepsTheWindowAndCheckBoxThenOkReportsTheBox) {
    const MessageResult r =
        ShowAndDo(QStringLiteral("1.  Turn on\r2.  Insert\r\n3.  Configure"), false, [this] {
            EXPECT_EQ(window.windowTitle(), QStringLiteral("Vokari Message"));
            // A lone CR and a CR LF each become one line feed; turning every CR into a line feed
            // would leave an empty line before "3."
            EXPECT_EQ(window.textLabel()->text(),
                      QStringLiteral("1.  Turn on\n2.  Insert\n3.  Configure"));
            EXPECT_EQ(window.okButton()->text(), QStringLiteral("OK"));
            EXPECT_EQ(window.cancelButton()->text(), QStringLiteral("Cancel"));
            EXPECT_FALSE(window.checkBox()->isChecked());
            window.checkBox()->click();
            // The help text goes to the prompter. The window must neither close nor lose the tick.
            window.helpButton()->click();
            EXPECT_EQ(prompter.Texts(),
                      QStringList{QStringLiteral("Once messages are turned off, they may all be "
                                                 "reset from within 'Vokari Options'.")});
            EXPECT_TRUE(window.isVisible());
            EXPECT_TRUE(window.checkBox()->isChecked());
            window.okButton()->click();
        });
    EXPECT_FALSE(r.cancelled);
    EXPECT_TRUE(r.doNotShowAgain);
}

TEST_F(MessageWindowTest, CancelAndEscapeClearTheCheckBox) {
    for (bool escape : {false, true}) {
        SCOPED_TRACE(escape ? "Escape" : "Cancel");
        const MessageResult r = ShowAndDo(QStringLiteral("Is this OK?"), true, [this, escape] {
            EXPECT_EQ(window.okButton()->text(), QStringLiteral("Yes"));
            EXPECT_EQ(window.cancelButton()->text(), QStringLiteral("No"));
            window.checkBox()->setChecked(true);
            // QDialog answers the Escape key by calling reject, so calling it directly takes the
            // same path.
            if (escape)
                window.reject();
            else
                window.cancelButton()->click();
        });
        EXPECT_TRUE(r.cancelled);
        // The box was ticked, yet cancelling discards the tick, so a message the user backed out
        // of is not turned off.
        EXPECT_FALSE(r.doNotShowAgain);
    }
}

TEST_F(MessageWindowTest, EachShowingStartsAfreshWithNamedControls) {
    // Leaves the box ticked and the buttons on Yes and No, which the second showing must undo.
    ShowAndDo(QStringLiteral("first"), true, [this] {
        window.checkBox()->setChecked(true);
        window.okButton()->click();
    });
    const MessageResult r = ShowAndDo(QStringLiteral("second"), false, [this] {
        EXPECT_FALSE(window.checkBox()->isChecked());
        EXPECT_EQ(window.okButton()->text(), QStringLiteral("OK"));
        // The list type is spelled out because the controls have different pointer types and none
        // could be deduced.
        for (QWidget* w : std::initializer_list<QWidget*>{window.textLabel(), window.checkBox(),
                                                          window.okButton(), window.cancelButton(),
                                                          window.helpButton()})
            EXPECT_FALSE(w->accessibleName().isEmpty()) << w->metaObject()->className();
        // The label is announced by its current text, so the name has to change with each showing.
        EXPECT_EQ(window.textLabel()->accessibleName(), QStringLiteral("second"));
        window.okButton()->click();
    });
    EXPECT_FALSE(r.cancelled);
    EXPECT_FALSE(r.doNotShowAgain);
}

}  // namespace
