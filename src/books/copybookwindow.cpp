/*
 * Shows two groups of four option buttons and returns the checked pair when the user confirms.
 * Each button's id in its group is the book number, which is how Choose, Checked and the option
 * getters translate between buttons and books. Choose sets the starting state, stores the caller's
 * check for the OK handler, runs the window modally and reads the groups once it has closed.
 */
#include "books/copybookwindow.h"

#include <QButtonGroup>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "platform/windowplacement.h"

namespace {

QGroupBox* OptionGroup(const QString& title, const QString& captionFormat, QButtonGroup* group,
                       QWidget* parent) {
    auto* box = new QGroupBox(title, parent);
    box->setAccessibleName(title);
    auto* layout = new QVBoxLayout(box);
    for (int book = 1; book <= 4; ++book) {
        auto* option = new QRadioButton(captionFormat.arg(book), box);
        option->setAccessibleName(title + u' ' + option->text());
        group->addButton(option, book);
        layout->addWidget(option);
    }
    return box;
}

}  // namespace

CopyBookWindow::CopyBookWindow(QWidget* parent)
    : QDialog(parent),
      from_(new QButtonGroup(this)),
      to_(new QButtonGroup(this)),
      ok_(new QPushButton(QStringLiteral("&OK"), this)),
      cancel_(new QPushButton(QStringLiteral("&Cancel"), this)) {
    setWindowTitle(QStringLiteral("Copy Address Book"));
    setModal(true);
    auto* groups = new QHBoxLayout;
    groups->addWidget(
        OptionGroup(QStringLiteral("Copy from:"), QStringLiteral("Book %1"), from_, this));
    groups->addWidget(OptionGroup(QStringLiteral("Copy to:"), QStringLiteral("Book%1"), to_, this));
    ok_->setAccessibleName(QStringLiteral("OK"));
    cancel_->setAccessibleName(QStringLiteral("Cancel"));
    ok_->setDefault(true);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ok_);
    buttons->addWidget(cancel_);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(groups);
    layout->addLayout(buttons);
    // With no check stored, OK simply accepts. A false answer leaves the window running with the
    // choice as it stands.
    connect(ok_, &QPushButton::clicked, this, [this] {
        if (!accept_ || accept_(Checked())) accept();
    });
    connect(cancel_, &QPushButton::clicked, this, &QDialog::reject);
}

// Gives null for a number outside 1 to 4; the cast holds because OptionGroup puts only radio
// buttons into the group.
QRadioButton* CopyBookWindow::fromOption(int book) const {
    return static_cast<QRadioButton*>(from_->button(book));
}

QRadioButton* CopyBookWindow::toOption(int book) const {
    return static_cast<QRadioButton*>(to_->button(book));
}

CopyChoice CopyBookWindow::Checked() const {
    return CopyChoice{from_->checkedId(), to_->checkedId()};
}

std::optional<CopyChoice> CopyBookWindow::Choose(const std::array<bool, 5>& sources,
                                                 const std::function<bool(CopyChoice)>& accept) {
    // From the first book that exists (book 1 as a rule) to book 4.
    int from = 0;
    // With only books 2 and 3 present, 1 and 4 are disabled and `from` ends as 2; 0 means that
    // none exists.
    for (int book = 1; book <= 4; ++book) {
        fromOption(book)->setEnabled(sources[static_cast<size_t>(book)]);
        if (from == 0 && sources[static_cast<size_t>(book)]) from = book;
    }
    if (from != 0) {
        fromOption(from)->setChecked(true);
    } else {
        // Nothing to copy from: no option may stay checked.
        from_->setExclusive(false);
        // An exclusive group does not let its checked button be unchecked, hence the switch around
        // this loop.
        for (QAbstractButton* option : from_->buttons()) option->setChecked(false);
        from_->setExclusive(true);
    }
    toOption(4)->setChecked(true);
    ok_->setEnabled(from != 0);
    accept_ = accept;
    CentreWindow(this);
    const int result = exec();
    // The stored function may refer to the caller's locals, so it is dropped as soon as the window
    // closes.
    accept_ = nullptr;
    if (result != QDialog::Accepted) return std::nullopt;
    return Checked();
}
