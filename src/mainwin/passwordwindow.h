#pragma once
// The "Password protected" window: a prompt, a hidden entry and "&OK",
// "&Cancel", "&Help". It opens at a fixed place below the main window's
// top-left corner with an empty entry; Enter acts as "&OK". The window
// returns the text as typed: the core decides what it counts for.
#include <QDialog>
#include <functional>

#include "mainwin/password.h"

class QLabel;
class QLineEdit;
class QPushButton;

class PasswordWindow : public QDialog, public PasswordView {
    Q_OBJECT
public:
    // Offset from the parent's top-left corner, in twips.
    static constexpr int kOffsetXTwips = 278;
    static constexpr int kOffsetYTwips = 2000;

    explicit PasswordWindow(QWidget* parent = nullptr);

    std::optional<QString> AskEntry(const QString& title, const QString& prompt,
                                    bool cancelEnabled) override;

    // Opens a help topic; "&Help" stays disabled until it is set.
    void SetHelpHook(std::function<void(const QString& topic)> hook);

    // Title, prompt, an empty entry and the cancel button's state, without
    // showing the window.
    void Prepare(const QString& title, const QString& prompt, bool cancelEnabled);
    // Where the window opens for its parent, in screen pixels.
    QPoint OpeningPosition() const;

    QLabel* promptLabel() const { return prompt_; }
    QLineEdit* entry() const { return entry_; }
    QPushButton* okButton() const { return ok_; }
    QPushButton* cancelButton() const { return cancel_; }
    QPushButton* helpButton() const { return help_; }

public slots:
    void reject() override;
    void ShowHelp();

private:
    QLabel* prompt_;
    QLineEdit* entry_;
    QPushButton* ok_;
    QPushButton* cancel_;
    QPushButton* help_;
    std::function<void(const QString&)> helpHook_;
};
