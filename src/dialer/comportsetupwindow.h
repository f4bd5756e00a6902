#pragma once
// The "Com Port Setup" window.
#include <QDialog>
#include <functional>

#include "dialer/comportsetup.h"

class QCheckBox;
class QComboBox;
class QLineEdit;
class QRadioButton;

class ComPortSetupWindow : public QDialog {
    Q_OBJECT
public:
    ComPortSetupWindow(AppContext& ctx, QWidget* anchor);

    void Fill(const ComPortChoice& choice);
    ComPortChoice Choice() const;

    // Keeps the SIP password typed into the window (never in a file); false
    // when it could not be kept, the window then stays open. While unset the
    // password box is disabled.
    void SetPasswordKeeper(
        std::function<bool(const QString& account, const QString& password)> keep);

private:
    void Set();

    AppContext& ctx_;
    QRadioButton* ports_[4] = {};
    QRadioButton* noModem_ = nullptr;
    QRadioButton* tone_ = nullptr;
    QRadioButton* pulse_ = nullptr;
    QLineEdit* preModem_ = nullptr;
    QLineEdit* postModem_ = nullptr;
    QLineEdit* prefix_ = nullptr;
    QLineEdit* volumeLo_ = nullptr;
    QLineEdit* volumeHi_ = nullptr;
    QRadioButton* sip_ = nullptr;
    QLineEdit* sipAccount_ = nullptr;
    QLineEdit* sipDomain_ = nullptr;
    QComboBox* sipTransport_ = nullptr;
    QLineEdit* sipPassword_ = nullptr;
    std::function<bool(const QString&, const QString&)> keepPassword_;
};
