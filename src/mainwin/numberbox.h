#pragma once
// The number box: every key typed goes to the keypad model first, which may
// swallow it.
#include <functional>
#include <QLineEdit>

class NumberBox : public QLineEdit {
public:
    using QLineEdit::QLineEdit;
    std::function<bool(QChar)> onKey;

protected:
    void keyPressEvent(QKeyEvent* event) override;
};
