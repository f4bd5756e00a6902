#pragma once
// The range window of the calendar: picking a first and a last day, then
// either handing the range back (delete mode) or listing the book, or the
// range of it, into the work file and opening that in the text editor
// (output mode). The window shows this state and forwards the user's actions.
#include <QString>
#include <optional>

#include "appointments/apptoutput.h"

class Clock;
class Launcher;
class MessageControl;
class Prompter;

enum class RangeMode { Delete, Output };

class RangeSelection {
public:
    // What the window does after the action button.
    enum class Step { Stay, Today, Close };

    RangeSelection(RangeMode mode, int bookNumber, int today, Prompter& prompter,
                   MessageControl& messages, Launcher& launcher);

    RangeMode Mode() const { return mode_; }
    int BookNumber() const { return bookNumber_; }
    int Today() const { return today_; }
    QString Caption() const;        // "Appointment Book2  Delete"
    QString ActionCaption() const;  // "&Output", or "Delete"
    QString HelpTopic() const;

    // Whether the calendar and the date panels are enabled and the date
    // captions shown: from the start in delete mode, after "Selected Dates"
    // in output mode.
    bool PickingEnabled() const { return picking_; }
    bool EntireBook() const { return entireBook_; }
    void ChooseSelectedDates();
    // Lists the whole book; the picking stays as it is.
    void ChooseEntireBook();

    // A day picked on the calendar: the start, or the end after a start.
    void Pick(int day);
    std::optional<int> Start() const { return start_; }
    std::optional<int> End() const { return end_; }
    QString StartText() const;  // short dates, empty when not chosen
    QString EndText() const;
    const QString& Prompt() const { return prompt_; }

    // The action button.
    Step Act();
    // "&iCalendar File" (output mode): the range, or the whole book, as an
    // iCalendar file under a name the user types.
    Step WriteICalendar();
    // The clock that stamps an iCalendar file; without one, the system's.
    void SetClock(const Clock* clock) { clock_ = clock; }
    // The range chosen in delete mode; nothing when the window was left
    // without one.
    std::optional<DayRange> Chosen() const { return chosen_; }

    static QString NoticeText();

private:
    Step Output();
    std::optional<DayRange> OutputRange() const;
    std::optional<QString> AskICalendarName();

    RangeMode mode_;
    int bookNumber_;
    int today_;
    Prompter& prompter_;
    MessageControl& messages_;
    Launcher& launcher_;
    bool picking_;
    bool entireBook_;
    std::optional<int> start_;
    std::optional<int> end_;
    QString prompt_ = QStringLiteral("Select start date");
    std::optional<DayRange> chosen_;
    const Clock* clock_ = nullptr;
};
