#include "dialer/logstream.h"

#include <algorithm>
#include <cstring>

#include "dialer/loglines.h"
#include "platform/codec.h"

namespace {

constexpr int kHeaderLine = 3;  // line 4, counted from 0
constexpr int kExtendedTopLines = 3;
constexpr int kHeaderShift = 5;  // the column headers stand over the numbered calls
constexpr int kNumberCycle = 100;

// The part of `text` from `pos`, at most `n` bytes; empty past its end.
QByteArrayView Part(QByteArrayView text, qsizetype pos, qsizetype n = -1) {
    if (pos >= text.size()) return {};
    const qsizetype rest = text.size() - pos;
    return text.sliced(pos, n < 0 ? rest : std::min(n, rest));
}

char16_t Folded(char16_t c) {
    if (c < 0x80) return c >= u'A' && c <= u'Z' ? static_cast<char16_t>(c + (u'a' - u'A')) : c;
    return static_cast<char16_t>(QChar::toCaseFolded(static_cast<char32_t>(c)));
}

// The sort compares the characters case folded. Each byte's folded
// character gets its place among them all, so that bytes compare as their
// characters do.
using Ranks = std::array<quint8, 256>;
const Ranks& FoldRanks() {
    static const Ranks ranks = [] {
        std::array<char16_t, 256> folded{};
        for (int b = 0; b < 256; ++b) {
            const char byte = static_cast<char>(b);
            folded[b] = Folded(Ansi::Decode(QByteArrayView(&byte, 1)).at(0).unicode());
        }
        std::array<char16_t, 256> order = folded;
        std::sort(order.begin(), order.end());
        const auto last = std::unique(order.begin(), order.end());
        Ranks r{};
        for (int b = 0; b < 256; ++b)
            r[b] = static_cast<quint8>(std::lower_bound(order.begin(), last, folded[b]) -
                                       order.begin());
        return r;
    }();
    return ranks;
}

int CompareFolded(const char* a, qsizetype na, const char* b, qsizetype nb, qsizetype from) {
    const Ranks& rank = FoldRanks();
    const qsizetype n = std::min(na, nb);
    for (qsizetype i = from; i < n; ++i) {
        // Equal bytes are equal characters: runs of them are passed over a
        // word at a time.
        while (i + 8 <= n) {
            quint64 x, y;
            std::memcpy(&x, a + i, 8);
            std::memcpy(&y, b + i, 8);
            if (x != y) break;
            i += 8;
        }
        if (i == n) break;
        const quint8 x = rank[static_cast<quint8>(a[i])];
        const quint8 y = rank[static_cast<quint8>(b[i])];
        if (x != y) return x < y ? -1 : 1;
    }
    return na == nb ? 0 : (na < nb ? -1 : 1);
}

void AppendBlanks(QByteArray& to, qsizetype n) {
    if (n > 0) to.append(n, ' ');
}

}  // namespace

LogPageBuilder::LogPageBuilder(bool extended, const QList<QByteArray>& heading, LineOut out)
    : geometry_(PageGeometryOf(extended)),
      extended_(extended),
      out_(std::move(out)),
      indent_(geometry_.indent, ' ') {
    rule_ = indent_ + QByteArray(geometry_.width, '_');
    heading_ << QByteArray();
    for (int i = 0; i < kLogHeadingLines - 1; ++i) {
        QByteArray line = indent_;
        if (i == kHeaderLine) AppendBlanks(line, kHeaderShift);
        if (i < heading.size()) line += heading[i];
        heading_ << line;
    }
    StartPage();
}

void LogPageBuilder::StartPage() {
    if (extended_)
        for (int i = 0; i < kExtendedTopLines; ++i) out_({}, {});
    for (const QByteArray& line : heading_) out_(line, {});
}

void LogPageBuilder::PageNumber() {
    QByteArray prefix(geometry_.pageColumn, ' ');
    prefix += "Page ";
    out_(QByteArray::number(page_), prefix);
}

