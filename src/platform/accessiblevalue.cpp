#include "platform/accessiblevalue.h"

#include <QAccessible>
#include <QLabel>
#include <QStringList>

QString ValueName(const QString& role, const QString& text) {
    QStringList lines = text.split(u'\n', Qt::SkipEmptyParts);
    for (QString& line : lines) line = line.trimmed();
    lines.removeAll(QString());
    const QString value = lines.join(QStringLiteral(", "));
    if (role.isEmpty()) return value;
    return value.isEmpty() ? role : role + QStringLiteral(": ") + value;
}

void MarkValue(QLabel* label, const QString& role) {
    label->setAccessibleDescription(role);
    UpdateValueName(label);
}

void ShowValue(QLabel* label, const QString& text) {
    label->setText(text);
    UpdateValueName(label);
}

void UpdateValueName(QLabel* label) {
    const QString name = ValueName(label->accessibleDescription(), label->text());
    if (name == label->accessibleName()) return;
    label->setAccessibleName(name);
    // A fixed name keeps the label's own change event quiet, so the change
    // is announced here.
    QAccessibleEvent event(label, QAccessible::NameChanged);
    QAccessible::updateAccessibility(&event);
}
