/*
 * Splits seconds into hours, minutes and seconds, so 3725 gives "01:02:05".
 */
#include "base/callstate.h"

QString ElapsedText(qint64 seconds) {
    // Hours never wrap into days: 360000 seconds gives "100:00:00".
    const qint64 h = seconds / 3600, m = (seconds / 60) % 60, s = seconds % 60;
    return QStringLiteral("%1:%2:%3")
        .arg(h, 2, 10, QLatin1Char('0'))
        .arg(m, 2, 10, QLatin1Char('0'))
        .arg(s, 2, 10, QLatin1Char('0'));
}
