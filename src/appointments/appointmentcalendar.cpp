/*
 * Carries out the calendar window's actions by passing text between the view, which shows one day,
 * and the book, which holds them all. The usual path is Push, which copies the box into the book,
 * then a step on the book, then ShowBox, which copies the book's text back. Moves to another day
 * go through GoToDay and DayChanged, which also refresh the markings and the date panel. Actions
 * that need the book's file save the book first and stop if that fails.
 */
#include "appointments/appointmentcalendar.h"

#include <QFileInfo>
#include <algorithm>

#include "appointments/calendarlogic.h"
#include "appointments/daynumber.h"
#include "appointments/daytext.h"
#include "appointments/icalendarimport.h"
#include "appointments/rangeselection.h"
#include "base/appcontext.h"
#include "base/settingsrecords.h"
#include "platform/clipboard.h"
#include "platform/files.h"
#include "platform/prompter.h"

AppointmentCalendar::AppointmentCalendar(AppContext& ctx, CalendarView& view, Clipboard& clipboard,
                                         MessageControl& messages, Launcher& launcher)
    : ctx_(ctx), view_(view), clipboard_(clipboard), messages_(messages), launcher_(launcher) {}

// Runs with loading_ set, so that a DayChanged arriving meanwhile does not push a box the book has
// not filled yet, and ShowBox leaves the focus alone.
void AppointmentCalendar::Open() {
    loading_ = true;
    firstDay_ = ctx_.settings.FirstDayOfWeek;
    view_.SetFirstDayOfWeek(firstDay_);
    view_.SetClockMode(ctx_.Clock24h);
    today_ = DayNumber(ctx_.clock.Now().date());
    view_.SelectDay(today_);
    // Decided once: what the main window holds when the calendar opens.
    const bool haveName = !ctx_.main.nameText.isEmpty();
    // The address button follows the name: without a name both are off, while the phone button
    // looks only at the number.
    view_.SetInsertEnabled(kPrintName, haveName);
    view_.SetInsertEnabled(kPrintAddress, haveName);
    view_.SetInsertEnabled(kPrintPhone, !ctx_.main.numberText.isEmpty());
    view_.SetInsertEnabled(kPrintTime, true);

    // A setting outside 1 to 3 gives the nearest book: 0 opens Book 1, 7 opens Book 3.
    const int bookNumber = std::clamp(ctx_.settings.ApptBook, 1, 3);
    book_.OpenApptBook(bookNumber, today_, ctx_.prompter);
    view_.SetCaption(QStringLiteral("Vokari Appointment Book") + BookText());
    ShowBox();
    MarkDays();
    view_.SetDatePanel(CalendarDateText(today_, book_.BookNumber()));
    loading_ = false;
}

// StoreDay is not given the view, so Push must run before it or the latest typing would not reach
// the book. ShowBox must come after it, since it overwrites the box.
void AppointmentCalendar::DayChanged(int day) {
    if (!loading_) {
        Push();
        book_.StoreDay(day, ctx_.prompter, clipboard_);
        ShowBox();
    }
    MarkDays();
    view_.SetDatePanel(CalendarDateText(day, book_.BookNumber()));
}

// Paging changes only the markings. The shown day and its text stay, so nothing is pushed or
// stored.
void AppointmentCalendar::MonthShown() {
    MarkDays();
}

void AppointmentCalendar::Typed(const QString& dayText) {
    book_.CheckTyping(dayText, ctx_.prompter);
}

// SelectDay raises no day change, so without the direct call the calendar would show the new day
// beside the old day's text.
void AppointmentCalendar::GoToDay(int day) {
    view_.SelectDay(day);
    DayChanged(day);
}

void AppointmentCalendar::Push() {
    book_.SetBoxText(view_.DayText());
}

void AppointmentCalendar::ShowBox() {
    const QString text = ToEditorText(book_.BoxText());
    view_.SetDayText(text);
    // The length is that of the converted text, because caret positions count in what the view
    // holds.
    view_.SetCaret(text.size());
    if (!loading_) view_.FocusText();
}

