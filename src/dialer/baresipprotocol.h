#pragma once
// The text interface of baresip's stdio module: the lines it writes, read
// into events, and the commands it is given. baresip writes for a terminal
// (each typed character echoed behind a CR, a status line redrawn behind CRs,
// colours and bells), so a line is what a terminal would show at its end.
#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QString>
#include <optional>

struct BaresipEvent {
    enum class Kind {
        Ready,         // "baresip is ready."
        Connecting,    // "call: connecting to '<uri>'.."
        Progress,      // "call: SIP Progress: 180 Ringing (...)"
        Established,   // "<aor>: Call established: <peer>"
        Closed,        // "<peer>: session closed: 486 Rejected"
        Terminated,    // "<aor>: Call with <peer> terminated (duration: 3 secs)"
        Incoming,      // "<aor>: Incoming call from: <peer> - ..."
        ToneSent,      // "audio: send DTMF digit: '1'"
        ToneReceived,  // "received event: '1' (end=0)"
        Echo,          // a command as baresip echoes it, without its "/"
        Error,         // a line baresip marks as an error (red)
        Quit,          // "Quit"
    };
    Kind kind = Kind::Ready;
    int code = 0;  // the SIP status of Progress and Closed, 0 when the reason has none
    QString text;  // the reason, the peer, the echoed command or the error line
    QChar digit;   // of ToneSent and ToneReceived
};

class BaresipReader {
public:
    // A line longer than this is cut there; no line of baresip's comes near.
    static constexpr qsizetype kMaxLine = 4096;

    // Takes what baresip wrote next; gives the events of the lines it ended.
    QList<BaresipEvent> Feed(QByteArrayView bytes);

private:
    QByteArray partial_;
    bool overlong_ = false;  // the line under way was cut: its rest is dropped
};

// What a terminal shows of one raw line (no LF): the text after the last CR
// that is followed by any, with colour and bell sequences and other control
// characters taken out, trimmed. `error` tells whether it was coloured red.
QString TerminalText(QByteArrayView line, bool* error = nullptr);
// The event of one line as TerminalText leaves it; nothing for lines that
// tell nothing the line needs.
std::optional<BaresipEvent> ParseBaresipLine(const QString& text, bool error = false);

// Commands. Each is one line; the text put into a command must not end it
// early nor start another, so unsafe text gives nothing.
namespace BaresipCommand {
// "/dial <uri>": only a plain sip: or sips: URI of printable ASCII without blanks.
std::optional<QByteArray> Dial(const QString& uri);
QByteArray HangUp();
QByteArray Accept();
QByteArray Quit();
// "/sndcode <d>" for 0-9, *, #, A-D.
std::optional<QByteArray> Tone(QChar digit);
// The password line baresip reads at start for an account with auth_user but
// no auth_pass: at most 63 printable characters.
std::optional<QByteArray> Password(const QString& password);
}  // namespace BaresipCommand

inline constexpr int kMaxSipPassword = 63;
