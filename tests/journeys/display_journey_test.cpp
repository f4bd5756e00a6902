// What only a real display shows, on Xvfb with a window manager: the captions
// the window manager draws, which window is active after a question closes,
// and where the keys a person types go.
#include <QApplication>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QProcess>
#include <QTextEdit>
#include <QtTest/QTest>

#include "appointments/calendarwindow.h"
#include "base/appcontext.h"
#include "journey.h"
#include "mainwin/mainwindow.h"
#include "mainwin/menucommand.h"

namespace {

// The caption the window manager shows: the window's _NET_WM_NAME.
QString CaptionOnScreen(const QWidget* window) {
    QProcess xprop;
    xprop.start("xprop", {"-id", QString::number(window->winId()), "_NET_WM_NAME"});
    if (!xprop.waitForFinished(5000)) return "(xprop did not answer)";
    const QString out = QString::fromUtf8(xprop.readAllStandardOutput()).trimmed();
    const qsizetype eq = out.indexOf(" = \"");
    return eq < 0 ? out : out.mid(eq + 4).chopped(1);
}

// Keys typed at the X server, so they go wherever the display's focus is.
void TypeOnKeyboard(const QString& text) {
    QProcess xdotool;
    xdotool.start("xdotool", {"type", "--delay", "30", text});
    QTest::qWaitFor([&] { return xdotool.state() == QProcess::NotRunning; }, 10000);
    // Let the key events arrive.
    QTest::qWait(200);
}

class DisplayJourney : public Journey {
protected:
    void SetUp() override {
        if (QGuiApplication::platformName() != "xcb")
            GTEST_SKIP() << "needs an X display (run through on-display.sh)";
    }
};

TEST_F(DisplayJourney, CaptionsAreExactlyTheProgramsOwn) {
    struct Case {
        MenuCommand command;
        const char* caption;
    };
    const Case cases[] = {{MenuCommand::ComPortSetup, "Com Port Setup"},
                          {MenuCommand::Options, "Vokari Options"},
                          {MenuCommand::About, "About Vokari"}};
    person.When(
        "the main window", [this] { return Idle() && main().isActiveWindow(); },
        [this] { EXPECT_EQ(CaptionOnScreen(&main()), "Vokari"); });
    for (const Case& c : cases) {
        person.When(
            c.caption, [this] { return Idle(); },
            [this, c] { main().menu().Action(c.command)->trigger(); });
        person.Answers(c.caption, [c](QWidget* w) {
            EXPECT_EQ(CaptionOnScreen(w), c.caption);
            Person::Key(w, Qt::Key_Escape);
        });
    }
    CloseWhen("close", [this] { return Idle(); });
    ASSERT_EQ(Run(), StartResult::Running);
}

// A question asked from the calendar belongs to the calendar: after OK the
// calendar is active again and what the person types goes into the day's text.
TEST_F(DisplayJourney, AQuestionFromTheCalendarGivesTheKeyboardBackToIt) {
    QString numberBefore;
    person.When(
        "File > Calendar", [this] { return Idle() && main().isActiveWindow(); },
        [&, this] {
            numberBefore = ctx().main.numberText;
            main().menu().Action(MenuCommand::Calendar)->trigger();
        });
    QWidget* calendar = nullptr;
    // The calendar is a window of its own beside the main window, not a modal one.
    person.When(
        "the calendar is up",
        [&calendar] {
            for (QWidget* w : QApplication::topLevelWidgets())
                if (qobject_cast<CalendarWindow*>(w) && w->isVisible() && w->isActiveWindow())
                    calendar = w;
            return calendar != nullptr;
        },
        [&calendar] {
            auto* day = Person::Find<QWidget>(calendar, "Day text");
            ASSERT_NE(day, nullptr);
            day->setFocus();
            TypeOnKeyboard("Dentist");
            Person::Click(calendar, "Stat&us");
        });
    person.Answers("Vokari", [&calendar](QWidget* box) {
        EXPECT_EQ(box->parentWidget(), calendar) << "the box belongs to another window";
        Person::Key(box, Qt::Key_Return);
    });
    person.When(
        "back in the calendar",
        [&calendar] { return calendar && !QApplication::activeModalWidget(); },
        [&, this] {
            QTest::qWaitFor([&] { return calendar->isActiveWindow(); }, 3000);
            EXPECT_TRUE(calendar->isActiveWindow());
            TypeOnKeyboard(" at 10");
            QString dayText;
            if (auto* t = Person::Find<QTextEdit>(calendar, "Day text"))
                dayText = t->toPlainText();
            else if (auto* p = Person::Find<QPlainTextEdit>(calendar, "Day text"))
                dayText = p->toPlainText();
            else if (auto* l = Person::Find<QLineEdit>(calendar, "Day text"))
                dayText = l->text();
            EXPECT_TRUE(dayText.contains("Dentist") && dayText.contains("at 10"))
                << dayText.toStdString();
            EXPECT_EQ(ctx().main.numberText, numberBefore);
            Person::CloseBox(calendar);
        });
    CloseWhen("close", [this] { return Idle(); });
    ASSERT_EQ(Run(), StartResult::Running);
}

}  // namespace
