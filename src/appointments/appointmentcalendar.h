#pragma once
// The calendar window's work: one appointment book shown a day at a time on
// a month calendar, the insert buttons, the other books, deleting a day, a
// range or everything, output to the text editor, searching and counting.
// It owns the order of steps, the messages and the book; the window reaches
// it through CalendarView and forwards every action of the user here.
#include <QDate>
#include <QString>
#include <vector>

#include "appointments/appointmentbook.h"
#include "appointments/apptsearch.h"

struct AppContext;
class Clipboard;
class Launcher;
class MessageControl;
class RangeSelection;

// What the calendar needs of its window. The day text goes in and out with
// LF line breaks, and caret positions count in that text.
struct CalendarView {
    virtual ~CalendarView() = default;
    virtual void SetCaption(const QString& caption) = 0;
    // Moves the calendar to the day without raising its day change; the
    // calendar runs the day change itself.
    virtual void SelectDay(int day) = 0;
    // The 1st of the month the calendar shows.
    virtual QDate DisplayedMonth() const = 0;
    // The looks of days 1..n of the displayed month (index 0 = the 1st).
    virtual void SetMarkings(const std::vector<int>& markings) = 0;
    virtual void SetFirstDayOfWeek(int day) = 0;
    virtual void SetDatePanel(const QString& text) = 0;
    // 24 hours without the AM/PM marker, else 12 hours with it.
    virtual void SetClockMode(bool twentyFourHour) = 0;
    virtual void SetInsertEnabled(int index, bool enabled) = 0;
    virtual QString DayText() const = 0;
    virtual void SetDayText(const QString& text) = 0;
    virtual qsizetype Caret() const = 0;
    virtual void SetCaret(qsizetype position) = 0;
    virtual void SelectText(qsizetype start, qsizetype length) = 0;
    virtual void FocusText() = 0;
    // Shows the range window for `selection` modally.
    virtual void RunRangeWindow(RangeSelection& selection) = 0;
};

class AppointmentCalendar {
public:
    enum InsertButton { kPrintTime = 0, kPrintName = 1, kPrintPhone = 2, kPrintAddress = 3 };

    AppointmentCalendar(AppContext& ctx, CalendarView& view, Clipboard& clipboard,
                        MessageControl& messages, Launcher& launcher);

    static QString HelpTopic() { return QStringLiteral("Calendar"); }

    // Shows the default book at today's date.
    void Open();
    // The calendar's date-change event: stores the shown day and shows `day`.
    void DayChanged(int day);
    // The user paged to another month.
    void MonthShown();
    // Each change the user makes to the day text.
    void Typed(const QString& dayText);

    void Insert(int button);
    void GoToToday();
    void OpenBook(int bookNumber);
    // 1 = Sunday, 2 = Monday; shared with the main window's calendar.
    void StartWeekOn(int firstDay);
    void DeleteSingleDay();
    void DeleteRangeOfDates();
    void DeleteAllEntries();
    void OutputBookEntries();
    // Adds the events of an iCalendar file the user names to their days.
    void ImportICalendar();
    void Find();
    void Again();
    void Status();
    // Keeps the first day of the week in settings record 2 and saves the
    // book. False when the book could not be saved: the window then stays
    // open, so that nothing typed is lost.
    bool Close();

    bool IsLoading() const { return loading_; }
    bool IsClosed() const { return closed_; }
    int TodayDay() const { return today_; }
    int FirstDayOfWeek() const { return firstDay_; }
    const AppointmentBook& Book() const { return book_; }
    const ApptSearch& Search() const { return search_; }

private:
    void GoToDay(int day);
    // The view's text into the book, and the book's text back into the view.
    void Push();
    void ShowBox();
    void MarkDays();
    QString InsertText(int button) const;
    QString BookText() const { return QString::number(book_.BookNumber()); }
    QString NoEntriesText() const;
    bool AskDelete(const QString& question);
    // Saves and reloads the book; false when there is no file (after saying so).
    bool ReloadWithFile();

    AppContext& ctx_;
    CalendarView& view_;
    Clipboard& clipboard_;
    MessageControl& messages_;
    Launcher& launcher_;
    AppointmentBook book_;
    ApptSearch search_;
    bool loading_ = false;
    bool closed_ = false;
    int today_ = 0;
    int firstDay_ = 1;
    QString importName_ = QStringLiteral("Import.ics");
};
