/*
 * Packs a shift in hours and minutes into 16 bits, takes it apart again, applies it to a time and
 * writes the time as text.
 */
#include "mainwin/controls/zoneoffset.h"

namespace {

constexpr int kSecondsPerHour = 3600;
constexpr int kSecondsPerMinute = 60;
constexpr int kHoursPerDay = 24;

}  // namespace

qint16 MakeZoneOffset(int hours, int minutes) {
    // The quint8 cast cuts off the sign bits, which would otherwise overwrite the minutes: -5 and
    // -30 become 0xFB and 0xE2, joined as 0xE2FB.
    const auto low = static_cast<quint16>(static_cast<quint8>(hours));
    const auto high = static_cast<quint16>(static_cast<quint8>(minutes));
    return static_cast<qint16>(static_cast<quint16>(high << 8 | low));
}

int ZoneOffsetHours(qint16 offset) {
    // The qint8 cast brings the sign back, so 0xFB reads as -5 and not 251.
    return static_cast<qint8>(static_cast<quint16>(offset) & 0xFF);
}

int ZoneOffsetMinutes(qint16 offset) {
    return static_cast<qint8>(static_cast<quint16>(offset) >> 8);
}

QTime ApplyZoneOffset(QTime local, qint16 offset) {
    if (!local.isValid()) return local;
    // addSecs wraps around midnight in both directions.
    return local.addSecs(ZoneOffsetHours(offset) * kSecondsPerHour +
                         ZoneOffsetMinutes(offset) * kSecondsPerMinute);
}

qint16 ShiftZoneOffsetHours(qint16 offset, int hours) {
    // 20 moved by 5 gives 25 % 24 = 1. The inner remainder keeps a very large argument from
    // overflowing the sum.
    const int shifted = (ZoneOffsetHours(offset) + hours % kHoursPerDay) % kHoursPerDay;
    return MakeZoneOffset(shifted, ZoneOffsetMinutes(offset));
}

QString FormatTimeOfDay(QTime time, int timeMode, int amPmLabel) {
    if (!time.isValid()) return {};
    const auto two = [](int n) { return QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0')); };
    const int hour = time.hour();
    QString text;
    if (timeMode == 1) {
        text = two(hour);
    } else {
        // Hours 0 and 12 both leave remainder 0 and show as 12; 13 shows as 1.
        const int hour12 = hour % 12 == 0 ? 12 : hour % 12;
        text = QString::number(hour12);
    }
    text += QLatin1Char(':') + two(time.minute()) + QLatin1Char(':') + two(time.second());
    if (amPmLabel == 1) {
        text += hour < 12 ? QStringLiteral(" AM") : QStringLiteral(" PM");
    }
    return text;
}
