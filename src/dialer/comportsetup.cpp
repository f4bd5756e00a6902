/*
 * Turns the settings into the choices of the setup window and back. Applying a choice changes the
 * settings in memory first, then writes the SIP account if one is chosen, then the modem record; a
 * failure at either step puts the earlier settings back from a copy. The status line is updated
 * only after both have succeeded.
 */
#include "dialer/comportsetup.h"

#include "base/appcontext.h"
#include "base/fieldlength.h"
#include "base/settingsrecords.h"
#include "dialer/modemlink.h"
#include "dialer/sipdial.h"
#include "platform/codec.h"
#include "platform/numbers.h"

ComPortChoice CurrentComPortChoice(const AppContext& ctx) {
    const Settings& s = ctx.settings;
    ComPortChoice c;
    const QString port = s.PortName.trimmed();
    // "COM3:" gives 3 in either letter case; a name such as "SIP:" or an empty one leaves 0, no
    // COM port.
    if (port.startsWith(QLatin1String("COM"), Qt::CaseInsensitive) && port.size() >= 4 &&
        port[3] >= u'1' && port[3] <= u'4') {
        c.portDigit = port[3].unicode() - u'0';
    }
    c.noModem = s.NoModem;
    c.sip = IsSipPort(s.PortName);
    const SipSettings sip = ReadSipSettings(ctx.ini);
    c.sipAccount = sip.account;
    c.sipDomain = sip.domain;
    c.sipTransport = sip.transport;
    c.tone = s.DialCommand.endsWith(QLatin1String("DT"));
    c.preModem = s.PreModemString.trimmed();
    c.postModem = s.PostModemString.trimmed();
    c.prefix = s.Prefix.trimmed();
    c.volumeLo = QString::number(s.VolumeLo);
    c.volumeHi = QString::number(s.VolumeHi);
    return c;
}

bool ApplyComPortChoice(AppContext& ctx, const ComPortChoice& c) {
    // A copy of the whole settings, so that each failure below can undo all the assignments at
    // once.
    const Settings before = ctx.settings;
    Settings& s = ctx.settings;
    s.PortName = c.portDigit >= 1 && c.portDigit <= 4 ? QStringLiteral("COM%1:").arg(c.portDigit)
                                                      : QString();
    // SIP wins over a port digit, whatever the choice holds in both.
    if (c.sip) s.PortName = kSipPortName;
    // Memory keeps what the record can hold.
    s.PreModemString = c.preModem.left(BookRecord::kPhoneNumberWidth);
    s.PostModemString = c.postModem.left(BookRecord::kAddr1Width);
    s.Prefix = c.prefix.left(BookRecord::kCityWidth);
    s.NoModem = c.noModem;
    s.DialCommand = c.tone ? QStringLiteral("ATDT") : QStringLiteral("ATDP");
    // The two volumes share one 16-bit field as 100 * Hi + Lo.
    s.VolumeLo = std::clamp(LeadingInt(c.volumeLo), 0, 99);
    // With both values held to 0..99, Lo cannot spill into Hi: Hi 7 and Lo 25 make 725, and the
    // largest sum is 9999, well within 16 bits.
    s.VolumeHi = std::clamp(LeadingInt(c.volumeHi), 0, 99);
    if (c.sip) {
        // Starts from the stored account and replaces three members, so anything else it holds is
        // written back as read.
        SipSettings sip = ReadSipSettings(ctx.ini);
        sip.account = c.sipAccount.trimmed();
        sip.domain = c.sipDomain.trimmed();
        sip.transport = c.sipTransport.trimmed().toLower();
        // Tested before the first write, so a refused account leaves the file untouched.
        const QString problem = SipSettingsProblem(sip);
        if (!problem.isEmpty()) {
            ctx.prompter.Refuse(problem);
            ctx.settings = before;
            return false;
        }
        if (!SaveSipSettings(ctx.ini, sip)) {
            ctx.prompter.Inform(QStringLiteral("Unable to write SIP Data to file"));
            ctx.settings = before;
            return false;
        }
    }
    if (!SaveModemRecord(ctx)) {
        ctx.settings = before;
        return false;
    }
    ctx.main.modemStatus = ModemStatusText(s);
    ctx.Refresh();
    LostCharacters lost;
    // The texts checked are the cut ones in memory, so a character beyond the field width is not
    // reported here.
    lost.Check(QStringLiteral("Pre-Modem Setup String"), s.PreModemString);
    lost.Check(QStringLiteral("Post-Modem Setup String"), s.PostModemString);
    lost.Check(QStringLiteral("Prefix"), s.Prefix);
    lost.Report(ctx.prompter);
    return true;
}

std::optional<QString> CheckComPortText(const QString& text, int width, Prompter& prompter) {
    return CheckFieldLength(text, width, false, prompter);
}
