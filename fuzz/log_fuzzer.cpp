// The call-log sorter and the print pager on arbitrary logs: the sorted copy
// holds every call once, in order of the name field, and the pages hold
// every call once, numbered, in log order.
#include "base/printtextfile.h"
#include "dialer/logpages.h"
#include "fuzzsupport.h"

namespace {

constexpr int kDateTimeWidth = 20;
constexpr int kNameWidth = 24;

// The call line as the sorted copy holds it: the name field first.
QString Rearranged(const QString& line) {
    if (line.isEmpty()) return line;
    const QString name = line.mid(kDateTimeWidth, kNameWidth);
    return name + QString(kNameWidth - name.size(), u' ') + line.left(kDateTimeWidth) +
           line.mid(kDateTimeWidth + kNameWidth);
}

void CheckSorted(const QStringList& log) {
    const std::optional<QStringList> sorted = SortedByName(log);
    const bool hasNames = log.size() > 3 && log[3].contains(QLatin1String("Name"));
    FUZZ_CHECK(sorted.has_value() == hasNames);
    if (!sorted) return;
    FUZZ_CHECK(sorted->size() == log.size());
    for (int i = 0; i < 3; ++i) FUZZ_CHECK((*sorted)[i] == log[i]);
    for (qsizetype i = 4; i < std::min<qsizetype>(log.size(), kLogHeadingLines); ++i)
        FUZZ_CHECK((*sorted)[i] == log[i]);
    // The same calls, each once.
    QStringList calls;
    for (qsizetype i = kLogHeadingLines; i < log.size(); ++i) calls << Rearranged(log[i]);
    QStringList got = sorted->mid(kLogHeadingLines);
    QStringList a = calls, b = got;
    std::sort(a.begin(), a.end());
    std::sort(b.begin(), b.end());
    FUZZ_CHECK(a == b);
    // In order without regard to case, equal lines in log order.
    for (qsizetype i = 1; i < got.size(); ++i) {
        const int c = QString::compare(got[i - 1].toCaseFolded(), got[i].toCaseFolded());
        FUZZ_CHECK(c <= 0);
    }
}

void CheckPages(const QStringList& log, bool extended) {
    const QStringList pages = LogPages(log, extended);
    const LogPageGeometry g = PageGeometryOf(extended);
    const qsizetype calls = std::max<qsizetype>(0, log.size() - kLogHeadingLines);
    const QString indent(g.indent, u' ');
    const QString rule = indent + QString(g.width, u'_');
    // Every page: its heading, then a rule and a numbered line for each of
    // its calls, then a rule, blank lines and the page number.
    QStringList heading;
    if (extended) heading << QString() << QString() << QString();
    heading << QString();
    for (int i = 0; i < kLogHeadingLines - 1; ++i)
        heading << indent + (i == 3 ? QStringLiteral("     ") : QString()) + log.value(i);
    const qsizetype perPage = g.limit / 2 + 1;
    const qsizetype expectedPages = std::max<qsizetype>(1, (calls + perPage - 1) / perPage);

    qsizetype at = 0;
    qsizetype next = kLogHeadingLines;
    for (qsizetype page = 1; page <= expectedPages; ++page) {
        FUZZ_CHECK(pages.mid(at, heading.size()) == heading);
        at += heading.size();
        const qsizetype last = std::min<qsizetype>(log.size(), next + perPage);
        for (; next < last; ++next) {
            const int number = static_cast<int>((next - kLogHeadingLines + 1) % 100);
            const QString head =
                indent +
                (number < 10 ? QStringLiteral(" %1").arg(number) : QString::number(number)) +
                QStringLiteral(".  ");
            FUZZ_CHECK(pages.value(at) == rule && pages.value(at + 1) == head + log[next]);
            at += 2;
        }
        FUZZ_CHECK(pages.value(at) == rule);
        ++at;
        while (at < pages.size() && pages[at].isEmpty()) ++at;
        FUZZ_CHECK(pages.value(at) ==
                   QString(g.pageColumn, u' ') + QStringLiteral("Page %1").arg(page));
        ++at;
        if (page < expectedPages) {
            FUZZ_CHECK(pages.value(at) == QStringLiteral("\f"));
            ++at;
        }
    }
    FUZZ_CHECK(next == std::max<qsizetype>(log.size(), kLogHeadingLines));
    FUZZ_CHECK(at == pages.size());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::Bytes in(data, size);
    const uint8_t how = in.Byte();
    const QStringList log = SplitTextLines(Ansi::Decode(in.Rest()));
    CheckSorted(log);
    CheckPages(log, how & 1);
    if (const std::optional<QStringList> sorted = SortedByName(log)) CheckPages(*sorted, how & 2);
    return 0;
}
