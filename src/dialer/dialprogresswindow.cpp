/*
 * Shows the progress of one dial and blocks the caller until the dial is answered or given up.
 * ShowModal runs a nested event loop, during which the reply poll and the buttons act through
 * callbacks; Close ends that loop. The outcome travels in the stored result text, not in the
 * dialog's return code, which is ignored. The window object is reused from dial to dial, so its
 * texts stay until they are set again.
 */
#include "dialer/dialprogresswindow.h"

#include <QAction>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "platform/accessiblevalue.h"
#include "platform/windowplacement.h"

namespace {

QLabel* Line(const QString& role, QWidget* parent) {
    auto* label = new QLabel(parent);
    MarkValue(label, role);
    label->setTextFormat(Qt::PlainText);  // entry text is shown as it stands
    label->setAlignment(Qt::AlignCenter);
    label->setMinimumWidth(320);
    return label;
}

}  // namespace

DialProgressWindow::DialProgressWindow(QWidget* anchor) : QDialog(anchor), anchor_(anchor) {
    setWindowTitle(QStringLiteral("Dial Progress"));
    setAccessibleName(QStringLiteral("Dial Progress"));
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    setModal(true);

    status_ = Line(QStringLiteral("Status"), this);
    QFont big = status_->font();
    // A 10 point font becomes 16 point.
    big.setPointSizeF(big.pointSizeF() * 1.6);
    big.setBold(true);
    status_->setFont(big);
    prompt_ = Line(QStringLiteral("Prompt"), this);
    third_ = Line(QStringLiteral("Follow-on digits"), this);
    third_->setTextInteractionFlags(Qt::TextSelectableByMouse);

    connected_ = new QPushButton(QStringLiteral("C&onnected"), this);
    connected_->setAccessibleName(QStringLiteral("Connected"));
    // Enter anywhere in the window counts as this button unless another button has the focus.
    connected_->setDefault(true);
    cancel_ = new QPushButton(QStringLiteral("&Cancel"), this);
    cancel_->setAccessibleName(QStringLiteral("Cancel"));
    connect(connected_, &QPushButton::clicked, this, [this] {
        // Without a handler the button still closes the window, so the modal loop can end.
        if (onConnected)
            onConnected();
        else
            Close();
    });
    // reject is virtual and overridden below, so the button and the Escape key share one path.
    connect(cancel_, &QPushButton::clicked, this, &DialProgressWindow::reject);

    systemTime_ = new QAction(QStringLiteral("Set System Time"), this);
    systemTime_->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_T));
    systemTime_->setEnabled(false);
    connect(systemTime_, &QAction::triggered, this, [this] {
        if (openSystemTime_) openSystemTime_();
    });
    addAction(systemTime_);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(connected_);
    buttons->addWidget(cancel_);
    buttons->addStretch();
    auto* v = new QVBoxLayout(this);
    v->addWidget(status_);
    v->addWidget(prompt_);
    v->addWidget(third_);
    v->addLayout(buttons);
}

void DialProgressWindow::ShowModal() {
    // The texts may have changed since the last showing, so the size is fitted before the window
    // is placed.
    adjustSize();
    PlaceAtTwips(this, anchor_, kRightTwips, kDownTwips);
    // The focus could still be on "&Cancel" from an earlier dial.
    connected_->setFocus();
    exec();
}

void DialProgressWindow::Close() {
    // Uses done() rather than reject(), which would call onCancel and, through Dialer::Cancel,
    // come back here without end.
    done(QDialog::Accepted);
}

void DialProgressWindow::SetStatus(const QString& text) {
    ShowValue(status_, text);
}

void DialProgressWindow::SetPrompt(const QString& text) {
    ShowValue(prompt_, text);
}

void DialProgressWindow::SetThirdLine(const QString& text) {
    ShowValue(third_, text);
}

void DialProgressWindow::SetSystemTimeHook(std::function<void()> open) {
    openSystemTime_ = std::move(open);
    // An empty function disables the shortcut again.
    systemTime_->setEnabled(static_cast<bool>(openSystemTime_));
}

// The base class version is not called, so with a handler set the window stays open until that
// handler calls Close, as Dialer::Cancel does through ShowIdle.
void DialProgressWindow::reject() {
    if (onCancel) {
        onCancel();
    } else {
        Close();
    }
}
