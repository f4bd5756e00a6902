/*
 * Asks the user to pick one name from a list in a modal dialog. The constructor builds the widgets
 * once; Choose refills the list, runs the dialog and turns its result into a name or nothing. OK
 * and a double-click both end in accept(), after which the name is read from the list's selection.
 */
#include "extras/helpfilechooser.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include "platform/windowplacement.h"

HelpFileChooser::HelpFileChooser(QWidget* parent) : QDialog(parent) {
    setWindowTitle(QStringLiteral("Help System"));
    auto* label = new QLabel(QStringLiteral("Select file"), this);
    list_ = new QListWidget(this);
    list_->setAccessibleName(QStringLiteral("Select file"));
    label->setBuddy(list_);
    auto* buttons = new QDialogButtonBox(this);
    ok_ = buttons->addButton(QStringLiteral("OK"), QDialogButtonBox::AcceptRole);
    cancel_ = buttons->addButton(QStringLiteral("Cancel"), QDialogButtonBox::RejectRole);
    ok_->setAccessibleName(QStringLiteral("OK"));
    cancel_->setAccessibleName(QStringLiteral("Cancel"));
    ok_->setDefault(true);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(label);
    layout->addWidget(list_);
    layout->addWidget(buttons);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(list_, &QListWidget::itemDoubleClicked, this, [this](QListWidgetItem* item) {
        list_->setCurrentItem(item);
        accept();
    });
}

std::optional<QString> HelpFileChooser::Choose(const QStringList& names) {
    list_->clear();
    list_->addItems(names);
    // Starts with nothing selected, so pressing OK at once returns nothing rather than the first
    // name.
    list_->setCurrentRow(-1);
    list_->setFocus();
    adjustSize();
    CentreWindow(this);
    if (exec() != QDialog::Accepted) return std::nullopt;
    // Qt keeps the current item and the selection apart; asking for the selection avoids returning
    // an entry that is merely current.
    const QList<QListWidgetItem*> chosen = list_->selectedItems();
    if (chosen.isEmpty()) return std::nullopt;
    return chosen.front()->text();
}
