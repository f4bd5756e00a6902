/*
 * Shows one book entry in a modal dialog and passes what the user does on to an AddressBookEditor.
 * The window decides nothing itself: signals go to the editor through editor_, and the editor
 * answers through ShowFields, Focus and Close. Run loads the fields, blocks in exec() and clears
 * editor_ afterwards. Because editor_ is null outside that time, unless Load was called alone, the
 * handlers test it first.
 */
#include "books/addressbookwindow.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

#include "books/entryfieldspanel.h"
#include "mainwin/controls/spinbutton.h"
#include "platform/buttons.h"
#include "platform/taborder.h"
#include "platform/windowplacement.h"

namespace {}  // namespace

AddressBookWindow::AddressBookWindow(QWidget* parent)
    : QDialog(parent),
      fields_(new EntryFieldsPanel(QStringLiteral("&Logging"), QStringLiteral("&Job Code"), this)),
      prevNext_(new SpinButton(this, Qt::Horizontal)),
      more_(MakeButton(QStringLiteral("More"), this)),
      env_(MakeButton(QStringLiteral("&Env"), this)),
      done_(MakeButton(QStringLiteral("&Done"), this)),
      help_(MakeButton(QStringLiteral("&Help"), this)) {
    setModal(true);
    prevNext_->setAccessibleName(QStringLiteral("Prev Rec / Next Rec"));
    auto* steps = new QHBoxLayout;
    steps->addStretch();
    auto* prevLabel = new QLabel(QStringLiteral("Prev Rec"), this);
    auto* nextLabel = new QLabel(QStringLiteral("Next Rec"), this);
    prevLabel->setBuddy(prevNext_);
    nextLabel->setBuddy(prevNext_);
    steps->addWidget(prevLabel);
    steps->addWidget(prevNext_);
    steps->addWidget(nextLabel);
    steps->addStretch();
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(more_);
    buttons->addWidget(env_);
    buttons->addWidget(done_);
    buttons->addWidget(help_);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(fields_);
    layout->addLayout(steps);
    layout->addLayout(buttons);
    ChainTabOrder({fields_->field(EntryField::Remarks), fields_->loggingBox(),
                   fields_->jobCodeBox(), prevNext_, more_, env_, done_, help_});

    // The address of editor_ is passed, not its value: the pointer is still null here and changes
    // with each Run.
    ForwardFieldsTo(fields_, this, &editor_);
    connect(fields_, &EntryFieldsPanel::RemarksClicked, this, [this] {
        if (editor_) editor_->RemarksActivated();
    });
    connect(prevNext_, &SpinButton::SpinDown, this, [this] {
        if (editor_) editor_->Step(-1);
    });
    connect(prevNext_, &SpinButton::SpinUp, this, [this] {
        if (editor_) editor_->Step(1);
    });
    connect(more_, &QPushButton::clicked, this, [this] {
        if (editor_) editor_->MoreHint();
    });
    connect(env_, &QPushButton::clicked, this, [this] {
        if (editor_) editor_->Envelope();
    });
    connect(done_, &QPushButton::clicked, this, [this] {
        if (editor_) editor_->Done();
    });
    connect(help_, &QPushButton::clicked, this, [this] {
        if (editor_) editor_->Help();
    });
}

void AddressBookWindow::Load(AddressBookEditor& editor) {
    editor_ = &editor;
    setWindowTitle(editor.caption());
    env_->setEnabled(editor.EnvelopeAvailable());
    help_->setEnabled(editor.HelpAvailable());
    ShowFields();
    Focus(EntryControl::Name);
}

// Load must come first, since the handlers and the fields depend on editor_. Clearing it after
// exec() turns later signals into no-ops.
void AddressBookWindow::Run(AddressBookEditor& editor) {
    Load(editor);
    CentreWindow(this);
    exec();
    editor_ = nullptr;
}

void AddressBookWindow::ShowFields() {
    if (editor_) fields_->Show(editor_->form());
}

void AddressBookWindow::Focus(EntryControl control) {
    // Buttons is no control of the fields panel, so it is caught here and stands for "&Done".
    if (control == EntryControl::Buttons) {
        done_->setFocus();
        return;
    }
    fields_->FocusControl(control);
}

// done() is the QDialog method, not the button done_. It ends exec() without passing through
// reject(), so the editor is not asked again.
void AddressBookWindow::Close() {
    done(QDialog::Accepted);
}

// Escape and the close box both arrive here. While an editor is attached the dialog stays open
// until the editor calls Close(), which lets it ask about changes first.
void AddressBookWindow::reject() {
    if (editor_) {
        editor_->CloseRequested();
        return;
    }
    QDialog::reject();
}
