#pragma once
// The calendar window: a month calendar, the shown day's text, the date
// panel, a running clock, the four insert buttons, "&Today" and "E&xit", and
// the menus of the book. It shows what its AppointmentCalendar decides and
// forwards every action there; closing it goes through the calendar, which
// saves the book (and may keep the window open when that fails).
#include <QMainWindow>
#include <array>
#include <functional>
#include <memory>

#include "appointments/appointmentcalendar.h"

class MonthCalendar;
class Panel3D;
class QAction;
class QPlainTextEdit;
class QPushButton;
class TimeOfDayDisplay;

class CalendarWindow : public QMainWindow, public CalendarView {
    Q_OBJECT
public:
    explicit CalendarWindow(QWidget* parent = nullptr);
    ~CalendarWindow() override;

    // Hands the window its calendar, which it owns from now on. Help opens
    // the topic through `showHelp`; without it Help is disabled.
    void Bind(std::unique_ptr<AppointmentCalendar> calendar,
              std::function<void(const QString&)> showHelp);
    AppointmentCalendar* Calendar() const { return calendar_.get(); }
    // Dresses this window at once, and each range window it opens, in the
    // program's colours; what they are is the composition's business.
    void SetColourHook(std::function<void(QWidget*)> colour);
    // Centred across the screen, 350 twips below the top of `mainWindow`.
    void Place(const QWidget* mainWindow);

    // CalendarView
    void SetCaption(const QString& caption) override;
    void SelectDay(int day) override;
    QDate DisplayedMonth() const override;
    void SetMarkings(const std::vector<int>& markings) override;
    void SetFirstDayOfWeek(int day) override;
    void SetDatePanel(const QString& text) override;
    void SetClockMode(bool twentyFourHour) override;
    void SetInsertEnabled(int index, bool enabled) override;
    QString DayText() const override;
    void SetDayText(const QString& text) override;
    qsizetype Caret() const override;
    void SetCaret(qsizetype position) override;
    void SelectText(qsizetype start, qsizetype length) override;
    void FocusText() override;
    void RunRangeWindow(RangeSelection& selection) override;

    MonthCalendar* calendar() const { return month_; }
    QPlainTextEdit* dayText() const { return dayText_; }
    Panel3D* datePanel() const { return datePanel_; }
    TimeOfDayDisplay* clock() const { return clock_; }
    QPushButton* insertButton(int index) const { return insert_[static_cast<size_t>(index)]; }
    QPushButton* todayButton() const { return today_; }
    QPushButton* exitButton() const { return exit_; }
    // The menu item (or menu-bar command) with exactly this caption.
    QAction* MenuAction(const QString& caption) const;

signals:
    // The window accepted its close; it is deleted soon after.
    void Closed();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void BuildMenus();
    QAction* AddItem(QWidget* menu, const QString& caption, std::function<void()> action);
    void Forward(const std::function<void(AppointmentCalendar&)>& action);

    std::unique_ptr<AppointmentCalendar> calendar_;
    std::function<void(const QString&)> showHelp_;
    std::function<void(QWidget*)> colour_;
    MonthCalendar* month_ = nullptr;
    QPlainTextEdit* dayText_ = nullptr;
    Panel3D* datePanel_ = nullptr;
    TimeOfDayDisplay* clock_ = nullptr;
    std::array<QPushButton*, 4> insert_{};
    QPushButton* today_ = nullptr;
    QPushButton* exit_ = nullptr;
    QAction* help_ = nullptr;
    bool selecting_ = false;    // the calendar is moved by the program
    bool settingText_ = false;  // the text box is filled by the program
};
