#include "dialer/calllog.h"

#include <QFile>
#include <QFileInfo>

#include "base/appcontext.h"
#include "base/constants.h"
#include "base/entrystate.h"
#include "base/stopmessage.h"
#include "dialer/callreset.h"
#include "dialer/loglines.h"
#include "platform/codec.h"
#include "platform/files.h"

namespace {

const QString kStartCaption = QStringLiteral("&Start");
const QString kStopCaption = QStringLiteral("&Stop");

QString NotLoggedText(const QString& what, const QString& fileName, const QString& reason) {
    return what + fileName + QStringLiteral(".") + kCr + reason + kCr + kCr +
           QStringLiteral("The call was not logged.");
}

// A log whose last line has no line end (cut short by a crash, or saved so by
// an editor) gets one before the next line, which would run into it otherwise.
QByteArray MissingLineEnd(QFile& log) {
    if (log.size() == 0 || !log.seek(log.size() - 1)) return {};
    const QByteArray last = log.read(1);
    if (last == "\n") return {};
    return last == "\r" ? QByteArray("\n") : QByteArray("\r\n");
}

}  // namespace

CallLog::CallLog(AppContext& ctx, ManualLogView& manualLog, QLocale locale)
    : ctx_(ctx), manualLog_(manualLog), locale_(std::move(locale)) {}

void CallLog::StartStopKey() {
    CallState& call = ctx_.call;
    MainWindowState& m = ctx_.main;
    if (m.startStopCaption != kStopCaption) {
        if (call.Dialing || call.TimerRunning) {
            StopMessage(ctx_.prompter);
        } else {
            call.TimerDisplay = call.TimerRunning = true;
            call.Elapsed = 0;
            call.BeepCounter = 0;
            call.CallStart = ctx_.clock.Now();
            m.elapsedText = ElapsedText(0);
            m.callStatus = QStringLiteral(" Timer running ");
            if (ctx_.settings.NoModem) m.modemStatus = QStringLiteral("No Modem");
        }
        m.startStopCaption = kStopCaption;
        m.timerColours = true;
        ctx_.Refresh();
        return;
    }
    if (call.Dialing || call.TimerRunning) {
        EndCall();
    } else {
        ctx_.FocusNumber();
    }
    m.startStopCaption = kStartCaption;
    m.timerColours = false;
    ctx_.Refresh();
}

void CallLog::EndCall() {
    CallState& call = ctx_.call;
    MainWindowState& m = ctx_.main;
    manuallyLogged_ = typedName_ = false;

    call.TimerDisplay = false;
    m.timerColours = false;
    ctx_.Refresh();

    // A number dialled without a chosen entry has no name to log by, and a
    // call timed by hand was never dialled here: the user says what to log.
    if (call.Dialing) {
        if (!m.EntryShown && !call.SpeedDialCall) ManualCallLogging();
    } else if (ctx_.settings.CallTimerOn) {
        ManualCallLogging();
    }

    // A call timed by hand is logged only when the window asked for it.
    if (call.LogThisCall && (call.Dialing || manuallyLogged_)) LogCall();

    if (call.Dialing || call.TimerRunning) {
        call.Dialing = call.TimerRunning = false;
        call.BeepCounter = 0;
        m.callStatus = QStringLiteral("No Call in Progress");
        m.timerColours = false;
    }
    call.ManualTargetLog = 0;

    ctx_.FocusNumber();
    const bool speedDial = call.SpeedDialCall;
    call.SpeedDialCall = false;  // the call it marked is over, named or not
    if (!m.nameText.isEmpty()) {
        if (speedDial) {
            ResetKeys(ctx_);
        } else if (refreshSelection) {
            refreshSelection();
        }
    }
    ctx_.Refresh();
}

void CallLog::ManualCallLogging() {
    CallState& call = ctx_.call;
    MainWindowState& m = ctx_.main;
    const bool dialing = call.Dialing, running = call.TimerRunning;
    // Picking the entry from a book runs the name selection, which refuses to
    // work while a call is marked as running.
    call.Dialing = call.TimerRunning = false;

    const bool booksPickEntries = static_cast<bool>(selectForDialing);
    const ManualLogSetup setup = ReadManualLogSetup(ctx_, m.EntryShown, booksPickEntries);
    const std::optional<ManualLogChoice> choice = manualLog_.Run(
        setup, [this](const ManualLogChoice& c) { return StoreManualLogOptions(ctx_, c); });

    if (!choice) {
        call.LogThisCall = call.JobCodeWanted = false;
    } else {
        call.JobCodeWanted = choice->jobCode;
        const bool typed = choice->source == kTypedNameSource || !booksPickEntries;
        if (typed) {
            m.nameText = choice->name;
            m.numberText = choice->number;
            call.NumberText = choice->number;
            ctx_.Refresh();
        } else {
            selectForDialing(choice->source);
        }
        if (m.nameText.isEmpty()) {
            ctx_.prompter.Inform(QStringLiteral("No Name supplied - Call not logged"));
            ResetKeys(ctx_);
            call.LogThisCall = false;
        } else {
            call.LogThisCall = true;
            call.ManualTargetLog = choice->target;
            manuallyLogged_ = true;
            typedName_ = typed;
        }
    }
    call.Dialing = dialing;
    call.TimerRunning = running;
}

