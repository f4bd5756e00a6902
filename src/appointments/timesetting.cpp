/*
 * Holds a time of day as three two-digit texts and an AM/PM flag, then turns it into an armed
 * alarm or a new system clock time. Open must come first, since it sets the tag that decides
 * between the two and fills the texts from the current time. A spin press parses one text, steps
 * the number and writes it back. Set converts the texts through ChosenTime and hands the result to
 * SetAlarm or SetClock.
 */
#include "appointments/timesetting.h"

#include "appointments/alarmclock.h"
#include "base/appcontext.h"
#include "base/constants.h"
#include "base/fieldlength.h"
#include "base/inisettings.h"
#include "platform/codec.h"
#include "platform/numbers.h"

namespace {

const QString kAm = QStringLiteral("AM");
const QString kPm = QStringLiteral("PM");

// Decimal, at least two wide and filled with zeros: 7 gives "07".
QString TwoDigits(int value) {
    return QStringLiteral("%1").arg(value, 2, 10, QLatin1Char('0'));
}

// The input box for a [wClock] value: an answer longer than the settings file
// reads back would come back cut after a restart (another command, another
// message), so it gets the field-length message and is asked for again, with
// what was typed, until it fits or the box is cancelled.
std::optional<QString> AskStoredText(Prompter& prompter, const QString& prompt, QString text) {
    for (;;) {
        const std::optional<QString> answer = prompter.AskText(prompt, text);
        // No value means the box was cancelled; an answer of exactly kSpeedValueLength characters
        // still fits.
        if (!answer || answer->size() <= kSpeedValueLength) return answer;
        prompter.Beep();
        prompter.Inform(FieldLengthMessage(static_cast<int>(answer->size()), kSpeedValueLength));
        text = *answer;
    }
}

}  // namespace

TimeSetting::TimeSetting(AppContext& ctx) : ctx_(ctx) {}

// In 12-hour mode 15:20 fills in "03", "20" and PM. Noon keeps its 12 with PM, and the hour after
// midnight starts as "00" with AM, which ChosenTime reads as hour 0.
void TimeSetting::Open(const QString& tag, bool playFile) {
    tag_ = tag;
    playFile_ = playFile;
    const QTime now = ctx_.clock.Now().time();
    int hour = now.hour();
    if (!ctx_.Clock24h && hour > 12) hour -= 12;
    fields_[kHours] = TwoDigits(hour);
    fields_[kMinutes] = TwoDigits(now.minute());
    fields_[kSeconds] = AlarmMode() ? QStringLiteral("00") : TwoDigits(now.second());
    pm_ = !ctx_.Clock24h && now.hour() >= 12;
    amPm_ = ctx_.Clock24h ? QString() : (pm_ ? kPm : kAm);
}

// The match is case-sensitive and on part of the tag: kAlarmTag passes, kSystemTimeTag does not.
bool TimeSetting::AlarmMode() const {
    return tag_.contains(QLatin1String("Alarm"));
}

QString TimeSetting::HelpTopic() const {
    return AlarmMode() ? QStringLiteral("Alarm") : QStringLiteral("Change System Time");
}

// The number is kept as text alone, so spinning and ChosenTime both parse it here. An index
// outside 0..2 makes at() throw.
int TimeSetting::Value(int index) const {
    return LeadingInt(fields_.at(index));
}

void TimeSetting::Show(int index, int value) {
    fields_.at(index) = TwoDigits(value);
}

void TimeSetting::TogglePm() {
    pm_ = !pm_;
    amPm_ = pm_ ? kPm : kAm;
}

// Minutes and seconds wrap from 59 to 0 without carrying into the next field.
void TimeSetting::SpinUp(int index) {
    int v = Value(index) + 1;
    if (index == kHours) {
        // 24-hour mode runs 1..24 (24 is midnight); 12-hour mode turns AM
        // into PM on reaching 12.
        if (ctx_.Clock24h) {
            if (v > 24) v = 1;
        } else {
            // 12 steps to 1 and leaves the marker alone; the flip belongs to the step from 11 to
            // 12.
            if (v > 12) v = 1;
            if (v == 12) TogglePm();
        }
    } else if (v > 59) {
        v = 0;
    }
    Show(index, v);
}

void TimeSetting::SpinDown(int index) {
    int v = Value(index) - 1;
    if (index == kHours) {
        if (ctx_.Clock24h) {
            if (v < 1) v = 24;
        } else {
            // Mirrors SpinUp, so a press each way cancels out: 12 PM steps down to 11 AM with a
            // flip, while 1 goes to 12 without one.
            if (v < 1) v = 12;
            if (v == 11) TogglePm();
        }
    } else if (v < 0) {
        v = 59;
    }
    Show(index, v);
}

