/*
 * Drives the manual call logging window through its own controls: Fill loads a setup, then the
 * tests click, type and press Enter and check the enabled boxes, the focus and the resulting
 * choice. Find reaches the controls by name, so no test touches the window's members. The last
 * test runs the window modally through its view, so its clicks are queued before Run blocks.
 */
#include "dialer/manuallogwindow.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>

#include "qtapp.h"

namespace {

class WidgetsEnvironment : public ::testing::Environment {
public:
    void SetUp() override { EnsureApplication(); }
};
// Registered during static initialisation, so SetUp runs before the first test constructs a
// widget. GoogleTest owns and deletes the environment.
[[maybe_unused]] ::testing::Environment* const kWidgets =
    ::testing::AddGlobalTestEnvironment(new WidgetsEnvironment);

// Returns the first child of type T whose object name or accessible name matches. A miss is
// recorded as a failure and gives null, which most callers dereference at once, so a control
// renamed in the window must be renamed here too.
template <typename T>
T* Find(const QWidget& window, const QString& accessibleOrObjectName) {
    for (T* w : window.findChildren<T*>()) {
        if (w->objectName() == accessibleOrObjectName ||
            w->accessibleName() == accessibleOrObjectName)
            return w;
    }
    ADD_FAILURE() << "no control " << accessibleOrObjectName.toStdString();
    return nullptr;
}

ManualLogSetup BookSetup() {
    ManualLogSetup s;
    s.source = 3;
    s.target = 2;
    s.name = QStringLiteral("Smith, Al");
    s.number = QStringLiteral("555-0123");
    return s;
}

// The event goes straight to the widget and is handled before this returns, so the window need not
// be shown and the focus can be checked at once.
void PressEnter(QWidget* w) {
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QApplication::sendEvent(w, &enter);
}

TEST(ManualLogWindow, OpensWithTheStoredChoicesAndOtherEnablesTheBoxes) {
    ManualLogWindow window;
    window.Fill(BookSetup());
    EXPECT_EQ(window.windowTitle(), "Manual Call Logging");
    EXPECT_TRUE(Find<QRadioButton>(window, "source3")->isChecked());
    EXPECT_TRUE(Find<QRadioButton>(window, "target2")->isChecked());
    auto* name = Find<QLineEdit>(window, "Name");
    auto* number = Find<QLineEdit>(window, "Number");
    auto* job = Find<QCheckBox>(window, "Job Code");
    EXPECT_FALSE(name->isEnabled());
    EXPECT_FALSE(number->isEnabled());
    EXPECT_FALSE(job->isEnabled());
    EXPECT_EQ(Find<QRadioButton>(window, "source5")->text(), "Other");

    // Written while the box is disabled, so the check below proves that choosing Other restores
    // the name given to Fill.
    name->setText(QStringLiteral("typed over"));
    Find<QRadioButton>(window, "source5")->click();
    EXPECT_TRUE(name->isEnabled());
    EXPECT_TRUE(number->isEnabled());
    EXPECT_TRUE(job->isEnabled());
    EXPECT_EQ(name->text(), "Smith, Al");  // pre-filled from the main window again
    EXPECT_EQ(number->text(), "555-0123");
    EXPECT_EQ(window.focusWidget(), name);

    Find<QRadioButton>(window, "source1")->click();
    EXPECT_FALSE(name->isEnabled());
    const ManualLogChoice c = window.Choice();
    EXPECT_EQ(c.source, 1);
    EXPECT_EQ(c.target, 2);
}

// With booksPickEntries off, a book source does not lock the name box: it is open with source 3
// and stays open after a click on source 4.
TEST(ManualLogWindow, WithoutTheNameSelectionABookKeepsTheBoxesOpen) {
    ManualLogSetup s = BookSetup();
    s.booksPickEntries = false;
    s.typedName = true;
    s.jobCode = true;
    ManualLogWindow window;
    window.Fill(s);
    auto* name = Find<QLineEdit>(window, "Name");
    EXPECT_TRUE(name->isEnabled());
    EXPECT_TRUE(Find<QCheckBox>(window, "Job Code")->isChecked());
    Find<QRadioButton>(window, "source4")->click();
    EXPECT_TRUE(name->isEnabled());
}

TEST(ManualLogWindow, EnterMovesFromNameToNumberToOk) {
    ManualLogSetup s = BookSetup();
    s.typedName = true;
    ManualLogWindow window;
    window.Fill(s);
    bool accepted = false;
    // Returns the assigned true, so the handler would accept. That accepted stays false shows that
    // Enter only moved the focus to OK and did not press it.
    window.SetAcceptHandler([&](const ManualLogChoice&) { return accepted = true; });
    auto* name = Find<QLineEdit>(window, "Name");
    auto* number = Find<QLineEdit>(window, "Number");
    name->setFocus();
    PressEnter(name);
    EXPECT_EQ(window.focusWidget(), number);
    PressEnter(number);
    EXPECT_EQ(window.focusWidget(), Find<QPushButton>(window, "OK"));
    EXPECT_FALSE(accepted);
}

TEST(ManualLogWindow, OkAsksBeforeClosingAndDoNotLogGivesNothing) {
    QWidget parent;
    WindowManualLogView view(&parent);
    ManualLogSetup s = BookSetup();
    s.source = kTypedNameSource;
    s.typedName = true;

    int asked = 0;
    bool stillOpenAfterRefusal = false;
    // Run blocks until the window is done, so the clicks are queued first and run inside its event
    // loop, where the window is the active modal widget.
    QTimer::singleShot(0, [&] {
        auto* window = qobject_cast<ManualLogWindow*>(QApplication::activeModalWidget());
        ASSERT_NE(window, nullptr);
        Find<QLineEdit>(*window, "Name")->setText(QStringLiteral("Jones"));
        Find<QPushButton>(*window, "OK")->click();  // refused below
        stillOpenAfterRefusal = window->isVisible();
        Find<QPushButton>(*window, "Do not log")->click();
    });
    // The comma counts the question and then answers false, which keeps the window open. The count
    // stays at 1 because "Do not log" leaves without asking.
    EXPECT_FALSE(view.Run(s, [&](const ManualLogChoice&) { return ++asked, false; }));
    EXPECT_EQ(asked, 1);
    EXPECT_TRUE(stillOpenAfterRefusal);

    QTimer::singleShot(0, [&] {
        auto* window = qobject_cast<ManualLogWindow*>(QApplication::activeModalWidget());
        ASSERT_NE(window, nullptr);
        Find<QLineEdit>(*window, "Name")->setText(QStringLiteral("Jones"));
        Find<QRadioButton>(*window, "target4")->click();
        Find<QCheckBox>(*window, "Job Code")->setChecked(true);
        Find<QPushButton>(*window, "OK")->click();
    });
    const std::optional<ManualLogChoice> c =
        view.Run(s, [](const ManualLogChoice&) { return true; });
    ASSERT_TRUE(c);
    EXPECT_EQ(c->source, kTypedNameSource);
    EXPECT_EQ(c->target, 4);
    EXPECT_EQ(c->name, "Jones");
    EXPECT_EQ(c->number, "555-0123");
    EXPECT_TRUE(c->jobCode);
}

}  // namespace
