// The modem reply decoder, fed through the modem link's 500-ms poll from a
// port double whose received bytes, read sizes and failures come from the
// input. Every reply shown is one the result codes stand for, in the order
// the lines came, and a busy line with automatic redial on ends the wait.
#include <deque>

#include "base/appcontext.h"
#include "dialer/modemlink.h"
#include "fuzzsupport.h"

namespace {

// A port that has received the input's bytes, handed out in reads of the
// input's choosing; a read may fail.
class ScriptedPort : public ComPort {
public:
    explicit ScriptedPort(fuzz::Bytes& in) : in_(in) {}

    OpenResult Open(const QString&) override {
        open_ = true;
        return OpenResult::Ok;
    }
    bool Configure(const CommParams&) override { return true; }
    bool Write(const QByteArray&) override { return open_; }
    bool ReceivedCharacters() override { return open_ && !in_.Empty(); }
    std::optional<QByteArray> Read(int maxBytes) override {
        FUZZ_CHECK(open_ && maxBytes > 0);
        const uint8_t how = in_.Byte();
        if (how == 0xFF) {  // the device went away
            open_ = false;
            return std::nullopt;
        }
        const QByteArray bytes = in_.Take(std::min<size_t>(how % 64 + 1, size_t(maxBytes)));
        received += bytes;
        return bytes;
    }
    void Close() override { open_ = false; }
    bool IsOpen() const override { return open_; }
    QString ErrorString() const override { return QStringLiteral("the device hung up"); }
    int ErrorNumber() const override { return -1; }

    QByteArray received;

private:
    fuzz::Bytes& in_;
    bool open_ = false;
};

struct Progress : DialProgressView {
    void SetResult(const QString& r) override {
        FUZZ_CHECK(!closed);
        result = r;
    }
    void Close() override {
        FUZZ_CHECK(!closed);
        closed = true;
    }
    void SetStatus(const QString& text) override {
        FUZZ_CHECK(!closed);
        statuses << text;
    }
    void SetPrompt(const QString& text) override { FUZZ_CHECK(text.isEmpty()); }

    QString result;
    bool closed = false;
    QStringList statuses;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::Bytes in(data, size);
    fuzz::QuietPrompter prompter;
    fuzz::StillClock clock;
    AppContext ctx(prompter, clock);
    ctx.settings.PortName = QStringLiteral("COM2:");
    ctx.settings.NoModem = false;
    ctx.settings.VolumeHi = in.Flag() ? -1 : 0;

    ScriptedPort port(in);
    ModemLink link(ctx, port);
    link.PrepareCommParams();
    // The device path comes from Vokari.ini; none is read here, so the
    // default for COM2 is used.
    fuzz::DataDir();
    FUZZ_CHECK(link.OpenPort());
    FUZZ_CHECK(link.PortNumber() == 2 && link.PortHandle() == 1);

    const QStringList known{QStringLiteral("Connect"),      QStringLiteral("Error"),
                            QStringLiteral("Connect 1200"), QStringLiteral("No Dial Tone"),
                            QStringLiteral("Busy"),         QStringLiteral("No Answer"),
                            QStringLiteral("Connect 2400")};
    Progress progress;
    QStringList expected;
    int polls = 0;
    while (port.IsOpen() && !in.Empty() && !progress.closed && polls < 4096) {
        ++polls;
        const qsizetype before = port.received.size();
        const int shownBefore = prompter.shown;
        link.PollModemReplies(progress);
        const QByteArray chunk = port.received.mid(before);
        if (!port.IsOpen()) {
            // A failed read says so once, and shows no reply.
            FUZZ_CHECK(prompter.shown == shownBefore + 1);
            break;
        }
        // Each read is decoded on its own: a line cut between two reads
        // counts as two lines, as the modem's own replies never are.
        QString text = Ansi::Decode(chunk);
        text.replace(QLatin1String("\r"), QLatin1String("\r\n"));
        for (const QString& reply : DecodeModemReplies(text)) {
            FUZZ_CHECK(known.contains(reply));
            if (reply == QStringLiteral("Busy") && ctx.settings.VolumeHi != 0) {
                FUZZ_CHECK(progress.closed && progress.result == QStringLiteral("Busy"));
                break;
            }
            expected << reply;
        }
        FUZZ_CHECK(progress.statuses == expected);
        FUZZ_CHECK(prompter.beeps == expected.size());
    }
    link.ClosePort();
    FUZZ_CHECK(!port.IsOpen() && link.PortHandle() == -1);
    return 0;
}
