/*
 * Builds the program from local objects and lets Startup start it; MainWindow, Program and Startup
 * share one AppContext, which is declared before them and so outlives them on return.
 */
#include "startonce.h"

#include <QCoreApplication>

#include "app/program.h"
#include "app/startup.h"
#include "base/appcontext.h"
#include "fakeclock.h"
#include "mainwin/mainwindow.h"
#include "scriptedprompter.h"

bool StartOnce(const QString& dataDir, const std::function<void()>& whenShown) {
    ScriptedPrompter prompter;
    FakeClock clock;
    AppContext ctx(prompter, clock);
    MainWindow mainWindow(ctx);
    Program program(ctx, mainWindow);
    Startup startup(ctx, program, program);
    if (startup.StartProgram(dataDir) != StartResult::Running) return false;
    QCoreApplication::processEvents();  // mapped and painted
    // A minimised window counts as shown too.
    const bool shown = mainWindow.isVisible() || mainWindow.isMinimized();
    if (shown && whenShown) whenShown();
    return shown;
}
