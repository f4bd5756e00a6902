#pragma once
// The one-shot alarm clock: its check on the main window's one-second tick,
// clearing it, and the play command it starts.
#include <QString>
#include <QStringList>
#include <QTime>
#include <optional>

struct AppContext;
class Launcher;

// A play command taken apart: the program file found in the data directory
// (whatever its letter case) and its arguments.
struct PlayCommand {
    QString program;
    QStringList arguments;
};

// Splits a play command line into words as a shell would (double quotes group
// blanks), without ever running a shell. The command needs a blank (a program
// and something to play) and an existing program file: nothing otherwise, and
// `missing` gets the program name that was not found (empty when the command
// has no blank).
std::optional<PlayCommand> ParsePlayCommand(const QString& commandLine, QString* missing = nullptr);

// The time as the system's long time format, without a time zone.
QString LongTimeText(QTime time);
// "(" + the time + ")" for the main window: "Short Time" in 24-hour mode,
// "Medium Time" otherwise.
QString AlarmLabelText(QTime time, bool clock24h);

// Runs first on every tick: rings the armed alarm once its day and time have
// come. A play alarm starts PlayPath; a message alarm beeps ten times, 0.2 s
// apart, and shows AlarmMsg. True when the alarm rang.
bool CheckAlarm(AppContext& ctx, Launcher& launcher);

// Disarms the alarm and hides its picture and time label.
void ClearAlarm(AppContext& ctx);
