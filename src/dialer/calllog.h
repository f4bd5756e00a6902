#pragma once
// The call timer's Start/Stop key and the end of a call: the manual logging
// window where the call needs it, the job code and purpose, and the line
// appended to the log of the target book.
#include <QLocale>
#include <QString>
#include <functional>
#include <optional>

#include "dialer/manuallog.h"

struct AppContext;
class QFile;

class CallLog {
public:
    // `locale` gives the short date and the 24-hour short time of log lines.
    CallLog(AppContext& ctx, ManualLogView& manualLog, QLocale locale = QLocale::system());

    // Key 15 of the keypad: "&Start" times a call by hand, "&Stop" ends the
    // dialled or timed call.
    void StartStopKey();
    // The end of a call, run by "&Stop" while a call is dialled or timed.
    void EndCall();
    // Opens the log of `book` (1..4) for appending and writes the heading when
    // the log is new; the book's log commands follow the file. False, after
    // telling the user, when it cannot be opened or the heading not written.
    bool OpenLog(int book, QFile& file);

    // The job-code chooser ("Job Codes"): the chosen 12-character code, or
    // nothing. While unset, a call that wants a code logs a blank job column.
    std::function<std::optional<QString>()> chooseJobCode;
    // The name selection for dialing in `book`: true when a name was chosen
    // and handed to the main window. While unset, the manual logging window
    // takes the name typed into it for a book source too.
    std::function<bool(int book)> selectForDialing;
    // Re-reads the main window's selected entry from its book after a call.
    std::function<void()> refreshSelection;

private:
    void ManualCallLogging();
    void LogCall();
    int TargetBook();
    bool AppendLine(QFile& file, const QString& line);

    AppContext& ctx_;
    ManualLogView& manualLog_;
    QLocale locale_;
    // Set by the manual logging window for the call being ended.
    bool manuallyLogged_ = false;
    bool typedName_ = false;
    // The log OpenLog opened, for the messages about it.
    QString logName_;
};