// Any other index, the hours included, is ignored.
void TimeSetting::ResetField(int index) {
    if (index == kMinutes || index == kSeconds) fields_.at(index) = QStringLiteral("00");
}

QTime TimeSetting::ChosenTime() const {
    int hour = Value(kHours);
    // 3 PM becomes 15; 12 PM is left at 12, since adding 12 would give 24, which is no valid hour
    // for QTime.
    if (!ctx_.Clock24h && pm_ && hour >= 1 && hour <= 11) hour += 12;
    if (ctx_.Clock24h && hour == 24) hour = 0;
    if (!ctx_.Clock24h && !pm_ && hour == 12) hour = 0;
    return QTime(hour, Value(kMinutes), Value(kSeconds));
}

bool TimeSetting::Set() {
    const QTime t = ChosenTime();
    return AlarmMode() ? SetAlarm(t) : SetClock(t);
}

bool TimeSetting::SetClock(QTime t) {
    // Today's date is kept, so the change is to the time of day.
    const QDateTime when(ctx_.clock.Now().date(), t);
    QString why;
    // On failure the text in why is shown after the fixed sentence, and the false result lets the
    // user try again.
    if (ctx_.clock.SetSystemTime(when, &why)) return true;
    ctx_.prompter.Refuse(QStringLiteral("The computer's clock was not set.") + kCr + why);
    return false;
}

bool TimeSetting::SetAlarm(QTime t) {
    using Answer = Prompter::Answer;
    using Buttons = Prompter::Buttons;
    using Icon = Prompter::Icon;
    Prompter& prompter = ctx_.prompter;
    if (prompter.Ask(QStringLiteral("Alarm Time set for   ") + LongTimeText(t), Buttons::OkCancel,
                     Icon::None) != Answer::Ok) {
        return false;
    }
    // The day is kept aside until the alarm is armed: a question cancelled
    // here must not move an alarm that is already set.
    const QDateTime now = ctx_.clock.Now();
    int day = now.date().day();
    // Seconds count: at 14:30:10 an alarm for 14:30:00 has already passed and means tomorrow,
    // while a time equal to now still means today.
    if (t < now.time()) {
        if (prompter.Ask(
                QStringLiteral("Alarm will not ring until tomorrow!!") + kCr + LongTimeText(t),
                Buttons::OkCancel, Icon::None) != Answer::Ok) {
            return false;
        }
        // addDays carries over the end of a month, so the 31st is followed by 1; the alarm keeps
        // just this day number, not a full date.
        day = now.date().addDays(1).day();
    }

    AlarmState& alarm = ctx_.alarm;
    // Collects the texts that lose characters when stored; the report waits until the save has
    // succeeded.
    LostCharacters lost;
    if (playFile_) {
        // The box opens with the path held in the alarm state, so it can be confirmed or edited
        // instead of typed again.
        const std::optional<QString> path =
            AskStoredText(prompter, QStringLiteral("Enter File Path"), alarm.PlayPath);
        if (!path) return false;
        alarm.PlayPath = *path;
        if (!alarm.PlayPath.contains(QLatin1Char(' '))) return false;
        QString missing;
        if (!ParsePlayCommand(alarm.PlayPath, &missing)) {
            prompter.Inform(Excerpt(missing) + QStringLiteral(" does not exist."));
            return false;
        }
        lost.Check(QStringLiteral("File Path"), alarm.PlayPath);
    } else {
        const std::optional<QString> message =
            AskStoredText(prompter, QStringLiteral("Enter Alarm Message"), alarm.AlarmMsg);
        if (!message) return false;
        alarm.AlarmMsg = *message;
        lost.Check(QStringLiteral("Alarm Message"), alarm.AlarmMsg);
    }
    // A failed save says so itself; the alarm in memory still rings.
    if (SaveIniSettings(ctx_)) lost.Report(prompter);

    // Comes after the last early return, so a cancelled or refused attempt leaves the time, the
    // day and the armed flag as they were. The main window's alarm fields are filled before
    // Refresh is called.
    alarm.alarmTime = t;
    alarm.alarmDay = day;
    alarm.playFile = playFile_;
    alarm.armed = true;
    ctx_.main.alarmVisible = true;
    ctx_.main.alarmTimeText = AlarmLabelText(t, ctx_.Clock24h);
    ctx_.Refresh();
    return true;
}
