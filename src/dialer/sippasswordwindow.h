#pragma once
// Asks for the SIP password with its characters hidden.
#include "dialer/sippassword.h"

class QWidget;

class SipPasswordWindow : public SipPasswordView {
public:
    explicit SipPasswordWindow(QWidget* anchor) : anchor_(anchor) {}
    std::optional<QString> AskPassword(const QString& account) override;

private:
    QWidget* anchor_;
};
