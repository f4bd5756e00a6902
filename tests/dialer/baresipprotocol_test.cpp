/*
 * Checks the baresip text protocol in both directions without starting baresip. Terminal output
 * goes through BaresipReader, or one clean line through ParseBaresipLine, to become BaresipEvent
 * values; MapBaresipEvent then turns an event and the answered state into a dial result.
 * BaresipCommand covers the other way, building the bytes to send or refusing the input. The
 * reader carries unfinished text from one Feed to the next, so the table test makes a new reader
 * per row while the split-line test keeps one throughout.
 */
#include "dialer/baresipprotocol.h"

#include <gtest/gtest.h>

#include "dialer/sipdial.h"

namespace {

using Kind = BaresipEvent::Kind;

// Lines as baresip 1.0 writes them to a pipe, status redraws and echoes included.
TEST(BaresipReader, ReadsTheEventsOfTerminalLines) {
    struct Case {
        const char* raw;
        // nullopt means the line must give no event at all; code and text are then not looked at.
        std::optional<Kind> kind;
        int code;
        // An empty string means the text is not compared, so those rows promise nothing about it.
        const char* text;
    };
    // Only what follows the last CR counts: a redraw ending in CR gives nothing, while one
    // followed by "session closed" gives Closed. Tones are reported at start and end, and just the
    // start yields an event, so one key press is not counted twice. The literal after \x07 is
    // split because the b of "bob" would otherwise be read as another hex digit.
    const Case cases[] = {
        {"baresip is ready.", Kind::Ready, 0, ""},
        {"call: connecting to 'sip:555@pbx'..", Kind::Connecting, 0, "sip:555@pbx"},
        {"call: SIP Progress: 180 Ringing (/)", Kind::Progress, 180, "180 Ringing"},
        {"call: SIP Progress: 183 Session Progress (sendrecv/sendrecv)", Kind::Progress, 183,
         "183 Session Progress"},
        {"alice@127.0.0.1: Call established: sip:bob@127.0.0.1:15070", Kind::Established, 0,
         "sip:bob@127.0.0.1:15070"},
        {"\r\r\rsip:bob@127.0.0.1:15070: session closed: 486 Rejected", Kind::Closed, 486,
         "486 Rejected"},
        {"\r[0:00:03] audio=0/0 (bit/s)    \rsip:bob@h: session closed: Connection reset by peer",
         Kind::Closed, 0, "Connection reset by peer"},
        {"sip:x@h: session closed: 600 Busy Everywhere", Kind::Closed, 600, "600 Busy Everywhere"},
        {"sip:a@h:5060: Call with sip:b@h terminated (duration: 3 secs)", Kind::Terminated, 0,
         "sip:b@h"},
        {"sip:b@h: Incoming call from:  sip:a@h - (press 'a' to accept)", Kind::Incoming, 0,
         "sip:a@h"},
        {"audio: send DTMF digit: '#'", Kind::ToneSent, 0, ""},
        {"audio: send DTMF digit end: '#'", std::nullopt, 0, ""},
        {"\r[0:00:02] audio=0/0 (bit/s)    \rreceived event: '1' (end=0)", Kind::ToneReceived, 0,
         ""},
        {"received event: '1' (end=1)", std::nullopt, 0, ""},
        // Each typed character is echoed behind a CR: the last one is the whole command.
        {"/\r/h\r/ha\r/han\r/hang\r/hangu\r/hangup", Kind::Echo, 0, "hangup"},
        {"\x1b[10;1000]\x1b[11;1000]\x07"
         "bob@h: Call established: sip:alice@h",
         Kind::Established, 0, "sip:alice@h"},
        {"\x1b[31mua: init failed (Address already in use)", Kind::Error, 0,
         "ua: init failed (Address already in use)"},
        {"Quit", Kind::Quit, 0, ""},
        {"ua: using best effort AF: af=AF_INET", std::nullopt, 0, ""},
        {"\r[0:00:01] audio=0/0 (bit/s)    \r", std::nullopt, 0, ""},
        {"", std::nullopt, 0, ""},
        {"session closed: 486", std::nullopt, 0, ""},  // no peer before it
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.raw);
        BaresipReader reader;
        // The newline completes the line; without it the reader would hold the text back.
        const QList<BaresipEvent> events = reader.Feed(QByteArray(c.raw) + '\n');
        if (!c.kind) {
            EXPECT_TRUE(events.isEmpty());
            continue;
        }
        ASSERT_EQ(events.size(), 1);
        EXPECT_EQ(events[0].kind, *c.kind);
        EXPECT_EQ(events[0].code, c.code);
        if (*c.text) EXPECT_EQ(events[0].text, QString::fromUtf8(c.text));
    }
}

TEST(BaresipReader, JoinsLinesSplitAcrossReadsAndCutsOverlongOnes) {
    BaresipReader reader;
    EXPECT_TRUE(reader.Feed("call: SIP Prog").isEmpty());
    // Completes the Progress line and leaves "alice@h: Call estab" pending, hence one event and
    // not two.
    QList<BaresipEvent> events = reader.Feed("ress: 180 Ringing (/)\nalice@h: Call estab");
    ASSERT_EQ(events.size(), 1);
    EXPECT_EQ(events[0].kind, Kind::Progress);
    // Events come in line order: the joined Established line is first, the tone second.
    events = reader.Feed("lished: sip:bob@h\naudio: send DTMF digit: '7'\n");
    ASSERT_EQ(events.size(), 2);
    EXPECT_EQ(events[1].digit, u'7');

    // A line without end is kept to its limit; the next line reads as usual.
    EXPECT_TRUE(reader.Feed(QByteArray(3 * BaresipReader::kMaxLine, 'x')).isEmpty());
    // The leading newline ends the overlong run of x, which gives no event, so Ready is the only
    // one.
    events = reader.Feed("\nbaresip is ready.\n");
    ASSERT_EQ(events.size(), 1);
    EXPECT_EQ(events[0].kind, Kind::Ready);
}

