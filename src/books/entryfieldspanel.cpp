/*
 * Builds the input controls for one address book entry and turns what the user does in them into
 * signals; it changes no entry itself. Show and SetText bring text in, while typing, the list
 * buttons, the check boxes, Enter and leaving the name go out for the receiver to act on. The
 * control function maps an EntryControl to its widget, and the tab order, FocusControl and the
 * Enter handling all rest on it. Edits are not reported while Show fills the form.
 */
#include "books/entryfieldspanel.h"

#include <QCheckBox>
#include <QFocusEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// Indexed by EntryField, so the order must follow that enum: entry 0 names the Name field, entry 9
// Remarks.
const std::array<QString, kEntryFieldCount> kAccessibleNames = {
    QStringLiteral("Name"),   QStringLiteral("Company"), QStringLiteral("Addr 1"),
    QStringLiteral("Addr 2"), QStringLiteral("City"),    QStringLiteral("State"),
    QStringLiteral("Zip"),    QStringLiteral("Country"), QStringLiteral("Special"),
    QStringLiteral("Remarks")};

bool IsEnter(QEvent* event) {
    if (event->type() != QEvent::KeyPress) return false;
    const int key = static_cast<QKeyEvent*>(event)->key();
    return key == Qt::Key_Return || key == Qt::Key_Enter;
}

QLabel* RowLabel(const QString& text, QWidget* buddy, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    label->setBuddy(buddy);
    return label;
}

}  // namespace

EntryFieldsPanel::EntryFieldsPanel(const QString& loggingCaption, const QString& jobCodeCaption,
                                   QWidget* parent)
    : QWidget(parent),
      hint_(new QLabel(QStringLiteral("*Use mouse, Tab or CR to move to next field"), this)),
      phone_(new QPushButton(QStringLiteral("Press for Phone List"), this)),
      bbs_(new QPushButton(QStringLiteral("Press for BBS List"), this)),
      logging_(new QCheckBox(loggingCaption, this)),
      jobCode_(new QCheckBox(jobCodeCaption, this)) {
    hint_->setAccessibleName(QStringLiteral("Hint"));
    for (int i = 0; i < kEntryFieldCount; ++i) {
        const auto f = static_cast<EntryField>(i);
        auto* edit = new QLineEdit(this);
        edit->setAccessibleName(kAccessibleNames[static_cast<size_t>(i)]);
        edit->installEventFilter(this);
        // Qt sends textEdited for the user's typing and not for setText; showing_ also holds back
        // anything that might arrive while Show is filling the fields.
        connect(edit, &QLineEdit::textEdited, this, [this, f](const QString& text) {
            if (!showing_) emit Edited(f, text);
        });
        fields_[static_cast<size_t>(i)] = edit;
    }
    field(EntryField::Name)->setMinimumWidth(240);
    phone_->setAccessibleName(phone_->text());
    bbs_->setAccessibleName(bbs_->text());
    // The & only marks the shortcut letter in the caption, so it is taken out of the name given to
    // screen readers.
    logging_->setAccessibleName(QString(loggingCaption).remove(u'&'));
    jobCode_->setAccessibleName(QString(jobCodeCaption).remove(u'&'));
    for (QWidget* w : {static_cast<QWidget*>(phone_), static_cast<QWidget*>(bbs_),
                       static_cast<QWidget*>(logging_), static_cast<QWidget*>(jobCode_)})
        w->installEventFilter(this);
    // Push buttons in a dialog are auto-default, so Enter pressed elsewhere in the window could
    // otherwise open one of the lists.
    phone_->setAutoDefault(false);
    bbs_->setAutoDefault(false);

    auto* grid = new QGridLayout;
    int row = 0;
    auto addRow = [&](const QString& label, QWidget* w) {
        grid->addWidget(RowLabel(label, w, this), row, 0);
        grid->addWidget(w, row, 1);
        ++row;
    };
    addRow(QStringLiteral("Name"), field(EntryField::Name));
    addRow(QStringLiteral("Phone"), phone_);
    addRow(QStringLiteral("Company"), field(EntryField::Company));
    addRow(QStringLiteral("Addr 1"), field(EntryField::Addr1));
    addRow(QStringLiteral("Addr 2"), field(EntryField::Addr2));
    addRow(QStringLiteral("City"), field(EntryField::City));
    // State and Zip share one row: the layout moves both into stateZip at a stretch of 2 to 1, and
    // the zero margins line them up with the other fields. The label's buddy is State.
    auto* stateZip = new QWidget(this);
    auto* stateZipRow = new QHBoxLayout(stateZip);
    stateZipRow->setContentsMargins(0, 0, 0, 0);
    stateZipRow->addWidget(field(EntryField::State), 2);
    stateZipRow->addWidget(field(EntryField::Zip), 1);
    grid->addWidget(RowLabel(QStringLiteral("State, Zip"), field(EntryField::State), this), row, 0);
    grid->addWidget(stateZip, row++, 1);
    addRow(QStringLiteral("Country"), field(EntryField::Country));
    addRow(QStringLiteral("BBS"), bbs_);
    addRow(QStringLiteral("Special"), field(EntryField::Special));
    addRow(QStringLiteral("Remarks"), field(EntryField::Remarks));
    auto* boxes = new QHBoxLayout;
    boxes->addWidget(logging_);
    boxes->addWidget(jobCode_);
    boxes->addStretch();

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(hint_);
    layout->addLayout(grid);
    layout->addLayout(boxes);

    // Tab order is the order of the table of fields.
    QWidget* previous = nullptr;
    // Buttons ends the range: the values below it are the panel's own controls.
    for (int c = 0; c < static_cast<int>(EntryControl::Buttons); ++c) {
        QWidget* w = control(static_cast<EntryControl>(c));
        if (previous) setTabOrder(previous, w);
        previous = w;
    }

    connect(phone_, &QPushButton::clicked, this, [this] { emit ListRequested(ListKind::Phone); });
    connect(bbs_, &QPushButton::clicked, this, [this] { emit ListRequested(ListKind::Bbs); });
    // Unlike toggled, clicked is not sent by setChecked, so Show can set the boxes without
    // reporting a change.
    connect(logging_, &QCheckBox::clicked, this, [this](bool on) { emit LoggingToggled(on); });
    connect(jobCode_, &QCheckBox::clicked, this, [this](bool on) { emit JobCodeToggled(on); });
}

