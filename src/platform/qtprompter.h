#pragma once
// The Prompter of the running program: Qt message boxes and a small input
// window, owned by the window that asks.
#include <QPointer>
#include <QWidget>

#include "platform/prompter.h"

class QtPrompter : public Prompter {
public:
    // The window the boxes belong to; the input box opens at its offset from it.
    void SetAnchor(QWidget* window) { anchor_ = window; }

    Answer Show(const Message& message) override;
    std::optional<QString> AskText(const QString& prompt, const QString& defaultText,
                                   const QString& title) override;
    void SetBusy(bool busy) override;
    void Beep() override;

    // Message texts break lines with a lone CR; widgets want LF.
    static QString DisplayText(const QString& text);

private:
    // The window that asks: the open modal window, else the active one, else the anchor.
    QWidget* Owner() const;

    QPointer<QWidget> anchor_;
    int busyDepth_ = 0;
};
