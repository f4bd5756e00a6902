/*
 * Runs one dial over a serial modem: the port is opened and configured, commands are written, and
 * a repeated poll turns the modem's digits into text for the progress window. PrepareCommParams
 * goes before OpenPort, and ClosePort ends the dial. The port handle outlives a port closed by a
 * failure; LinkLost sees that mismatch, and later writes then stay silent. Byte counters begun in
 * OpenPort let the poll tell a silent or garbled device from a modem.
 */
#include "dialer/modemlink.h"

#include <QtDebug>

#include "base/appcontext.h"
#include "platform/codec.h"
#include "platform/numbers.h"

namespace {

const QString kBusy = QStringLiteral("Busy");

// The "already open" question has no title at all; an empty title would
// stand for the program's name.
const QString kNoTitle = QStringLiteral(" ");

// 1..4 for "COM1:".."COM4:" (letter case and the colon aside), else 0.
int ComPortDigit(const QString& portName) {
    const QString name = portName.trimmed();
    if (name.size() < 4 || name.size() > 5 || !name.startsWith(u"COM", Qt::CaseInsensitive))
        return 0;
    // "com2:" passes and gives 2. "COM12" has five characters too, but its last is not a colon, so
    // it gives 0 instead of being taken for COM1.
    if (name.size() == 5 && name[4] != u':') return 0;
    const QChar digit = name[3];
    return digit >= u'1' && digit <= u'4' ? digit.unicode() - u'0' : 0;
}

void ShowCritical(Prompter& prompter, const QString& text) {
    prompter.Show({text, QString(), Prompter::Icon::Critical, Prompter::Buttons::Ok, std::nullopt});
}

// Bytes that no reply of a modem holds: control characters other than the
// line ends, and everything above plain ASCII.
qint64 GarbledBytes(const QByteArray& data) {
    qint64 n = 0;
    for (const char c : data) {
        const auto b = static_cast<unsigned char>(c);
        if ((b < 0x20 && b != '\r' && b != '\n') || b > 0x7E) ++n;
    }
    return n;
}

}  // namespace

QString ModemStatusText(const Settings& settings) {
    if (settings.NoModem) return QStringLiteral("No Modem");
    return QStringLiteral("Modem Off Line (") + settings.PortName.trimmed() + u')';
}

QString PortDevicePath(const ProfileFile& ini, const QString& portName) {
    const int n = ComPortDigit(portName);
    if (n == 0) return QString();
    return ini.ReadOr(u"Ports", QStringLiteral("COM%1").arg(n), 256,
                      QStringLiteral("/dev/ttyS%1").arg(n - 1));
}

int ResultCode(QStringView line) {
    int code = 0;
    for (QChar c : line) {
        if (c < u'0' || c > u'9') break;
        // Tested before the multiplication, so the largest result is 100000 * 10 + 9 = 1000009.
        // "1234567" stops at 123456, which ReplyForCode maps to nothing.
        if (code > 100000) break;  // no result code is that long; keep it from overflowing
        code = code * 10 + (c.unicode() - u'0');
    }
    return code;
}

QString ReplyForCode(int code) {
    switch (code) {
        case 1:
            return QStringLiteral("Connect");
        case 4:
            return QStringLiteral("Error");
        case 5:
            return QStringLiteral("Connect 1200");
        case 6:
            return QStringLiteral("No Dial Tone");
        case 7:
            return kBusy;
        case 8:
            return QStringLiteral("No Answer");
        case 10:
            return QStringLiteral("Connect 2400");
        // Codes 0, 2, 3, 9 and those above 10 end here; the empty text makes DecodeModemReplies
        // drop the line.
        default:
            return QString();
    }
}

QStringList DecodeModemReplies(QStringView text) {
    QStringList replies;
    qsizetype start = 0;
    // At start == size the last pass finds an empty line and moves start past the end. In
    // "ATDT5550100\r\n7\r\n" the echo reads as 0 and is dropped, the gap between CR and LF is an
    // empty line, and "7" gives "Busy", the only reply.
    while (start <= text.size()) {
        qsizetype end = start;
        while (end < text.size() && text[end] != u'\r' && text[end] != u'\n') ++end;
        if (end > start) {
            const QString reply = ReplyForCode(ResultCode(text.mid(start, end - start)));
            if (!reply.isEmpty()) replies << reply;
        }
        start = end + 1;
    }
    return replies;
}

ModemLink::ModemLink(AppContext& ctx, ComPort& port) : ctx_(ctx), port_(port) {}

// OpenPort leaves these values alone when it fails: with the handle at -1, a failed opening does
// not count as a lost link.
void ModemLink::PrepareCommParams() {
    portHandle_ = -1;
    portNumber_ = -1;
    commParams_ = CommParams{};
}

