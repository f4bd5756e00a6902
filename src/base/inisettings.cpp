#include "base/inisettings.h"

#include "base/appcontext.h"
#include "platform/numbers.h"

namespace {

const QString kSpeed = QStringLiteral("SpeedData");
const QString kClock = QStringLiteral("wClock");

QString Key(const char* prefix, int k) {
    return QLatin1String(prefix) + QString::number(k);
}

void ReadClock(AppContext& ctx) {
    const ProfileSection clock = ctx.ini.ReadSection(kClock);
    ctx.alarm.PlayPath =
        clock.ReadOr(u"PlayPath", kSpeedBufferSize, QString::fromLatin1(kDefaultPlayPath));
    ctx.alarm.AlarmMsg =
        clock.ReadOr(u"AlarmMsg", kSpeedBufferSize, QString::fromLatin1(kDefaultAlarmMsg));
}

}  // namespace

void LoadIniSettings(AppContext& ctx) {
    // The 96 keys in one read of the file.
    const ProfileSection speed = ctx.ini.ReadSection(kSpeed);
    if (!speed.Lookup(u"Name1", kSpeedBufferSize)) {
        ctx.speed = SpeedTable{};
        // The alarm keys the user has stay; only missing ones get defaults.
        ReadClock(ctx);
        SaveIniSettings(ctx);
        return;
    }
    for (int k = 1; k <= 24; ++k) {
        SpeedEntry& e = ctx.speed[static_cast<size_t>(k - 1)];
        e.name = speed.Read(Key("Name", k), kSpeedBufferSize);
        e.number = speed.Read(Key("Num", k), kSpeedBufferSize);
        e.logBook = speed.Read(Key("Log", k), kSpeedBufferSize);
        e.askJobCode = LeadingInt(speed.Read(Key("Job", k), kSpeedBufferSize)) != 0;
    }
    ReadClock(ctx);
}

bool SaveIniSettings(AppContext& ctx) {
    // Speed data and the alarm go out in one rewrite: a crash or a full disk
    // leaves the old file whole, never a name beside another entry's number.
    QList<std::pair<QString, QString>> keys;
    for (int k = 1; k <= 24; ++k) {
        const SpeedEntry& e = ctx.speed[static_cast<size_t>(k - 1)];
        keys.append({Key("Name", k), e.name});
        keys.append({Key("Num", k), e.number});
        keys.append({Key("Log", k), e.logBook});
        keys.append({Key("Job", k), e.askJobCode ? QStringLiteral("1") : QStringLiteral("0")});
    }
    const bool ok = ctx.ini.WriteSections({{kSpeed, keys},
                                           {kClock,
                                            {{QStringLiteral("PlayPath"), ctx.alarm.PlayPath},
                                             {QStringLiteral("AlarmMsg"), ctx.alarm.AlarmMsg}}}});
    if (!ok) ctx.prompter.Inform(QStringLiteral("Unable to write Speed Data to file"));
    return ok;
}
