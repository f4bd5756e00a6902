#include "app/program.h"

#include <QApplication>
#include <QScreen>

#include "app/appcontext.h"
#include "app/splashwindow.h"
#include "dialer/callreset.h"
#include "mainwin/mainwindow.h"

void CentreWindow(QWidget* window) {
    if (window->isMinimized()) return;
    const QScreen* screen = window->screen() ? window->screen() : QGuiApplication::primaryScreen();
    if (!screen) return;
    const QRect area = screen->availableGeometry();
    const QSize size = window->frameGeometry().size();
    window->move(area.x() + (area.width() - size.width()) / 2,
                 area.y() + (area.height() - size.height()) / 2);
}

Program::Program(AppContext& ctx, MainWindow& mainWindow) : ctx_(ctx), main_(mainWindow) {}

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
        CentreWindow(&main_);
    }
}

void Program::FocusNumber() { main_.FocusNumber(); }

// Colours, calling cards: these parts join the start-up as they are built.
void Program::LoadColours() {}
void Program::LoadCards() {}

void Program::ResetCallState() { ::ResetCallState(ctx_); }