int CallLog::TargetBook() {
    CallState& call = ctx_.call;
    int target = call.SpeedDialCall ? call.TargetLog : ctx_.selection.ChosenBook;
    if (call.ManualTargetLog != 0) {
        target = call.ManualTargetLog;
        call.ManualTargetLog = 0;
    }
    // A speed-dial button without a log book logs nothing; otherwise the book
    // of the entry shown stands in for a name chosen since cleared.
    if ((target < 1 || target > 4) && !call.SpeedDialCall) target = ctx_.selection.SelectedBook;
    return target >= 1 && target <= 4 ? target : 0;
}

void CallLog::LogCall() {
    CallState& call = ctx_.call;
    const int book = TargetBook();
    if (book == 0) {
        if (!call.SpeedDialCall)
            ctx_.prompter.Inform(QStringLiteral("No log book chosen - Call not logged"));
        return;
    }
    call.TargetLog = book;
    QFile file;
    if (!OpenLog(book, file)) return;

    QString jobCode;
    if (call.JobCodeWanted && chooseJobCode) jobCode = chooseJobCode().value_or(QString());

    const QDateTime now = ctx_.clock.Now();
    CallLineFields fields;
    fields.date = now.date();
    fields.callStart = call.CallStart.isValid() ? call.CallStart.time() : now.time();
    fields.name = ctx_.main.nameText;
    fields.number = ctx_.main.numberText;
    fields.elapsed = call.Elapsed;
    fields.jobCode = jobCode;
    fields.clock24h = ctx_.Clock24h;
    fields.logSeconds = ctx_.settings.LogSeconds;
    const QString columns = CallLineColumns(fields, locale_);

    QString line;
    QString purpose;
    if (!ctx_.settings.ExtendedLog(book)) {
        line = NormalLogLine(columns);
    } else {
        // The entry's fields belong to the line only when it is the entry called.
        const bool entry = ctx_.main.EntryShown && !typedName_;
        const BookRecord& r = ctx_.selection.DialRecord;
        purpose = ctx_.prompter.AskText(QStringLiteral("Enter purpose of call"), QString())
                      .value_or(QString());
        line = ExtendedLogLine(columns, entry ? r.Company.left(23) : QString(),
                               entry ? r.City.left(15) : QString(),
                               entry ? r.State.left(2) : QString(), purpose);
    }
    if (AppendLine(file, line)) {
        // What the user typed for this call, as far as the line holds it.
        LostCharacters lost;
        lost.Check(QStringLiteral("Name"), fields.name.left(24));
        lost.Check(QStringLiteral("Number"), fields.number.right(18));
        lost.Check(QStringLiteral("Purpose"), purpose.left(19));
        lost.Report(ctx_.prompter);
    }
    file.close();
}

bool CallLog::OpenLog(int book, QFile& file) {
    const QString name = ResolveFile(LogFileNameOf(book));
    const QFileInfo info(name);
    // An empty file has lost its heading, and the log readers need it.
    const bool isNew = !info.exists() || (info.isFile() && info.size() == 0);
    logName_ = name;
    QString why;
    // Read as well, for the last byte the file ends with; every write still
    // goes to the end.
    bool ok = OpenDataFile(file, name,
                           QIODevice::ReadWrite | QIODevice::Append | QIODevice::Unbuffered, &why);
    if (!ok) {
        ctx_.prompter.Refuse(
            NotLoggedText(QStringLiteral("Unable to open the log file "), name, why));
    } else if (isNew) {
        const QStringList heading =
            LogHeaderLines(ctx_.settings.LogTitle[book - 1], ctx_.settings.ExtendedLog(book));
        const QByteArray bytes = Ansi::Encode(heading.join(kCrLf) + kCrLf);
        ok = WriteAll(file, bytes);
        if (!ok) {
            why = file.errorString();
            // Part of a heading would pass for the whole one at the next call.
            file.resize(0);
            ctx_.prompter.Refuse(
                NotLoggedText(QStringLiteral("Unable to write to the log file "), name, why));
            file.close();
        }
    }
    if (FileExists(name)) {
        for (BookCommand command : CommandState::kLogFileCommands)
            ctx_.commands.SetEnabled(command, book, true);
        ctx_.Refresh();
    }
    return ok;
}

bool CallLog::AppendLine(QFile& file, const QString& line) {
    // One write for the whole line, so that a line is never split by another writer.
    const QByteArray bytes = MissingLineEnd(file) + Ansi::Encode(line + kCrLf);
    const qint64 before = file.size();
    QString why;
    // A logged call is on the disk before the call counts as logged.
    if (WriteAll(file, bytes)) {
        if (SyncFile(file, &why)) return true;
    } else {
        why = file.errorString();
    }
    // Part of a line (a full disk) would run into the next line logged.
    file.resize(before);
    ctx_.prompter.Refuse(
        NotLoggedText(QStringLiteral("Unable to write to the log file "), logName_, why));
    return false;
}
