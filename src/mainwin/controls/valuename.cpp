/*
 * Turns a caption into the plain text a screen reader speaks and puts it on a widget.
 */
#include "mainwin/controls/valuename.h"

#include <QWidget>

QString CaptionValueName(const QString& role, const QString& value) {
    QString shown = value;
    // "&&" is parked as a control character, or the next step would remove it too: "A && &B"
    // becomes "A & B".
    shown.replace(QStringLiteral("&&"), QStringLiteral("\x01"));
    shown.remove(QLatin1Char('&'));
    shown.replace(QLatin1Char('\x01'), QLatin1Char('&'));
    shown = shown.simplified();
    if (shown.isEmpty()) return role;
    if (role.isEmpty()) return shown;
    return role + QStringLiteral(": ") + shown;
}

void SetValueName(QWidget* widget, const QString& role, const QString& value) {
    const QString name = CaptionValueName(role, value);
    if (widget->accessibleName() != name) widget->setAccessibleName(name);
}