QWidget* EntryFieldsPanel::control(EntryControl c) const {
    switch (c) {
        case EntryControl::Name:
            return field(EntryField::Name);
        case EntryControl::PhoneButton:
            return phone_;
        case EntryControl::Company:
            return field(EntryField::Company);
        case EntryControl::Addr1:
            return field(EntryField::Addr1);
        case EntryControl::Addr2:
            return field(EntryField::Addr2);
        case EntryControl::City:
            return field(EntryField::City);
        case EntryControl::State:
            return field(EntryField::State);
        case EntryControl::Zip:
            return field(EntryField::Zip);
        case EntryControl::Country:
            return field(EntryField::Country);
        case EntryControl::BbsButton:
            return bbs_;
        case EntryControl::Special:
            return field(EntryField::Special);
        case EntryControl::Remarks:
            return field(EntryField::Remarks);
        case EntryControl::Logging:
            return logging_;
        case EntryControl::JobCode:
            return jobCode_;
        // No widget of this panel stands for Buttons, so the caller gets null.
        case EntryControl::Buttons:
            break;
    }
    return nullptr;
}

void EntryFieldsPanel::Show(const EntryForm& form) {
    showing_ = true;
    for (int i = 0; i < kEntryFieldCount; ++i) {
        const auto f = static_cast<EntryField>(i);
        SetText(f, form.Text(f));
    }
    logging_->setChecked(form.logging);
    jobCode_->setChecked(form.jobCode);
    showing_ = false;
}

void EntryFieldsPanel::SetText(EntryField f, const QString& text) {
    // setText moves the cursor to the end and clears the undo history, so equal text is left
    // alone; a field being typed in keeps its cursor when its own text is shown again.
    QLineEdit* edit = field(f);
    if (edit->text() != text) edit->setText(text);
}

void EntryFieldsPanel::FocusControl(EntryControl c) {
    QWidget* w = control(c);
    if (!w) return;
    w->setFocus(Qt::OtherFocusReason);
    // Selecting the text lets typing replace it; for the buttons and check boxes the focus is
    // enough.
    if (auto* edit = qobject_cast<QLineEdit*>(w)) edit->selectAll();
}

void EntryFieldsPanel::SetBoxesOffered(bool offered) {
    logging_->setVisible(offered);
    jobCode_->setVisible(offered);
}

bool EntryFieldsPanel::eventFilter(QObject* watched, QEvent* event) {
    if (IsEnter(event)) {
        // Without auto-default these buttons do not answer Enter themselves, so it is turned into
        // a click, which leads to ListRequested.
        if (watched == phone_ || watched == bbs_) {
            static_cast<QPushButton*>(watched)->click();
            return true;
        }
        for (int c = 0; c < static_cast<int>(EntryControl::Buttons); ++c) {
            const auto control = static_cast<EntryControl>(c);
            if (watched == this->control(control)) {
                // Returning true stops the key here, so neither the field nor a default button of
                // the dialog sees it. Moving to the next control is up to the receiver.
                emit EnterPressed(control);
                return true;
            }
        }
    }
    // The release is only watched and still reaches the field, so the mouse works there as usual.
    if (watched == field(EntryField::Remarks) && event->type() == QEvent::MouseButtonRelease)
        emit RemarksClicked();
    if (watched == field(EntryField::Name) && event->type() == QEvent::FocusOut) {
        // Another window taking the focus (a list window, a message) is no
        // leaving of the field.
        const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
        // Tab or a click into another control does count as leaving.
        if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason)
            emit NameFocusLost();
    }
    return QWidget::eventFilter(watched, event);
}
