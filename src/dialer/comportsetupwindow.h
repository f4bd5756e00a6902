#pragma once
// The "Com Port Setup" window.
#include <QDialog>

#include "dialer/comportsetup.h"

class QCheckBox;
class QLineEdit;
class QRadioButton;

class ComPortSetupWindow : public QDialog {
    Q_OBJECT
public:
    ComPortSetupWindow(AppContext& ctx, QWidget* anchor);

    void Fill(const ComPortChoice& choice);
    ComPortChoice Choice() const;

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
};
