/*
 * Runs a fresh modal dialog for each request: OK returns the text, which may be empty, and Cancel
 * returns nothing.
 */
#include "dialer/sippasswordwindow.h"

#include <QInputDialog>
#include <QLineEdit>

#include "dialer/baresipprotocol.h"

std::optional<QString> SipPasswordWindow::AskPassword(const QString& account) {
    QInputDialog dialog(anchor_);
    dialog.setWindowTitle(QStringLiteral("SIP Password"));
    dialog.setLabelText(QStringLiteral("Password for ") + account +
                        QStringLiteral(" (empty: none)"));
    dialog.setTextEchoMode(QLineEdit::Password);
    dialog.setOkButtonText(QStringLiteral("&OK"));
    dialog.setCancelButtonText(QStringLiteral("&Cancel"));
    // QInputDialog has no length limit of its own, so it is set on the line edit inside the
    // dialog.
    if (auto* edit = dialog.findChild<QLineEdit*>()) {
        edit->setMaxLength(kMaxSipPassword);
        edit->setAccessibleName(QStringLiteral("SIP password"));
    }
    if (dialog.exec() != QDialog::Accepted) return std::nullopt;
    return dialog.textValue();
}
