#include "mainwin/numberbox.h"

#include <QKeyEvent>

void NumberBox::keyPressEvent(QKeyEvent* event) {
    QChar key;
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) key = u'\r';
    else if (event->key() == Qt::Key_Backspace) key = u'\b';
    else if (!event->text().isEmpty()) key = event->text().at(0);
    // Keys without a character (arrows, Delete, Home) only move or edit.
    if (!key.isNull() && onKey && onKey(key)) {
        event->accept();
        return;
    }
    QLineEdit::keyPressEvent(event);
}
