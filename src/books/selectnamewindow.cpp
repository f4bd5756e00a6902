/*
 * Ties a text box and a list to a SelectNameModel, which decides what an edit or a click leads to.
 * The handlers pass the user's action to the model, and Sync then writes its position, text and
 * selection back into the widgets. While Sync writes, syncing_ keeps the resulting selection
 * signals from being taken for the user's. The model pointer is set by Load and dropped when Run
 * ends.
 */
#include "books/selectnamewindow.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QVBoxLayout>

#include "books/namelistmodel.h"
#include "platform/accessiblevalue.h"
#include "platform/buttons.h"
#include "platform/windowplacement.h"

namespace {

bool IsEnter(QEvent* event) {
    if (event->type() != QEvent::KeyPress) return false;
    const int key = static_cast<QKeyEvent*>(event)->key();
    return key == Qt::Key_Return || key == Qt::Key_Enter;
}

// Shift and the keypad flag still count as plain; with Ctrl or Alt the key keeps its usual meaning
// in the text box.
bool IsPlainBackspace(QEvent* event) {
    if (event->type() != QEvent::KeyPress) return false;
    const auto* key = static_cast<QKeyEvent*>(event);
    return key->key() == Qt::Key_Backspace &&
           (key->modifiers() & ~(Qt::KeypadModifier | Qt::ShiftModifier)) == Qt::NoModifier;
}

}  // namespace

SelectNameWindow::SelectNameWindow(QWidget* parent)
    : QDialog(parent),
      prompt_(
          new QLabel(QStringLiteral("Key in chars and press <OK> or double click on Name"), this)),
      text_(new QLineEdit(this)),
      list_(new QListView(this)),
      names_(new NameListModel(this)),
      count_(new QLabel(this)),
      ok_(MakeButton(QStringLiteral("&OK"), this)),
      cancel_(MakeButton(QStringLiteral("&Cancel"), this)),
      new_(MakeButton(QStringLiteral("&New"), this)) {
    setModal(true);
    prompt_->setAccessibleName(prompt_->text());
    text_->setAccessibleName(QStringLiteral("Name"));
    list_->setModel(names_);
    list_->setAccessibleName(QStringLiteral("Names"));
    list_->setSelectionMode(QAbstractItemView::SingleSelection);
    list_->setUniformItemSizes(true);  // long lists lay out at once
    list_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    list_->setMinimumSize(260, 260);
    MarkValue(count_, QStringLiteral("total records"));
    auto* totalLabel = new QLabel(QStringLiteral("total records"), this);

    auto* counts = new QHBoxLayout;
    counts->addWidget(totalLabel);
    counts->addWidget(count_);
    counts->addStretch();
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(ok_);
    buttons->addWidget(cancel_);
    buttons->addWidget(new_);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(prompt_);
    layout->addWidget(text_);
    layout->addWidget(list_);
    layout->addLayout(counts);
    layout->addLayout(buttons);

    text_->installEventFilter(this);
    list_->installEventFilter(this);
    // Qt sends textEdited for the user's edits only, so the setText in Sync does not come back
    // here.
    connect(text_, &QLineEdit::textEdited, this, [this](const QString& text) {
        if (!model_) return;
        model_->TextEdited(text);
        Sync();
    });
    // The model must know what is selected before the next edit, to tell
    // typing over a completion from deleting it.
    connect(text_, &QLineEdit::selectionChanged, this, [this] {
        // Without a selection the cursor is reported with length 0, which ends a completion: with
        // "Smith" completed from "Sm", the End key turns start 2, length 3 into 5 and 0, and
        // Backspace then works as usual.
        if (!model_ || syncing_) return;
        if (text_->hasSelectedText())
            model_->BoxSelectionChanged(text_->selectionStart(), text_->selectionLength());
        else
            model_->BoxSelectionChanged(text_->cursorPosition(), 0);
    });
    // The user's choice is the selection: the current row alone (the view
    // sets one when the list takes the focus) chooses nothing.
    connect(list_->selectionModel(), &QItemSelectionModel::selectionChanged, this, [this] {
        if (!model_ || syncing_) return;
        const QModelIndexList selected = list_->selectionModel()->selectedIndexes();
        if (selected.isEmpty()) return;
        model_->ItemClicked(selected.first().row());
        Sync();
    });
    connect(list_, &QListView::doubleClicked, this, [this](const QModelIndex& index) {
        // The index is only checked for a real row. Accept goes by the model's position, which the
        // selection handler has set.
        if (index.isValid()) Accept();
    });
    connect(ok_, &QPushButton::clicked, this, [this] { Accept(); });
    connect(cancel_, &QPushButton::clicked, this, &SelectNameWindow::reject);
    connect(new_, &QPushButton::clicked, this, [this] {
        if (model_) model_->New();
        // Closes with the same code as a choice; Run ignores that code, and the model's result
        // tells the two apart.
        done(QDialog::Accepted);
    });
}

