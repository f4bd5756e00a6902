/*
 * Keeps the state of a range choice and turns it into a range handed back for deletion, a listing
 * opened in the editor, or an iCalendar file. Picks fill in the start and end, and both actions
 * refuse to go on while picking is enabled and either is missing. The two output paths share the
 * same rule for what range applies. Problems met here are told to the user through the prompter,
 * so the caller gets only the step the window takes next.
 */
#include "appointments/rangeselection.h"

#include <QDateTime>

#include "appointments/daynumber.h"
#include "appointments/icalendarfile.h"
#include "base/messagecontrol.h"
#include "platform/clock.h"
#include "platform/datafile.h"
#include "platform/files.h"
#include "platform/launcher.h"
#include "platform/prompter.h"

// Output mode starts with the whole book and picking off, delete mode with picking on and no
// whole-book choice. The prompter, messages and launcher are kept by reference and must outlive
// this object.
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

// Dates picked earlier are kept, so going to the entire book and back does not lose them.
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
    // A pick after a complete range starts a new one: picks 100, 120, 130 leave 130 as the start
    // with no end.
    if (!start_ || end_) {
        start_ = day;
        end_.reset();
        prompt_ = QStringLiteral("Select End Date");
        return;
    }
    end_ = day;
    prompt_ = QStringLiteral("Select Start Date");
    // The same day twice is a valid one-day range. An end before the start, such as 120 then 110,
    // drops both dates, and the prompt set above already asks for a start again.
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
        // Both dates are set here: nothing turns picking off in delete mode, so the check above
        // has covered them. Pick() has seen to it that the start is not after the end.
        chosen_ = DayRange{*start_, *end_};
        return Step::Close;
    }
    return Output();
}

std::optional<DayRange> RangeSelection::OutputRange() const {
    // No range stands for the whole book, which wins over dates still held from an earlier pick.
    if (entireBook_ || !start_ || !end_) return std::nullopt;
    return DayRange{*start_, *end_};
}

RangeSelection::Step RangeSelection::Output() {
    switch (WriteApptOutput(bookNumber_, OutputRange(), prompter_)) {
        case OutputResult::Written:
            break;
        case OutputResult::NoEntries:
            return Step::Close;
        case OutputResult::NothingInRange:
        case OutputResult::Failed:
            return Step::Stay;
    }
    // By now the work file is written; staying here only skips opening it.
    if (messages_.ShowMessage(NoticeText(), MessageNo::kApptsToNotepad)) return Step::Stay;
    QString error;
    // A failure to open the editor is reported, but the step is still Today because the listing
    // exists.
    if (!launcher_.OpenInEditor(kOutputFile, &error)) prompter_.Refuse(error);
    return Step::Today;
}

std::optional<QString> RangeSelection::AskICalendarName() {
    const std::optional<QString> answer = prompter_.AskText(
        QStringLiteral("Enter iCalendar file name"),
        QStringLiteral("ApptBk") + QString::number(bookNumber_) + QStringLiteral(".ics"));
    // No answer and a blank one are treated alike: the export ends without a message.
    QString name = answer.value_or(QString()).trimmed();
    if (name.isEmpty()) return std::nullopt;
    // "team" becomes "team.ics", while "team.txt" is refused below. The suffix is added first so
    // that the later checks, above all the one for an existing file, see the final name.
    if (!name.contains(u'.')) name += QStringLiteral(".ics");
    // The format goes by the name, so that a calendar program knows the file.
    if (!name.endsWith(QStringLiteral(".ics"), Qt::CaseInsensitive)) {
        prompter_.Refuse(QStringLiteral("An iCalendar file name ends in .ics: ") + Excerpt(name));
        return std::nullopt;
    }
    if (!IsBareFileName(name)) {
        prompter_.Refuse(NotBareFileNameText(name, QStringLiteral("file")));
        return std::nullopt;
    }
    if (FileExists(name) &&
        prompter_.Ask(QStringLiteral("File ") + Excerpt(name) +
                          QStringLiteral(" already exists.\r\rOK to replace it?"),
                      Prompter::Buttons::YesNo, Prompter::Icon::Question,
                      Prompter::Answer::No) != Prompter::Answer::Yes)
        return std::nullopt;
    return name;
}

RangeSelection::Step RangeSelection::WriteICalendar() {
    if (picking_ && !(start_ && end_)) {
        prompter_.Inform(QStringLiteral("You have not selected start and end dates"));
        return Step::Stay;
    }
    QString book;
    // Written means here that the book was read into `book`; no file has been made yet.
    switch (ReadBookForOutput(bookNumber_, &book, prompter_)) {
        case OutputResult::Written:
            break;
        case OutputResult::NoEntries:
            return Step::Close;
        case OutputResult::NothingInRange:
        case OutputResult::Failed:
            return Step::Stay;
    }
    const QDateTime now = clock_ ? clock_->Now() : QDateTime::currentDateTime();
    // Built before the name is asked for, so the user is not made to type one, or agree to replace
    // a file, when the range holds nothing.
    const std::optional<ICalendarExport> ics =
        BuildICalendar(book, OutputRange(), bookNumber_, now);
    if (!ics) {
        prompter_.Inform(QStringLiteral("There are no entries in the selected range"));
        return Step::Stay;
    }
    const std::optional<QString> name = AskICalendarName();
    if (!name) return Step::Stay;
    QString why;
    if (!WriteFileAtomically(*name, ics->bytes, &why)) {
        prompter_.Refuse(QStringLiteral("Unable to write %1: %2").arg(Excerpt(*name), why));
        return Step::Stay;
    }
    // The file name is filled in last, so a percent sign in it is not taken for a place marker by
    // a later arg().
    prompter_.Inform(QStringLiteral("%1 day(s) of Book%2 written to %3")
                         .arg(ics->days)
                         .arg(bookNumber_)
                         .arg(Excerpt(*name)));
    return Step::Today;
}