// Takes the entry days as the book has them at this moment, so callers run it after storing,
// loading or deleting.
void AppointmentCalendar::MarkDays() {
    const QDate first = view_.DisplayedMonth();
    view_.SetMarkings(DayMarkings(DayNumber(first), first.daysInMonth(), book_.EntryDays()));
}

// The text is fetched at each click, although the buttons were enabled at Open: a name changed in
// the main window since then is inserted in its new form.
QString AppointmentCalendar::InsertText(int button) const {
    switch (button) {
        case kPrintTime:
            return TimeWithoutSeconds(SystemTimeText(ctx_.clock.Now().time()));
        case kPrintName:
            return ctx_.main.nameText;
        case kPrintPhone:
            return ctx_.main.numberText;
        case kPrintAddress:
            return AddressText(ctx_.selection.DialRecord);
        default:
            return QString();
    }
}

// Gives the result to both the view and the book, so the two agree without a Push. The caret is
// set after the text because it counts in the new text.
void AppointmentCalendar::Insert(int button) {
    const Insertion r = InsertAtCaret(view_.DayText(), view_.Caret(), InsertText(button));
    view_.SetDayText(r.text);
    view_.SetCaret(r.caret);
    view_.FocusText();
    book_.SetBoxText(r.text);
}

// Reads the clock again, so that a calendar left open past midnight goes to the new day.
void AppointmentCalendar::GoToToday() {
    today_ = DayNumber(ctx_.clock.Now().date());
    GoToDay(today_);
    view_.SetCaret(view_.DayText().size());
    view_.FocusText();
}

void AppointmentCalendar::OpenBook(int bookNumber) {
    Push();
    // A book that could not be saved stays open, so that nothing is lost.
    if (!book_.SaveApptBook(ctx_.prompter, clipboard_)) return;
    today_ = DayNumber(ctx_.clock.Now().date());
    // The book opens at the same day that GoToDay then selects, so the day change stores the new
    // book's own text and brings markings and date panel up to date.
    book_.OpenApptBook(std::clamp(bookNumber, 1, 3), today_, ctx_.prompter);
    view_.SetCaption(QStringLiteral("Vokari Appointment Book") + BookText());
    // The new book's text is in the box before the day change stores it.
    ShowBox();
    GoToDay(today_);
}

// Close writes firstDay_ to the settings record, so the member must follow each change made here.
void AppointmentCalendar::StartWeekOn(int firstDay) {
    firstDay_ = firstDay;
    view_.SetFirstDayOfWeek(firstDay);
    ctx_.settings.FirstDayOfWeek = firstDay;
    ctx_.main.firstDayOfWeek = firstDay;
    ctx_.Refresh();
}

QString AppointmentCalendar::NoEntriesText() const {
    return QStringLiteral("There are no entries in Book") + BookText();
}

// Only Yes gives true; callers delete nothing on another answer.
bool AppointmentCalendar::AskDelete(const QString& question) {
    return ctx_.prompter.Ask(question, Prompter::Buttons::YesNo, Prompter::Icon::Exclamation,
                             Prompter::Answer::No) == Prompter::Answer::Yes;
}

bool AppointmentCalendar::ReloadWithFile() {
    Push();
    const bool saved = book_.SaveAndReload(ctx_.prompter, clipboard_);
    // The box is refreshed after a failed save too, so it shows what the book holds then. HasFile
    // is asked only after the save and so sees the state the save left.
    ShowBox();
    if (!saved) return false;
    if (!book_.HasFile()) {
        ctx_.prompter.Inform(NoEntriesText());
        return false;
    }
    return true;
}

