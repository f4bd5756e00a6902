// The main window's month calendar is made when it is first shown, after the
// colour scheme went onto the window: it must take the scheme all the same.
// The calendar window, its range window and About take it as they open.
#include <QApplication>
#include <QCalendarWidget>
#include <QLabel>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>

#include "app/program.h"
#include "appointments/calendarwindow.h"
#include "appointments/daynumber.h"
#include "appointments/rangewindow.h"
#include "base/appcontext.h"
#include "base/bookfiles.h"
#include "base/settingsrecords.h"
#include "contextfixture.h"
#include "extras/aboutwindow.h"
#include "extras/colourroles.h"
#include "fakeclock.h"
#include "mainwin/controls/panel3d.h"
#include "mainwin/mainwindow.h"
#include "qtapp.h"
#include "scriptedprompter.h"
#include "tempdatadir.h"

namespace {

TEST(CalendarColours, ACalendarShownAfterStartTakesTheCustomColours) {
    EnsureApplication();
    TempDataDir dir;
    ScriptedPrompter prompter;
    FakeClock clock;
    AppContext ctx(prompter, clock);
    // The value is laid out 0x00BBGGRR: 0x00708090 is red 0x90, green 0x80, blue 0x70, so the
    // expected QColor is (144, 128, 112).
    ctx.colours.scheme[ColourPart::PanelBack] = 0x00708090;
    ctx.colours.CustomColours = true;

    MainWindow window(ctx);
    Program program(ctx, window);
    program.ShowMainWindow();
    // Without this the test could pass on a calendar that already existed when the colours were
    // applied, which is not the case it is after.
    ASSERT_EQ(window.findChild<QCalendarWidget*>(), nullptr);

    // Setting the flag only changes the state; the calendar widget appears when Refresh brings the
    // window into line with it.
    ctx.main.calendarVisible = true;
    ctx.Refresh();
    auto* calendar = window.findChild<QCalendarWidget*>();
    ASSERT_NE(calendar, nullptr);
    EXPECT_EQ(calendar->palette().color(QPalette::Base), ColourOf(0x00708090));
}

// Runs `check` on the modal window that opens next, then closes it.
template <typename Window>
void WhenModal(const std::function<void(Window*)>& check, bool* seen) {
    // The zero timer fires once an event loop runs, which here is the modal window's own loop. So
    // WhenModal has to be called before the action that opens the window, and `seen` has to
    // outlive that action.
    QTimer::singleShot(0, [check, seen] {
        // The cast gives null both when no modal window is up and when it is of another type.
        auto* window = dynamic_cast<Window*>(QApplication::activeModalWidget());
        *seen = window != nullptr;
        if (!window) return;
        check(window);
        // Ends the modal loop, so that the trigger() that opened the window returns to the test.
        window->reject();
    });
}

// Fixture for windows opened from a running main window. The form colours and the panel colours
// all differ from each other, so a widget that takes the wrong pair fails.
class SchemeWindowsTest : public ContextFixture {
protected:
    // The application must exist before the fixture object is built, because `main` is a widget
    // and a member. SetUp would be too late.
    static void SetUpTestSuite() { EnsureApplication(); }
    void SetUp() override {
        BookFiles files(ctx);
        // A fatal failure in SetUp keeps the test body from running on a half-prepared context.
        ASSERT_TRUE(files.OpenBook(1));
        ASSERT_TRUE(CreateSettingsRecords(ctx));
        // A day with an entry, so that a range of it can be deleted.
        TempDataDir::Write(
            QStringLiteral("ApptDat1.dat"),
            ":~" + QByteArray::number(DayNumber(clock.Now().date())) + "\r\nDentist\r\n");
        // With blue in the high byte, 0x00800000 is formBack (0, 0, 128), 0x00C0FFFF is panelBack
        // (255, 255, 192) and 0x00000080 is panelFore (128, 0, 0). Swapping red and blue would
        // break these three; white reads the same either way.
        ctx.colours.scheme[ColourPart::FormBack] = 0x00800000;
        ctx.colours.scheme[ColourPart::FormFore] = 0x00FFFFFF;
        ctx.colours.scheme[ColourPart::PanelBack] = 0x00C0FFFF;
        ctx.colours.scheme[ColourPart::PanelFore] = 0x00000080;
        ctx.colours.CustomColours = true;
        program.ShowMainWindow();
    }

