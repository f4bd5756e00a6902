/*
 * Shows the manual logging dialog and turns its controls into a ManualLogChoice. Run fills the
 * window, hands it the accept handler and then runs it modally. Choosing a source decides whether
 * the name, number and job code can be edited, and OK closes the window only if the handler
 * agrees. Button ids carry the book numbers, so they pass unchanged between the setup, the button
 * groups and the choice.
 */
#include "dialer/manuallogwindow.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "platform/windowplacement.h"

namespace {

QRadioButton* Option(const QString& caption, const QString& objectName, QWidget* parent) {
    auto* b = new QRadioButton(caption, parent);
    b->setAccessibleName(caption);
    b->setObjectName(objectName);
    return b;
}

bool IsEnter(QEvent* event) {
    if (event->type() != QEvent::KeyPress) return false;
    const int key = static_cast<QKeyEvent*>(event)->key();
    return key == Qt::Key_Return || key == Qt::Key_Enter;
}

}  // namespace

ManualLogWindow::ManualLogWindow(QWidget* parent) : QDialog(parent) {
    setWindowTitle(QStringLiteral("Manual Call Logging"));
    auto* v = new QVBoxLayout(this);

    auto* groups = new QHBoxLayout;
    auto* sourceFrame = new QGroupBox(QStringLiteral("Select Name from:"), this);
    sourceFrame->setAccessibleName(QStringLiteral("Select Name from:"));
    auto* sourceColumn = new QVBoxLayout(sourceFrame);
    sources_ = new QButtonGroup(this);
    for (int i = 0; i < 5; ++i) {
        const bool other = i + 1 == kTypedNameSource;
        sourceOptions_[i] =
            Option(other ? QStringLiteral("Other") : QStringLiteral("Book %1").arg(i + 1),
                   QStringLiteral("source%1").arg(i + 1), sourceFrame);
        // Ids count from 1 while the array counts from 0: "Book 1" is index 0 with id 1, and
        // "Other" is index 4 with id 5, which is kTypedNameSource.
        sources_->addButton(sourceOptions_[i], i + 1);
        sourceColumn->addWidget(sourceOptions_[i]);
    }
    groups->addWidget(sourceFrame);

    auto* targetFrame = new QGroupBox(QStringLiteral("Log Call to:"), this);
    targetFrame->setAccessibleName(QStringLiteral("Log Call to:"));
    auto* targetColumn = new QVBoxLayout(targetFrame);
    targets_ = new QButtonGroup(this);
    for (int i = 0; i < 4; ++i) {
        targetOptions_[i] = Option(QStringLiteral("Book %1").arg(i + 1),
                                   QStringLiteral("target%1").arg(i + 1), targetFrame);
        targets_->addButton(targetOptions_[i], i + 1);
        targetColumn->addWidget(targetOptions_[i]);
    }
    targetColumn->addStretch();
    groups->addWidget(targetFrame);
    v->addLayout(groups);

    auto* form = new QFormLayout;
    name_ = new QLineEdit(this);
    name_->setAccessibleName(QStringLiteral("Name"));
    number_ = new QLineEdit(this);
    number_->setAccessibleName(QStringLiteral("Number"));
    form->addRow(QStringLiteral("Name"), name_);
    form->addRow(QStringLiteral("Number"), number_);
    v->addLayout(form);
    jobCode_ = new QCheckBox(QStringLiteral("Job Code"), this);
    jobCode_->setAccessibleName(QStringLiteral("Job Code"));
    v->addWidget(jobCode_);
    // Both boxes send their events through eventFilter, which changes what Enter does in them.
    name_->installEventFilter(this);
    number_->installEventFilter(this);

    auto* buttons = new QHBoxLayout;
    ok_ = new QPushButton(QStringLiteral("OK"), this);
    ok_->setAccessibleName(QStringLiteral("OK"));
    doNotLog_ = new QPushButton(QStringLiteral("Do not log"), this);
    doNotLog_->setAccessibleName(QStringLiteral("Do not log"));
    buttons->addStretch();
    buttons->addWidget(ok_);
    buttons->addWidget(doNotLog_);
    v->addLayout(buttons);

    // idClicked comes from the user's click and not from setChecked. Filling the window therefore
    // does not run SourceChosen, and the setup's `typedName` stands.
    connect(sources_, &QButtonGroup::idClicked, this, &ManualLogWindow::SourceChosen);
    connect(ok_, &QPushButton::clicked, this, &ManualLogWindow::Ok);
    connect(doNotLog_, &QPushButton::clicked, this, &QDialog::reject);
}

// The main window's texts are also kept aside, for SourceChosen to put back later.
void ManualLogWindow::Fill(const ManualLogSetup& setup) {
    booksPickEntries_ = setup.booksPickEntries;
    mainName_ = setup.name;
    mainNumber_ = setup.number;
    // Clamping keeps the index inside the array: a source of 0 selects "Book 1", and 9 selects
    // "Other".
    sourceOptions_[std::clamp(setup.source, 1, 5) - 1]->setChecked(true);
    targetOptions_[std::clamp(setup.target, 1, 4) - 1]->setChecked(true);
    name_->setText(setup.name);
    number_->setText(setup.number);
    jobCode_->setChecked(setup.jobCode);
    EnableTyping(setup.typedName);
    adjustSize();
    CentreWindow(this);
}

ManualLogChoice ManualLogWindow::Choice() const {
    ManualLogChoice c;
    // checkedId is -1 when no button is checked; that becomes book 1.
    c.source = std::max(1, sources_->checkedId());
    c.target = std::max(1, targets_->checkedId());
    // The texts are read even when the boxes are disabled.
    c.name = name_->text();
    c.number = number_->text();
    c.jobCode = jobCode_->isChecked();
    return c;
}

// Enter in Name moves to Number, and Enter in Number moves to OK, so a further Enter presses it.
// The event is swallowed, as QDialog would otherwise take Enter as a press of its default button
// and end the entry too early.
bool ManualLogWindow::eventFilter(QObject* watched, QEvent* event) {
    if ((watched == name_ || watched == number_) && IsEnter(event)) {
        if (watched == name_) {
            number_->setFocus();
        } else {
            ok_->setFocus();
        }
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

// "Other" puts the main window's texts back, replacing whatever the boxes held. A book disables
// the boxes but leaves their texts, and only if entries can be picked from it; otherwise they stay
// as they are.
void ManualLogWindow::SourceChosen(int source) {
    if (source == kTypedNameSource) {
        name_->setText(mainName_);
        number_->setText(mainNumber_);
        EnableTyping(true);
        name_->setFocus();
    } else if (booksPickEntries_) {
        EnableTyping(false);
    }
}

void ManualLogWindow::EnableTyping(bool on) {
    name_->setEnabled(on);
    number_->setEnabled(on);
    jobCode_->setEnabled(on);
}

// `accept_` is the caller's handler, and accept() is what closes the dialog. If the handler gives
// false, the window stays open with the input intact; without a handler OK simply closes it.
void ManualLogWindow::Ok() {
    if (!accept_ || accept_(Choice())) accept();
}

std::optional<ManualLogChoice> WindowManualLogView::Run(
    const ManualLogSetup& setup, const std::function<bool(const ManualLogChoice&)>& accept) {
    ManualLogWindow window(parent_);
    window.Fill(setup);
    window.SetAcceptHandler(accept);
    // "Do not log" and closing the window both end as rejected and give no choice. After OK the
    // dialog is only hidden, so its controls can still be read.
    if (window.exec() != QDialog::Accepted) return std::nullopt;
    return window.Choice();
}
