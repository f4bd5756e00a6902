/*
 * Runs the start of the program in a fixed order and later decides whether the main window may
 * close. The start takes the lock on the data directory before it touches settings or books, then
 * checks the settings file and the first book, converts or creates the settings records, and only
 * then shows the splash and main windows. Start and close share the state in AppContext, reach the
 * windows through the view and hooks, and both clean up work files. The lock object lives as long
 * as the Startup object.
 */
#include "app/startup.h"

#include <QDir>
#include <QLocale>

#include "app/migration.h"
#include "base/appcontext.h"
#include "base/bookfiles.h"
#include "base/constants.h"
#include "base/inisettings.h"
#include "base/programfiles.h"
#include "base/settingsrecords.h"
#include "platform/files.h"
#include "platform/instancelock.h"
#include "platform/numbers.h"

using Answer = Prompter::Answer;
using Buttons = Prompter::Buttons;
using Icon = Prompter::Icon;

// Looks for an "a" or "A" outside quotes, the AM/PM marker in Qt time formats: "h:mm:ss AP" gives
// false, while "HH:mm 'a'" gives true because its letter is quoted text.
bool Is24HourFormat(const QString& format) {
    bool quoted = false;
    for (QChar c : format) {
        if (c == u'\'')
            quoted = !quoted;
        else if (!quoted && (c == u'a' || c == u'A'))
            return false;
    }
    return true;
}

// Runs at the end of a start and again at an accepted close, so a saved book that the user keeps
// is asked about each time.
void CleanUpWorkFiles(AppContext& ctx) {
    const QString saved = BookFileNameOf(5);
    if (FileExists(saved)) {
        if (ctx.prompter.Ask(
                QStringLiteral("You have not restored the saved book.  OK to delete it?"),
                Buttons::YesNo, Icon::Exclamation, Answer::No) == Answer::Yes) {
            QString why;
            if (!RemoveFile(saved, &why)) {
                ctx.prompter.Inform(QStringLiteral("Unable to delete ") + saved +
                                    QStringLiteral(": ") + why);
            }
            // Done even after a failed delete, so the commands follow what is really on disk.
            BookFiles(ctx).RefreshBookCommands();
        } else {
            ctx.prompter.Inform(
                QStringLiteral("You should restore it using the 'Restore Book' feature."));
        }
    }
    RemoveInterruptedSaves();
    for (const QString& file : kWorkFiles) {
        // Names ignore case, so "Temp.txt" is the same work file.
        while (FileExists(file)) {
            // Each pass removes one matching file. A file that cannot be removed must end the
            // loop, or its name would be found again forever.
            if (!RemoveFile(file)) {
                ctx.prompter.Inform(QStringLiteral("you must first close file ") + file);
                break;
            }
        }
    }
}

Startup::Startup(AppContext& ctx, StartupView& view, StartupHooks& hooks)
    : ctx_(ctx), view_(view), hooks_(hooks) {}

// The body runs before the members are destroyed, so listening stops while the lock is still held.
// The lock object exists after any outcome of TryLock, so StopListening can also come after a
// start that never listened.
Startup::~Startup() {
    if (lock_) hooks_.StopListening();
}

