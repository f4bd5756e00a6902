/*
 * Asks in a modal dialog which of the four books holds the return address. The button group uses
 * the book numbers as button ids, so the checked id is the answer itself. Choose runs the dialog
 * and returns that number, or -1 if it was not accepted.
 */
#include "books/bookselectorwindow.h"

#include <QButtonGroup>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "platform/windowplacement.h"

BookSelectorWindow::BookSelectorWindow(QWidget* parent)
    : QDialog(parent),
      books_(new QButtonGroup(this)),
      ok_(new QPushButton(QStringLiteral("&OK"), this)),
      cancel_(new QPushButton(QStringLiteral("&Cancel"), this)) {
    setWindowTitle(QStringLiteral("Book Selector"));
    setModal(true);
    auto* prompt = new QLabel(QStringLiteral("&Select book containing return address:"), this);
    prompt->setAccessibleName(QStringLiteral("Select book containing return address:"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(prompt);
    auto* options = new QHBoxLayout;
    for (int book = 1; book <= 4; ++book) {
        auto* option = new QRadioButton(QStringLiteral("Book%1").arg(book), this);
        option->setAccessibleName(option->text());
        books_->addButton(option, book);
        options->addWidget(option);
    }
    books_->button(1)->setChecked(true);
    // The label's Alt+S shortcut needs a buddy to give the focus to, so this has to follow the
    // creation of the buttons.
    prompt->setBuddy(books_->button(1));
    layout->addLayout(options);
    ok_->setAccessibleName(QStringLiteral("OK"));
    cancel_->setAccessibleName(QStringLiteral("Cancel"));
    ok_->setDefault(true);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(ok_);
    buttons->addWidget(cancel_);
    layout->addLayout(buttons);
    connect(ok_, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancel_, &QPushButton::clicked, this, &QDialog::reject);
}

QRadioButton* BookSelectorWindow::bookOption(int book) const {
    // The cast holds because only radio buttons are added to the group; a number outside 1 to 4
    // gives null.
    return static_cast<QRadioButton*>(books_->button(book));
}

int BookSelectorWindow::CheckedBook() const {
    const int id = books_->checkedId();
    // The group reports -1 when nothing is checked, which then counts as book 1.
    return id >= 1 ? id : 1;
}

// The checked button is not reset here, so a second call on the same dialog starts from the
// previous choice.
int BookSelectorWindow::Choose() {
    CentreWindow(this);
    return exec() == QDialog::Accepted ? CheckedBook() : -1;
}
