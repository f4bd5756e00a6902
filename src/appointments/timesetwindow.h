#pragma once
// The time-setting window ("Set Alarm" / "Set System Time"): three two-digit
// fields with a spin control each, reset buttons for minutes and seconds, the
// AM/PM marker, "&Set", "&Cancel", "&Help". The logic is TimeSetting's.
#include <QDialog>
#include <array>

#include "appointments/timesetting.h"

class QLabel;
class QPushButton;
class SpinButton;
struct AppContext;

class TimeSetWindow : public QDialog {
    Q_OBJECT
public:
    // Offset from the main window's top-left corner, in twips.
    static constexpr int kOffsetXTwips = 353;
    static constexpr int kOffsetYTwips = 1120;

    TimeSetWindow(AppContext& ctx, QWidget* anchor);

    // Fills the window for the tag and places it, without showing it.
    void Prepare(const QString& tag, bool playFile = false);
    // Prepares and shows the window modally; true when "&Set" closed it.
    bool Open(const QString& tag, bool playFile = false);

    TimeSetting& setting() { return setting_; }
    QLabel* field(int index) const { return fields_.at(index); }
    SpinButton* spin(int index) const { return spins_.at(index); }
    // The reset buttons of minutes (1) and seconds (2).
    QPushButton* resetButton(int index) const { return index == 1 ? resetMinutes_ : resetSeconds_; }
    QLabel* amPmLabel() const { return amPm_; }
    QPushButton* setButton() const { return set_; }
    QPushButton* cancelButton() const { return cancel_; }
    QPushButton* helpButton() const { return help_; }

private:
    void Show();
    void Set();

    AppContext& ctx_;
    QWidget* anchor_;
    TimeSetting setting_;
    std::array<QLabel*, 3> fields_{};
    std::array<SpinButton*, 3> spins_{};
    QPushButton* resetMinutes_ = nullptr;
    QPushButton* resetSeconds_ = nullptr;
    QLabel* amPm_ = nullptr;
    QPushButton* set_ = nullptr;
    QPushButton* cancel_ = nullptr;
    QPushButton* help_ = nullptr;
};
