/*
 * Turns the raw bytes baresip writes for a terminal into typed events, and builds the command
 * lines sent to it. Bytes enter through Feed, which gathers them up to a line feed; TerminalText
 * then reduces the line to its visible text and notes red colouring, and ParseBaresipLine matches
 * that text against known wordings. The unfinished line stays in the reader between calls, so
 * output may arrive in pieces of any size. The command builders keep no state and give nothing for
 * text they refuse.
 */
#include "dialer/baresipprotocol.h"

#include <QRegularExpression>

namespace {

using Kind = BaresipEvent::Kind;

BaresipEvent Event(Kind kind, QString text = QString(), int code = 0) {
    BaresipEvent e;
    e.kind = kind;
    e.text = std::move(text);
    e.code = code;
    return e;
}

// The SIP status a reason starts with ("486 Rejected"), else 0.
int StatusOf(const QString& reason) {
    if (reason.size() < 3) return 0;
    // isDigit also accepts digits of other scripts; the bound at '9' leaves only ASCII ones.
    for (int i = 0; i < 3; ++i)
        if (!reason[i].isDigit() || reason[i].unicode() > u'9') return 0;
    // "486 Rejected" and a bare "486" give 486, while "4860" gives 0.
    if (reason.size() > 3 && reason[3] != u' ') return 0;
    return reason.left(3).toInt();
}

// The one character quoted at `at` as 'x', else nothing.
std::optional<QChar> QuotedChar(const QString& text, qsizetype at) {
    if (text.size() < at + 3 || text[at] != u'\'' || text[at + 2] != u'\'') return std::nullopt;
    return text[at + 1];
}

// Skips an escape sequence starting at `i` (the ESC); returns the index after it.
qsizetype SkipEscape(QByteArrayView line, qsizetype i, bool* red) {
    // Each return lies beyond the ESC, so the loop in TerminalText moves on even when the sequence
    // is cut off by the end of the line.
    ++i;
    if (i >= line.size()) return i;
    if (line[i] != '[') return i + 1;  // a two-byte sequence
    const qsizetype paramsAt = ++i;
    while (i < line.size() &&
           ((line[i] >= '0' && line[i] <= '9') || line[i] == ';' || line[i] == '?'))
        ++i;
    if (i >= line.size()) return i;
    const char final = line[i];
    if (final == 'm') {
        const QByteArrayView params = line.sliced(paramsAt, i - paramsAt);
        // The semicolons keep a parameter such as "131" from counting as 31. The flag is only ever
        // set here, so a later colour reset in the same line does not clear it.
        if (params == "31" || params.startsWith("31;") || params.endsWith(";31")) *red = true;
    }
    return i + 1;
}

}  // namespace

QString TerminalText(QByteArrayView line, bool* error) {
    bool red = false;
    // `shown` holds the last stretch with visible text, `segment` what came since the last CR.
    // "abc", CR, "def", CR and blanks give "def", because a blank stretch does not replace an
    // earlier one.
    QByteArray shown;
    QByteArray segment;
    for (qsizetype i = 0; i < line.size();) {
        const char c = line[i];
        if (c == '\x1b') {
            i = SkipEscape(line, i, &red);
            continue;
        }
        if (c == '\r') {
            if (!segment.trimmed().isEmpty()) shown = segment;
            segment.clear();
        } else if (static_cast<unsigned char>(c) >= 0x20 && c != '\x7f') {
            // The unsigned cast in the test keeps the bytes of multi-byte UTF-8 characters, which
            // are negative where char is signed.
            segment += c;
        }
        ++i;
    }
    // The last stretch has no CR behind it, so it is weighed here.
    if (!segment.trimmed().isEmpty()) shown = segment;
    if (error) *error = red;
    return QString::fromUtf8(shown).trimmed();
}

