/*
 * Adds to Qt's calendar a date event that is also raised when the date stays the same. Program
 * changes go through SetSelectedDate, user changes through OnSelectionChanged, and clicks on the
 * selected day through OnClicked; two flags keep these paths from reporting one change twice.
 * Markings are stored by full date, while callers give a day of the month on display. Each change
 * of selection also renews the accessible name of the day grid.
 */
#include "mainwin/controls/monthcalendar.h"

#include <QAbstractItemView>
#include <QEvent>
#include <QLocale>
#include <QTextCharFormat>
#include <utility>

#include "platform/accessiblevalue.h"

MonthCalendar::MonthCalendar(QWidget* parent) : QCalendarWidget(parent) {
    setAccessibleName(QStringLiteral("Calendar"));
    setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);
    setGridVisible(true);
    // Weekends get their look from the markings alone, so that marking 1 is
    // plain on every day.
    setWeekdayTextFormat(Qt::Saturday, QTextCharFormat());
    setWeekdayTextFormat(Qt::Sunday, QTextCharFormat());
    SetFirstDayOfWeek(1);

    connect(this, &QCalendarWidget::selectionChanged, this, &MonthCalendar::OnSelectionChanged);
    connect(this, &QCalendarWidget::currentPageChanged, this,
            &MonthCalendar::DisplayedMonthChanged);

    // The name is the one Qt gives its internal grid; should it not be found, the first item view
    // among the children serves instead.
    view_ = findChild<QAbstractItemView*>(QStringLiteral("qt_calendar_calendarview"));
    if (view_ == nullptr) view_ = findChild<QAbstractItemView*>();
    // Without the view, same-day clicks go unreported; everything else works.
    if (view_ != nullptr) {
        // Mouse events of an item view arrive at its viewport, so a filter on the view itself
        // would miss the presses.
        view_->viewport()->installEventFilter(this);
        connect(this, &QCalendarWidget::clicked, this, &MonthCalendar::OnClicked);
    }
    // The keyboard works in the day grid; a screen reader hears the date
    // chosen there, and the calendar's own buttons by what they do.
    const std::pair<const char*, const char*> parts[] = {
        {"qt_calendar_prevmonth", "Previous month"},
        {"qt_calendar_nextmonth", "Next month"},
        {"qt_calendar_yearedit", "Year"},
    };
    for (const auto& [objectName, name] : parts) {
        if (QWidget* part = findChild<QWidget*>(QLatin1String(objectName)))
            part->setAccessibleName(QString::fromLatin1(name));
    }
    // Comes last because it needs both the accessible name and view_.
    NameSelectedDate();
}

void MonthCalendar::NameSelectedDate() {
    if (view_ == nullptr) return;
    // Read afresh on each call, so a name the window sets later is used from the next date change
    // on.
    const QString role = accessibleName();
    const QString date = QLocale().toString(selectedDate(), QLocale::LongFormat);
    SetValueName(view_, role, date);
    if (view_->accessibleDescription() != role) view_->setAccessibleDescription(role);
}

void MonthCalendar::SetSelectedDate(QDate date) {
    if (!date.isValid()) return;
    // Changing the date can run slots that call this method again. Only the outermost call clears
    // the flag, so an inner one can't end the suppression early. It is cleared before DateChanged
    // goes out, so a handler that sets another date starts as an outer call.
    const bool outer = !settingDate_;
    settingDate_ = true;
    setSelectedDate(date);
    if (outer) settingDate_ = false;
    // Sends the date the calendar holds, which differs from the argument when that was clamped.
    emit DateChanged(selectedDate());
}

int MonthCalendar::DaysInDisplayedMonth() const {
    return QDate(yearShown(), monthShown(), 1).daysInMonth();
}

void MonthCalendar::SetFirstDayOfWeek(int day) {
    setFirstDayOfWeek(day == 2 ? Qt::Monday : Qt::Sunday);
}

int MonthCalendar::FirstDayOfWeek() const {
    return firstDayOfWeek() == Qt::Monday ? 2 : 1;
}

QTextCharFormat MonthCalendar::FormatForMarking(int marking) {
    QTextCharFormat format;
    switch (marking) {
        case kWeekend:
            format.setForeground(QColor(0xC0, 0x00, 0x00));
            break;
        case kEntry:
            format.setFontWeight(QFont::Bold);
            format.setForeground(QColor(0x00, 0x00, 0x80));
            format.setBackground(QColor(0xFF, 0xF0, 0x90));
            break;
        default:
            break;
    }
    return format;
}

void MonthCalendar::SetDayMarking(int dayOfMonth, int marking) {
    if (dayOfMonth < 1 || dayOfMonth > DaysInDisplayedMonth()) return;
    const QDate date(yearShown(), monthShown(), dayOfMonth);
    // Reduces unknown values to normal: 7 removes the day's entry just as 1 does.
    const int value = (marking == kWeekend || marking == kEntry) ? marking : kNormal;
    if (value == kNormal) {
        markings_.remove(date);
    } else {
        markings_.insert(date, value);
    }
    // An empty format draws the day like any other.
    setDateTextFormat(date, FormatForMarking(value));
}

int MonthCalendar::DayMarking(int dayOfMonth) const {
    if (dayOfMonth < 1 || dayOfMonth > DaysInDisplayedMonth()) return kNormal;
    return markings_.value(QDate(yearShown(), monthShown(), dayOfMonth), kNormal);
}

void MonthCalendar::ClearMarkings() {
    markings_.clear();
    // To Qt a null date means every date, so this drops the formats of all months, in step with
    // the emptied map.
    setDateTextFormat(QDate(), QTextCharFormat());
}

bool MonthCalendar::eventFilter(QObject* watched, QEvent* event) {
    if (view_ != nullptr && watched == view_->viewport() &&
        event->type() == QEvent::MouseButtonPress) {
        // The filter runs before the grid handles the press, so a selection change caused by this
        // click sets the flag again afterwards.
        changedSincePress_ = false;
    }
    return QCalendarWidget::eventFilter(watched, event);
}

void MonthCalendar::OnSelectionChanged() {
    changedSincePress_ = true;
    NameSelectedDate();
    if (settingDate_) return;  // SetSelectedDate raises the event itself
    emit DateChanged(selectedDate());
}

// With the 5th selected, a click on the 9th raises selectionChanged first, which sets the flag,
// and the click is dropped here. A second click on the 9th changes nothing, the flag stays false
// from the press, and DateChanged is raised here.
void MonthCalendar::OnClicked(QDate date) {
    // The calendar reports every click; a click that changed the selection
    // has been reported already.
    if (changedSincePress_ || date != selectedDate()) return;
    emit DateChanged(date);
}
