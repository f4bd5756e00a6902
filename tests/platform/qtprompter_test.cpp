// The real prompter against real Qt dialogs: every button set answered by a
// click, by Enter, by Escape and by the access keys a person uses.
#include "platform/qtprompter.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QLineEdit>
#include <QMessageBox>
#include <QTimer>
#include <QtTest/QTest>
#include <functional>

#include "qtapp.h"

namespace {

using Answer = Prompter::Answer;
using Buttons = Prompter::Buttons;

// Acts in the modal window that opens next, once it is up; a window left
// open is closed so that a failing test does not hang.
void WhenModal(std::function<void(QWidget*)> act) {
    // Polling is needed because the caller's next statement blocks in the dialog's own event loop,
    // and only a timer still runs there. It must therefore be armed before the dialog is opened.
    auto* timer = new QTimer;
    timer->setInterval(10);
    QObject::connect(timer, &QTimer::timeout, [timer, act] {
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal || !modal->isVisible()) return;
        // Stopped before the wait below, which handles events itself: another tick there would act
        // on the same window twice. The timer is deleted later because this code runs inside its
        // own signal.
        timer->stop();
        timer->deleteLater();
        // Access keys go through the shortcut map, which serves the active window only.
        modal->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(modal));
        act(modal);
        // The window is the timer's context, so the call is dropped if the window is destroyed
        // before the two seconds are up.
        QTimer::singleShot(2000, modal, [modal] {
            ADD_FAILURE() << "the window stayed open";
            modal->close();
        });
    });
    timer->start();
}

QAbstractButton* ButtonCaptioned(QWidget* window, const QString& caption) {
    // Captions are compared without their access key mark, so "&Yes" is found as "Yes"; the first
    // match wins.
    for (QAbstractButton* b : window->findChildren<QAbstractButton*>())
        if (b->text().remove(u'&') == caption) return b;
    return nullptr;
}

struct Case {
    const char* what;
    Buttons buttons;
    // Empty names no default; the cases below then expect Enter to give OK or Yes.
    std::optional<Answer> defaultButton;
    // How the person answers: "click:OK", "key:Return", "key:Escape", "key:Y", "alt:N".
    const char* how;
    Answer expected;
};

void PrintTo(const Case& c, std::ostream* os) {
    *os << c.what;
}

// Splits the answer at its colon: "click:Cancel" presses the button of that caption, "alt:N" sends
// N with Alt held, and "key:Y" sends Y alone.
void Act(QWidget* box, const QString& how) {
    const QString arg = how.section(u':', 1);
    if (how.startsWith(u"click:")) {
        QAbstractButton* button = ButtonCaptioned(box, arg);
        // A failed assertion leaves only this function; the dialog is still open then, and the
        // timer set in WhenModal closes it.
        ASSERT_NE(button, nullptr) << arg.toStdString();
        QTest::mouseClick(button, Qt::LeftButton);
        return;
    }
    const Qt::KeyboardModifiers mods = how.startsWith(u"alt:") ? Qt::AltModifier : Qt::NoModifier;
    Qt::Key key = Qt::Key_unknown;
    if (arg == u"Return")
        key = Qt::Key_Return;
    else if (arg == u"Escape")
        key = Qt::Key_Escape;
    else
        key = static_cast<Qt::Key>(arg.at(0).toUpper().unicode());
    // Keys go where a person's would, to the widget with the focus. With no focus, or a focus in
    // another window, the box itself gets them.
    QWidget* target = QApplication::focusWidget() ? QApplication::focusWidget() : box;
    if (target->window() != box) target = box;
    QTest::keyClick(target, key, mods);
}

class QtPrompterAnswers : public ::testing::TestWithParam<Case> {};

TEST_P(QtPrompterAnswers, GiveTheButtonThePersonChose) {
    EnsureApplication();
    const Case& c = GetParam();
    QtPrompter prompter;
    QString shownText;
    // Captures by reference are good here because the callback runs while Show is still waiting,
    // with these locals alive. If the window is no QMessageBox, shownText stays empty and the last
    // check fails.
    WhenModal([&](QWidget* box) {
        if (auto* mb = qobject_cast<QMessageBox*>(box)) shownText = mb->text();
        Act(box, QString::fromLatin1(c.how));
    });
    const Answer a = prompter.Show({"Alarm Time set for\r10:30", "Alarm", Prompter::Icon::Question,
                                    c.buttons, c.defaultButton});
    EXPECT_EQ(a, c.expected) << c.what;
    // The carriage return in the message must reach the box as a line feed.
    EXPECT_EQ(shownText, "Alarm Time set for\n10:30");
}

