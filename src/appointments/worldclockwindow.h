#pragma once
// The "World Clock" window: Greenwich and five places as running clocks, the
// "24 hr" / "12 hr" choice, a spin control that shifts all six clocks by an
// hour, "&Reset", "Exit" and "&Help". Not modal.
#include <QDialog>
#include <array>
#include <functional>

#include "appointments/worldclock.h"

class Panel3D;
class QPushButton;
class QRadioButton;
class SpinButton;
class TimeOfDayDisplay;
struct AppContext;

class WorldClockWindow : public QDialog {
    Q_OBJECT
public:
    static constexpr int kOffsetXTwips = 60;
    static constexpr int kOffsetYTwips = 350;
    inline static const QString kGreenwichCaption = QStringLiteral("London (GMT)");

    WorldClockWindow(AppContext& ctx, QWidget* anchor);

    // What opening does: places the window, computes the six offsets and
    // takes the display mode from the system's time format.
    void Load();
    // "&Reset": the offsets computed again from the settings.
    void Reset();
    // The spin control: every clock moves by `hours`, nothing is stored.
    void Shift(int hours);
    void SetMode24(bool on);

    // A click on the panel of clock i (0 = Greenwich).
    std::function<void(int index)> onPlaceClicked;

    TimeOfDayDisplay* clock(int index) const { return clocks_.at(index); }
    Panel3D* panel(int index) const { return panels_.at(index); }
    QRadioButton* mode24Button() const { return mode24_; }
    QRadioButton* mode12Button() const { return mode12_; }
    SpinButton* spin() const { return spin_; }
    QPushButton* resetButton() const { return reset_; }
    QPushButton* exitButton() const { return exit_; }
    QPushButton* helpButton() const { return help_; }

private:
    AppContext& ctx_;
    QWidget* anchor_;
    std::array<TimeOfDayDisplay*, kWorldClocks> clocks_{};
    std::array<Panel3D*, kWorldClocks> panels_{};
    QRadioButton* mode24_ = nullptr;
    QRadioButton* mode12_ = nullptr;
    SpinButton* spin_ = nullptr;
    QPushButton* reset_ = nullptr;
    QPushButton* exit_ = nullptr;
    QPushButton* help_ = nullptr;
};
