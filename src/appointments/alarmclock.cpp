#include "appointments/alarmclock.h"

#include <QFileInfo>
#include <QLocale>
#include <QProcess>
#include <QRegularExpression>

#include "base/appcontext.h"
#include "base/constants.h"
#include "platform/files.h"
#include "platform/launcher.h"

namespace {

constexpr int kBeeps = 10;
constexpr int kBeepPauseMs = 200;

}  // namespace

std::optional<PlayCommand> ParsePlayCommand(const QString& commandLine, QString* missing) {
    if (missing) missing->clear();
    if (!commandLine.contains(QLatin1Char(' '))) return std::nullopt;
    QStringList words = QProcess::splitCommand(commandLine);
    const QString name = words.isEmpty() ? QString() : words.takeFirst();
    const QFileInfo file(ResolveFile(name));
    if (name.isEmpty() || !file.isFile()) {
        if (missing) *missing = name;
        return std::nullopt;
    }
    // The absolute path, so that the file checked here is the one started and
    // a bare name is never looked up on the search path instead.
    return PlayCommand{file.absoluteFilePath(), words};
}

QString LongTimeText(QTime time) {
    const QLocale locale;
    QString format = locale.timeFormat(QLocale::LongFormat);
    // Qt's long format ends in the time zone; the time of day is wanted here.
    format.remove(QRegularExpression(QStringLiteral("\\s*t+\\s*")));
    return locale.toString(time, format.trimmed());
}

QString AlarmLabelText(QTime time, bool clock24h) {
    const QString shown =
        QLocale().toString(time, clock24h ? QStringLiteral("HH:mm") : QStringLiteral("hh:mm AP"));
    return QLatin1Char('(') + shown + QLatin1Char(')');
}

bool CheckAlarm(AppContext& ctx, Launcher& launcher) {
    AlarmState& alarm = ctx.alarm;
    if (!alarm.armed) return false;
    const QDateTime now = ctx.clock.Now();
    if (alarm.alarmDay != now.date().day() || now.time() < alarm.alarmTime) return false;

    alarm.armed = false;
    if (alarm.playFile) {
        QString missing;
        const std::optional<PlayCommand> command = ParsePlayCommand(alarm.PlayPath, &missing);
        QString why;
        bool started = false;
        if (!command) {
            why = missing.isEmpty() ? QStringLiteral("The play command has no arguments.")
                                    : Excerpt(missing) + QStringLiteral(" does not exist.");
        } else {
            started = launcher.StartProgram(command->program, command->arguments, &why);
        }
        // The file may have gone since the alarm was set: a silent alarm
        // would look like one that never came.
        if (!started) {
            ctx.prompter.Inform(
                QStringLiteral("The alarm could not start ") + Excerpt(alarm.PlayPath) + kCr + why,
                QStringLiteral("Alarm"));
        }
    } else {
        for (int i = 0; i < kBeeps; ++i) {
            ctx.prompter.Beep();
            ctx.clock.Wait(kBeepPauseMs);
        }
        ctx.prompter.Inform(alarm.AlarmMsg + kCr + kCr + LongTimeText(alarm.alarmTime),
                            QStringLiteral("Alarm"));
    }
    ctx.main.alarmVisible = false;
    ctx.Refresh();
    return true;
}

void ClearAlarm(AppContext& ctx) {
    ctx.alarm.armed = false;
    ctx.alarm.playFile = false;
    ctx.main.alarmVisible = false;
    ctx.Refresh();
}
