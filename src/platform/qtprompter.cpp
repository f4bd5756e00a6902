/*
 * Shows the program's questions as modal Qt dialogs and turns what the user does into an answer.
 * Show and AskText run alike: Owner finds the window that asks, a FocusReturn remembers where the
 * keyboard was, the dialog is built, and exec waits while events keep running. busyDepth_ ties
 * them to SetBusy, as one wait cursor override is lifted for the dialog and put back after it.
 * AskText also uses anchor_ to place its window.
 */
#include "platform/qtprompter.h"

#include <QApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QVBoxLayout>
#include <QtDebug>

#include "platform/windowplacement.h"

namespace {

const QString kAppTitle = QStringLiteral("Vokari");

QMessageBox::StandardButton ToStandard(Prompter::Answer a) {
    switch (a) {
        case Prompter::Answer::Ok:
            return QMessageBox::Ok;
        case Prompter::Answer::Cancel:
            return QMessageBox::Cancel;
        case Prompter::Answer::Yes:
            return QMessageBox::Yes;
        case Prompter::Answer::No:
            return QMessageBox::No;
    }
    return QMessageBox::Ok;
}

}  // namespace

QWidget* QtPrompter::Owner() const {
    // The modal window comes first, as it is the one that takes input while it is open. A hidden
    // window is passed over, and the result is null when there is no anchor either.
    if (QWidget* modal = QApplication::activeModalWidget(); modal && modal->isVisible())
        return modal;
    if (QWidget* active = QApplication::activeWindow(); active && active->isVisible())
        return active;
    return anchor_;
}

namespace {

// Gives the keyboard back to the window that asked, where the user was typing.
class FocusReturn {
public:
    explicit FocusReturn(QWidget* owner) : owner_(owner), focus_(QApplication::focusWidget()) {
        // A focused widget in some other window is forgotten, so that closing the box does not
        // pull the keyboard there.
        if (focus_ && owner && focus_->window() != owner->window()) focus_ = nullptr;
    }
    ~FocusReturn() {
        // The box's event loop can have destroyed or hidden either widget by now; a QPointer to a
        // destroyed one reads as null.
        if (!owner_ || !owner_->isVisible()) return;
        owner_->activateWindow();
        if (focus_ && focus_->isVisible()) focus_->setFocus(Qt::OtherFocusReason);
    }
    FocusReturn(const FocusReturn&) = delete;
    FocusReturn& operator=(const FocusReturn&) = delete;

private:
    QPointer<QWidget> owner_;
    QPointer<QWidget> focus_;
};

}  // namespace

QString QtPrompter::DisplayText(const QString& text) {
    QString t = text;
    // CR LF pairs go first; taken after the lone CRs, each pair would become two line breaks.
    t.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    t.replace(u'\r', u'\n');
    return t;
}

