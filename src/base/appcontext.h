#pragma once
// The program-wide state, owned by one object made in main() (or by a test on
// its own data directory) and passed by reference to what needs it.
#include <functional>

#include "base/alarmstate.h"
#include "base/bookcommands.h"
#include "base/bookstate.h"
#include "base/callstate.h"
#include "base/colourscheme.h"
#include "base/mainwindowstate.h"
#include "base/selectionstate.h"
#include "base/settings.h"
#include "base/speedtable.h"
#include "platform/clock.h"
#include "platform/profilefile.h"
#include "platform/prompter.h"

struct AppContext {
    AppContext(Prompter& p, Clock& c) : prompter(p), clock(c) {}
    AppContext(const AppContext&) = delete;
    AppContext& operator=(const AppContext&) = delete;

    Prompter& prompter;
    Clock& clock;
    ProfileFile ini{QStringLiteral("Vokari.ini")};

    bool Clock24h = true;
    bool OldWindows = false;
    QString commandLine;  // the program's own arguments, for the old-release conversion
    // The user has closed the program: nothing more is dialled or sent to the
    // modem but its hang-up.
    bool closing = false;

    Settings settings;
    BookState book;
    SelectionState selection;
    CommandState commands;
    SpeedTable speed;
    AlarmState alarm;
    CallState call;
    MainWindowState main;
    ColourState colours;

    // Set by the main window; core code calls Refresh() after changing what it
    // shows, and FocusNumber() to put the caret at the end of the number box.
    std::function<void()> onRefresh;
    std::function<void()> onFocusNumber;
    std::function<void()> onFocusStartStop;
    // Opens the help viewer at a topic; unset until the viewer exists, and a
    // Help button without it is disabled.
    std::function<void(const QString& topic)> showHelp;
    void Refresh() {
        if (onRefresh) onRefresh();
    }
    void FocusNumber() {
        if (onFocusNumber) onFocusNumber();
    }
    void FocusStartStop() {
        if (onFocusStartStop) onFocusStartStop();
    }
};
