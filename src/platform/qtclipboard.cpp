/*
 * Hands text straight to and from the desktop clipboard, leaving the X11 primary selection alone.
 */
#include "platform/qtclipboard.h"

#include <QClipboard>
#include <QGuiApplication>

void QtClipboard::SetText(const QString& text) {
    QGuiApplication::clipboard()->setText(text, QClipboard::Clipboard);
}

QString QtClipboard::Text() const {
    return QGuiApplication::clipboard()->text(QClipboard::Clipboard);
}
