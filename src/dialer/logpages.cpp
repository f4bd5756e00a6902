/*
 * Works on a log held in memory by encoding its lines to the stored bytes, passing them through
 * the byte-based LogSorter or LogPageBuilder and decoding what comes back. PageGeometryOf gives
 * the measures of a printed page for either log width.
 */
#include "dialer/logpages.h"

#include <algorithm>
#include <cmath>

#include "dialer/loglines.h"
#include "dialer/logstream.h"
#include "platform/codec.h"

LogPageGeometry PageGeometryOf(bool extended) {
    const int limit = extended ? 49 : 58;
    const int width = extended ? kExtendedLogWidth : kNormalLogWidth;
    const int indent = 4;
    // Halves go to the even neighbour: 78.5 gives 78.
    const int pageColumn = static_cast<int>(std::nearbyint((width - 6) / 2.0 + indent));
    // For a normal log pageColumn is (84 - 6) / 2 + 4 = 43, with nothing to round.
    return {limit, width, indent, pageColumn};
}

std::optional<QStringList> SortedByName(const QStringList& log) {
    LogSorter sorter;
    for (const QString& line : log) sorter.Add(Ansi::Encode(line));
    if (!sorter.Sort()) return std::nullopt;
    QStringList out;
    out.reserve(sorter.LineCount());
    for (qsizetype i = 0; i < sorter.LineCount(); ++i) out << Ansi::Decode(sorter.Line(i));
    return out;
}

QStringList LogPages(const QStringList& log, bool extended) {
    QStringList out;
    out.reserve(std::max<qsizetype>(0, log.size() - kLogHeadingLines) * 2 + 100);
    QList<QByteArray> heading;
    for (qsizetype i = 0; i < std::min<qsizetype>(log.size(), kLogHeadingLines); ++i)
        heading << Ansi::Encode(log[i]);
    // The callback fills `out` by reference, the prefix going in front of the line, so `out` is
    // returned only after Finish has ended the last page.
    LogPageBuilder pages(extended, heading, [&out](QByteArrayView line, QByteArrayView prefix) {
        out << Ansi::Decode(prefix) + Ansi::Decode(line);
    });
    for (qsizetype i = kLogHeadingLines; i < log.size(); ++i) pages.AddCall(Ansi::Encode(log[i]));
    pages.Finish();
    return out;
}
