#include "extras/options.h"

#include <algorithm>
#include <limits>

#include "base/appcontext.h"
#include "base/bookfiles.h"
#include "base/fieldlength.h"
#include "base/messagecontrol.h"
#include "base/settingsrecords.h"
#include "platform/codec.h"
#include "platform/files.h"
#include "platform/numbers.h"

namespace {

// The call log of a book, as the call timer names it.
QString LogFileOf(int log) {
    return QStringLiteral("Vokatel") + QString::number(log) + QStringLiteral(".txt");
}

}  // namespace

OptionsChoice OptionsChoiceOf(const Settings& s) {
    OptionsChoice c;
    c.logTitle = s.LogTitle;
    for (int i = 0; i < 4; ++i) c.extended[i] = s.ExtendedLog(i + 1);
    c.timerBeep = s.TimerBeep;
    c.beepSeconds = QString::number(s.BeepInterval);
    c.redialDelay = s.RedialDelayText;
    c.apptBook = s.ApptBook;
    c.maximize = s.Maximize;
    c.stayOnTop = s.StayOnTop;
    c.logSeconds = s.LogSeconds;
    c.callTimerOff = !s.CallTimerOn;
    c.sortLogsByName = s.SortLogsByName;
    c.noKeypad = s.ShowCalendar;
    c.callingCard = s.CardsEnabled;
    c.bothSpeedDialers = s.BothSpeedDialers;
    return c;
}

void TakeOverOptions(const OptionsChoice& c, Settings& s) {
    for (int i = 0; i < 4; ++i) s.LogTitle[i] = c.logTitle[i].left(kLogTitleWidth);
    s.LogModeBits = 0;
    for (int i = 0; i < 4; ++i) {
        if (c.extended[i]) s.LogModeBits |= 1 << i;
    }
    s.TimerBeep = c.timerBeep;
    // The interval is stored as a 16-bit number; memory keeps what is stored.
    s.BeepInterval =
        std::clamp(LeadingInt(c.beepSeconds), static_cast<int>(std::numeric_limits<qint16>::min()),
                   static_cast<int>(std::numeric_limits<qint16>::max()));
    s.RedialDelayText = c.redialDelay.left(kRedialDelayWidth);
    s.RedialDelay = LeadingNumber(s.RedialDelayText);
    s.ApptBook = std::clamp(c.apptBook, 1, 3);
    s.Maximize = c.maximize;
    s.StayOnTop = c.stayOnTop;
    s.LogSeconds = c.logSeconds;
    s.CallTimerOn = !c.callTimerOff;
    s.SortLogsByName = c.sortLogsByName;
    s.ShowCalendar = c.noKeypad;
    s.CardsEnabled = c.callingCard;
    s.BothSpeedDialers = c.bothSpeedDialers;
}

void ApplyOptionsToMainWindow(AppContext& ctx) {
    const Settings& s = ctx.settings;
    MainWindowState& m = ctx.main;
    m.callTimerOffVisible = !s.CallTimerOn;
    m.wide = s.BothSpeedDialers;
    m.calendarVisible = s.ShowCalendar;
    m.cardBoxVisible = s.CardsEnabled;
    if (!s.CardsEnabled && (m.cardBoxChecked || ctx.call.activeCard.cardActive)) {
        // Unticking the hidden box puts the card away, as a click would:
        // no call may be dialled through a card the user can no longer see.
        m.cardBoxChecked = false;
        m.cardActiveVisible = false;
        m.cardBoxCaption = QStringLiteral("Calling Card");
        ctx.call.activeCard.cardActive = false;
        // The card is put away for this run either way; the user must know
        // when the next start would still find it active.
        if (!ctx.ini.Write(u"CallingCard", u"Active", QStringLiteral("0")))
            ctx.prompter.Inform(QStringLiteral("Unable to write CreditCard Data to file"));
    }
}

Options::Options(AppContext& ctx, MessageControl& messages) : ctx_(ctx), messages_(messages) {}

OptionsChoice Options::Open(std::optional<int> clockRow) {
    clockRequest_ = clockRow;
    const OptionsChoice choice = OptionsChoiceOf(ctx_.settings);
    extended_ = choice.extended;
    return choice;
}

void Options::Activated() {
    if (!clockRequest_) return;
    const int row = *clockRequest_;
    clockRequest_.reset();
    WorldClockSetup(row);
}

std::optional<QString> Options::EditTitle(const QString& text, bool filling) {
    return CheckFieldLength(text, kLogTitleWidth, filling, ctx_.prompter);
}

std::optional<QString> Options::EditRedialDelay(const QString& text, bool filling) {
    return CheckFieldLength(text, kRedialDelayWidth, filling, ctx_.prompter);
}

bool Options::ChooseLogMode(int log, bool extended) {
    bool& mode = extended_[static_cast<size_t>(log - 1)];
    if (mode == extended) return mode;
    const QString logFile = LogFileOf(log);
    if (FileExists(logFile)) {
        // A log holds lines of one layout only.
        const QString onDisk = ResolveFile(logFile);
        ctx_.prompter.Beep();
        const QString question =
            QStringLiteral(
                "In order to change logging modes you must first delete the present "
                "logging file.") +
            QStringLiteral("\r\r") + QStringLiteral("OK to delete file ") + onDisk + u'?';
        if (ctx_.prompter.Ask(question, Prompter::Buttons::YesNo, Prompter::Icon::Question,
                              Prompter::Answer::No) != Prompter::Answer::Yes) {
            return mode;
        }
        QString why;
        if (!RemoveFile(onDisk, &why)) {
            ctx_.prompter.Refuse(QStringLiteral("Unable to delete ") + onDisk +
                                 QStringLiteral(": ") + why);
            return mode;
        }
        // The log's menu items go at once, even if the window is cancelled.
        BookFiles(ctx_).RefreshBookCommands();
        ctx_.Refresh();
    }
    mode = extended;
    return mode;
}

void Options::WorldClockSetup(int row) {
    if (worldClockSetup) worldClockSetup(row);
}

void Options::EnvelopeSetup() {
    if (envelopeSetup) envelopeSetup();
}

void Options::ResetMessages() {
    messages_.ResetMessages();
}

void Options::Help() {
    if (ctx_.showHelp) ctx_.showHelp(QStringLiteral("Vokari Options"));
}

bool Options::HelpAvailable() const {
    return static_cast<bool>(ctx_.showHelp);
}

bool Options::Set(const OptionsChoice& choice) {
    const Settings before = ctx_.settings;
    TakeOverOptions(choice, ctx_.settings);
    // The record holds the world clock's places too, as they stand in memory.
    if (!SaveOptionsRecord(ctx_)) {
        ctx_.settings = before;
        return false;
    }
    ApplyOptionsToMainWindow(ctx_);
    BookFiles(ctx_).RefreshBookCommands();
    ctx_.Refresh();
    if (applyWidth) applyWidth();
    const Settings& s = ctx_.settings;
    LostCharacters lost;
    for (int i = 0; i < 4; ++i)
        lost.Check(QStringLiteral("Log %1 title").arg(i + 1), s.LogTitle[i]);
    lost.Check(QStringLiteral("Redial delay"), s.RedialDelayText);
    // The world clock's places are stored with the options.
    for (int i = 0; i < 5; ++i)
        lost.Check(QStringLiteral("Location %1").arg(i + 1), s.WorldCity[i]);
    lost.Report(ctx_.prompter);
    return true;
}