// Escape is expected to give Cancel where there is one, No for Yes/No, and OK when it stands
// alone. The plain Y case makes No the default, so a Yes can come only from the key.
INSTANTIATE_TEST_SUITE_P(
    EveryButtonSet, QtPrompterAnswers,
    ::testing::Values(
        Case{"OK box, click", Buttons::Ok, {}, "click:OK", Answer::Ok},
        Case{"OK box, Enter", Buttons::Ok, {}, "key:Return", Answer::Ok},
        Case{"OK box, Escape", Buttons::Ok, {}, "key:Escape", Answer::Ok},
        Case{"OK/Cancel, click OK", Buttons::OkCancel, {}, "click:OK", Answer::Ok},
        Case{"OK/Cancel, click Cancel", Buttons::OkCancel, {}, "click:Cancel", Answer::Cancel},
        Case{"OK/Cancel, Enter", Buttons::OkCancel, {}, "key:Return", Answer::Ok},
        Case{"OK/Cancel, Enter on default Cancel", Buttons::OkCancel, Answer::Cancel, "key:Return",
             Answer::Cancel},
        Case{"OK/Cancel, Escape", Buttons::OkCancel, {}, "key:Escape", Answer::Cancel},
        Case{"Yes/No, click Yes", Buttons::YesNo, {}, "click:Yes", Answer::Yes},
        Case{"Yes/No, click No", Buttons::YesNo, {}, "click:No", Answer::No},
        Case{"Yes/No, Enter", Buttons::YesNo, {}, "key:Return", Answer::Yes},
        Case{"Yes/No, Enter on default No", Buttons::YesNo, Answer::No, "key:Return", Answer::No},
        Case{"Yes/No, Escape", Buttons::YesNo, {}, "key:Escape", Answer::No},
        Case{"Yes/No, Y", Buttons::YesNo, Answer::No, "key:Y", Answer::Yes},
        Case{"Yes/No, Alt+N", Buttons::YesNo, {}, "alt:N", Answer::No},
        Case{"Yes/No/Cancel, click No", Buttons::YesNoCancel, {}, "click:No", Answer::No},
        Case{"Yes/No/Cancel, click Cancel",
             Buttons::YesNoCancel,
             {},
             "click:Cancel",
             Answer::Cancel},
        Case{"Yes/No/Cancel, Enter", Buttons::YesNoCancel, {}, "key:Return", Answer::Yes},
        Case{"Yes/No/Cancel, Escape", Buttons::YesNoCancel, {}, "key:Escape", Answer::Cancel},
        Case{"Yes/No/Cancel, N", Buttons::YesNoCancel, {}, "key:N", Answer::No}));

struct TextCase {
    const char* what;
    const char* typed;  // replaces the selected default text
    const char* how;    // "key:Return", "key:Escape", "click:OK", "click:Cancel", "alt:O", "alt:C"
    // Nothing means cancelled, which differs from an empty text that was accepted.
    std::optional<QString> expected;
};

void PrintTo(const TextCase& c, std::ostream* os) {
    *os << c.what;
}

class QtPrompterInput : public ::testing::TestWithParam<TextCase> {};

