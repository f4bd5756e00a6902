/*
 * Joins two arrow buttons into one control and turns clicks and arrow keys into the SpinUp and
 * SpinDown signals. The constructor connects each button straight to its signal and keyPressEvent
 * emits the same two, so a listener sees no difference between mouse and keyboard.
 */
#include "mainwin/controls/spinbutton.h"

#include <QBoxLayout>
#include <QKeyEvent>
#include <QToolButton>

namespace {

QToolButton* MakeArrow(Qt::ArrowType arrow, const QString& name, QWidget* parent) {
    auto* button = new QToolButton(parent);
    button->setArrowType(arrow);
    button->setAccessibleName(name);
    // The spin widget itself takes the keyboard focus, so arrow keys work
    // whichever half was clicked last.
    button->setFocusPolicy(Qt::NoFocus);
    button->setAutoRaise(false);
    return button;
}

}  // namespace

SpinButton::SpinButton(QWidget* parent, Qt::Orientation orientation)
    : QWidget(parent), orientation_(orientation) {
    const bool vertical = orientation == Qt::Vertical;
    up_ = MakeArrow(vertical ? Qt::UpArrow : Qt::RightArrow, QStringLiteral("Up"), this);
    down_ = MakeArrow(vertical ? Qt::DownArrow : Qt::LeftArrow, QStringLiteral("Down"), this);
    setAccessibleName(QStringLiteral("Spin"));
    setFocusPolicy(Qt::StrongFocus);

    auto* layout =
        new QBoxLayout(vertical ? QBoxLayout::TopToBottom : QBoxLayout::LeftToRight, this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    // In a row the down arrow comes first, so that left is down and right is up, as in the key
    // cases of keyPressEvent.
    if (vertical) {
        layout->addWidget(up_);
        layout->addWidget(down_);
    } else {
        layout->addWidget(down_);
        layout->addWidget(up_);
    }

    connect(up_, &QToolButton::clicked, this, &SpinButton::SpinUp);
    connect(down_, &QToolButton::clicked, this, &SpinButton::SpinDown);
}

void SpinButton::keyPressEvent(QKeyEvent* event) {
    switch (event->key()) {
        case Qt::Key_Up:
        case Qt::Key_Right:
            emit SpinUp();
            break;
        case Qt::Key_Down:
        case Qt::Key_Left:
            emit SpinDown();
            break;
        // Any other key goes to the base class, which leaves it unaccepted so that the parent
        // widget can still use it.
        default:
            QWidget::keyPressEvent(event);
    }
}
