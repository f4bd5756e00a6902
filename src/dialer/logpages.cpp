#include "dialer/logpages.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include "dialer/loglines.h"

namespace {

constexpr int kHeaderLine = 3;  // line 4, counted from 0
constexpr int kDateTimeWidth = 20;
constexpr int kNameWidth = 24;
constexpr int kExtendedTopLines = 3;
constexpr int kHeaderShift = 5;  // the column headers stand over the numbered calls
constexpr int kNumberCycle = 100;
const QString kFormFeed = QStringLiteral("\f");

// The name field first; a short line's name is padded so that the date and
// time still start in column 25.
QString RearrangedCall(const QString& line) {
    if (line.isEmpty()) return line;
    const QStringView view(line);
    const QStringView name = view.mid(kDateTimeWidth, kNameWidth);
    QString out;
    out.reserve(std::max<qsizetype>(line.size(), kDateTimeWidth) + kNameWidth);
    out.append(name).append(QString(kNameWidth - name.size(), u' '));
    out.append(view.left(kDateTimeWidth)).append(view.mid(kDateTimeWidth + kNameWidth));
    return out;
}

char16_t Folded(char16_t c) {
    if (c < 0x80) return c >= u'A' && c <= u'Z' ? static_cast<char16_t>(c + (u'a' - u'A')) : c;
    return static_cast<char16_t>(QChar::toCaseFolded(static_cast<char32_t>(c)));
}

// The sort compares lines character by character, case folded. Nearly all
// comparisons are settled by the name, date and time columns, so these are
// kept folded beside the line's number, four characters to a word: the sort
// then seldom has to reach for the lines themselves.
constexpr qsizetype kKeyChars = kNameWidth + kDateTimeWidth;
constexpr qsizetype kKeyWords = kKeyChars / 4;
static_assert(kKeyChars % 4 == 0);

struct SortEntry {
    std::array<quint64, kKeyWords> key{};
    qsizetype index = 0;
};

SortEntry EntryOf(const QString& line, qsizetype index) {
    SortEntry e;
    e.index = index;
    const qsizetype n = std::min(line.size(), kKeyChars);
    for (qsizetype i = 0; i < n; ++i)
        e.key[i / 4] |= quint64(Folded(line[i].unicode())) << (16 * (3 - i % 4));
    return e;
}

int CompareFoldedFrom(const QString& a, const QString& b, qsizetype from) {
    const qsizetype n = std::min(a.size(), b.size());
    for (qsizetype i = from; i < n; ++i) {
        const char16_t x = Folded(a[i].unicode());
        const char16_t y = Folded(b[i].unicode());
        if (x != y) return x < y ? -1 : 1;
    }
    return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
}

}  // namespace

LogPageGeometry PageGeometryOf(bool extended) {
    const int limit = extended ? 49 : 58;
    const int width = extended ? kExtendedLogWidth : kNormalLogWidth;
    const int indent = 4;
    // Halves go to the even neighbour: 78.5 gives 78.
    const int pageColumn = static_cast<int>(std::nearbyint((width - 6) / 2.0 + indent));
    return {limit, width, indent, pageColumn};
}

std::optional<QStringList> SortedByName(const QStringList& log) {
    if (log.size() <= kHeaderLine) return std::nullopt;
    const QString& header = log[kHeaderLine];
    const qsizetype namePos = header.indexOf(QLatin1String("Name"));
    if (namePos < 0) return std::nullopt;

    QStringList out = log.mid(0, kHeaderLine);
    out << header.mid(namePos, kNameWidth) + header.left(namePos) +
               header.mid(namePos + kNameWidth);
    out << log.mid(kHeaderLine + 1, kLogHeadingLines - kHeaderLine - 1);
    if (log.size() <= kLogHeadingLines) return out;

    const qsizetype calls = log.size() - kLogHeadingLines;
    std::vector<QString> lines;
    std::vector<SortEntry> entries;
    lines.reserve(calls);
    entries.reserve(calls);
    for (qsizetype i = kLogHeadingLines; i < log.size(); ++i) {
        lines.push_back(RearrangedCall(log[i]));
        entries.push_back(EntryOf(lines.back(), i - kLogHeadingLines));
    }
    // Equal lines keep their order in the log: the line number decides last.
    std::sort(entries.begin(), entries.end(), [&lines](const SortEntry& a, const SortEntry& b) {
        if (a.key != b.key) return a.key < b.key;
        const int c = CompareFoldedFrom(lines[a.index], lines[b.index], kKeyChars);
        return c != 0 ? c < 0 : a.index < b.index;
    });
    out.reserve(out.size() + calls);
    for (const SortEntry& e : entries) out << std::move(lines[e.index]);
    return out;
}

QStringList LogPages(const QStringList& log, bool extended) {
    const LogPageGeometry g = PageGeometryOf(extended);
    const QString indent(g.indent, u' ');
    const QString rule = indent + QString(g.width, u'_');

    QStringList heading{QString()};
    for (int i = 0; i < kLogHeadingLines - 1; ++i) {
        const QString line = i < log.size() ? log[i] : QString();
        heading << indent + (i == kHeaderLine ? QString(kHeaderShift, u' ') : QString()) + line;
    }

    QStringList out;
    const qsizetype calls = std::max<qsizetype>(0, log.size() - kLogHeadingLines);
    out.reserve(calls * 2 + 100);
    int page = 1;
    int count = 0;
    auto startPage = [&] {
        if (extended)
            for (int i = 0; i < kExtendedTopLines; ++i) out << QString();
        out << heading;
    };
    auto pageNumber = [&] {
        out << QString(g.pageColumn, u' ') + QStringLiteral("Page ") + QString::number(page);
    };

    startPage();
    bool pageClosed = false;
    for (qsizetype i = kLogHeadingLines; i < log.size(); ++i) {
        const int number = static_cast<int>((i - kLogHeadingLines + 1) % kNumberCycle);
        QString line;
        line.reserve(g.indent + 5 + log[i].size());
        line.append(indent)
            .append(number < 10 ? QChar(u' ') : QChar(u'0' + number / 10))
            .append(QChar(u'0' + number % 10))
            .append(QLatin1String(".  "))
            .append(log[i]);
        out << rule << line;
        count += 2;
        pageClosed = count > g.limit;
        if (!pageClosed) continue;
        out << rule << QString();
        pageNumber();
        if (i + 1 < log.size()) {
            out << kFormFeed;
            ++page;
            startPage();
            count = 0;
        }
    }
    if (!pageClosed) {
        out << rule;
        // The last page is padded down to the foot, where its number goes.
        for (int c = count; c <= g.limit + 1; ++c) out << QString();
        out << QString();
        pageNumber();
    }
    return out;
}
