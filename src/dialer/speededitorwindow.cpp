/*
 * Shows the grid of speed-dial rows and turns keys, clicks and focus changes into calls on the
 * SpeedEditor. Rows are copied into the widgets by Fill and read back only for OK and Sort, so
 * Cancel loses nothing but what was typed. One event filter watches the fields of the grid: it
 * moves Enter from field to field in enterOrder_ and limits what a log field takes. The view at
 * the end owns the window and keeps it only from Fill to the end of Exec.
 */
#include "dialer/speededitorwindow.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QScreen>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>

#include "base/inisettings.h"
#include "platform/buttons.h"
#include "platform/windowplacement.h"

namespace {

constexpr int kTopTwips = 400;  // below the main window's top

bool IsEnter(const QKeyEvent* key) {
    return key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
}

QString WithoutTrailingBlanks(QString text) {
    while (text.endsWith(u' ')) text.chop(1);
    return text;
}

QPushButton* Button(const QString& caption, QWidget* parent) {
    return ::MakeButton(caption, parent, QString(), false);
}

QLabel* Heading(const QString& text, QWidget* parent) {
    auto* l = new QLabel(text, parent);
    l->setAccessibleName(text);
    return l;
}

}  // namespace

// Keeps a reference to the editor, which must outlive the window. The rows stay empty until Fill
// is called.
SpeedEditorWindow::SpeedEditorWindow(SpeedEditor& editor, QWidget* anchor)
    : QDialog(anchor), editor_(editor), anchor_(anchor) {
    setWindowTitle(editor.Caption());
    setAccessibleName(editor.Caption());
    auto* v = new QVBoxLayout(this);
    auto* grid = new QGridLayout;
    grid->setHorizontalSpacing(6);
    grid->setVerticalSpacing(3);
    grid->addWidget(Heading(QStringLiteral("Name"), this), 0, 0);
    grid->addWidget(Heading(QStringLiteral("Phone Number"), this), 0, 1);
    grid->addWidget(Heading(QStringLiteral("Log File"), this), 0, 2);
    grid->addWidget(Heading(QStringLiteral("Job Code"), this), 0, 3);
    for (int r = 0; r < kSpeedDialerSize; ++r) {
        RowWidgets& row = rows_[static_cast<size_t>(r)];
        const QString n = QString::number(r + 1);
        row.name = new QLineEdit(this);
        row.name->setAccessibleName(QStringLiteral("Name ") + n);
        row.name->setMinimumWidth(180);
        row.number = new QLineEdit(this);
        row.number->setAccessibleName(QStringLiteral("Phone Number ") + n);
        row.number->setMinimumWidth(150);
        for (QLineEdit* text : {row.name, row.number}) {
            text->setToolTip(QStringLiteral("At most %1 characters").arg(kSpeedValueLength));
            // textEdited fires for the user's edits but not for setText, so putting back the cut
            // text does not call this handler again.
            connect(text, &QLineEdit::textEdited, this, [this, text](const QString& typed) {
                if (const std::optional<QString> cut = editor_.EditText(typed)) text->setText(*cut);
            });
        }
        row.log = new QLineEdit(this);
        row.log->setAccessibleName(QStringLiteral("Log File ") + n);
        row.log->setFixedWidth(32);
        row.log->setAlignment(Qt::AlignCenter);
        // Only the keys the filter lets through may reach it.
        row.log->setContextMenuPolicy(Qt::NoContextMenu);
        row.log->setAcceptDrops(false);
        row.job = new QCheckBox(n, this);
        row.job->setAccessibleName(QStringLiteral("Job Code ") + n);
        for (QWidget* w : {static_cast<QWidget*>(row.name), static_cast<QWidget*>(row.number),
                           static_cast<QWidget*>(row.log), static_cast<QWidget*>(row.job)}) {
            w->installEventFilter(this);
            // Filled row by row as name, number, log, job; this order is the path Enter takes
            // through the grid.
            enterOrder_.push_back(w);
        }
        QCheckBox* job = row.job;
        // clicked is not emitted by setChecked, so Fill and ClearAll can set the boxes without
        // moving the focus.
        connect(job, &QCheckBox::clicked, this, [this, job] { FocusAfter(job); });
        grid->addWidget(row.name, r + 1, 0);
        grid->addWidget(row.number, r + 1, 1);
        grid->addWidget(row.log, r + 1, 2, Qt::AlignCenter);
        grid->addWidget(row.job, r + 1, 3);
    }
    v->addLayout(grid);

    auto* buttons = new QHBoxLayout;
    ok_ = Button(QStringLiteral("&OK"), this);
    auto* cancel = Button(QStringLiteral("&Cancel"), this);
    auto* clearAll = Button(QStringLiteral("Clear All"), this);
    auto* help = Button(QStringLiteral("Help"), this);
    auto* sort = Button(QStringLiteral("Sort"), this);
    for (QPushButton* b : {ok_, cancel, clearAll, help, sort}) buttons->addWidget(b);
    v->addLayout(buttons);
    help->setEnabled(editor.HelpAvailable());

    // Closes whatever the outcome of the save, unlike Sort below.
    connect(ok_, &QPushButton::clicked, this, [this] {
        editor_.Ok(Rows());
        accept();
    });
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(clearAll, &QPushButton::clicked, this, &SpeedEditorWindow::ClearAll);
    connect(help, &QPushButton::clicked, this, [this] {
        editor_.Help();
        // Puts the focus on OK instead of leaving it on Help.
        ok_->setFocus();
    });
    connect(sort, &QPushButton::clicked, this, [this] {
        // A false result leaves the window open with the typed rows still in it.
        if (editor_.Sort(Rows())) accept();
    });
}