void SelectNameWindow::Load(SelectNameModel& model) {
    model_ = &model;
    // Swapping the names may disturb the list's selection, which must not reach the new model as a
    // click.
    syncing_ = true;
    setWindowTitle(model.caption);
    names_->Show(&model.list());
    syncing_ = false;
    ShowValue(count_, model.countText());
    ok_->setText(model.okCaption);
    ok_->setAccessibleName(QString(model.okCaption).remove(u'&'));
    new_->setEnabled(model.newEnabled);
    text_->setEnabled(!model.browseOnly);
    ok_->setEnabled(!model.browseOnly);
    prompt_->setVisible(!model.browseOnly);
    Sync();
    // Comes after Sync, with syncing_ off again, so that the selection handler tells the model the
    // whole text is selected. The first character typed then replaces it.
    text_->selectAll();
    text_->setFocus();
}

void SelectNameWindow::Run(SelectNameModel& model) {
    Load(model);
    CentreWindow(this);
    exec();
    model_ = nullptr;
}

void SelectNameWindow::Sync() {
    if (!model_) return;
    syncing_ = true;
    const int position = model_->position();
    // The current row is the selected one, as in a single-choice list box.
    const QModelIndex index = position < 0 ? QModelIndex() : names_->index(position);
    if (!index.isValid()) list_->clearSelection();
    list_->selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect);
    if (index.isValid()) list_->scrollTo(index);
    // The text goes in before the selection, because setText drops the selection and moves the
    // cursor to the end. For "sm" completed to "Smith" the model gives start 2 and length 3, so
    // "ith" is highlighted and the next key replaces it.
    if (text_->text() != model_->text()) text_->setText(model_->text());
    if (model_->selectionLength() > 0)
        text_->setSelection(model_->selectionStart(), model_->selectionLength());
    syncing_ = false;
}

void SelectNameWindow::Accept() {
    if (!model_) return;
    if (model_->Accept()) {
        done(QDialog::Accepted);
        return;
    }
    text_->setFocus();
}

void SelectNameWindow::reject() {
    // Clears the position as well, so a cancelled window leaves no name current in the model.
    // Escape and the title bar's close button also end up here.
    if (model_) model_->Cancel();
    QDialog::reject();
}

bool SelectNameWindow::eventFilter(QObject* watched, QEvent* event) {
    // Sees Enter before the text box or the list does. Returning true ends the key there, so it
    // can't go on to press a button of the dialog as well.
    if ((watched == text_ || watched == list_) && IsEnter(event)) {
        Accept();
        return true;
    }
    // EraseBack stands last because it changes the model, and may run only for a plain Backspace
    // in the text box. With "Smith" completed from "Smi" it leaves "Sm", where the box alone would
    // remove just the selected "th". When it returns false, the key goes on to the box.
    if (watched == text_ && model_ && IsPlainBackspace(event) && model_->EraseBack()) {
        Sync();
        return true;
    }
    return QDialog::eventFilter(watched, event);
}