TEST_P(QtPrompterInput, ReturnsTheTypedTextOrNothingOnCancel) {
    EnsureApplication();
    const TextCase& c = GetParam();
    QtPrompter prompter;
    WhenModal([&](QWidget* dialog) {
        auto* edit = dialog->findChild<QLineEdit*>();
        ASSERT_NE(edit, nullptr);
        // The default must be fully selected, or the typed text would be added to it instead of
        // replacing it.
        EXPECT_EQ(edit->selectedText(), "Lg2_1220.txt");
        EXPECT_EQ(edit->accessibleName(), "Enter filename with ext");
        // An empty entry sends no keys and so leaves the default in place.
        if (*c.typed) QTest::keyClicks(edit, c.typed);
        const QString how = QString::fromLatin1(c.how);
        if (how.startsWith(u"click:")) {
            QTest::mouseClick(ButtonCaptioned(dialog, how.section(u':', 1)), Qt::LeftButton);
        } else {
            const QString k = how.section(u':', 1);
            // The letters in the table are already upper case, so they serve as key codes without
            // conversion.
            const Qt::Key key = k == u"Return"   ? Qt::Key_Return
                                : k == u"Escape" ? Qt::Key_Escape
                                                 : static_cast<Qt::Key>(k.at(0).unicode());
            QTest::keyClick(edit, key, how.startsWith(u"alt:") ? Qt::AltModifier : Qt::NoModifier);
        }
    });
    EXPECT_EQ(prompter.AskText("Enter filename with ext", "Lg2_1220.txt", QString()), c.expected)
        << c.what;
}

// Three of the cancelling ways out differ in whether something was typed first: "c.txt" and
// "d.txt" must be dropped just as the untouched default is.
INSTANTIATE_TEST_SUITE_P(
    EveryWayOut, QtPrompterInput,
    ::testing::Values(TextCase{"default kept, Enter", "", "key:Return", QString("Lg2_1220.txt")},
                      TextCase{"typed over, Enter", "mylog.txt", "key:Return",
                               QString("mylog.txt")},
                      TextCase{"typed, click OK", "a.txt", "click:OK", QString("a.txt")},
                      TextCase{"typed, Alt+O", "b.txt", "alt:O", QString("b.txt")},
                      TextCase{"Escape", "c.txt", "key:Escape", std::nullopt},
                      TextCase{"click Cancel", "", "click:Cancel", std::nullopt},
                      TextCase{"Alt+C", "d.txt", "alt:C", std::nullopt}));

TEST(QtPrompter, TheHourglassGivesWayWhileTheUserAnswers) {
    EnsureApplication();
    QtPrompter prompter;
    prompter.SetBusy(true);
    ASSERT_NE(QApplication::overrideCursor(), nullptr);
    // Starts as true so that the test fails if the callback never runs.
    bool pointerWhileOpen = true;
    WhenModal([&](QWidget* box) {
        pointerWhileOpen = QApplication::overrideCursor() != nullptr;
        QTest::keyClick(box, Qt::Key_Return);
    });
    prompter.Inform("Done");
    EXPECT_FALSE(pointerWhileOpen);
    // The wait cursor must be back once the box is gone. This check stops the test on null because
    // the next line dereferences the pointer.
    ASSERT_NE(QApplication::overrideCursor(), nullptr);
    EXPECT_EQ(QApplication::overrideCursor()->shape(), Qt::WaitCursor);
    prompter.SetBusy(false);
    // Qt stacks override cursors, so null after a single SetBusy(false) also shows that the box
    // did not put the hourglass back twice.
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

// A box asked from inside another modal window belongs to that window, not to
// the anchor: closing it leaves the user where they were.
TEST(QtPrompter, ABoxBelongsToTheModalWindowThatAsks) {
    EnsureApplication();
    QWidget main;
    main.show();
    QtPrompter prompter;
    prompter.SetAnchor(&main);
    // Declared after its parent, so it is destroyed first and leaves the parent's child list; in
    // the other order the parent would delete an object on the stack.
    QDialog calendar(&main);
    auto* dayText = new QLineEdit(&calendar);
    QWidget* owner = nullptr;
    // A zero timer fires once exec below runs its event loop, so the box is asked for while the
    // calendar is already modal.
    QTimer::singleShot(0, &calendar, [&] {
        // The first tick comes only in the box's own loop, when the box has replaced the calendar
        // as the active modal window; the callback therefore gets the box.
        WhenModal([&](QWidget* box) {
            owner = box->parentWidget();
            QTest::keyClick(box, Qt::Key_Return);
        });
        prompter.Inform("Status");
        // Reached only after the box is answered; it ends exec so that the owner can be checked.
        calendar.accept();
    });
    dayText->setFocus();
    calendar.exec();
    EXPECT_EQ(owner, &calendar);
}

}  // namespace