Prompter::Answer QtPrompter::Show(const Message& m) {
    QWidget* owner = Owner();
    // Declared before the box and so destroyed after it: the box is gone when the focus goes back.
    FocusReturn focusReturn(owner);
    QMessageBox box(owner);
    box.setWindowTitle(m.title.isEmpty() ? kAppTitle : m.title);
    box.setText(DisplayText(m.text));
    // Quoted file lines or typed input may hold angle brackets, which Qt could otherwise take for
    // rich text.
    box.setTextFormat(Qt::PlainText);
    switch (m.icon) {
        case Icon::None:
            break;
        case Icon::Information:
            box.setIcon(QMessageBox::Information);
            break;
        case Icon::Exclamation:
            box.setIcon(QMessageBox::Warning);
            break;
        case Icon::Critical:
            box.setIcon(QMessageBox::Critical);
            break;
        case Icon::Question:
            box.setIcon(QMessageBox::Question);
            break;
    }
    QMessageBox::StandardButtons buttons;
    switch (m.buttons) {
        case Buttons::Ok:
            buttons = QMessageBox::Ok;
            break;
        case Buttons::OkCancel:
            buttons = QMessageBox::Ok | QMessageBox::Cancel;
            break;
        case Buttons::YesNo:
            buttons = QMessageBox::Yes | QMessageBox::No;
            break;
        case Buttons::YesNoCancel:
            buttons = QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel;
            break;
    }
    box.setStandardButtons(buttons);
    if (m.defaultButton) box.setDefaultButton(ToStandard(*m.defaultButton));
    // The hourglass must not hide the pointer while the user answers.
    const bool busy = busyDepth_ > 0;
    if (busy) QApplication::restoreOverrideCursor();
    // Also in the log: a box nobody sees (no display, a remote session) still
    // says what stopped the program.
    qInfo().noquote() << "message:" << box.text().replace(u'\n', u' ');
    const int result = box.exec();
    if (busy) QApplication::setOverrideCursor(Qt::WaitCursor);
    switch (result) {
        case QMessageBox::Ok:
            return Answer::Ok;
        case QMessageBox::Yes:
            return Answer::Yes;
        case QMessageBox::No:
            return Answer::No;
        case QMessageBox::Cancel:
            return Answer::Cancel;
        default:
            // A box closed without a button: Escape on a Yes/No box answers No,
            // as its close box does.
            return m.buttons == Buttons::YesNo ? Answer::No
                   : m.buttons == Buttons::Ok  ? Answer::Ok
                                               : Answer::Cancel;
    }
}

std::optional<QString> QtPrompter::AskText(const QString& prompt, const QString& defaultText,
                                           const QString& title) {
    QWidget* owner = Owner();
    FocusReturn focusReturn(owner);
    QDialog dialog(owner);
    dialog.setWindowTitle(title.isEmpty() ? kAppTitle : title);
    auto* layout = new QVBoxLayout(&dialog);
    auto* label = new QLabel(DisplayText(prompt), &dialog);
    label->setWordWrap(true);
    auto* edit = new QLineEdit(defaultText, &dialog);
    edit->setAccessibleName(prompt);
    label->setBuddy(edit);
    auto* buttons = new QDialogButtonBox(&dialog);
    QPushButton* ok = buttons->addButton(QStringLiteral("&OK"), QDialogButtonBox::AcceptRole);
    QPushButton* cancel =
        buttons->addButton(QStringLiteral("&Cancel"), QDialogButtonBox::RejectRole);
    // The visible texts carry an ampersand for the shortcut key; the accessible names leave it
    // out.
    ok->setAccessibleName(QStringLiteral("OK"));
    cancel->setAccessibleName(QStringLiteral("Cancel"));
    // Enter in the text field then presses OK.
    ok->setDefault(true);
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    layout->addWidget(label);
    layout->addWidget(edit);
    layout->addWidget(buttons);
    edit->selectAll();
    edit->setFocus();
    dialog.adjustSize();
    // Placed from the anchor even when another window asks; the owner serves if there is no
    // anchor. The size is settled first by adjustSize.
    PlaceAtTwips(&dialog, anchor_ ? anchor_.data() : owner, 653, 1410);
    const bool busy = busyDepth_ > 0;
    if (busy) QApplication::restoreOverrideCursor();
    const int result = dialog.exec();
    if (busy) QApplication::setOverrideCursor(Qt::WaitCursor);
    // Nothing means cancelled or closed; OK on an emptied field gives an empty string, which
    // callers can tell apart.
    if (result != QDialog::Accepted) return std::nullopt;
    return edit->text();
}

void QtPrompter::SetBusy(bool busy) {
    // Qt keeps override cursors on a stack, so each true needs its own false. A false too many is
    // ignored, rather than taking off a cursor set elsewhere.
    if (busy) {
        ++busyDepth_;
        QApplication::setOverrideCursor(Qt::WaitCursor);
    } else if (busyDepth_ > 0) {
        --busyDepth_;
        QApplication::restoreOverrideCursor();
    }
}

void QtPrompter::Beep() {
    QApplication::beep();
}
