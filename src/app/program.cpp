#include "app/program.h"

#include <QApplication>
#include <QScreen>

#include "app/appcontext.h"
#include "app/splashwindow.h"
#include "appointments/calendarcontroller.h"
#include "books/bookcontroller.h"
#include "appointments/calendarwindow.h"
#include "dialer/calllog.h"
#include "dialer/manuallogwindow.h"
#include "appointments/clockscontroller.h"
#include "platform/qtclipboard.h"
#include "dialer/comportsetupwindow.h"
#include "dialer/dialercontroller.h"
#include "dialer/modemlink.h"
#include "platform/processlauncher.h"
#include "platform/serialcomport.h"
#include "extras/aboutwindow.h"
#include "extras/messagecontrol.h"
#include "extras/systemreport.h"
#include "extras/messagewindow.h"
#include "mainwin/password.h"
#include "mainwin/passwordwindow.h"
#include "dialer/callreset.h"
#include "mainwin/mainwindow.h"
#include "platform/windowplacement.h"

Program::Program(AppContext& ctx, MainWindow& mainWindow)
    : ctx_(ctx),
      main_(mainWindow),
      messageWindow_(std::make_unique<MessageWindow>(ctx.prompter, &mainWindow)),
      messages_(std::make_unique<MessageControl>(ctx.ini, ctx.prompter, *messageWindow_)),
      passwordWindow_(std::make_unique<PasswordWindow>(&mainWindow)),
      password_(std::make_unique<Password>(ctx, *passwordWindow_, *messages_)),
      port_(std::make_unique<SerialComPort>()),
      link_(std::make_unique<ModemLink>(ctx, *port_)),
      launcher_(std::make_unique<ProcessLauncher>(ctx.ini)),
      dialer_(std::make_unique<DialerController>(ctx, mainWindow, *link_)),
      clocks_(std::make_unique<ClocksController>(ctx, mainWindow, *launcher_)),
      clipboard_(std::make_unique<QtClipboard>()),
      calendar_(std::make_unique<CalendarController>(ctx, mainWindow, *messages_, *clipboard_,
                                                     *launcher_)),
      manualLogView_(std::make_unique<WindowManualLogView>(&mainWindow)),
      callLog_(std::make_unique<CallLog>(ctx, *manualLogView_)),
      books_(std::make_unique<BookController>(ctx, mainWindow, *messages_)) {
    WireMainWindow();
}

void Program::WireMainWindow() {
    MainMenu& menu = main_.menu();
    menu.SetHandler(MenuCommand::PasswordSet, [this](int) {
        password_->SetPassword();
        main_.FocusNumber();
    });
    menu.SetHandler(MenuCommand::PasswordClear, [this](int) {
        password_->ClearPassword();
        main_.FocusNumber();
    });
    main_.onPasswordLabel = [this] {
        if (ctx_.main.passwordLabel.contains(QLatin1String("active"))) {
            password_->ClearPassword();
        } else {
            password_->SetPassword();
        }
        main_.FocusNumber();
    };
    menu.SetHandler(MenuCommand::About, [this](int) {
        AboutWindow about(ctx_, ReadSystemReport(), &main_);
        about.exec();
    });
    auto comPortSetup = [this] {
        ComPortSetupWindow setup(ctx_, &main_);
        if (setup.exec() == QDialog::Accepted && !ctx_.settings.NoModem) link_->PrepareCommParams();
    };
    menu.SetHandler(MenuCommand::ComPortSetup, [comPortSetup](int) { comPortSetup(); });
    main_.onModemStatus = comPortSetup;
    main_.onAlarmCheck = [this] { clocks_->CheckAlarm(); };
    dialer_->SetStartStopKey([this] { callLog_->StartStopKey(); });
    callLog_->selectForDialing = [this](int book) {
        books_->browser().SelectForDialing(book);
        return !ctx_.main.nameText.isEmpty();
    };
    callLog_->refreshSelection = [this] { books_->names().RefreshSelection(); };
    dialer_->SetSystemTimeWindow([this] { clocks_->OpenSetSystemTime(); });
    main_.SetRestoreHandler([this] {
        if (!main_.isMinimized()) password_->LockOnRestore();
    });
    main_.Refresh();
}

Program::~Program() = default;

void Program::ShowSplash(const QString& version) {
    splash_ = std::make_unique<SplashWindow>(version);
    splash_->adjustSize();
    CentreWindow(splash_.get());
    splash_->show();
    splash_->repaint();
    // One pass so the window system maps and paints the splash before the wait.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    splash_->repaint();
}

void Program::CloseSplash() { splash_.reset(); }

void Program::ShowMainWindow() {
    main_.Refresh();
    main_.adjustSize();
    if (ctx_.main.startMinimized) {
        main_.showMinimized();
    } else {
        main_.show();
        main_.ApplyWidth();
        // The window cannot be used before the password is given.
        password_->LockOnRestore();
    }
}

void Program::FocusNumber() { main_.FocusNumber(); }

// Colours, calling cards: these parts join the start-up as they are built.
void Program::LoadColours() {}
void Program::LoadCards() {}

bool Program::CloseOpenWindows() { return calendar_->CloseCalendar(); }

void Program::ResetCallState() {
    ::ResetCallState(ctx_);
    if (!ctx_.settings.NoModem) link_->PrepareCommParams();
}
