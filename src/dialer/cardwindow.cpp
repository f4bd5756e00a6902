/*
 * Builds the modal card window and carries the cards into and out of its widgets.
 * WindowCardView::Fill makes a new CardWindow, gives it the handler for "&OK" and fills it; Exec
 * then runs it and destroys it, so each Exec needs a Fill before it. The window holds no card list
 * of its own: "&OK" reads the fields back through List and passes the result to the handler, whose
 * false keeps the window open. Cancelling changes nothing, as edits live in the widgets until
 * then.
 */
#include "dialer/cardwindow.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QVBoxLayout>
#include <algorithm>

#include "base/appcontext.h"
#include "platform/buttons.h"
#include "platform/windowplacement.h"

namespace {

// Short headings for the eye; the fields themselves take their accessible names from
// kCardFieldNames, which tells the two orders and the two numbers apart.
const char* const kColumns[5] = {"Card Name", "order", "Number", "order", "Number"};

// One example row in the column order of kColumns. The first value stays blank because the name
// has a label of its own, and the loop that shows the values starts at 1.
struct Sample {
    const char* name;
    const char* values[5];
};
// An access number with pauses then a card number; an access number, the
// called number, then a card number after pauses; the called number, then a
// number after pauses.
const Sample kSamples[3] = {
    {"Sample 1", {"", "1", "18005550100,,,", "2", "5551234567890"}},
    {"Sample 2", {"", "1", "18005550100", "3", ",,,5551234567890"}},
    {"Sample 3", {"", "2", ",,,,1234", "", ""}},
};

QPushButton* Button(const QString& caption, QWidget* parent) {
    return ::MakeButton(caption, parent, QString(), false);
}

}  // namespace

// The grid puts the option buttons in column 0 and field c in column c + 1. Row 0 holds the
// headings, rows 1 to 5 the cards and rows 6 to 8 the samples, so a change of kCardRows moves the
// samples down by itself.
CardWindow::CardWindow(AppContext& ctx, QWidget* anchor)
    : QDialog(anchor), ctx_(ctx), anchor_(anchor) {
    setWindowTitle(QStringLiteral("Select desired card"));
    setAccessibleName(QStringLiteral("Select desired card"));
    auto* v = new QVBoxLayout(this);
    auto* grid = new QGridLayout;
    grid->setHorizontalSpacing(6);
    grid->setVerticalSpacing(3);
    for (int c = 0; c < 5; ++c) {
        auto* heading = new QLabel(QString::fromLatin1(kColumns[c]), this);
        heading->setAccessibleName(heading->text());
        grid->addWidget(heading, 0, c + 1);
    }
    selection_ = new QButtonGroup(this);
    for (int r = 0; r < kCardRows; ++r) {
        const QString n = QString::number(r + 1);
        select_[r] = new QRadioButton(this);
        select_[r]->setAccessibleName(QStringLiteral("Select card ") + n);
        // The row index is the button's id, which lets List take checkedId as the selected row
        // without a search.
        selection_->addButton(select_[r], r);
        grid->addWidget(select_[r], r + 1, 0);
        for (int c = 0; c < 5; ++c) {
            auto* field = new QLineEdit(this);
            field->setAccessibleName(QString::fromLatin1(kCardFieldNames[c]) + u' ' + n);
            field->setToolTip(QStringLiteral("At most %1 characters").arg(kCardValueLength));
            // textEdited comes from the user's edits and not from setText, so putting the cut text
            // back does not run the check again, and neither does Fill.
            connect(field, &QLineEdit::textEdited, this, [this, field](const QString& typed) {
                if (const std::optional<QString> cut = CheckCardText(typed, ctx_.prompter))
                    field->setText(*cut);
            });
            const bool order = c == 1 || c == 3;
            if (order) {
                field->setFixedWidth(40);
            } else {
                field->setMinimumWidth(c == 0 ? 120 : 150);
            }
            field->installEventFilter(this);
            fields_[r][c] = field;
            // Filled row by row, left to right; eventFilter relies on this order to find the next
            // field.
            enterOrder_.push_back(field);
            grid->addWidget(field, r + 1, c + 1);
        }
    }
    for (int s = 0; s < 3; ++s) {
        const int row = kCardRows + 1 + s;
        auto* name = new QLabel(QString::fromLatin1(kSamples[s].name), this);
        name->setAccessibleName(QString::fromLatin1(kSamples[s].name));
        grid->addWidget(name, row, 1);
        for (int c = 1; c < 5; ++c) {
            auto* value = new QLabel(QString::fromLatin1(kSamples[s].values[c]), this);
            value->setEnabled(false);
            grid->addWidget(value, row, c + 1);
        }
    }
    v->addLayout(grid);
    auto* explanation = new QLabel(kExplanation, this);
    explanation->setAccessibleName(QStringLiteral("Explanation"));
    explanation->setWordWrap(true);
    v->addWidget(explanation);

    auto* buttons = new QHBoxLayout;
    auto* clearAll = Button(QStringLiteral("Clear All"), this);
    auto* help = Button(QStringLiteral("Help"), this);
    auto* cancel = Button(QStringLiteral("&Cancel"), this);
    ok_ = Button(QStringLiteral("&OK"), this);
    for (QPushButton* b : {clearAll, help, cancel, ok_}) buttons->addWidget(b);
    v->addLayout(buttons);
    // Decided once, when the window is built; the click handler tests showHelp again before
    // calling it.
    help->setEnabled(static_cast<bool>(ctx.showHelp));

    connect(clearAll, &QPushButton::clicked, this, &CardWindow::ClearAll);
    connect(help, &QPushButton::clicked, this, [this] {
        if (ctx_.showHelp) ctx_.showHelp(CallingCards::kHelpTopic);
        ok_->setFocus();
    });
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(ok_, &QPushButton::clicked, this, &CardWindow::Ok);
}