StartResult Startup::StartProgram(const QString& dataDir) {
    // Kept in a member, not a local, so that the lock outlasts this call and covers the whole run.
    lock_ = std::make_unique<InstanceLock>(dataDir);
    switch (lock_->TryLock()) {
        case InstanceLock::Outcome::Locked:
            hooks_.ListenForLaterCopies(dataDir);
            break;
        case InstanceLock::Outcome::HeldByOther:
            if (hooks_.HandOverToRunningCopy(dataDir)) return StartResult::HandedOver;
            ctx_.prompter.Ask(QStringLiteral("A copy of this program is already running!"),
                              Buttons::Ok, Icon::Exclamation);
            return StartResult::SecondCopy;
        case InstanceLock::Outcome::CannotWrite:
            // Without its lock a second copy could start on the same files.
            ctx_.prompter.Refuse(
                QStringLiteral("The lock file %1 cannot be written: %2")
                    .arg(QDir::toNativeSeparators(lock_->FileName()), lock_->Reason()));
            return StartResult::Failed;
    }
    // A settings file that cannot be read would be run on defaults and then
    // refused at every save: say so once, and do not start.
    QString why;
    if (!ctx_.ini.Readable(&why)) {
        ctx_.prompter.Refuse(QStringLiteral("Unable to read %1: %2.\r"
                                            "Move it out of the data directory to start with "
                                            "new settings.")
                                 .arg(ResolveFile(ctx_.ini.FileName()), why));
        return StartResult::Failed;
    }
    ctx_.book.RecordCount[1] = ctx_.book.RecordCount[2] = 0;
    // Taken from the system locale, not from a setting of the program.
    ctx_.Clock24h = Is24HourFormat(QLocale::system().timeFormat(QLocale::LongFormat));
    ctx_.OldWindows = false;
    RenameAppointmentFiles(ctx_);
    hooks_.LoadColours();

    BookFiles files(ctx_);
    if (!files.OpenBook(1)) return StartResult::Failed;
    if (ctx_.book.RecordCount[1] > 0) {
        BookRecord first;
        if (!files.Read(1, first)) return StartResult::Failed;
        // Every release writes the modem record as record 1. Anything else is
        // a damaged book; the settings are rewritten at every start, so going
        // on would write its garbage back.
        if (first.RecNo != 1 && !IsOldRelease(first.Spare3)) {
            files.CloseBook();
            ctx_.prompter.Refuse(QStringLiteral(
                "VokaLst1.dat is damaged: its first record is not the settings record.\r"
                "Restore the file from a backup, or move it out of the data directory to start "
                "with new settings."));
            return StartResult::Failed;
        }
        if (IsOldRelease(first.Spare3)) {
            // The conversion works on the book files themselves, so the book is closed before it
            // and opened again afterwards. A cancelled conversion ends the start without counting
            // as a failure.
            files.CloseBook();
            switch (ConvertBooksTo32(ctx_, LeadingNumber(first.Spare3.trimmed()))) {
                case ConversionResult::Converted:
                    break;
                case ConversionResult::Cancelled:
                    return StartResult::Ended;
                case ConversionResult::Failed:
                    return StartResult::Failed;
            }
            if (!files.OpenBook(1)) return StartResult::Failed;
        }
    }
    // Tested only now because a conversion may have reopened the book. An empty book gets new
    // settings records, any other has its records loaded.
    const bool created = ctx_.book.RecordCount[1] == 0;
    if (!(created ? CreateSettingsRecords(ctx_) : LoadSettingsRecords(ctx_))) {
        return StartResult::Failed;
    }
    ctx_.main.startMinimized = !ctx_.settings.Maximize;
    ctx_.main.cardBoxVisible = ctx_.settings.CardsEnabled;

    // A copy, since StoredVersion may change below while the later test still needs the version
    // found at the start.
    const QString version = ctx_.settings.StoredVersion;
    if (IsOldRelease(version)) {
        ctx_.prompter.Inform(QStringLiteral(
            "You may experience alignment problems with your phone logs until the next time you "
            "delete the phone log with the Phone Log Utilities."));
    }
    LoadIniSettings(ctx_);
    // A version such as 3.3 is stamped anew, 3.4 is left alone. The record is read first so that
    // its other fields survive the write, and StoredVersion changes only once the write has
    // succeeded. A failure here does not stop the start.
    if (LeadingNumber(version) < 3.4) {
        BookRecord modem;
        if (files.Read(1, modem)) {
            modem.Spare3 = kProgramVersion;
            modem.RecNo = 1;
            if (files.Write(1, modem)) ctx_.settings.StoredVersion = kProgramVersion;
        }
        RemoveFile(QStringLiteral("Vokari.exe"));
        RemoveFile(QStringLiteral("VokaHelp.idx"));
    }
    files.CloseBook();

    view_.ShowSplash(kProgramVersion);
    // The pause is 2500 ms unless SkipSplashPause set it to 0.
    if (splashPause_ > 0) ctx_.clock.Wait(splashPause_);

    ctx_.main.passwordLabel = ctx_.settings.PasswordSet()
                                  ? QStringLiteral("Password active")
                                  : QStringLiteral("No Password Protection");
    hooks_.ResetCallState();
    view_.CloseSplash();
    files.RefreshBookCommands();

    // These fields must be set before ShowMainWindow, which lays out the window from them.
    ctx_.main.wide = ctx_.settings.BothSpeedDialers;
    ctx_.main.callTimerOffVisible = !ctx_.settings.CallTimerOn;
    ctx_.main.calendarVisible = ctx_.settings.ShowCalendar;
    ctx_.main.firstDayOfWeek = ctx_.settings.FirstDayOfWeek;
    // True just during ShowMainWindow, so code that runs inside that call can tell loading from
    // use.
    ctx_.main.MainLoading = true;
    view_.ShowMainWindow();
    ctx_.main.MainLoading = false;
    if (ctx_.settings.CardsEnabled) hooks_.LoadCards();
    ctx_.Refresh();
    view_.FocusNumber();
    CleanUpWorkFiles(ctx_);
    hooks_.StartedUp();
    return StartResult::Running;
}

// The refusals come first and in order: a call in progress, an armed alarm, then a window that
// will not close. Until all three are passed, neither the closing flag nor the book is touched.
bool Startup::RequestClose() {
    if (ctx_.call.Dialing || ctx_.call.TimerRunning) {
        ctx_.prompter.Refuse(kStopMessageText);
        return false;
    }
    if (ctx_.alarm.armed) {
        ctx_.prompter.Inform(QStringLiteral("Alarm Clock active - Turn it off first") + kCr +
                             QStringLiteral("          (Double-Click or CTRL-C)"));
        return false;
    }
    if (!hooks_.CloseOpenWindows()) return false;
    // A redial delay or the tone keypad may be waiting under this close: they
    // end now, and the dial they belong to hangs up instead of going on.
    ctx_.closing = true;
    ctx_.clock.EndWaits();
    BusyCursor busy(ctx_.prompter);
    CleanUpWorkFiles(ctx_);
    BookFiles(ctx_).CloseBook();
    return true;
}
