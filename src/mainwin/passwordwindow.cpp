/*
 * Asks for a password in a modal dialog and hands back the text as typed, or nothing when the
 * dialog was not accepted. AskEntry sets up the window through Prepare, places it by its parent,
 * runs it and empties the entry again, so one object can serve many questions. The enabled state
 * of the cancel button is the single record of whether the user may leave without an answer:
 * Prepare sets it and reject reads it. Help works while the dialog stays open and needs a hook set
 * from outside.
 */
#include "mainwin/passwordwindow.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

#include "platform/buttons.h"

namespace {

const QString kHelpTopic = QStringLiteral("Password");
constexpr int kTwipsPerInch = 1440;

// Auto-default is off: in a dialog, a focused auto-default button would take Enter over from the
// default one.
QPushButton* Button(const QString& caption, const QString& name, QWidget* parent) {
    return ::MakeButton(caption, parent, name, false);
}

}  // namespace

PasswordWindow::PasswordWindow(QWidget* parent)
    : QDialog(parent),
      prompt_(new QLabel(QStringLiteral("Enter Password"), this)),
      entry_(new QLineEdit(this)),
      ok_(Button(QStringLiteral("&OK"), QStringLiteral("OK"), this)),
      cancel_(Button(QStringLiteral("&Cancel"), QStringLiteral("Cancel"), this)),
      help_(Button(QStringLiteral("&Help"), QStringLiteral("Help"), this)) {
    setWindowTitle(QStringLiteral("Password protected"));
    setModal(true);

    prompt_->setAccessibleName(prompt_->text());
    prompt_->setBuddy(entry_);
    entry_->setEchoMode(QLineEdit::Password);
    entry_->setAccessibleName(QStringLiteral("Password"));
    entry_->setMinimumWidth(200);
    ok_->setDefault(true);  // Enter in the entry acts as "&OK"
    help_->setEnabled(false);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(ok_);
    buttons->addWidget(cancel_);
    buttons->addWidget(help_);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(prompt_);
    layout->addWidget(entry_);
    layout->addLayout(buttons);

    connect(ok_, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancel_, &QPushButton::clicked, this, &PasswordWindow::reject);
    connect(help_, &QPushButton::clicked, this, &PasswordWindow::ShowHelp);
}

void PasswordWindow::SetHelpHook(std::function<void(const QString&)> hook) {
    helpHook_ = std::move(hook);
    help_->setEnabled(static_cast<bool>(helpHook_));
}

void PasswordWindow::Prepare(const QString& title, const QString& prompt, bool cancelEnabled) {
    setWindowTitle(title);
    prompt_->setText(prompt);
    prompt_->setAccessibleName(prompt);
    entry_->clear();
    cancel_->setEnabled(cancelEnabled);
    entry_->setFocus();
}

QPoint PasswordWindow::OpeningPosition() const {
    const QWidget* owner = parentWidget();
    if (!owner) return pos();
    const QWidget* window = owner->window();
    // 1440 twips make an inch, so at 96 dpi the offset is 278 * 96 / 1440 = 18 pixels across and
    // 2000 * 96 / 1440 = 133 down, fractions dropped.
    return window->pos() + QPoint(kOffsetXTwips * window->logicalDpiX() / kTwipsPerInch,
                                  kOffsetYTwips * window->logicalDpiY() / kTwipsPerInch);
}

std::optional<QString> PasswordWindow::AskEntry(const QString& title, const QString& prompt,
                                                bool cancelEnabled) {
    Prepare(title, prompt, cancelEnabled);
    if (parentWidget()) move(OpeningPosition());
    const int result = exec();
    const QString text = entry_->text();
    entry_->clear();  // the typed text stays in the window no longer than needed
    if (result != QDialog::Accepted) return std::nullopt;
    return text;
}

// QDialog sends Escape and the close box through this virtual too, so one test covers them and the
// button.
void PasswordWindow::reject() {
    // Without a cancel button, Escape and the close box do nothing either.
    if (!cancel_->isEnabled()) return;
    QDialog::reject();
}

void PasswordWindow::ShowHelp() {
    if (helpHook_) helpHook_(kHelpTopic);
    entry_->setFocus();
}
