/*
 * Shows the entry fields and buttons in a modal dialog and passes the user's actions to the
 * InputDataEditor in editor_. The editor answers through the InputDataView methods, which redraw
 * the fields, move the focus or end the dialog. Run sets editor_ before exec() and clears it
 * afterwards, so the handlers test it before use.
 */
#include "books/inputdatawindow.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

#include "books/entryfieldspanel.h"
#include "platform/buttons.h"
#include "platform/taborder.h"
#include "platform/windowplacement.h"

namespace {}  // namespace

InputDataWindow::InputDataWindow(QWidget* parent)
    : QDialog(parent),
      fields_(new EntryFieldsPanel(QStringLiteral("Logging"), QStringLiteral("Job Code"), this)),
      more_(MakeButton(QStringLiteral("&More"), this)),
      done_(MakeButton(QStringLiteral("&Done"), this)),
      cancel_(MakeButton(QStringLiteral("&Cancel"), this)),
      help_(MakeButton(QStringLiteral("&Help"), this)) {
    setModal(true);
    // A click on a button leaves the focus where it is: "&More" and "&Done"
    // run the duplicate check themselves, "&Cancel" needs none.
    for (QPushButton* b : {more_, done_, cancel_, help_}) b->setFocusPolicy(Qt::TabFocus);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(more_);
    buttons->addWidget(done_);
    buttons->addWidget(cancel_);
    buttons->addWidget(help_);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(fields_);
    layout->addLayout(buttons);
    ChainTabOrder({fields_->field(EntryField::Remarks), fields_->loggingBox(),
                   fields_->jobCodeBox(), more_, done_, cancel_, help_});

    // Takes the address of editor_ because the pointer is still null here and changes with each
    // Run.
    ForwardFieldsTo(fields_, this, &editor_);
    connect(fields_, &EntryFieldsPanel::NameFocusLost, this, [this] {
        if (editor_) editor_->NameFocusLost();
    });
    connect(more_, &QPushButton::clicked, this, [this] {
        if (editor_) editor_->More();
    });
    connect(done_, &QPushButton::clicked, this, [this] {
        if (editor_) editor_->Done();
    });
    connect(cancel_, &QPushButton::clicked, this, [this] {
        if (editor_) editor_->Cancel();
    });
    connect(help_, &QPushButton::clicked, this, [this] {
        if (editor_) editor_->Help();
    });
}

void InputDataWindow::Load(InputDataEditor& editor) {
    editor_ = &editor;
    setWindowTitle(editor.caption());
    fields_->hintLabel()->setText(editor.topLabel());
    fields_->SetBoxesOffered(!editor.searchMode());
    // More() does nothing in search mode, so its button is disabled there.
    more_->setEnabled(!editor.searchMode());
    help_->setEnabled(editor.HelpAvailable());
    ShowFields();
    Focus(EntryControl::Name);
}

void InputDataWindow::Run(InputDataEditor& editor) {
    Load(editor);
    CentreWindow(this);
    // Blocks until the dialog ends. The result code is not used; the editor keeps the outcome
    // itself.
    exec();
    editor_ = nullptr;
}

void InputDataWindow::ShowFields() {
    if (editor_) fields_->Show(editor_->form());
}

void InputDataWindow::Focus(EntryControl control) {
    // A disabled button cannot take the focus, so in search mode it goes to "&Done".
    if (control == EntryControl::Buttons) {
        (more_->isEnabled() ? more_ : done_)->setFocus();
        return;
    }
    fields_->FocusControl(control);
}

void InputDataWindow::Close() {
    // Uses done() because reject() would lead back into the editor's Cancel().
    done(QDialog::Accepted);
}

// Esc and the close box arrive here. Cancel() cleans up and then calls Close(), so the base class
// is needed only when no editor is set.
void InputDataWindow::reject() {
    if (editor_) {
        editor_->Cancel();
        return;
    }
    QDialog::reject();
}
