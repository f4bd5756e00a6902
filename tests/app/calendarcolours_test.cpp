// The main window's month calendar is made when it is first shown, after the
// colour scheme went onto the window: it must take the scheme all the same.
#include <QCalendarWidget>

#include "app/appcontext.h"
#include "app/program.h"
#include "extras/colourroles.h"
#include "fakeclock.h"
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
    ctx.colours.scheme[ColourPart::PanelBack] = 0x00708090;
    ctx.colours.CustomColours = true;

    MainWindow window(ctx);
    Program program(ctx, window);
    program.ShowMainWindow();
    ASSERT_EQ(window.findChild<QCalendarWidget*>(), nullptr);

    ctx.main.calendarVisible = true;
    ctx.Refresh();
    auto* calendar = window.findChild<QCalendarWidget*>();
    ASSERT_NE(calendar, nullptr);
    EXPECT_EQ(calendar->palette().color(QPalette::Base), ColourOf(0x00708090));
}

}  // namespace