void AppointmentCalendar::DeleteSingleDay() {
    if (!ReloadWithFile()) return;
    if (!AskDelete(QStringLiteral("Are you sure you want to delete ALL entries in Book") +
                   BookText() + QStringLiteral(" for ") + LongDate(book_.ShownDay()) +
                   QStringLiteral(" ?")))
        return;
    view_.SetDayText(QString());
    book_.DeleteDay(ctx_.prompter);
    // GoToToday pushes the box and stores the shown day. Old text still in the box would be stored
    // again, so the box must show the emptied day first.
    ShowBox();
    GoToToday();
}

void AppointmentCalendar::DeleteAllEntries() {
    if (!ReloadWithFile()) return;
    if (!AskDelete(QStringLiteral("Are you sure you want to delete ALL entries in your "
                                  "appointment book") +
                   BookText() + u'?'))
        return;
    view_.SetDayText(QString());
    book_.DeleteAll(ctx_.prompter);
    // Memory follows the file, also when it could not be deleted.
    book_.LoadApptBook(book_.ShownDay(), ctx_.prompter);
    // The shown day stays selected here, so the markings are refreshed directly instead of through
    // a day change.
    ShowBox();
    MarkDays();
}

void AppointmentCalendar::DeleteRangeOfDates() {
    if (!ReloadWithFile()) return;
    RangeSelection selection(RangeMode::Delete, book_.BookNumber(),
                             DayNumber(ctx_.clock.Now().date()), ctx_.prompter, messages_,
                             launcher_);
    // The window is modal, so the choice is final when this returns. No range means there is
    // nothing to delete, and the calendar goes back to today.
    view_.RunRangeWindow(selection);
    const std::optional<DayRange> range = selection.Chosen();
    if (!range) {
        GoToToday();
        return;
    }
    if (!AskDelete(QStringLiteral("Are you sure you want to delete ALL entries in Book") +
                   BookText() + QStringLiteral(" from ") + ShortDate(range->first) +
                   QStringLiteral(" thru ") + ShortDate(range->last) + QStringLiteral(" ?")))
        return;
    book_.LoadApptBook(book_.ShownDay(), ctx_.prompter);
    const bool deleted = book_.DeleteRange(range->first, range->last, ctx_.prompter, clipboard_);
    // The box shows what is left of the shown day before anything stores it.
    ShowBox();
    // After a deletion the day change to today refreshes the markings; after a failure the shown
    // day stays and only the markings are redrawn.
    if (deleted) {
        GoToToday();
    } else {
        MarkDays();
    }
}

void AppointmentCalendar::OutputBookEntries() {
    Push();
    const bool saved = book_.SaveAndReload(ctx_.prompter, clipboard_);
    ShowBox();
    if (!saved) return;
    // A file of zero bytes is treated like a missing one.
    if (!book_.HasFile() || QFileInfo(ResolveFile(book_.FileName())).size() == 0) {
        ctx_.prompter.Inform(NoEntriesText());
        return;
    }
    RangeSelection selection(RangeMode::Output, book_.BookNumber(),
                             DayNumber(ctx_.clock.Now().date()), ctx_.prompter, messages_,
                             launcher_);
    selection.SetClock(&ctx_.clock);
    view_.RunRangeWindow(selection);
    book_.LoadApptBook(book_.ShownDay(), ctx_.prompter);
    ShowBox();
    MarkDays();
}