bool ModemLink::OpenPort() {
    const QString& portName = ctx_.settings.PortName;
    const QString device = PortDevicePath(ctx_.ini, portName);
    ComPort::OpenResult result = port_.Open(device);
    if (result == ComPort::OpenResult::Busy) {
        // No is the default answer and leaves the result at Busy, so a refusal goes on to the
        // general failure message below.
        const Prompter::Answer answer = ctx_.prompter.Ask(
            QStringLiteral("Port already Open!\rDo you want to use it anyway ?"),
            Prompter::Buttons::YesNo, Prompter::Icon::Critical, Prompter::Answer::No, kNoTitle);
        if (answer == Prompter::Answer::Yes) {
            // Lets go of the port if this program still holds it, then tries once more.
            port_.Close();
            result = port_.Open(device);
            if (result != ComPort::OpenResult::Ok)
                ShowCritical(
                    ctx_.prompter,
                    QStringLiteral(" Unable to open ComPort ") + portName +
                        QStringLiteral("\r You should exit Windows and HARD reset your"
                                       " computer (press RESET or cycle power off - on)."));
        }
    }
    if (result != ComPort::OpenResult::Ok) {
        qWarning().noquote() << "cannot open" << portName << "device" << device << ":"
                             << port_.ErrorString();
        ShowCritical(ctx_.prompter,
                     QStringLiteral(" Unable to open ComPort ") + portName +
                         QStringLiteral("\r Select 'File' and 'Com Port SetUp' from menu."));
        portOpenOk_ = false;
        return false;
    }
    portOpenOk_ = true;
    openedAt_ = ctx_.clock.Now();
    received_ = 0;
    garbled_ = 0;
    // For "COM2:" the text after the third character is "2:", which gives number 2 and handle 1.
    portNumber_ = LeadingInt(QStringView(portName).mid(3));
    // Port ids count from 0 for COM1, as the stored settings' system had them.
    portHandle_ = portNumber_ - 1;
    commParams_.portId = portHandle_;
    port_.Configure(commParams_);
    return true;
}

void ModemLink::WriteModem(const QString& text) {
    if (LinkLost()) return;
    if (!port_.Write(Ansi::Encode(text))) {
        qWarning().noquote() << "write to" << ctx_.settings.PortName
                             << "failed:" << port_.ErrorString();
        ShowCritical(ctx_.prompter,
                     QStringLiteral("Failed writing to Com Port\r Data = ") + Excerpt(text));
        // The handle is kept, so LinkLost turns true and the writes still to come in this dial
        // return at once, without another message or wait.
        port_.Close();
        writeFailed_ = true;
    }
    ctx_.clock.Wait(kWriteWaitMs);
}

QString ModemLink::ReadModem(int maxCount) {
    if (maxCount < 1) return QString();
    if (!port_.ReceivedCharacters()) return QString();
    const std::optional<QByteArray> data = port_.Read(maxCount);
    if (!data) {
        qWarning().noquote() << "read from" << ctx_.settings.PortName
                             << "failed:" << port_.ErrorString();
        ctx_.prompter.Inform(QStringLiteral(" ReadCOMM API FAILED! (ERR ") +
                             QString::number(port_.ErrorNumber()) + u')');
        return QString();
    }
    received_ += data->size();
    garbled_ += GarbledBytes(*data);
    QString text = Ansi::Decode(*data);
    // The search resumes past the CR and the LF just put in: "1\r7\r" becomes "1\r\n7\r\n". A CR
    // LF pair ends up with a second LF, which DecodeModemReplies passes over as an empty line.
    for (qsizetype i = text.indexOf(u'\r'); i >= 0; i = text.indexOf(u'\r', i + 2))
        text.insert(i + 1, u'\n');
    return text;
}

void ModemLink::ClosePort() {
    port_.Close();
    portHandle_ = -1;
    portNumber_ = -1;
}

void ModemLink::PollModemReplies(DialProgressView& progress) {
    // The read comes first, so bytes that have just arrived count before the port is judged
    // silent.
    const QString text = ReadModem(kReplyReadCount);
    if (!port_.IsOpen() || portHandle_ < 0) return;
    const QString& portName = ctx_.settings.PortName;
    QString lost;
    // Garbage adds up over the whole opening, not per read: the 65th such byte ends the dial. The
    // silence rule holds only until a first byte, of whatever kind, has come.
    if (garbled_ > kGarbledLimit) {
        lost = QStringLiteral(" The device on ") + portName +
               QStringLiteral(
                   " does not reply as a modem\r Check the modem and its cable, or select"
                   " 'File' and 'Com Port SetUp' from menu.");
    } else if (received_ == 0 && openedAt_.msecsTo(ctx_.clock.Now()) >= kNoReplyMs) {
        lost = QStringLiteral(" No reply from the modem on ") + portName +
               QStringLiteral(
                   "\r Check that it is switched on and connected, or select"
                   " 'File' and 'Com Port SetUp' from menu.");
    }
    if (!lost.isEmpty()) {
        qWarning().noquote() << "giving up" << portName << ":" << received_ << "bytes read,"
                             << garbled_ << "garbled";
        // Closed before the message is shown, so a poll that runs meanwhile returns early and does
        // not repeat it. The handle stays set, which makes LinkLost true.
        port_.Close();
        ShowCritical(ctx_.prompter, lost);
        progress.SetResult(QString());
        progress.Close();
        return;
    }
    if (text.isEmpty()) return;
    // The echo of a command and its result often come in one read; every
    // line is decoded, in order, until a busy line ends the dial wait.
    for (const QString& reply : DecodeModemReplies(text)) {
        // With VolumeHi at 0 a busy line is shown as a status like the others and the wait goes
        // on. Otherwise the replies after it in the same read are dropped.
        if (reply == kBusy && ctx_.settings.VolumeHi != 0) {
            progress.SetResult(kBusy);
            progress.Close();
            return;
        }
        progress.SetStatus(reply);
        progress.SetPrompt(QString());
        ctx_.prompter.Beep();
    }
}
