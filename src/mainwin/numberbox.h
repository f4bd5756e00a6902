#pragma once
// The number box: every key typed goes to the keypad model first, which may
// swallow it. The window's menu shortcuts win over the box's own (Ctrl+C is
// Alarm ▸ Clear, not copy).
#include <QLineEdit>
#include <functional>

class NumberBox : public QLineEdit {
public:
    using QLineEdit::QLineEdit;
    std::function<bool(QChar)> onKey;

protected:
    bool event(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
};
