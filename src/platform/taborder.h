#pragma once
// A window's Tab order stated as it reads on the screen, for windows whose
// controls are not made in that order.
#include <QWidget>
#include <initializer_list>

inline void ChainTabOrder(std::initializer_list<QWidget*> chain) {
    QWidget* before = nullptr;
    for (QWidget* w : chain) {
        if (before) QWidget::setTabOrder(before, w);
        before = w;
    }
}