void CardWindow::Fill(const CardList& list) {
    for (int r = 0; r < kCardRows; ++r) {
        const CardEntry& row = list.rows[static_cast<size_t>(r)];
        const QString values[5] = {row.cardName, row.order1, row.number1, row.order2, row.number2};
        for (int c = 0; c < 5; ++c) fields_[r][c]->setText(values[c]);
    }
    // A selection outside 0..4, such as -1 for none, sets no button.
    if (list.selected >= 0 && list.selected < kCardRows) select_[list.selected]->setChecked(true);
    adjustSize();
    // A minimized anchor gives no useful place to centre on, so the window is then left where Qt
    // puts it.
    if (!anchor_ || !anchor_->isMinimized()) CentreWindow(this);
}

CardList CardWindow::List() const {
    CardList list;
    for (int r = 0; r < kCardRows; ++r) {
        list.rows[static_cast<size_t>(r)] = {fields_[r][0]->text(), fields_[r][1]->text(),
                                             fields_[r][2]->text(), fields_[r][3]->text(),
                                             fields_[r][4]->text()};
    }
    // checkedId gives -1 when no button is set, which is also what CardList means by no selected
    // row.
    list.selected = selection_->checkedId();
    return list;
}

// Enter walks through the fields instead of pressing a button: from the last field of row 1 it
// goes to the name of row 2, and from the last field of row 5 to "&OK". Returning true stops the
// key there; passed on, it would reach the dialog, which answers Enter by clicking its default
// button. Other keys take the normal path.
bool CardWindow::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        const auto at = std::find(enterOrder_.begin(), enterOrder_.end(), watched);
        if ((key == Qt::Key_Return || key == Qt::Key_Enter) && at != enterOrder_.end()) {
            if (at + 1 == enterOrder_.end()) {
                ok_->setFocus();
            } else {
                (*(at + 1))->setFocus();
            }
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

// Without a handler the window simply closes as accepted.
void CardWindow::Ok() {
    if (!choose_ || choose_(List())) accept();
}

// Empties the texts but leaves the option button as it is. Nothing is stored until "&OK", so
// "&Cancel" still brings the old cards back.
void CardWindow::ClearAll() {
    for (auto& row : fields_)
        for (QLineEdit* field : row) field->clear();
}

WindowCardView::WindowCardView(AppContext& ctx, QWidget* anchor) : ctx_(ctx), anchor_(anchor) {}
WindowCardView::~WindowCardView() = default;

// Replaces a window left from an earlier Fill, so no old text or selection carries over.
void WindowCardView::Fill(const CardList& list, std::function<bool(const CardList&)> choose) {
    window_ = std::make_unique<CardWindow>(ctx_, anchor_);
    window_->SetChooseHandler(std::move(choose));
    window_->Fill(list);
}

// False as well when no Fill came first. The window is destroyed after the run, so a second Exec
// without a new Fill also gives false.
bool WindowCardView::Exec() {
    const bool chosen = window_ && window_->exec() == QDialog::Accepted;
    window_.reset();
    return chosen;
}
