/*
 * Connects the main window's log commands to the log work: a per-book command passes its book
 * number to a LogUtils method, "Logs" opens the chooser, and focus then goes back to the number
 * box.
 */
#include "dialer/logcontroller.h"

#include "mainwin/mainwindow.h"

LogController::LogController(AppContext& ctx, MainWindow& mainWindow, Launcher& launcher,
                             MessageControl& messages, Printer& printer)
    : main_(mainWindow), chooser_(&mainWindow), logs_(ctx, launcher, messages, printer) {
    MainMenu& menu = main_.menu();
    auto wire = [this, &menu](MenuCommand command, void (LogUtils::*action)(int)) {
        // The handler keeps this controller's address, so the controller must outlive the menu's
        // use of it.
        menu.SetHandler(command, [this, action](int book) {
            (logs_.*action)(book);
            main_.FocusNumber();
        });
    };
    wire(MenuCommand::ViewLog, &LogUtils::ViewLog);
    wire(MenuCommand::PrintLog, &LogUtils::PrintLog);
    wire(MenuCommand::SaveLog, &LogUtils::SaveLogAs);
    wire(MenuCommand::DeleteLog, &LogUtils::DeleteLog);
    menu.SetHandler(MenuCommand::Logs, [this](int) {
        logs_.ChooseLogTask(chooser_);
        main_.FocusNumber();
    });
    main_.Refresh();
}
