#include "app/program.h"

#include <QApplication>
#include <QScreen>

#include "app/appcontext.h"
#include "app/splashwindow.h"
#include "extras/messagecontrol.h"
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
      password_(std::make_unique<Password>(ctx, *passwordWindow_, *messages_)) {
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

void Program::ResetCallState() { ::ResetCallState(ctx_); }