TEST(BaresipCommand, GivesOneLineOrNothing) {
    EXPECT_EQ(BaresipCommand::Dial("sip:555%23@pbx.example.org;transport=tcp"),
              QByteArray("/dial sip:555%23@pbx.example.org;transport=tcp\n"));
    // A space, a line break, another scheme, an empty string and a control character are each
    // refused. The line break matters most: "/quit" would go out as a second command.
    for (const char* bad : {"sip:5 55@pbx", "sip:555@pbx\n/quit", "tel:555", "", "sip:\x7f@h"}) {
        SCOPED_TRACE(bad);
        EXPECT_FALSE(BaresipCommand::Dial(QString::fromLatin1(bad)));
    }
    EXPECT_FALSE(BaresipCommand::Dial(QStringLiteral("sip:\u00e9@h")));
    EXPECT_EQ(BaresipCommand::Tone(u'#'), QByteArray("/sndcode #\n"));
    // Lower-case tone letters are sent in upper case.
    EXPECT_EQ(BaresipCommand::Tone(u'b'), QByteArray("/sndcode B\n"));
    // E lies just past the last DTMF letter, D; the default QChar is the null character.
    for (const QChar bad : {QChar(u'E'), QChar(u'\n'), QChar(u' '), QChar()})
        EXPECT_FALSE(BaresipCommand::Tone(bad));
    // A password is sent as a bare line with no slash command, and its spaces are kept.
    EXPECT_EQ(BaresipCommand::Password("s3cr et"), QByteArray("s3cr et\n"));
    // The limit is inclusive: kMaxSipPassword characters pass, one more is refused.
    EXPECT_TRUE(BaresipCommand::Password(QString(kMaxSipPassword, u'p')));
    for (const QString& bad : {QString(kMaxSipPassword + 1, u'p'), QStringLiteral("a\nb"),
                               QStringLiteral("a\rb"), QString()})
        EXPECT_FALSE(BaresipCommand::Password(bad));
}

// What each event means for the call, before and after it was answered.
TEST(BaresipEvents, MapOntoTheDialResults) {
    struct Case {
        const char* line;
        // The same line can change meaning with this flag: "486 Rejected" is Busy before the
        // answer and HungUp after it.
        bool answered;
        LineOutcome outcome;
        // nullptr leaves the text unchecked.
        const char* text;
    };
    // The status number decides, not its wording: 486 is Busy as "Rejected" or "Busy Here", while
    // 603 is Failed. A close without a reason falls back to "Call failed".
    const Case cases[] = {
        {"call: SIP Progress: 180 Ringing (/)", false, LineOutcome::Ringing, "180 Ringing"},
        {"call: SIP Progress: 183 Session Progress (/)", false, LineOutcome::Ringing, nullptr},
        {"call: SIP Progress: 100 Trying (/)", false, LineOutcome::None, nullptr},
        {"a@h: Call established: sip:b@h", false, LineOutcome::Answered, nullptr},
        {"a@h: Call established: sip:b@h", true, LineOutcome::None, nullptr},
        {"sip:b@h: session closed: 486 Rejected", false, LineOutcome::Busy, "486 Rejected"},
        {"sip:b@h: session closed: 486 Busy Here", false, LineOutcome::Busy, "486 Busy Here"},
        {"sip:b@h: session closed: 600 Busy Everywhere", false, LineOutcome::Busy, nullptr},
        {"sip:b@h: session closed: 404 Not Found", false, LineOutcome::Failed, "404 Not Found"},
        {"sip:b@h: session closed: 603 Decline", false, LineOutcome::Failed, "603 Decline"},
        {"sip:b@h: session closed: Connection timed out", false, LineOutcome::Failed,
         "Connection timed out"},
        {"sip:b@h: session closed:", false, LineOutcome::Failed, "Call failed"},
        {"sip:b@h: session closed: Connection reset by peer", true, LineOutcome::HungUp, nullptr},
        {"sip:b@h: session closed: 486 Rejected", true, LineOutcome::HungUp, nullptr},
        {"sip:a@h: Call with sip:b@h terminated (duration: 1 min 2 secs)", true,
         LineOutcome::HungUp, nullptr},
        {"sip:a@h: Call with sip:b@h terminated (duration: 0 secs)", false, LineOutcome::None,
         nullptr},
        {"audio: send DTMF digit: '5'", true, LineOutcome::ToneSent, "5"},
        {"sip:b@h: Incoming call from: sip:x@h - (press 'a' to accept)", false, LineOutcome::None,
         nullptr},
        {"/dial sip:555@h", false, LineOutcome::None, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        const std::optional<BaresipEvent> e = ParseBaresipLine(QString::fromUtf8(c.line));
        // Every row must parse, so an outcome of None comes from the mapping and not from an
        // unrecognised line.
        ASSERT_TRUE(e);
        const LineResult r = MapBaresipEvent(*e, c.answered);
        EXPECT_EQ(r.outcome, c.outcome);
        if (c.text) EXPECT_EQ(r.text, QString::fromUtf8(c.text));
    }
}

}  // namespace
