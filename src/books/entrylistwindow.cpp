/*
 * Builds one grid window for either list and links its boxes to the rows in EntryLists. Run loads
 * the rows, blocks in the modal loop and then lets go of the lists. While it runs, each typed
 * change goes straight to EntryLists::Edit, so "&Cancel" does not undo it; the result of Run
 * merely tells the caller whether to copy the rows on. EntryListWindows keeps one window per kind
 * and picks the right one.
 */
#include "books/entrylistwindow.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

#include "platform/buttons.h"
#include "platform/windowplacement.h"

namespace {}  // namespace

EntryListWindow::EntryListWindow(ListKind kind, QWidget* parent)
    : QDialog(parent),
      kind_(kind),
      ok_(MakeButton(QStringLiteral("&OK"), this)),
      cancel_(MakeButton(QStringLiteral("&Cancel"), this)),
      help_(MakeButton(QStringLiteral("&Help"), this)) {
    const bool phone = kind == ListKind::Phone;
    setWindowTitle(phone ? QStringLiteral("Phone Numbers") : QStringLiteral("BBS List"));
    setModal(true);
    const QString wide = phone ? QStringLiteral("Phone Number") : QStringLiteral("BBS User ID");
    const QString narrow = phone ? QStringLiteral("Identifier") : QStringLiteral("BBS Name");

    auto* grid = new QGridLayout;
    grid->addWidget(new QLabel(wide, this), 0, 1);
    grid->addWidget(new QLabel(narrow, this), 0, 2);
    // The phone window has a hint under its second heading in grid row 1, so its boxes start at
    // grid row 2; the BBS boxes start at 1.
    int firstRow = 1;
    if (phone) {
        grid->addWidget(new QLabel(QStringLiteral("(home, office, ext)"), this), 1, 2);
        firstRow = 2;
    }
    const int rows = EntryLists::RowCount(kind);
    for (int row = 0; row < rows; ++row) {
        const QString number = QString::number(row + 1);
        auto* rowLabel = new QLabel(number, this);
        grid->addWidget(rowLabel, firstRow + row, 0);
        for (int column = 0; column < 2; ++column) {
            auto* edit = new QLineEdit(this);
            edit->setAccessibleName((column == 0 ? wide : narrow) + u' ' + number);
            edit->setMinimumWidth(column == 0 ? 220 : 110);
            // Sends the box's key presses through eventFilter first; otherwise Enter could reach
            // the dialog and press its default button.
            edit->installEventFilter(this);
            // textEdited fires for typing but not for setText, so neither loading the rows nor
            // showing a cut text comes back here as a user's change.
            connect(edit, &QLineEdit::textEdited, this,
                    [this, edit, row, column](const QString& t) {
                        if (!lists_) return;
                        if (const std::optional<QString> cut = lists_->Edit(kind_, row, column, t))
                            edit->setText(*cut);
                    });
            // The row number reads as the label of the row's first field.
            if (column == 0) rowLabel->setBuddy(edit);
            grid->addWidget(edit, firstRow + row, 1 + column);
            // The order of these pushes is what cell() counts on: row 2, column 1 is index 2 * 2 +
            // 1 = 5.
            cells_.push_back(edit);
        }
    }
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(ok_);
    buttons->addWidget(cancel_);
    buttons->addWidget(help_);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addLayout(buttons);

    connect(ok_, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancel_, &QPushButton::clicked, this, &QDialog::reject);
    connect(help_, &QPushButton::clicked, this, [this] {
        if (lists_) lists_->Help();
    });
}

QLineEdit* EntryListWindow::cell(int row, int column) const {
    return cells_[static_cast<size_t>(row * 2 + column)];
}

void EntryListWindow::Load(EntryLists& lists) {
    // Borrowed, not owned: the lists must outlive the use of this window or, under Run, the modal
    // loop.
    lists_ = &lists;
    for (int row = 0; row < EntryLists::RowCount(kind_); ++row)
        for (int column = 0; column < 2; ++column)
            cell(row, column)->setText(lists.Cell(kind_, row, column));
    help_->setEnabled(lists.HelpAvailable());
    // The window is reused, so without this the focus could still be where the last showing left
    // it.
    cell(0, 0)->setFocus();
}

bool EntryListWindow::Run(EntryLists& lists) {
    Load(lists);
    CentreWindow(this);
    const bool ok = exec() == QDialog::Accepted;
    // Dropped once the loop ends; the handlers test for null and do nothing until the next Load.
    lists_ = nullptr;
    return ok;
}

bool EntryListWindow::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            // A number moves to its identifier, an identifier to the next
            // row's number, the last row to "&OK".
            for (size_t i = 0; i < cells_.size(); ++i) {
                if (cells_[i] != watched) continue;
                // The vector runs row by row, so the next index is the next box. With the 12 phone
                // boxes, index 0 goes to 1, 1 to 2, and 11 to "&OK".
                if (i + 1 < cells_.size()) {
                    cells_[i + 1]->setFocus(Qt::TabFocusReason);
                    cells_[i + 1]->selectAll();
                } else {
                    ok_->setFocus(Qt::TabFocusReason);
                }
                // Swallows the key, so that Enter moves the focus without also closing the dialog.
                return true;
            }
        }
    }
    return QDialog::eventFilter(watched, event);
}

EntryListWindows::EntryListWindows(QWidget* parent) : parent_(parent) {}

EntryListWindows::~EntryListWindows() = default;

EntryListWindow& EntryListWindows::window(ListKind kind) {
    // A reference to the member itself, so a window made here is stored and found again by the
    // next call. Run reloads its rows each time.
    std::unique_ptr<EntryListWindow>& made = kind == ListKind::Phone ? phone_ : bbs_;
    if (!made) made = std::make_unique<EntryListWindow>(kind, parent_);
    return *made;
}

bool EntryListWindows::Run(ListKind kind, EntryLists& lists) {
    return window(kind).Run(lists);
}