void SpeedEditorWindow::Fill(const SpeedRows& rows) {
    for (int r = 0; r < kSpeedDialerSize; ++r) {
        const SpeedRow& in = rows[static_cast<size_t>(r)];
        RowWidgets& row = rows_[static_cast<size_t>(r)];
        row.name->setText(in.name);
        row.number->setText(in.number);
        row.log->setText(in.logBook);
        row.job->setChecked(in.askJobCode);
    }
    // The size must be settled before Place, which centres by the window's width.
    adjustSize();
    Place();
}

SpeedRows SpeedEditorWindow::Rows() const {
    SpeedRows out;
    for (int r = 0; r < kSpeedDialerSize; ++r) {
        const RowWidgets& row = rows_[static_cast<size_t>(r)];
        out[static_cast<size_t>(r)] = {row.name->text(), row.number->text(), row.log->text(),
                                       row.job->isChecked()};
    }
    return out;
}

// Centres the window over its anchor and then shifts it sideways to stay on the screen; the
// vertical position is not limited. With an anchor at x 1600 and 300 wide, and a window 500 wide,
// x is 1600 + (300 - 500) / 2 = 1500. On a screen from 0 to 1920 that would end at 2000, so x
// becomes 1920 - 500 = 1420.
void SpeedEditorWindow::Place() {
    if (!anchor_) return;
    const QRect main = anchor_->frameGeometry();
    const QScreen* screen =
        anchor_->screen() ? anchor_->screen() : QGuiApplication::primaryScreen();
    const QRect bounds = screen ? screen->geometry() : QRect();
    const int width = frameGeometry().width();
    int x = main.x() + (main.width() - width) / 2;
    if (x < bounds.left()) {
        // The edge is taken as left plus width because QRect::right() gives one pixel less.
        x = bounds.left();
    } else if (x + width > bounds.left() + bounds.width()) {
        x = bounds.left() + bounds.width() - width;
    }
    move(x, main.y() + TwipsToPixelsY(anchor_, kTopTwips));
}

bool SpeedEditorWindow::IsLogField(const QLineEdit* field) const {
    return std::any_of(rows_.begin(), rows_.end(),
                       [field](const RowWidgets& r) { return r.log == field; });
}

