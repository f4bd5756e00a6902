/*
 * Shows a HelpViewer's state in a modal dialog and passes the user's actions back to it. Clicks,
 * menu items and focus changes call the viewer, which answers through the HelpViewerView methods
 * that fill the list and the text box. filling_ breaks the loop between the two: while the viewer
 * sets the list, the list's row changes are not reported back. The constructor attaches the window
 * and the destructor detaches it, so the viewer has to outlive the window.
 */
#include "extras/helpwindow.h"

#include <QAction>
#include <QFontDatabase>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTextCursor>
#include <QVBoxLayout>

#include "platform/windowplacement.h"

HelpWindow::HelpWindow(HelpViewer& viewer, QWidget* parent) : QDialog(parent), viewer_(viewer) {
    setWindowTitle(viewer.caption());

    auto* bar = new QMenuBar(this);
    exit_ = bar->addAction(QStringLiteral("E&xit"));
    subTopics_ = bar->addAction(viewer.subTopicsCaption());
    output_ = bar->addAction(QStringLiteral("   &Output Topic"));
    help_ = bar->addMenu(QStringLiteral("      &Help"));
    helpSubTopics_ = help_->addAction(QStringLiteral("&Sub Topics"));
    helpOutput_ = help_->addAction(QStringLiteral("&Output Topic"));

    auto* label = new QLabel(QStringLiteral("Click below to select topic"), this);
    list_ = new QListWidget(this);
    list_->setAccessibleName(QStringLiteral("Click below to select topic"));
    label->setBuddy(list_);
    text_ = new QPlainTextEdit(this);
    text_->setAccessibleName(QStringLiteral("Topic text"));
    text_->setReadOnly(true);
    // Read-only, yet the keys that move through the text still work.
    text_->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    text_->setTabChangesFocus(true);
    text_->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));

    auto* left = new QVBoxLayout;
    left->addWidget(label);
    left->addWidget(list_);
    auto* columns = new QHBoxLayout;
    columns->addLayout(left, 1);
    columns->addWidget(text_, 3);
    auto* layout = new QVBoxLayout(this);
    layout->setMenuBar(bar);
    layout->addLayout(columns);

    const QFontMetrics textFont(text_->font());
    text_->setMinimumWidth(textFont.horizontalAdvance(QLatin1Char('x')) * 76);

    // Both widgets share eventFilter, which tells them apart by `watched`.
    list_->installEventFilter(this);
    text_->installEventFilter(this);
    connect(list_, &QListWidget::currentRowChanged, this, [this](int row) {
        if (!filling_) viewer_.SelectTopic(row);
    });
    // A main topic clicked in the short list rebuilds the list while the
    // click is still being handled; the rest of that handling highlights the
    // entry now at the clicked position. Once done, the viewer's own entry is
    // highlighted again.
    connect(list_, &QListWidget::pressed, this, [this] {
        // item() gives null for row -1, so nothing is highlighted when the viewer has no topic.
        QListWidgetItem* shown = list_->item(viewer_.currentRow());
        if (shown && list_->selectedItems() != QList<QListWidgetItem*>{shown})
            SelectTopicRow(viewer_.currentRow());
    });
    connect(exit_, &QAction::triggered, this, &QDialog::reject);
    connect(subTopics_, &QAction::triggered, this, [this] { viewer_.ToggleSubTopics(); });
    connect(output_, &QAction::triggered, this, [this] { viewer_.OutputTopic(); });
    connect(helpSubTopics_, &QAction::triggered, this, [this] { viewer_.ShowSubTopicsHelp(); });
    connect(helpOutput_, &QAction::triggered, this, [this] { viewer_.ShowOutputHelp(); });

    // Comes after the widgets and connections, since it fills the list and text at once, and
    // before the sizes below, which measure the list's entries.
    viewer_.Attach(this);
    // Wide enough for the longest topic name.
    list_->setMinimumWidth(qMin(list_->sizeHintForColumn(0), textFont.averageCharWidth() * 40) +
                           list_->verticalScrollBar()->sizeHint().width() +
                           2 * list_->frameWidth() + 4);
    adjustSize();
    resize(width(), textFont.lineSpacing() * 32);
    CentreWindow(this);
}

HelpWindow::~HelpWindow() {
    // The viewer would otherwise keep a pointer to a destroyed view and go on asking it for the
    // focus.
    viewer_.SetVisible(false);
    viewer_.Attach(nullptr);
}

void HelpWindow::ShowTopicList(const QStringList& names, int current) {
    // Refilling the list and setting its row can emit currentRowChanged; without the flag that
    // would come back as SelectTopic while the viewer is still inside RebuildList.
    filling_ = true;
    list_->clear();
    list_->addItems(names);
    if (current >= 0 && current < list_->count()) {
        list_->setCurrentRow(current);
        list_->scrollToItem(list_->item(current), QAbstractItemView::PositionAtTop);
    }
    filling_ = false;
}

void HelpWindow::SelectTopicRow(int row) {
    // SelectFirstContaining calls Display itself right after this, so the row change must not
    // trigger it as well.
    filling_ = true;
    list_->setCurrentRow(row);
    if (QListWidgetItem* item = list_->item(row)) list_->scrollToItem(item);
    filling_ = false;
}

void HelpWindow::ShowTopicText(const QString& text, qsizetype start, qsizetype length) {
    text_->setPlainText(text);
    SelectInText(start, length);
}

// Offsets in the viewer's string serve as document positions because the text has "\n" line ends,
// and each one takes a single position in the document.
void HelpWindow::SelectInText(qsizetype start, qsizetype length) {
    QTextCursor cursor(text_->document());
    cursor.setPosition(static_cast<int>(start));
    // The first setPosition places the anchor and this one moves only the cursor: start 0 and
    // length 11 select positions 0 to 11. A length of 0 leaves a bare cursor.
    cursor.setPosition(static_cast<int>(start + length), QTextCursor::KeepAnchor);
    text_->setTextCursor(cursor);
}

void HelpWindow::SetSubTopicsCaption(const QString& caption) {
    subTopics_->setText(caption);
}

void HelpWindow::FocusText() {
    text_->setFocus();
}

void HelpWindow::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // From here on a topic shown by the viewer also moves the focus to the text box; before this,
    // Display leaves the focus alone.
    viewer_.SetVisible(true);
    // Laid out only now: bring the chosen topic near the top of the list.
    if (QListWidgetItem* item = list_->currentItem())
        list_->scrollToItem(item, QAbstractItemView::PositionAtTop);
    // When the text box gets the focus, eventFilter calls TextFocused, which selects the requested
    // topic in the text.
    text_->setFocus();
}

// Returning true swallows an event. FocusIn is passed on after the viewer has been told, so the
// text box still handles it itself.
bool HelpWindow::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::FocusIn && watched == text_) {
        viewer_.TextFocused();
    } else if (event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Escape) {
            reject();
            return true;
        }
        // A key typed into the text changes nothing and goes back to the list;
        // moving, selecting and copying still work.
        const bool typed = !key->text().isEmpty() && key->key() != Qt::Key_Tab &&
                           key->key() != Qt::Key_Backtab &&
                           !(key->modifiers() & (Qt::ControlModifier | Qt::AltModifier));
        // In the text box "a" or Enter counts as typed and moves the focus to the list, without
        // reaching either widget. An arrow key has no text and Ctrl+C has a modifier, so both go
        // on to the text box; Tab is left out of the test so that it can still change the focus.
        if (watched == text_ && typed) {
            list_->setFocus();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}
