#pragma once
// The dial-progress window: a large status line, the prompt, a third line
// and "C&onnected" / "&Cancel". Escape and the close box count as "&Cancel".
#include <QDialog>
#include <functional>

#include "dialer/dialsequence.h"

class QAction;
class QLabel;
class QPushButton;

class DialProgressWindow : public QDialog, public DialProgress {
    Q_OBJECT
public:
    static constexpr int kRightTwips = 420;
    static constexpr int kDownTwips = 2400;

    // Opens at its offset from `anchor`'s top-left corner (the main window).
    explicit DialProgressWindow(QWidget* anchor);

    void ShowModal() override;
    void Close() override;
    void SetResult(const QString& result) override { result_ = result; }
    QString Result() const override { return result_; }
    void SetStatus(const QString& text) override;
    void SetPrompt(const QString& text) override;
    void SetThirdLine(const QString& text) override;

    std::function<void()> onConnected;
    std::function<void()> onCancel;
    // Ctrl+T: the "Set System Time" window; the shortcut is off while unset.
    void SetSystemTimeHook(std::function<void()> open);

    QLabel* statusLine() const { return status_; }
    QLabel* promptLine() const { return prompt_; }
    QLabel* thirdLine() const { return third_; }
    QPushButton* connectedButton() const { return connected_; }
    QPushButton* cancelButton() const { return cancel_; }
    QAction* systemTimeAction() const { return systemTime_; }

public slots:
    void reject() override;

private:
    QWidget* anchor_;
    QString result_;
    QLabel* status_;
    QLabel* prompt_;
    QLabel* third_;
    QPushButton* connected_;
    QPushButton* cancel_;
    QAction* systemTime_;
    std::function<void()> openSystemTime_;
};
