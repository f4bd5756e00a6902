/*
 * Opens the calendar window on request, keeps at most one in window_, and closes it at shutdown.
 * The window owns its AppointmentCalendar and deletes itself on closing, so this class holds only
 * a guarded pointer.
 */
#include "appointments/calendarcontroller.h"

#include "appointments/appointmentcalendar.h"
#include "appointments/calendarwindow.h"
#include "base/appcontext.h"
#include "mainwin/controls/timeofdaydisplay.h"
#include "mainwin/mainwindow.h"

CalendarController::CalendarController(AppContext& ctx, MainWindow& mainWindow,
                                       MessageControl& messages, Clipboard& clipboard,
                                       Launcher& launcher)
    : ctx_(ctx),
      main_(mainWindow),
      messages_(messages),
      clipboard_(clipboard),
      launcher_(launcher) {
    main_.menu().SetHandler(MenuCommand::Calendar, [this](int) { OpenCalendar(); });
    main_.onDatePanel = [this] { OpenCalendar(); };
}

CalendarController::~CalendarController() {
    if (!window_) return;
    window_->close();
    // Removes a window that is still there after close. If window_ has become null by then, the
    // delete does nothing.
    delete window_.data();
}

void CalendarController::OpenCalendar() {
    if (window_) {
        if (window_->isMinimized()) window_->showNormal();
        window_->show();
        window_->raise();
        window_->activateWindow();
        return;
    }
    // A window of its own rather than a child of the main window, so that
    // nothing deletes it without its closing, which saves the book.
    auto* window = new CalendarWindow();
    window->setAttribute(Qt::WA_DeleteOnClose);
    window->clock()->SetTimeSource([this] { return ctx_.clock.Now().time(); });
    auto calendar =
        std::make_unique<AppointmentCalendar>(ctx_, *window, clipboard_, messages_, launcher_);
    // Taken before the move, which leaves `calendar` empty.
    AppointmentCalendar& core = *calendar;
    window->Bind(std::move(calendar), ctx_.showHelp);
    window->SetColourHook(colour_);
    // The comparison keeps a late signal from an earlier window from clearing the pointer to a
    // newer one.
    connect(window, &CalendarWindow::Closed, this, [this, window] {
        if (window_ == window) window_ = nullptr;
    });
    // Set before Open, which can prompt the user, so that a request arriving meanwhile finds this
    // window.
    window_ = window;
    core.Open();
    window->show();
    window->Place(&main_);
    window->activateWindow();
    // Needed because ShowBox does not set the focus while Open is loading.
    window->FocusText();
}

bool CalendarController::CloseCalendar() {
    if (!window_) return true;
    return window_->close();
}
