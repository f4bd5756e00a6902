#pragma once
// The range window of the calendar: a calendar to pick the first and the last
// day, the two dates and a prompt, the choice between the selected dates and
// the entire book (output only), and the action button. It shows the state
// of its RangeSelection and forwards the user's actions to it.
#include <QDialog>
#include <functional>

#include "appointments/rangeselection.h"

class MonthCalendar;
class Panel3D;
class QGroupBox;
class QLabel;
class QPushButton;
class QRadioButton;

class RangeWindow : public QDialog {
    Q_OBJECT
public:
    RangeWindow(RangeSelection& selection, std::function<void(const QString&)> showHelp,
                QWidget* parent = nullptr);

    MonthCalendar* calendar() const { return calendar_; }
    Panel3D* startPanel() const { return start_; }
    Panel3D* endPanel() const { return end_; }
    Panel3D* promptPanel() const { return prompt_; }
    QLabel* startCaption() const { return startCaption_; }
    QLabel* endCaption() const { return endCaption_; }
    QGroupBox* outputFrame() const { return frame_; }
    QRadioButton* selectedDatesButton() const { return selectedDates_; }
    QRadioButton* entireBookButton() const { return entireBook_; }
    QPushButton* actionButton() const { return action_; }
    // Output mode only: the range as an iCalendar file.
    QPushButton* icalendarButton() const { return icalendar_; }
    QPushButton* exitButton() const { return exit_; }
    QPushButton* helpButton() const { return help_; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    void Refresh();
    void Act();
    void Follow(RangeSelection::Step step);
    // Back to today without taking it for a picked day.
    void ShowToday();

    RangeSelection& selection_;
    std::function<void(const QString&)> showHelp_;
    MonthCalendar* calendar_;
    Panel3D* start_;
    Panel3D* end_;
    Panel3D* prompt_;
    QLabel* startCaption_;
    QLabel* endCaption_;
    QGroupBox* frame_;
    QRadioButton* selectedDates_;
    QRadioButton* entireBook_;
    QPushButton* action_;
    QPushButton* icalendar_;
    QPushButton* exit_;
    QPushButton* help_;
    bool moving_ = false;
};
