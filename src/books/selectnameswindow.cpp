/*
 * Shows a SelectNamesModel in a list view and brings the user's choice back to it. While the user
 * clicks, the choice lives in the view alone; TakeSelection copies it to the model on "&OK", and
 * ShowSelection goes the other way after Load and the toggle. Run holds the model only until the
 * window closes, so the handlers test model_ first.
 */
#include "books/selectnameswindow.h"

#include <QHBoxLayout>
#include <QItemSelection>
#include <QLabel>
#include <QListView>
#include <QVBoxLayout>

#include "books/namelistmodel.h"
#include "platform/accessiblevalue.h"
#include "platform/buttons.h"
#include "platform/windowplacement.h"

SelectNamesWindow::SelectNamesWindow(QWidget* parent)
    : QDialog(parent),
      list_(new QListView(this)),
      names_(new NameListModel(this)),
      count_(new QLabel(this)),
      selectAll_(MakeButton(SelectNamesModel::kSelectAll, this)),
      ok_(MakeButton(QStringLiteral("&OK"), this)),
      cancel_(MakeButton(QStringLiteral("&Cancel"), this)) {
    setModal(true);
    list_->setModel(names_);
    list_->setAccessibleName(QStringLiteral("Names"));
    list_->setSelectionMode(QAbstractItemView::ExtendedSelection);
    list_->setUniformItemSizes(true);
    list_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    list_->setMinimumSize(260, 260);
    MarkValue(count_, QStringLiteral("total recs"));
    auto* rangeHint = new QLabel(
        QStringLiteral("To select range, click top item, then Shift + Click bottom item."), this);
    auto* singleHint = new QLabel(QStringLiteral("Ctrl + Click selects individual names."), this);
    rangeHint->setWordWrap(true);
    auto* totalLabel = new QLabel(QStringLiteral("total recs ="), this);

    auto* counts = new QHBoxLayout;
    counts->addWidget(totalLabel);
    counts->addWidget(count_);
    counts->addStretch();
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(selectAll_);
    buttons->addWidget(ok_);
    buttons->addWidget(cancel_);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(rangeHint);
    layout->addWidget(singleHint);
    layout->addWidget(list_);
    layout->addLayout(counts);
    layout->addLayout(buttons);

    connect(selectAll_, &QPushButton::clicked, this, [this] {
        if (!model_) return;
        // The model changes first and the view is then overwritten from it, so names picked by
        // hand before the press are replaced, not added to.
        model_->ToggleSelectAll();
        selectAll_->setText(model_->selectAllCaption());
        ShowSelection();
    });
    connect(ok_, &QPushButton::clicked, this, [this] {
        if (!model_) return;
        // Must come before the window closes, because the model has not seen the clicks yet and
        // Run drops its pointer afterwards.
        TakeSelection();
        model_->Ok();
        done(QDialog::Accepted);
    });
    connect(cancel_, &QPushButton::clicked, this, &SelectNamesWindow::reject);
}

void SelectNamesWindow::Load(SelectNamesModel& model) {
    model_ = &model;
    setWindowTitle(model.caption);
    names_->Show(&model.list());
    ShowValue(count_, model.countText());
    ok_->setText(model.okCaption);
    ok_->setAccessibleName(QString(model.okCaption).remove(u'&'));
    selectAll_->setText(model.selectAllCaption());
    ShowSelection();
    list_->scrollToTop();
}

void SelectNamesWindow::Run(SelectNamesModel& model) {
    Load(model);
    CentreWindow(this);
    exec();
    model_ = nullptr;
}

void SelectNamesWindow::ShowSelection() {
    QItemSelectionModel* selection = list_->selectionModel();
    const int count = model_->list().Count();
    // An empty list would also pass the comparison, as 0 equals 0; it goes on to the empty
    // selection below instead.
    if (model_->SelectedCount() == count && count > 0) {
        list_->selectAll();
        return;
    }
    QItemSelection ranges;
    int start = -1;
    // Joins neighbouring names into ranges, so that a long list needs few of them: positions 1, 2,
    // 3 and 6 become 1-3 and 6-6. The loop goes one step past the last name, where `on` is false,
    // to close a range that reaches the end.
    for (int p = 0; p <= count; ++p) {
        const bool on = p < count && model_->IsSelected(p);
        if (on && start < 0) start = p;
        if (!on && start >= 0) {
            ranges.select(names_->index(start), names_->index(p - 1));
            start = -1;
        }
    }
    selection->select(ranges, QItemSelectionModel::ClearAndSelect);
}

void SelectNamesWindow::TakeSelection() {
    std::vector<int> positions;
    // Qt gives the indexes in no set order. That does no harm, since the model keeps flags by
    // position and lists the names in its own order.
    for (const QModelIndex& index : list_->selectionModel()->selectedIndexes())
        positions.push_back(index.row());
    model_->SetSelection(positions);
}

// Escape and the title bar's close button come through here as well as "&Cancel", so each of them
// leaves the model with nothing selected.
void SelectNamesWindow::reject() {
    if (model_) model_->Cancel();
    QDialog::reject();
}
