#pragma once
// The "Vokari Options" window over the Options logic.
#include <QDialog>
#include <array>
#include <optional>

#include "extras/options.h"

class QCheckBox;
class QLineEdit;
class QPushButton;
class QRadioButton;
struct ColourState;

class OptionsWindow : public QDialog {
    Q_OBJECT
public:
    // `anchor` is the main window: the options are centred on the screen
    // unless it is minimized.
    OptionsWindow(Options& options, const ColourState& colours, QWidget* anchor);

    // Fills the controls and places the window; `clockRow` is the world
    // clock's request to edit a place.
    void Prepare(std::optional<int> clockRow = std::nullopt);
    // Prepares and shows the window modally; true when "&Set" closed it.
    bool Open(std::optional<int> clockRow = std::nullopt);

    // The controls, for the tests.
    QLineEdit* titleBox(int log) const { return titles_.at(log - 1); }
    QRadioButton* normalButton(int log) const { return normal_.at(log - 1); }
    QRadioButton* extendedButton(int log) const { return extended_.at(log - 1); }
    QRadioButton* beepOnButton() const { return beepOn_; }
    QRadioButton* beepOffButton() const { return beepOff_; }
    QLineEdit* beepSecondsBox() const { return beepSeconds_; }
    QLineEdit* redialDelayBox() const { return redialDelay_; }
    QRadioButton* apptBookButton(int book) const { return apptBooks_.at(book - 1); }
    QCheckBox* maximizeBox() const { return maximize_; }
    QCheckBox* stayOnTopBox() const { return stayOnTop_; }
    QCheckBox* logSecondsBox() const { return logSeconds_; }
    QCheckBox* callTimerOffBox() const { return callTimerOff_; }
    QCheckBox* sortLogsBox() const { return sortLogs_; }
    QCheckBox* noKeypadBox() const { return noKeypad_; }
    QCheckBox* callingCardBox() const { return callingCard_; }
    QCheckBox* bothDialersBox() const { return bothDialers_; }
    QPushButton* envelopeButton() const { return envelope_; }
    QPushButton* worldClockButton() const { return worldClock_; }
    QPushButton* resetButton() const { return reset_; }
    QPushButton* helpButton() const { return help_; }
    QPushButton* cancelButton() const { return cancel_; }
    QPushButton* setButton() const { return set_; }

    // The controls as they stand.
    OptionsChoice Choice() const;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void Fill(const OptionsChoice& choice);
    void LogModeClicked(int log, bool extended);
    void BackToWindow();
    void Set();

    Options& options_;
    const ColourState& colours_;
    QWidget* anchor_;
    bool filling_ = false;
    std::array<QLineEdit*, 4> titles_{};
    std::array<QRadioButton*, 4> normal_{};
    std::array<QRadioButton*, 4> extended_{};
    QRadioButton* beepOn_ = nullptr;
    QRadioButton* beepOff_ = nullptr;
    QLineEdit* beepSeconds_ = nullptr;
    QLineEdit* redialDelay_ = nullptr;
    std::array<QRadioButton*, 3> apptBooks_{};
    QCheckBox* maximize_ = nullptr;
    QCheckBox* stayOnTop_ = nullptr;
    QCheckBox* logSeconds_ = nullptr;
    QCheckBox* callTimerOff_ = nullptr;
    QCheckBox* sortLogs_ = nullptr;
    QCheckBox* noKeypad_ = nullptr;
    QCheckBox* callingCard_ = nullptr;
    QCheckBox* bothDialers_ = nullptr;
    QPushButton* envelope_ = nullptr;
    QPushButton* worldClock_ = nullptr;
    QPushButton* reset_ = nullptr;
    QPushButton* help_ = nullptr;
    QPushButton* cancel_ = nullptr;
    QPushButton* set_ = nullptr;
};