// Saves first, so that the merge starts from a text that includes the latest typing. The checks up
// to the merge return early, before any event has been added to the book.
void AppointmentCalendar::ImportICalendar() {
    Push();
    const bool saved = book_.SaveAndReload(ctx_.prompter, clipboard_);
    ShowBox();
    if (!saved) return;
    const std::optional<QString> answer =
        ctx_.prompter.AskText(QStringLiteral("Enter iCalendar file name"), importName_);
    if (!answer) return;
    const QString name = answer->trimmed();
    // Only the file named: a wildcard in the answer is part of the name.
    const QString path = ResolveFile(name);
    if (name.isEmpty() || !QFileInfo(path).isFile()) {
        ctx_.prompter.Inform(QStringLiteral("Unable to find file ") + Excerpt(name));
        return;
    }
    // Kept only once the file is known to exist, so a mistyped name is not suggested next time.
    importName_ = name;
    QByteArray bytes;
    QString why;
    // The user's own file, wherever it is; a link to it is fine. A calendar
    // of many years' events stays well below this.
    WholeRead rules;
    rules.followLink = true;
    // 32 times 1,048,576 bytes, that is 33,554,432.
    rules.maxBytes = qint64(32) << 20;
    if (!ReadWholeFile(path, &bytes, &why, rules)) {
        ctx_.prompter.Refuse(QStringLiteral("Unable to read ") + Excerpt(name) +
                             QStringLiteral(": ") + why);
        return;
    }
    const QDateTime now = ctx_.clock.Now();
    ICalendarOptions options;
    options.zone = now.timeZone();
    options.firstDay = DayNumber(now.date());
    // The day before the same date next year: an import on 10 March ends with 9 March. From 29
    // February, addYears gives 28 February, so the last day is the 27th.
    options.lastDay = DayNumber(now.date().addYears(1)) - 1;
    ICalendarRead read;
    {
        // Lives only in this block, so the busy cursor is gone before a message appears.
        BusyCursor busy(ctx_.prompter);
        read = ReadICalendar(bytes, options);
    }
    if (!read.isCalendar) {
        ctx_.prompter.Refuse(Excerpt(name) + QStringLiteral(" is not an iCalendar file."));
        return;
    }
    if (read.events == 0) {
        ctx_.prompter.Inform(Excerpt(name) + QStringLiteral(" holds no events."));
        return;
    }
    // No fuller than the window lets a book grow by typing.
    const BookMerge merge = MergeIntoBook(book_.Text(), read.entries, kTypingWarning);
    // With nothing added, or a text the book did not take, the file is not written.
    if (merge.added > 0 && book_.ReplaceText(merge.text, ctx_.prompter))
        book_.SaveApptBook(ctx_.prompter, clipboard_);
    // Done after the save, which is given the clipboard too, so that the left-out entries are what
    // remains on it.
    if (!merge.leftOut.empty()) clipboard_.SetText(LeftOutText(merge.leftOut));
    ShowBox();
    MarkDays();
    ctx_.prompter.Inform(ImportReport(name, book_.BookNumber(), read, merge));
}

void AppointmentCalendar::Find() {
    if (!search_.AskString(ctx_.prompter)) return;
    Again();
}

void AppointmentCalendar::Again() {
    // NextDay stores the shown day before searching, and needs the box text in the book for that.
    Push();
    const std::optional<int> day = search_.NextDay(book_, ctx_.prompter, clipboard_);
    if (!day) return;
    // The day must be shown before SelectIn runs, because SelectIn looks for the hit in the text
    // the view holds.
    GoToDay(*day);
    // A hit in a header line has nothing to select in the text.
    if (const std::optional<qsizetype> at = search_.SelectIn(view_.DayText()))
        view_.SelectText(*at, search_.String().size());
}

void AppointmentCalendar::Status() {
    Push();
    const int count = book_.CountDays(ctx_.prompter, clipboard_);
    ShowBox();
    ctx_.prompter.Inform(QString::number(count) + QStringLiteral(" day(s) in Book") + BookText() +
                         QStringLiteral(" have entries"));
}

// A failed save leaves closed_ false, so the next call tries everything again; after a success
// further calls do nothing.
bool AppointmentCalendar::Close() {
    if (closed_) return true;
    Push();
    const QString firstDay = QString::number(firstDay_);
    // Written before the book is saved, so the first day of the week is kept even when the save
    // fails.
    UpdateSettingsRecord(ctx_, 2, [&firstDay](BookRecord& r) { r.Spare2 = firstDay; });
    if (!book_.SaveApptBook(ctx_.prompter, clipboard_)) return false;
    closed_ = true;
    return true;
}
