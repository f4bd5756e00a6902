#include "mainwin/numberbox.h"

#include <QAction>
#include <QKeyEvent>
#include <QKeySequence>

bool NumberBox::event(QEvent* event) {
    if (event->type() == QEvent::ShortcutOverride) {
        // Left unaccepted, the key goes on to the shortcut it stands for.
        const QKeySequence pressed(static_cast<QKeyEvent*>(event)->keyCombination());
        for (const QAction* action : window()->findChildren<QAction*>())
            if (action->isEnabled() && action->shortcut() == pressed) return true;
    }
    return QLineEdit::event(event);
}

void NumberBox::keyPressEvent(QKeyEvent* event) {
    QChar key;
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)
        key = u'\r';
    else if (event->key() == Qt::Key_Backspace)
        key = u'\b';
    else if (!event->text().isEmpty())
        key = event->text().at(0);
    // Keys without a character (arrows, Delete, Home) only move or edit.
    if (!key.isNull() && onKey && onKey(key)) {
        event->accept();
        return;
    }
    QLineEdit::keyPressEvent(event);
}
