/*
 * Composes the accessible names of controls that show a value and sets a name only when it
 * differs. ValueName does the composing on every path; CaptionValueName first takes out the
 * access-key marks. A label's role is kept in its accessible description, so MarkValue has to run
 * before ShowValue or UpdateValueName can find it.
 */
#include "platform/accessiblevalue.h"

#include <QLabel>
#include <QStringList>

QString ValueName(const QString& role, const QString& text) {
    QStringList lines = text.split(u'\n', Qt::SkipEmptyParts);
    for (QString& line : lines) line = line.simplified();
    // Lines of blanks are empty only after simplified() and would leave a stray comma: "A\n  \nB"
    // gives "A, B".
    lines.removeAll(QString());
    const QString value = lines.join(QStringLiteral(", "));
    if (role.isEmpty()) return value;
    return value.isEmpty() ? role : role + QStringLiteral(": ") + value;
}

QString CaptionValueName(const QString& role, const QString& caption) {
    QString shown;
    shown.reserve(caption.size());
    // The inner ++i steps over the mark, so the character after it is taken as it stands: "&Dial
    // A&&B" gives "Dial A&B".
    for (qsizetype i = 0; i < caption.size(); ++i) {
        // "&x" shows x, "&&" shows "&", a trailing "&" shows nothing.
        if (caption[i] == u'&' && ++i == caption.size()) break;
        shown += caption[i];
    }
    return ValueName(role, shown);
}

void SetValueName(QWidget* widget, const QString& role, const QString& caption) {
    const QString name = CaptionValueName(role, caption);
    if (widget->accessibleName() != name) widget->setAccessibleName(name);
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
    // Qt sends the name-change event; the label's own text change stays
    // quiet once its name is fixed.
    const QString name = ValueName(label->accessibleDescription(), label->text());
    if (name != label->accessibleName()) label->setAccessibleName(name);
}
