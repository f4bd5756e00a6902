#include "mainwin/mainwindow.h"

#include <QCloseEvent>
#include <QFormLayout>
#include <QLabel>
#include <QMenuBar>
#include <QVBoxLayout>

#include "app/appcontext.h"

namespace {

QLabel* StatusLabel(const QString& accessibleName, QWidget* parent) {
    auto* label = new QLabel(parent);
    label->setAccessibleName(accessibleName);
    label->setFrameShape(QFrame::Panel);
    label->setFrameShadow(QFrame::Sunken);
    label->setAlignment(Qt::AlignCenter);
    label->setMinimumWidth(220);
    return label;
}

}  // namespace

MainWindow::MainWindow(AppContext& ctx, QWidget* parent) : QMainWindow(parent), ctx_(ctx) {
    setWindowTitle(QStringLiteral("Vokari"));
    setAccessibleName(QStringLiteral("Vokari"));

    QMenu* file = menuBar()->addMenu(QStringLiteral("&File"));
    QAction* exit = file->addAction(QStringLiteral("E&xit Vokari"));
    connect(exit, &QAction::triggered, this, &QWidget::close);

    auto* central = new QWidget(this);
    auto* form = new QFormLayout(central);
    passwordLabel_ = StatusLabel(QStringLiteral("Password"), central);
    callStatus_ = StatusLabel(QStringLiteral("Call status"), central);
    modemStatus_ = StatusLabel(QStringLiteral("Modem status"), central);
    elapsed_ = StatusLabel(QStringLiteral("Elapsed Time"), central);
    form->addRow(passwordLabel_);
    form->addRow(callStatus_);
    form->addRow(modemStatus_);
    form->addRow(QStringLiteral("Elapsed Time"), elapsed_);
    setCentralWidget(central);

    ctx_.onRefresh = [this] { Refresh(); };
    Refresh();
}

void MainWindow::Refresh() {
    const MainWindowState& s = ctx_.main;
    passwordLabel_->setText(s.passwordLabel);
    callStatus_->setText(s.callStatus);
    modemStatus_->setText(s.modemStatus);
    elapsed_->setText(s.elapsedText);
}

void MainWindow::FocusNumber() { activateWindow(); }

void MainWindow::closeEvent(QCloseEvent* event) {
    if (closeHandler_ && !closeHandler_()) {
        event->ignore();
        return;
    }
    event->accept();
}
