#pragma once
// The Clipboard of the running program: the desktop's clipboard through Qt.
// Needs a running QGuiApplication.
#include "platform/clipboard.h"

class QtClipboard : public Clipboard {
public:
    void SetText(const QString& text) override;
    QString Text() const override;
};