    // Enabled in the scheme's colours; disabled halfway to the background.
    void ExpectForm(const QWidget* w, QPalette::ColorRole back, QPalette::ColorRole text) const {
        // Qt paints from the Inactive group when a window lacks the focus, so the scheme has to be
        // in both groups.
        for (const auto group : {QPalette::Active, QPalette::Inactive}) {
            EXPECT_EQ(w->palette().color(group, back), formBack);
            EXPECT_EQ(w->palette().color(group, text), formFore);
        }
        EXPECT_EQ(w->palette().color(QPalette::Disabled, back), formBack);
        // The midpoint of white text and the (0, 0, 128) background, with halves rounded up: 127.5
        // gives 128 for red and green, 191.5 gives 192 for blue.
        EXPECT_EQ(w->palette().color(QPalette::Disabled, text), QColor(128, 128, 192));
    }
    void ExpectPanel(const QWidget* w, QPalette::ColorRole back, QPalette::ColorRole text) const {
        EXPECT_EQ(w->palette().color(QPalette::Active, back), panelBack);
        EXPECT_EQ(w->palette().color(QPalette::Active, text), panelFore);
    }

    // The order matters: `program` takes a reference to `main`, and members are built in the order
    // of declaration and destroyed in reverse.
    MainWindow main{ctx};
    Program program{ctx, main};
    const QColor formBack{0, 0, 128};
    const QColor formFore{255, 255, 255};
    const QColor panelBack{255, 255, 192};
    const QColor panelFore{128, 0, 0};
};

TEST_F(SchemeWindowsTest, TheCalendarAndItsRangeWindowTakeTheScheme) {
    main.menu().Action(MenuCommand::Calendar)->trigger();
    CalendarWindow* calendar = nullptr;
    // The calendar window stays open after trigger() returns, so it is looked up among the
    // top-level widgets instead of through WhenModal. Hidden ones are passed over.
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (auto* c = qobject_cast<CalendarWindow*>(w); c && c->isVisible()) calendar = c;
    }
    ASSERT_NE(calendar, nullptr);

    ExpectForm(calendar, QPalette::Window, QPalette::WindowText);
    ExpectForm(calendar->todayButton(), QPalette::Button, QPalette::ButtonText);
    ExpectForm(calendar->exitButton(), QPalette::Button, QPalette::ButtonText);
    ExpectForm(calendar->menuBar(), QPalette::Button, QPalette::ButtonText);
    // The name box is empty: "Print Name" is disabled and looks it.
    QPushButton* printName = calendar->insertButton(AppointmentCalendar::kPrintName);
    // ExpectForm reads the palette groups by name and would pass for an enabled button too, so the
    // state needs its own check.
    EXPECT_FALSE(printName->isEnabled());
    ExpectForm(printName, QPalette::Button, QPalette::ButtonText);
    ExpectPanel(calendar->datePanel(), QPalette::Window, QPalette::WindowText);
    ExpectPanel(calendar->dayText(), QPalette::Base, QPalette::Text);

    bool seen = false;
    // Queued first, because the trigger below does not come back until the range window has
    // closed.
    WhenModal<RangeWindow>(
        [this](RangeWindow* range) {
            ExpectForm(range, QPalette::Window, QPalette::WindowText);
            ExpectForm(range->startCaption(), QPalette::Window, QPalette::WindowText);
            ExpectForm(range->exitButton(), QPalette::Button, QPalette::ButtonText);
            for (const Panel3D* panel :
                 {range->startPanel(), range->endPanel(), range->promptPanel()}) {
                ExpectPanel(panel, QPalette::Window, QPalette::WindowText);
            }
            ExpectPanel(range->findChild<QCalendarWidget*>(), QPalette::Base, QPalette::Text);
        },
        &seen);
    calendar->MenuAction(QStringLiteral("Delete &Range of Dates"))->trigger();
    // If the window never opened, none of the checks in the lambda ran; this turns that into a
    // failure.
    EXPECT_TRUE(seen) << "the range window opened";
    EXPECT_TRUE(calendar->close());
}

TEST_F(SchemeWindowsTest, AboutTakesTheScheme) {
    bool seen = false;
    WhenModal<AboutWindow>(
        [this](AboutWindow* about) {
            ExpectForm(about, QPalette::Window, QPalette::WindowText);
            for (const QLabel* label : about->findChildren<QLabel*>()) {
                // Names the label in the failure output, since the loop runs the same expectations
                // on each one.
                SCOPED_TRACE(label->text().toStdString());
                ExpectForm(label, QPalette::Window, QPalette::WindowText);
            }
            for (const QPushButton* button : about->findChildren<QPushButton*>()) {
                SCOPED_TRACE(button->text().toStdString());
                ExpectForm(button, QPalette::Button, QPalette::ButtonText);
            }
        },
        &seen);
    main.menu().Action(MenuCommand::About)->trigger();
    EXPECT_TRUE(seen) << "About opened";
}

}  // namespace
