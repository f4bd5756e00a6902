#pragma once
// The main window: it shows the core's MainWindowState and forwards the
// user's actions to the keypad model and to the handlers of the menus.
#include <QMainWindow>
#include <array>
#include <functional>
#include <vector>

#include "mainwin/keypad.h"
#include "mainwin/mainmenu.h"

struct AppContext;
class MonthCalendar;
class NumberBox;
class Panel3D;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QStackedWidget;
class QTimer;
class SpeedDialPanel;
class SpinButton;

class MainWindow : public QMainWindow {
    Q_OBJECT
public:
    explicit MainWindow(AppContext& ctx, QWidget* parent = nullptr);
    ~MainWindow() override;

    Keypad& keypad() { return keypad_; }
    MainMenu& menu() { return *menu_; }

    // Asked on every close request; false keeps the window open.
    void SetCloseHandler(std::function<bool()> handler) { closeHandler_ = std::move(handler); }
    // Asked when the window comes back to its normal state (the password lock).
    void SetRestoreHandler(std::function<void()> handler) { restoreHandler_ = std::move(handler); }
    // The 500 ms modem reply poll.
    void SetReplyPoll(std::function<void()> poll) { replyPoll_ = std::move(poll); }

    // Handlers of the window's own controls; a control without one is disabled.
    std::function<void()> onPasswordLabel;   // double-click on the password label
    std::function<void()> onModemStatus;     // double-click on the modem status line
    std::function<void()> onDatePanel;       // click on the date panel
    std::function<void()> onTimePanel;       // click on the time panel
    std::function<void()> onAlarmIndicator;  // double-click on the alarm picture
    std::function<void(bool)> onCardBox;     // the Calling Card box clicked
    std::function<void(int)> onSpeedButton;  // speed-dial button 0..23
    std::function<void(int)> onSpeedEdit;    // "&Edit 1" / "Edi&t 2"
    std::function<void()> onMoreDialers;     // "&More"
    std::function<void(int)> onPrevNext;     // +1 next, -1 previous
    std::function<void()> onNameBox;         // double-click on the name box
    std::function<void()> onAlarmCheck;      // first step of every clock tick
    std::function<void()> onCalendarBuilt;   // the month calendar made, on its first showing

    // Shows the state held in the context.
    void Refresh();
    void FocusNumber();
    // Sets the narrow or wide width and centres the window on its screen.
    void ApplyWidth();

protected:
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* BuildKeypadSide();
    QWidget* BuildStatusSide();
    void BuildCalendarPage();
    void ShowKeypadOrCalendar(bool calendar);
    // Fixes the window to the size of what it shows.
    void FitSize();
    void ApplyStayOnTop();
    void NameElapsedTime();
    // Tab follows the layout: keypad side top to bottom, then the speed dialers.
    void ApplyTabOrder();

    AppContext& ctx_;
    Keypad keypad_;
    MainMenu* menu_ = nullptr;
    std::function<bool()> closeHandler_;
    std::function<void()> restoreHandler_;
    std::function<void()> replyPoll_;

    QLineEdit* nameBox_ = nullptr;
    NumberBox* numberBox_ = nullptr;
    QComboBox* phoneList_ = nullptr;
    QLabel* bookLabel_ = nullptr;
    std::array<QPushButton*, 12> digitKeys_{};
    QPushButton* clrKey_ = nullptr;
    QPushButton* dialKey_ = nullptr;
    QPushButton* startStopKey_ = nullptr;
    QStackedWidget* keypadOrCalendar_ = nullptr;
    QWidget* keypadPage_ = nullptr;
    QWidget* calendarPage_ = nullptr;  // built when first shown
    MonthCalendar* calendar_ = nullptr;
    QWidget* toneKeypadPanel_ = nullptr;
    QPushButton* doneKey_ = nullptr;
    QPushButton* calendarReset_ = nullptr;
    Panel3D* callStatus_ = nullptr;
    Panel3D* modemStatus_ = nullptr;
    Panel3D* elapsed_ = nullptr;
    Panel3D* datePanel_ = nullptr;
    Panel3D* timePanel_ = nullptr;
    QLabel* passwordLabel_ = nullptr;
    QLabel* timerOffLabel_ = nullptr;
    QCheckBox* cardBox_ = nullptr;
    QLabel* cardActive_ = nullptr;
    QLabel* prevNextLabel_ = nullptr;
    SpinButton* prevNext_ = nullptr;
    QLabel* alarmIndicator_ = nullptr;
    QLabel* alarmTime_ = nullptr;
    QLabel* remarksLine_ = nullptr;
    SpeedDialPanel* dialer1_ = nullptr;
    SpeedDialPanel* dialer2_ = nullptr;
    QPushButton* edit1_ = nullptr;
    QPushButton* edit2_ = nullptr;
    QPushButton* more_ = nullptr;
    QTimer* replyTimer_ = nullptr;
    QTimer* clockTimer_ = nullptr;
    bool refreshing_ = false;
    QString elapsedNamed_;  // the elapsed time the screen reader was last given
};
