/*
 * A modal dialog that passes its text and button presses to a JobCodeEntry and lets the entry's
 * answer decide whether it clears, stays or closes. Run lends the entry for one showing: entry_ is
 * set before exec() blocks and reset after it, and the slots test it because the window can
 * outlive the showing. Storing, messages and closing the file are the entry's work.
 */
#include "books/jobcodewindow.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

#include "base/appcontext.h"
#include "platform/buttons.h"
#include "platform/windowplacement.h"

namespace {

// Where the window opens, from the main window's top-left corner.
constexpr int kRightTwips = 68;
// A twip is 1/1440 inch, so this is about an inch and a half.
constexpr int kDownTwips = 2175;

}  // namespace

JobCodeWindow::JobCodeWindow(AppContext& ctx, QWidget* parent)
    : QDialog(parent),
      ctx_(ctx),
      text_(new QLineEdit(this)),
      more_(MakeButton(QStringLiteral("&More"), this)),
      done_(MakeButton(QStringLiteral("&Done"), this)),
      cancel_(MakeButton(QStringLiteral("&Cancel"), this)),
      help_(MakeButton(QStringLiteral("&Help"), this)) {
    setModal(true);
    setWindowTitle(QStringLiteral("Job Code Data"));
    auto* label = new QLabel(QStringLiteral("Job Code"), this);
    label->setBuddy(text_);
    text_->setAccessibleName(QStringLiteral("Job Code"));

    auto* field = new QHBoxLayout;
    field->addWidget(label);
    field->addWidget(text_, 1);
    auto* buttons = new QHBoxLayout;
    for (QPushButton* b : {more_, done_, cancel_, help_}) buttons->addWidget(b);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(field);
    layout->addLayout(buttons);

    text_->installEventFilter(this);
    connect(more_, &QPushButton::clicked, this, &JobCodeWindow::More);
    connect(done_, &QPushButton::clicked, this, &JobCodeWindow::Done);
    // QDialog also calls reject() for Escape, so both ways out reach the override and close the
    // file.
    connect(cancel_, &QPushButton::clicked, this, &JobCodeWindow::reject);
    connect(help_, &QPushButton::clicked, this, [this] {
        if (ctx_.showHelp) ctx_.showHelp(JobCodeEntry::HelpTopic());
    });
}

void JobCodeWindow::Run(JobCodeEntry& entry) {
    entry_ = &entry;
    text_->clear();
    // Tested at each showing, so a callback set after construction counts.
    help_->setEnabled(static_cast<bool>(ctx_.showHelp));
    adjustSize();
    if (parentWidget()) {
        PlaceAtTwips(this, parentWidget(), kRightTwips, kDownTwips);
    } else {
        CentreWindow(this);
    }
    text_->setFocus();
    exec();
    entry_ = nullptr;
}

void JobCodeWindow::More() {
    if (entry_ && entry_->More(text_->text())) text_->clear();
    text_->setFocus();
}

void JobCodeWindow::Done() {
    if (entry_ && entry_->Done(text_->text())) {
        // done() does not pass through reject(), so the entry gets no Cancel after a stored code.
        done(QDialog::Accepted);
        return;
    }
    text_->setFocus();
}

void JobCodeWindow::reject() {
    if (entry_) entry_->Cancel();
    text_->clear();
    QDialog::reject();
}

bool JobCodeWindow::eventFilter(QObject* watched, QEvent* event) {
    // Enter in the box types nothing and goes on to "&More", the button for
    // adding several codes in a row.
    if (watched == text_ && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            more_->setFocus();
            // Answering true stops the key here, so the dialog's own Enter handling, which presses
            // a default button, does not see it.
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}
