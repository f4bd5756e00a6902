/*
 * Converts world clock offsets between settings text, numbers, setup-window values and the hour
 * and minute pairs of the running clocks. ReadWorldClock and WriteWorldClock go between Settings
 * and WorldClockValues; ApplySetup puts typed values into the latter, and DisplayOffsets derives
 * the clocks from it. SaveWorldClockRecord is a separate step that copies the texts in memory into
 * a settings record, so WriteWorldClock must have run before new values can be saved.
 */
#include "appointments/worldclock.h"

#include <cmath>

#include "base/appcontext.h"
#include "base/fieldlength.h"
#include "base/settingsrecords.h"
#include "platform/codec.h"
#include "platform/numbers.h"

namespace {

constexpr int kFieldWidth = 4;
constexpr int kHalfHourMinutes = 30;

// Adds a single day: -8 becomes 16, while 16 passes unchanged.
double NonNegative(double value) {
    return value < 0 ? value + 24 : value;
}

QString TenthsText(double value) {
    // Adding +0 turns a negative zero into a plain one ("00.0", not "-0.0").
    const double tenths = std::round(value * 10) / 10 + 0.0;
    // Pads to four characters: 5.5 gives "05.5" and -5.5 gives "-5.5". 100 gives "100.0", whose
    // fifth character OffsetField detects.
    return QString::asprintf("%04.1f", tenths);
}

// Hours (and the half) of place P relative to the local offset L.
ClockOffset PlaceOffset(SplitOffset l, SplitOffset p) {
    // Equal halves cancel out: from 16 to 1 is -15, which 24 turns into 9.
    if (l.half == p.half) {
        int hours = p.whole - l.whole;
        if (hours < 0) hours += 24;
        return {hours, 0};
    }
    // The local half hour is taken off as one hour less and 30 minutes more: from 5.5 to 8 gives
    // 2:30. From 5.5 to 5 gives -1 hours and 30 minutes.
    if (l.half) {
        int place = p.whole;
        if (l.whole > place) place += 24;
        return {place - l.whole - 1, kHalfHourMinutes};
    }
    // Here the place has the half hour: from 16 to 5.5 gives 5 + 24 - 16, so 13:30.
    int place = p.whole;
    if (l.whole > place) place += 24;
    return {place - l.whole, kHalfHourMinutes};
}

}  // namespace

// The 'g' format drops a zero fraction, so a point in the text means there is one, and whatever
// its size it counts as a half: 5.75 splits like 5.5. A value of -5.5 is first raised to 18.5.
SplitOffset SplitStoredOffset(double value) {
    const QString text = QString::number(NonNegative(value), 'g', 15);
    const qsizetype point = text.indexOf(QLatin1Char('.'));
    if (point >= 0) return {LeadingInt(QStringView(text).left(point)), true};
    return {LeadingInt(text), false};
}

WorldClockValues ReadWorldClock(const Settings& settings) {
    WorldClockValues values;
    values.localOffset = LeadingNumber(settings.WorldHome);
    for (int i = 0; i < kWorldPlaces; ++i) {
        values.cityName[i] = settings.WorldCity[i];
        // Place i starts at character 4 * i, so the third is read from characters 8 to 11; past
        // the end of a short text the slice is empty.
        values.cityOffset[i] =
            LeadingNumber(QStringView(settings.WorldOffsets).mid(i * kFieldWidth, kFieldWidth));
    }
    return values;
}

QString OffsetField(double offset) {
    QString text = TenthsText(offset);
    if (text.size() != kFieldWidth) {
        // Too wide for its field (100 and more, or -10 and less): it would
        // push every later place out of its field. The same time of day
        // within 0..24 fits.
        double inDay = std::fmod(offset, 24.0);
        // fmod keeps the sign of its input: -10.5 stays as it is and is raised to 13.5, while 124
        // gives 4 and the field "04.0".
        if (inDay < 0) inDay += 24;
        text = TenthsText(inDay);
    }
    return text;
}

