/*
 * Connects three menu commands to one JobCodes object for as long as the controller lives, and
 * passes the end-of-call question on to the same object.
 */
#include "books/jobcodecontroller.h"

#include "books/bookcontroller.h"
#include "books/jobcodes.h"
#include "books/jobcodewindow.h"
#include "mainwin/mainwindow.h"

namespace {

// A command given a handler in the constructor belongs here too, or the destructor leaves that
// handler in place.
constexpr MenuCommand kCommands[] = {MenuCommand::JobView, MenuCommand::JobAdd,
                                     MenuCommand::JobDelete};

}  // namespace

// The window is built first because JobCodes is given a reference to it; members are destroyed in
// reverse, so JobCodes goes before the window.
JobCodeController::JobCodeController(AppContext& ctx, MainWindow& main, BookController& books)
    : main_(main),
      dataWindow_(std::make_unique<JobCodeWindow>(ctx, &main)),
      jobCodes_(std::make_unique<JobCodes>(ctx, books.names(), *dataWindow_)) {
    MainMenu& menu = main.menu();
    JobCodes& codes = *jobCodes_;
    menu.SetHandler(MenuCommand::JobView, [&codes](int) { codes.ViewJobCodes(); });
    menu.SetHandler(MenuCommand::JobAdd, [&codes](int) { codes.AddJobCodes(); });
    menu.SetHandler(MenuCommand::JobDelete, [&codes](int) { codes.DeleteJobCodes(); });
    main.Refresh();
}

JobCodeController::~JobCodeController() {
    // The menu keeps its handlers; past this point they must not reach us.
    MainMenu& menu = main_.menu();
    for (MenuCommand c : kCommands) {
        if (menu.HasHandler(c)) menu.SetHandler(c, [](int) {});
    }
}

std::optional<QString> JobCodeController::ChooseForCall() {
    return jobCodes_->ChooseForCall();
}
