#pragma once
// The "Vokari Message" window: the message text, the check box "Do not show
// this message again" and OK, Cancel, Help (OK and Cancel captioned "Yes" and
// "No" where the caller asks for them). Cancel, Escape and the close box all
// count as Cancel and clear the check box.
#include <QDialog>

#include "base/messagecontrol.h"

class QCheckBox;
class QLabel;
class QPushButton;
class Prompter;

class MessageWindow : public QDialog, public MessageView {
    Q_OBJECT
public:
    explicit MessageWindow(Prompter& prompter, QWidget* parent = nullptr);

    // Fills the window afresh and shows it modally.
    MessageResult Show(const QString& text, bool yesNoButtons) override;

    // A lone CR and CR LF both break the line.
    static QString DisplayText(const QString& text);

    QLabel* textLabel() const { return text_; }
    QCheckBox* checkBox() const { return check_; }
    QPushButton* okButton() const { return ok_; }
    QPushButton* cancelButton() const { return cancel_; }
    QPushButton* helpButton() const { return help_; }

public slots:
    void reject() override;
    void ShowHint();

private:
    void Fill(const QString& text, bool yesNoButtons);

    Prompter& prompter_;
    QLabel* text_;
    QCheckBox* check_;
    QPushButton* ok_;
    QPushButton* cancel_;
    QPushButton* help_;
    bool cancelled_ = false;
};