void WriteWorldClock(const WorldClockValues& values, Settings& settings) {
    // As many digits as its field holds, so that it reads back as written.
    int digits = 15;
    // Drops one digit at a time until the text fits 12 characters: one third ends as 0.3333333333,
    // with 10 digits, while 16 fits at once.
    do {
        settings.WorldHome = QString::number(values.localOffset, 'g', digits);
    } while (settings.WorldHome.size() > kWorldFieldWidth && --digits > 0);
    QString offsets;
    for (int i = 0; i < kWorldPlaces; ++i) {
        settings.WorldCity[i] = values.cityName[i];
        offsets += OffsetField(values.cityOffset[i]);
    }
    settings.WorldOffsets = offsets;
}

std::array<ClockOffset, kWorldClocks> DisplayOffsets(const WorldClockValues& values) {
    std::array<ClockOffset, kWorldClocks> clocks;
    const SplitOffset local = SplitStoredOffset(values.localOffset);
    for (int i = 0; i < kWorldPlaces; ++i)
        clocks[i + 1] = PlaceOffset(local, SplitStoredOffset(values.cityOffset[i]));
    // Greenwich is the local offset turned round: both bytes negative when it
    // holds a half hour, so that 0.5 gives -0:30 and 5.5 gives -5:30.
    if (local.half) {
        clocks[0] = {-local.whole, -kHalfHourMinutes};
    } else {
        int hours = -local.whole;
        // A local offset of 16 gives -16, which becomes 8; 0 stays 0.
        if (hours < 0) hours += 24;
        clocks[0] = {hours, 0};
    }
    return clocks;
}

double SetupPlaceOffset(double stored) {
    double shown = stored;
    // 261 leaves 5 after the modulo and becomes 5.5; 29 becomes 29.5, which the next step lowers
    // to 5.5.
    if (shown > 24) shown = static_cast<double>(static_cast<long long>(shown) % 256) + 0.5;
    if (shown > 12) shown -= 24;
    return shown;
}

double SetupLocalOffset(double stored) {
    return stored > 12 ? stored - 24 : stored;
}

QString SetupOffsetText(double shown) {
    return QString::number(shown, 'g', 15);
}

// Reverses the setup display: -8 as typed is stored as 16. Names are cut to the field width here
// too, whatever was checked while typing.
void ApplySetup(WorldClockValues& values, const std::array<QString, kWorldPlaces>& names,
                const std::array<QString, kWorldPlaces>& offsets, const QString& local) {
    for (int i = 0; i < kWorldPlaces; ++i) {
        values.cityName[i] = names[i].left(kWorldFieldWidth);
        values.cityOffset[i] = NonNegative(LeadingNumber(offsets[i]));
    }
    values.localOffset = NonNegative(LeadingNumber(local));
}

bool SaveWorldClockRecord(AppContext& ctx) {
    const Settings& s = ctx.settings;
    // The record takes the local offset in PhoneLabel[0], the place names in PhoneLabel[1] to [5]
    // and the joined offsets in BbsUserId[0]. If the update fails, no lost characters are
    // reported.
    if (!UpdateSettingsRecord(ctx, 2, [&s](BookRecord& r) {
            r.PhoneLabel[0] = s.WorldHome;
            for (int i = 0; i < kWorldPlaces; ++i) r.PhoneLabel[i + 1] = s.WorldCity[i];
            r.BbsUserId[0] = s.WorldOffsets;
        }))
        return false;
    LostCharacters lost;
    for (int i = 0; i < kWorldPlaces; ++i)
        lost.Check(QStringLiteral("Location %1").arg(i + 1), s.WorldCity[i]);
    lost.Report(ctx.prompter);
    return true;
}

std::optional<QString> CheckPlaceName(const QString& text, Prompter& prompter) {
    return CheckFieldLength(text, kWorldFieldWidth, false, prompter);
}
