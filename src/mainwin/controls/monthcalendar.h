#pragma once
// A month calendar whose date-change event behaves alike for the program and
// for the user: SetSelectedDate raises DateChanged before it returns, even when
// the date does not change, just as a click on the already selected day does.
// The windows rely on this: setting the date runs their day-change handling,
// and the range window accepts the same day picked twice as start and end.
#include <QCalendarWidget>
#include <QDate>
#include <QMap>

class QAbstractItemView;

class MonthCalendar : public QCalendarWidget {
    Q_OBJECT
public:
    // Looks of one day of the shown month.
    enum Marking { kNormal = 1, kWeekend = 2, kEntry = 3 };

    explicit MonthCalendar(QWidget* parent = nullptr);

    QDate SelectedDate() const { return selectedDate(); }
    // Selects the date (shows its month) and raises DateChanged once, before
    // returning. An invalid date is ignored; one outside the allowed range is
    // clamped by the calendar.
    void SetSelectedDate(QDate date);
    // The main window's "reset" key.
    void ResetToToday(QDate today) { SetSelectedDate(today); }

    int DisplayedYear() const { return yearShown(); }
    int DisplayedMonth() const { return monthShown(); }
    int DaysInDisplayedMonth() const;

    // 1 = Sunday, 2 = Monday; any other value starts the week on Sunday.
    void SetFirstDayOfWeek(int day);
    // 1 or 2, as it is shown (a value other than 1 or 2 reads back as 1).
    int FirstDayOfWeek() const;

    // Marks one day (1..DaysInDisplayedMonth) of the displayed month; other
    // days are ignored, as is a marking other than 1, 2 or 3 (drawn normal).
    void SetDayMarking(int dayOfMonth, int marking);
    // The marking of a day of the displayed month; 1 for an unmarked day.
    int DayMarking(int dayOfMonth) const;
    void ClearMarkings();

    static QTextCharFormat FormatForMarking(int marking);

signals:
    void DateChanged(QDate date);
    // The user paged to another month (or a new date lies in another month).
    // The markings are per date, so a window that marks the displayed month
    // does it again here.
    void DisplayedMonthChanged(int year, int month);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void OnSelectionChanged();
    // The day grid takes the focus, so it carries the name and the date.
    void NameSelectedDate();
    void OnClicked(QDate date);

    QAbstractItemView* view_ = nullptr;
    QMap<QDate, int> markings_;
    bool settingDate_ = false;
    // A click on the day already selected changes nothing in the calendar, so
    // it has to be told apart from the click that changed the selection.
    bool changedSincePress_ = false;
};