void LogPageBuilder::AddCall(QByteArrayView line) {
    // A closed page is followed by another only when a call is left for it.
    if (pageClosed_) {
        out_("\f", {});
        ++page_;
        StartPage();
        count_ = 0;
        pageClosed_ = false;
    }
    const int number = static_cast<int>(++calls_ % kNumberCycle);
    char prefix[16];
    const qsizetype n = indent_.size();
    std::memcpy(prefix, indent_.constData(), n);
    prefix[n] = number < 10 ? ' ' : static_cast<char>('0' + number / 10);
    prefix[n + 1] = static_cast<char>('0' + number % 10);
    std::memcpy(prefix + n + 2, ".  ", 3);
    out_(rule_, {});
    out_(line, QByteArrayView(prefix, n + 5));
    count_ += 2;
    if (count_ <= geometry_.limit) return;
    out_(rule_, {});
    out_({}, {});
    PageNumber();
    pageClosed_ = true;
}

void LogPageBuilder::Finish() {
    if (pageClosed_) return;
    out_(rule_, {});
    // The last page is padded down to the foot, where its number goes.
    for (int c = count_; c <= geometry_.limit + 1; ++c) out_({}, {});
    out_({}, {});
    PageNumber();
    pageClosed_ = true;
}

void LogSorter::Reserve(qint64 bytes) {
    // Short lines grow a little when rearranged; the store may still grow.
    text_.reserve(static_cast<qsizetype>(bytes));
}

void LogSorter::Add(QByteArrayView line) {
    if (heading_.size() < kLogHeadingLines) {
        heading_ << line.toByteArray();
        return;
    }
    // The name field first; a short line's name is padded so that the date
    // and time still start in column 25.
    const qsizetype at = text_.size();
    starts_.push_back(at);
    if (line.isEmpty()) return;
    const QByteArrayView name = Part(line, kLogNamePos, kLogNameWidth);
    const QByteArrayView dateTime = Part(line, 0, kLogNamePos);
    const QByteArrayView rest = Part(line, kLogNamePos + kLogNameWidth);
    text_.resize(at + kLogNameWidth + dateTime.size() + rest.size());
    char* out = text_.data() + at;
    std::fill(std::copy(name.begin(), name.end(), out), out + kLogNameWidth, ' ');
    std::copy(rest.begin(), rest.end(),
              std::copy(dateTime.begin(), dateTime.end(), out + kLogNameWidth));
}

bool LogSorter::Sort() {
    if (heading_.size() <= kHeaderLine) return false;
    const QByteArray& header = heading_[kHeaderLine];
    const qsizetype namePos = header.indexOf("Name");
    if (namePos < 0) return false;
    heading_[kHeaderLine] = header.mid(namePos, kLogNameWidth) + header.left(namePos) +
                            header.mid(namePos + kLogNameWidth);

    // The index is made now that the number of calls is known.
    const Ranks& rank = FoldRanks();
    calls_.resize(starts_.size());
    for (size_t i = 0; i < starts_.size(); ++i) {
        Entry& e = calls_[i];
        e.call = static_cast<qsizetype>(i);
        const QByteArrayView line = Call(e.call);
        const qsizetype n = std::min(line.size(), kKeyBytes);
        for (qsizetype k = 0; k < n; ++k)
            e.key[k / 8] |= quint64(rank[static_cast<quint8>(line[k])]) << (8 * (7 - k % 8));
    }

    // Most comparisons are settled by the keys; equal lines keep their order
    // in the log.
    std::sort(calls_.begin(), calls_.end(), [this](const Entry& a, const Entry& b) {
        for (int k = 0; k < kKeyWords; ++k)
            if (a.key[k] != b.key[k]) return a.key[k] < b.key[k];
        const QByteArrayView x = Call(a.call), y = Call(b.call);
        const qsizetype from = x.size() >= kKeyBytes && y.size() >= kKeyBytes ? kKeyBytes : 0;
        const int c = CompareFolded(x.data(), x.size(), y.data(), y.size(), from);
        return c != 0 ? c < 0 : a.call < b.call;
    });
    sorted_ = true;
    return true;
}

QByteArrayView LogSorter::Call(qsizetype call) const {
    const auto i = static_cast<size_t>(call);
    const qsizetype end = i + 1 < starts_.size() ? starts_[i + 1] : text_.size();
    return QByteArrayView(text_.constData() + starts_[i], end - starts_[i]);
}

QByteArrayView LogSorter::Line(qsizetype i) const {
    if (i < heading_.size()) return heading_[i];
    const qsizetype call = i - heading_.size();
    return Call(sorted_ ? calls_[static_cast<size_t>(call)].call : call);
}
