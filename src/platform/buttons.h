#pragma once
// Push buttons as the windows make them: the accessible name is the caption
// without its access-key mark unless another is given.
#include <QPushButton>

inline QPushButton* MakeButton(const QString& caption, QWidget* parent,
                               const QString& accessibleName = QString(), bool autoDefault = true) {
    auto* button = new QPushButton(caption, parent);
    button->setAccessibleName(accessibleName.isEmpty() ? QString(caption).remove(u'&')
                                                       : accessibleName);
    if (!autoDefault) button->setAutoDefault(false);
    return button;
}
