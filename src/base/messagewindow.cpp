/*
 * Shows one message at a time in a window that can be used again and again. Each Show refills the
 * texts, captions and flags through Fill, runs the dialog and then reads cancelled_ and the check
 * box, which outlive the closing. OK leaves both as the user set them, while reject changes them
 * before the dialog ends.
 */
#include "base/messagewindow.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "platform/prompter.h"

namespace {

const QString kHint = QStringLiteral(
    "Once messages are turned off, they may all be reset from within 'Vokari Options'.");

// Captions change between messages, so the accessible name is set along with the text and cannot
// fall behind.
void Caption(QPushButton* button, const QString& text) {
    button->setText(text);
    button->setAccessibleName(text);
}

}  // namespace

MessageWindow::MessageWindow(Prompter& prompter, QWidget* parent)
    : QDialog(parent),
      prompter_(prompter),
      text_(new QLabel(this)),
      check_(new QCheckBox(QStringLiteral("Do not show this message again"), this)),
      ok_(new QPushButton(this)),
      cancel_(new QPushButton(this)),
      help_(new QPushButton(this)) {
    setWindowTitle(QStringLiteral("Vokari Message"));
    setModal(true);

    // Characters such as "<" in a message appear as typed instead of being taken for markup.
    text_->setTextFormat(Qt::PlainText);
    text_->setWordWrap(true);
    text_->setMinimumWidth(320);
    check_->setAccessibleName(check_->text());
    Caption(help_, QStringLiteral("Help"));
    ok_->setDefault(true);
    ok_->setAutoDefault(true);
    cancel_->setAutoDefault(false);
    help_->setAutoDefault(false);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ok_);
    buttons->addWidget(cancel_);
    buttons->addWidget(help_);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(text_);
    layout->addSpacing(8);
    layout->addWidget(check_);
    layout->addLayout(buttons);

    connect(ok_, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancel_, &QPushButton::clicked, this, &MessageWindow::reject);
    connect(help_, &QPushButton::clicked, this, &MessageWindow::ShowHint);

    Fill(QString(), false);
}

QString MessageWindow::DisplayText(const QString& text) {
    QString out = text;
    // The pairs go first: otherwise the CR of "a\r\nb" would become a line break of its own and
    // leave an empty line between a and b.
    out.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    out.replace(u'\r', u'\n');
    return out;
}

void MessageWindow::Fill(const QString& text, bool yesNoButtons) {
    const QString shown = DisplayText(text);
    text_->setText(shown);
    text_->setAccessibleName(shown);
    Caption(ok_, yesNoButtons ? QStringLiteral("Yes") : QStringLiteral("OK"));
    Caption(cancel_, yesNoButtons ? QStringLiteral("No") : QStringLiteral("Cancel"));
    check_->setChecked(false);
    cancelled_ = false;
}

MessageResult MessageWindow::Show(const QString& text, bool yesNoButtons) {
    Fill(text, yesNoButtons);
    adjustSize();
    // After an earlier message the focus may still be on another button or the check box.
    ok_->setFocus();
    exec();
    return {cancelled_, check_->isChecked()};
}

void MessageWindow::reject() {
    // Both are set before the base call, which ends exec() in Show.
    check_->setChecked(false);
    cancelled_ = true;
    QDialog::reject();
}

void MessageWindow::ShowHint() {
    // The message stays open behind the hint, with its check box unchanged.
    prompter_.Inform(kHint);
}
