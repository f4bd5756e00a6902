#pragma once
// A Clipboard for tests: the text lives in memory; every SetText is counted.
#include <QString>

#include "platform/clipboard.h"

class MemoryClipboard : public Clipboard {
public:
    void SetText(const QString& t) override {
        text = t;
        ++sets;
    }
    QString Text() const override { return text; }

    QString text;
    int sets = 0;
};