// The widget after the last one, the job box of the last row, is OK; so is the one after a widget
// not in the list.
void SpeedEditorWindow::FocusAfter(QWidget* widget) {
    const auto at = std::find(enterOrder_.begin(), enterOrder_.end(), widget);
    if (at == enterOrder_.end() || at + 1 == enterOrder_.end()) {
        ok_->setFocus();
    } else {
        (*(at + 1))->setFocus();
    }
}

// Runs whenever a field of the grid gains the focus. Trailing blanks go first, so a log field
// holding a single blank becomes empty and can take a key.
void SpeedEditorWindow::Entered(QLineEdit* field) {
    field->setText(WithoutTrailingBlanks(field->text()));
    const bool isLog = IsLogField(field);
    // After the line edit's own focus handling and the click that gave it.
    QTimer::singleShot(0, field, [field, isLog] {
        if (!field->hasFocus()) return;
        if (isLog) {
            // Selecting the one character lets the next key replace it; without a selection LogKey
            // would not insert.
            field->setSelection(0, 1);
        } else {
            field->selectAll();
        }
    });
}

// Returns true when the key is used up here and false when the line edit or the dialog should
// handle it as usual.
bool SpeedEditorWindow::LogKey(QLineEdit* field, QKeyEvent* key) {
    if (key->key() == Qt::Key_Backspace || key->key() == Qt::Key_Tab ||
        key->key() == Qt::Key_Backtab)
        return false;
    const bool paste = key->matches(QKeySequence::Paste);
    if (!paste && key->text().isEmpty()) return false;  // movement keys, Delete
    // The clipboard is not read: a paste is passed on as a control character, which the editor
    // refuses like any other wrong key, so a blank is put instead.
    const QChar typed = paste ? QChar(0x16) : key->text().at(0);
    const QChar put = editor_.LogKey(typed);
    // A one-character field: a key goes in only in place of a selection or
    // into an empty field.
    if (field->text().size() - field->selectedText().size() < 1) field->insert(QString(put));
    return true;
}

bool SpeedEditorWindow::eventFilter(QObject* watched, QEvent* event) {
    auto* widget = qobject_cast<QWidget*>(watched);
    const bool ours =
        widget && std::find(enterOrder_.begin(), enterOrder_.end(), widget) != enterOrder_.end();
    if (!ours) return QDialog::eventFilter(watched, event);
    auto* field = qobject_cast<QLineEdit*>(widget);
    // The event is not consumed, so the line edit still does its own focus handling after Entered.
    if (event->type() == QEvent::FocusIn && field) {
        Entered(field);
    } else if (event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (IsEnter(key)) {
            FocusAfter(widget);
            // Enter stops here, as a QDialog that receives it may press its default button and
            // close the window in the middle of the entry.
            return true;
        }
        if (field && IsLogField(field)) return LogKey(field, key);
    }
    return QDialog::eventFilter(watched, event);
}

// Blanks only the widgets. The table and the file keep their entries until OK or Sort, so Cancel
// still undoes it.
void SpeedEditorWindow::ClearAll() {
    if (!editor_.ConfirmClearAll()) return;
    for (RowWidgets& row : rows_) {
        row.name->clear();
        row.number->clear();
        row.log->clear();
        row.job->setChecked(false);
    }
}

WindowSpeedEditorView::WindowSpeedEditorView(QWidget* anchor) : anchor_(anchor) {}
WindowSpeedEditorView::~WindowSpeedEditorView() = default;

// Builds a new window each time, replacing one that was filled but never run.
void WindowSpeedEditorView::Fill(const SpeedRows& rows, SpeedEditor& editor) {
    window_ = std::make_unique<SpeedEditorWindow>(editor, anchor_);
    window_->Fill(rows);
}

void WindowSpeedEditorView::Exec() {
    if (window_) window_->exec();
    // The window refers to an editor that belongs to the caller, so it is destroyed before control
    // returns there. A second Exec without a Fill does nothing.
    window_.reset();
}