// Known wordings are tried before the colour is looked at: a red line that matches one gives that
// event, and Error is left for red lines nothing else recognised.
std::optional<BaresipEvent> ParseBaresipLine(const QString& text, bool error) {
    static const QRegularExpression kEstablished(
        QStringLiteral("^(\\S+): Call established: (.+)$"));
    // The reason may be missing; the event then has an empty text and code 0.
    static const QRegularExpression kClosed(QStringLiteral("^(\\S+): session closed: ?(.*)$"));
    static const QRegularExpression kTerminated(
        QStringLiteral("^(\\S+): Call with (\\S+) terminated"));
    static const QRegularExpression kIncoming(
        QStringLiteral("^(\\S+): Incoming call from: +(\\S+)"));
    static const QString kConnecting = QStringLiteral("call: connecting to '");
    static const QString kProgress = QStringLiteral("call: SIP Progress: ");
    static const QString kToneSent = QStringLiteral("audio: send DTMF digit: ");
    static const QString kToneReceived = QStringLiteral("received event: ");

    if (text.isEmpty()) return std::nullopt;
    if (text == u"baresip is ready.") return Event(Kind::Ready);
    if (text == u"Quit") return Event(Kind::Quit);
    if (text.startsWith(u'/')) return Event(Kind::Echo, text.mid(1));
    if (text.startsWith(kConnecting)) {
        QString uri = text.mid(kConnecting.size());
        // Searching from the end keeps a quote inside the URI and drops the closing one with the
        // dots after it. Without a closing quote the rest of the line is taken.
        const qsizetype end = uri.lastIndexOf(u'\'');
        if (end >= 0) uri.truncate(end);
        return Event(Kind::Connecting, uri);
    }
    if (text.startsWith(kProgress)) {
        QString reason = text.mid(kProgress.size());
        // The reason is followed by the call's media state in brackets.
        const qsizetype bracket = reason.lastIndexOf(QStringLiteral(" ("));
        // "180 Ringing (x)" becomes "180 Ringing"; of several bracketed parts only the last goes.
        if (bracket > 0 && reason.endsWith(u')')) reason.truncate(bracket);
        return Event(Kind::Progress, reason, StatusOf(reason));
    }
    if (text.startsWith(kToneSent)) {
        const std::optional<QChar> digit = QuotedChar(text, kToneSent.size());
        if (!digit) return std::nullopt;
        BaresipEvent e = Event(Kind::ToneSent);
        e.digit = *digit;
        return e;
    }
    if (text.startsWith(kToneReceived)) {
        const std::optional<QChar> digit = QuotedChar(text, kToneReceived.size());
        // Each tone is told at its start (end=0) and its end (end=1).
        if (!digit || !text.endsWith(QStringLiteral("(end=0)"))) return std::nullopt;
        BaresipEvent e = Event(Kind::ToneReceived);
        e.digit = *digit;
        return e;
    }
    if (const QRegularExpressionMatch m = kEstablished.match(text); m.hasMatch())
        return Event(Kind::Established, m.captured(2).trimmed());
    if (const QRegularExpressionMatch m = kClosed.match(text); m.hasMatch()) {
        const QString reason = m.captured(2).trimmed();
        return Event(Kind::Closed, reason, StatusOf(reason));
    }
    if (const QRegularExpressionMatch m = kTerminated.match(text); m.hasMatch())
        return Event(Kind::Terminated, m.captured(2));
    if (const QRegularExpressionMatch m = kIncoming.match(text); m.hasMatch())
        return Event(Kind::Incoming, m.captured(2));
    if (error) return Event(Kind::Error, text);
    return std::nullopt;
}

QList<BaresipEvent> BaresipReader::Feed(QByteArrayView bytes) {
    QList<BaresipEvent> events;
    for (const char c : bytes) {
        if (c != '\n') {
            // Bytes past the limit are dropped until the next line feed, which bounds the memory
            // used; the part already kept is still parsed.
            if (partial_.size() < kMaxLine)
                partial_ += c;
            else
                overlong_ = true;
            continue;
        }
        bool error = false;
        const QString text = TerminalText(partial_, &error);
        partial_.clear();
        overlong_ = false;
        if (std::optional<BaresipEvent> e = ParseBaresipLine(text, error)) events << *e;
    }
    return events;
}

namespace BaresipCommand {

std::optional<QByteArray> Dial(const QString& uri) {
    constexpr qsizetype kMaxUri = 512;
    if (uri.size() > kMaxUri) return std::nullopt;
    if (!uri.startsWith(QLatin1String("sip:"), Qt::CaseInsensitive) &&
        !uri.startsWith(QLatin1String("sips:"), Qt::CaseInsensitive))
        return std::nullopt;
    // With only printable ASCII left, toLatin1 loses nothing and no line feed can end the command
    // early.
    for (const QChar c : uri)
        if (c.unicode() <= 0x20 || c.unicode() >= 0x7F) return std::nullopt;
    return QByteArrayLiteral("/dial ") + uri.toLatin1() + '\n';
}

QByteArray HangUp() {
    return QByteArrayLiteral("/hangup\n");
}

QByteArray Accept() {
    return QByteArrayLiteral("/accept\n");
}

QByteArray Quit() {
    return QByteArrayLiteral("/quit\n");
}

std::optional<QByteArray> Tone(QChar digit) {
    // Lower-case a to d are accepted and sent as capitals.
    const QChar d = digit.toUpper();
    if (!QStringLiteral("0123456789*#ABCD").contains(d) || d.isNull()) return std::nullopt;
    return QByteArrayLiteral("/sndcode ") + char(d.unicode()) + '\n';
}

std::optional<QByteArray> Password(const QString& password) {
    const QByteArray bytes = password.toUtf8();
    // The limit counts UTF-8 bytes, not characters: 32 characters of two bytes each make 64 and
    // are refused.
    if (bytes.isEmpty() || bytes.size() > kMaxSipPassword) return std::nullopt;
    // The category test adds the control characters from U+0080 to U+009F, which the two
    // comparisons let through.
    for (const QChar c : password)
        if (c.unicode() < 0x20 || c.unicode() == 0x7F || c.category() == QChar::Other_Control)
            return std::nullopt;
    return bytes + '\n';
}

}  // namespace BaresipCommand
