#include "appointments/rangeselection.h"

#include "appointments/daynumber.h"
#include "base/messagecontrol.h"
#include "platform/launcher.h"
#include "platform/prompter.h"

RangeSelection::RangeSelection(RangeMode mode, int bookNumber, int today, Prompter& prompter,
                               MessageControl& messages, Launcher& launcher)
    : mode_(mode),
      bookNumber_(bookNumber),
      today_(today),
      prompter_(prompter),
      messages_(messages),
      launcher_(launcher),
      picking_(mode == RangeMode::Delete),
      entireBook_(mode == RangeMode::Output) {}

QString RangeSelection::Caption() const {
    return QStringLiteral("Appointment Book") + QString::number(bookNumber_) +
           (mode_ == RangeMode::Delete ? QStringLiteral("  Delete") : QStringLiteral("  Output"));
}

QString RangeSelection::ActionCaption() const {
    return mode_ == RangeMode::Delete ? QStringLiteral("Delete") : QStringLiteral("&Output");
}

QString RangeSelection::HelpTopic() const {
    return mode_ == RangeMode::Delete ? QStringLiteral("Select Delete Range")
                                      : QStringLiteral("Calendar");
}

QString RangeSelection::NoticeText() {
    return QStringLiteral(
        "The text will be placed into the Notepad Editor.  From here it may be printed, saved "
        "to another file, or otherwise manipulated.");
}

void RangeSelection::ChooseSelectedDates() {
    picking_ = true;
    entireBook_ = false;
}

void RangeSelection::ChooseEntireBook() {
    entireBook_ = true;
}

QString RangeSelection::StartText() const {
    return start_ ? ShortDate(*start_) : QString();
}

QString RangeSelection::EndText() const {
    return end_ ? ShortDate(*end_) : QString();
}

void RangeSelection::Pick(int day) {
    if (!picking_) return;
    if (!start_ || end_) {
        start_ = day;
        end_.reset();
        prompt_ = QStringLiteral("Select End Date");
        return;
    }
    end_ = day;
    prompt_ = QStringLiteral("Select Start Date");
    if (*start_ > *end_) {
        prompter_.Inform(QStringLiteral("End Date cannot be before Start Date"));
        start_.reset();
        end_.reset();
    }
}

RangeSelection::Step RangeSelection::Act() {
    if (picking_ && !(start_ && end_)) {
        prompter_.Inform(QStringLiteral("You have not selected start and end dates"));
        return Step::Stay;
    }
    if (mode_ == RangeMode::Delete) {
        chosen_ = DayRange{*start_, *end_};
        return Step::Close;
    }
    return Output();
}

RangeSelection::Step RangeSelection::Output() {
    std::optional<DayRange> range;
    if (!entireBook_) range = DayRange{*start_, *end_};
    switch (WriteApptOutput(bookNumber_, range, prompter_)) {
        case OutputResult::Written:
            break;
        case OutputResult::NoEntries:
            return Step::Close;
        case OutputResult::NothingInRange:
        case OutputResult::Failed:
            return Step::Stay;
    }
    if (messages_.ShowMessage(NoticeText(), MessageNo::kApptsToNotepad)) return Step::Stay;
    QString error;
    if (!launcher_.OpenInEditor(kOutputFile, &error)) prompter_.Refuse(error);
    return Step::Today;
}
