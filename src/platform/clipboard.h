#pragma once
// The system clipboard, as plain text. The core hands text to the user through
// it (an appointment day that no longer fits the book).
#include <QString>

class Clipboard {
public:
    virtual ~Clipboard() = default;
    // Replaces the clipboard's contents.
    virtual void SetText(const QString& text) = 0;
    virtual QString Text() const = 0;
};
