/*
 * Lays out twelve buttons in two columns of six and reports a click as first + i, the button's
 * index in a larger table. SetCaption keeps the visible caption and the accessible name in step,
 * falling back on the description given in the constructor when the caption is blank. The panel
 * filters its buttons' key presses: plain arrows move the focus by grid position, other keys go
 * the normal way. Button and SetCaption take an index from 0 to 11 within the panel, unlike
 * Clicked.
 */
#include "mainwin/speeddialpanel.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPushButton>
#include <QVBoxLayout>

SpeedDialPanel::SpeedDialPanel(const QString& title, int first, QWidget* parent)
    : QGroupBox(title, parent) {
    setAccessibleName(title);
    auto* outer = new QVBoxLayout(this);
    auto* grid = new QGridLayout;
    grid->setSpacing(4);
    for (int i = 0; i < 12; ++i) {
        auto* b = new QPushButton(this);
        // Counted from 1 across the table: with `first` 12 the buttons are "Speed dial 13" to
        // "Speed dial 24".
        const QString role = QStringLiteral("Speed dial %1").arg(first + i + 1);
        b->setObjectName(role);
        b->setAccessibleDescription(role);
        b->setAccessibleName(role + QStringLiteral(", empty"));
        b->setMinimumWidth(110);
        // Tab reaches the button, but a mouse click leaves the focus where it was.
        b->setFocusPolicy(Qt::TabFocus);
        b->installEventFilter(this);
        connect(b, &QPushButton::clicked, this, [this, first, i] { emit Clicked(first + i); });
        buttons_[static_cast<size_t>(i)] = b;
        grid->addWidget(b, i % 6, i / 6);
    }
    outer->addLayout(grid);
    outer->addStretch();
    keys_ = new QHBoxLayout;
    outer->addLayout(keys_);
}

void SpeedDialPanel::AddKey(QPushButton* key) {
    keys_->addWidget(key);
}

void SpeedDialPanel::SetCaption(int i, const QString& caption) {
    QPushButton* b = Button(i);
    // A name may hold "&"; shown as written, not as an access key.
    QString shown = caption;
    shown.replace(u'&', QLatin1String("&&"));
    if (b->text() != shown) b->setText(shown);
    // The button reads its caption; one without says which it is.
    const QString name = caption.trimmed().isEmpty()
                             ? b->accessibleDescription() + QStringLiteral(", empty")
                             : caption.trimmed();
    if (b->accessibleName() != name) b->setAccessibleName(name);
}

bool SpeedDialPanel::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::KeyPress) return QGroupBox::eventFilter(watched, event);
    const auto* key = static_cast<QKeyEvent*>(event);
    // Arrows may carry the keypad flag, so it does not count as a modifier here.
    if (key->modifiers() & ~Qt::KeypadModifier) return QGroupBox::eventFilter(watched, event);
    int at = -1;
    for (int i = 0; i < 12; ++i)
        if (buttons_[static_cast<size_t>(i)] == watched) at = i;
    if (at < 0) return QGroupBox::eventFilter(watched, event);
    // Six rows in two columns; index i stands at row i % 6, column i / 6.
    int row = at % 6;
    int column = at / 6;
    switch (key->key()) {
        case Qt::Key_Up:
            // One step back without a negative remainder: row 0 gives 5, so the column wraps.
            row = (row + 5) % 6;
            break;
        case Qt::Key_Down:
            row = (row + 1) % 6;
            break;
        case Qt::Key_Left:
        case Qt::Key_Right:
            column = 1 - column;
            break;
        default:
            return QGroupBox::eventFilter(watched, event);
    }
    buttons_[static_cast<size_t>(column * 6 + row)]->setFocus(Qt::OtherFocusReason);
    return true;
}
