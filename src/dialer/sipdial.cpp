/*
 * Turns the SIP line's stored settings and a number box text into what baresip needs, and
 * baresip's events back into call outcomes. Settings are read, then tested by SipSettingsProblem,
 * and only after that put into the config and accounts texts, which insert the values without
 * quoting. For a dial, SipDialDigits gathers the digits and SipRequestUri builds the address from
 * them. No call state is kept here, so MapBaresipEvent has to be told whether the call was
 * answered.
 */
#include "dialer/sipdial.h"

#include <QRegularExpression>

#include "base/callstate.h"
#include "base/settings.h"
#include "dialer/dialcommand.h"
#include "platform/profilefile.h"

namespace {

constexpr int kValueBuffer = 256;

// A host name, an IPv4 address or a bracketed IPv6 address, with an optional port.
const QString kHostPort = QStringLiteral("(?:[A-Za-z0-9.-]+|\\[[0-9A-Fa-f:.]+\\])(?::[0-9]{1,5})?");

// Group 1 is the user and group 2 the host with its port. SipAccountUser and DomainOf rely on that
// numbering, which is why the groups inside kHostPort do not capture.
const QRegularExpression& AccountPattern() {
    // No blank, ";", ",", "<" or ">": the account goes into the accounts
    // line as it stands, where those would start parameters of its own.
    static const QRegularExpression re(
        QStringLiteral("^sips?:([A-Za-z0-9._~+!$*'()%=&-]+)@(") + kHostPort + QStringLiteral(")$"),
        QRegularExpression::CaseInsensitiveOption);
    return re;
}

// The pattern is wrapped in a group so that "^" and "$" hold for all of it, even when it has
// alternatives at its top level.
bool Matches(const QString& pattern, const QString& text) {
    return QRegularExpression(QStringLiteral("^(?:") + pattern + QStringLiteral(")$"))
        .match(text)
        .hasMatch();
}

// "alsa,default": a module name, a comma and a device without blanks.
bool AudioDeviceOk(const QString& device) {
    return Matches(QStringLiteral("[a-z0-9_]+(,[!-~]+)?"), device);
}

QString ModuleOf(const QString& device) {
    return device.section(u',', 0, 0);
}

QString TransportParam(const SipSettings& sip) {
    const QString t = sip.transport.trimmed().toLower();
    // " TLS " gives ";transport=tls"; udp and an empty setting add nothing.
    return t.isEmpty() || t == u"udp" ? QString() : QStringLiteral(";transport=") + t;
}

QString DomainOf(const SipSettings& sip) {
    const QString domain = sip.domain.trimmed();
    if (!domain.isEmpty()) return domain;
    // The account's host keeps its port: sip:alice@host:5070 gives host:5070. An account that does
    // not match gives an empty domain, which SipSettingsProblem rules out beforehand.
    return AccountPattern().match(sip.account.trimmed()).captured(2);
}

}  // namespace

bool IsSipPort(const QString& portName) {
    return portName.trimmed().compare(kSipPortName, Qt::CaseInsensitive) == 0;
}

SipSettings ReadSipSettings(const ProfileFile& ini) {
    const ProfileSection s = ini.ReadSection(SipSettings::kSection);
    // A fresh SipSettings supplies the fallbacks for the keys read with ReadOr, so those defaults
    // stand in the struct alone.
    SipSettings sip;
    sip.account = s.Read(u"Account", kValueBuffer).trimmed();
    sip.domain = s.Read(u"Domain", kValueBuffer).trimmed();
    sip.transport = s.Read(u"Transport", kValueBuffer).trimmed();
    sip.program = s.ReadOr(u"Baresip", kValueBuffer, sip.program).trimmed();
    sip.listen = s.Read(u"Listen", kValueBuffer).trimmed();
    sip.netInterface = s.Read(u"Interface", kValueBuffer).trimmed();
    sip.audioPlayer = s.ReadOr(u"AudioPlayer", kValueBuffer, sip.audioPlayer).trimmed();
    sip.audioSource = s.ReadOr(u"AudioSource", kValueBuffer, sip.audioSource).trimmed();
    sip.modulePath = s.ReadOr(u"Modules", kValueBuffer, sip.modulePath).trimmed();
    return sip;
}

bool SaveSipSettings(ProfileFile& ini, const SipSettings& sip) {
    return ini.WriteKeys(SipSettings::kSection, {{QStringLiteral("Account"), sip.account},
                                                 {QStringLiteral("Domain"), sip.domain},
                                                 {QStringLiteral("Transport"), sip.transport}});
}

QString SipSettingsProblem(const SipSettings& sip) {
    // The first problem found is the one returned. Account, domain and transport are tested
    // trimmed, as they are later used; the other patterns see their field as it stands, so a blank
    // around it fails.
    if (!AccountPattern().match(sip.account.trimmed()).hasMatch())
        return QStringLiteral("The SIP account \"") + sip.account +
               QStringLiteral("\" is not of the form sip:user@host.");
    if (!sip.domain.trimmed().isEmpty() && !Matches(kHostPort, sip.domain.trimmed()))
        return QStringLiteral("The SIP domain \"") + sip.domain +
               QStringLiteral("\" is not a host name.");
    const QString t = sip.transport.trimmed().toLower();
    if (!t.isEmpty() && t != u"udp" && t != u"tcp" && t != u"tls")
        return QStringLiteral("The SIP transport \"") + sip.transport +
               QStringLiteral("\" is none of udp, tcp and tls.");
    if (sip.program.isEmpty()) return QStringLiteral("No baresip program is set.");
    if (!sip.listen.isEmpty() && !Matches(kHostPort, sip.listen))
        return QStringLiteral("The SIP listen address \"") + sip.listen +
               QStringLiteral("\" is not host:port.");
    if (!sip.netInterface.isEmpty() &&
        !Matches(QStringLiteral("[A-Za-z0-9.:_-]+"), sip.netInterface))
        return QStringLiteral("The SIP interface \"") + sip.netInterface +
               QStringLiteral("\" is not an interface name or address.");
    // At least one character is required, so an empty folder is a problem too, unlike an empty
    // listen address or interface.
    if (!Matches(QStringLiteral("[!-~]+"), sip.modulePath))
        return QStringLiteral("The folder of baresip's modules \"") + sip.modulePath +
               QStringLiteral("\" is not a path without blanks.");
    if (!AudioDeviceOk(sip.audioPlayer) || !AudioDeviceOk(sip.audioSource))
        return QStringLiteral("The SIP audio devices are not of the form module,device.");
    return QString();
}

QString SipAccountUser(const QString& account) {
    return AccountPattern().match(account.trimmed()).captured(1);
}

QString SipDialDigits(const Settings& settings, const CallState& call, const QString& number) {
    QString raw = CommandText(settings.Prefix).trimmed();
    const ActiveCard& card = call.activeCard;
    // order1 puts number1 before the called number (1) or after it (2); order2 puts number2 right
    // after a leading number1 (2) or at the very end (3). Other values leave that number out, and
    // so does an order2 of 2 unless order1 is 1.
    if (card.cardActive && card.order1 == 1) {
        raw += card.number1;
        if (card.order2 == 2) raw += card.number2;
    }
    QString called = number.trimmed();
    if (called.startsWith(u'~')) called.remove(0, 1);
    raw += called;
    if (card.cardActive) {
        if (card.order1 == 2) raw += card.number1;
        if (card.order2 == 3) raw += card.number2;
    }
    QString digits;
    // With prefix text "9,", number1 "18" in front, "~555-0100" called and number2 "42#" at the
    // end, the raw text is "9,18555-010042#" and the digits are "918555010042#". The ranges are
    // spelled out because QChar's own letter and digit tests accept other scripts.
    for (const QChar c : raw) {
        const char16_t u = c.unicode();
        if ((u >= u'0' && u <= u'9') || (u >= u'A' && u <= u'Z') || (u >= u'a' && u <= u'z') ||
            u == u'*' || u == u'#' || u == u'+')
            digits += c;
    }
    return digits;
}

// Of the characters SipDialDigits lets through, only "#" needs escaping: "*21#" with domain host
// and tls gives sip:*21%23@host;transport=tls.
QString SipRequestUri(const SipSettings& sip, const QString& digits) {
    QString user = digits;
    user.replace(u'#', QStringLiteral("%23"));  // "#" would start a fragment
    return QStringLiteral("sip:") + user + u'@' + DomainOf(sip) + TransportParam(sip);
}

// SipLine::Open compares this text with the one baresip was started with, so a changed value in it
// restarts the program at the next dial that finds the line free.
QByteArray BaresipConfigText(const SipSettings& sip) {
    QStringList lines{
        QStringLiteral("poll_method epoll"),
        // The program keeps its own ring time; baresip never gives up on its own.
        QStringLiteral("call_local_timeout 0"),
        QStringLiteral("call_max_calls 1"),
        QStringLiteral("audio_player ") + sip.audioPlayer,
        QStringLiteral("audio_alert ") + sip.audioPlayer,
        QStringLiteral("audio_source ") + sip.audioSource,
        // Without these answering fails silently on devices that cannot say their own.
        QStringLiteral("ausrc_srate 48000"),
        QStringLiteral("ausrc_channels 2"),
        QStringLiteral("auplay_srate 48000"),
        QStringLiteral("auplay_channels 2"),
    };
    if (!sip.listen.isEmpty()) lines << QStringLiteral("sip_listen ") + sip.listen;
    if (!sip.netInterface.isEmpty()) lines << QStringLiteral("net_interface ") + sip.netInterface;
    lines << QStringLiteral("module_path ") + sip.modulePath;
    QStringList modules{QStringLiteral("stdio"), QStringLiteral("g711")};
    // The test keeps a shared module from being listed twice: "alsa,default" for both devices
    // gives stdio, g711 and alsa.
    for (const QString& device : {sip.audioPlayer, sip.audioSource})
        if (!modules.contains(ModuleOf(device))) modules << ModuleOf(device);
    for (const QString& m : modules) lines << QStringLiteral("module ") + m + QStringLiteral(".so");
    lines << QStringLiteral("module_tmp account.so") << QStringLiteral("module_app menu.so");
    return (lines.join(u'\n') + u'\n').toUtf8();
}

// The transport stands inside the angle brackets, where it belongs to the address; what follows
// them belongs to the account. The domain setting is not used here, as it applies to dialled
// numbers only.
QByteArray BaresipAccountsText(const SipSettings& sip, bool askPassword) {
    // A line that only dials out: it does not register, so no call comes in.
    QString line = u'<' + sip.account.trimmed() + TransportParam(sip) +
                   QStringLiteral(">;regint=0;answermode=manual");
    if (askPassword) line += QStringLiteral(";auth_user=") + SipAccountUser(sip.account);
    return (line + u'\n').toUtf8();
}

LineResult MapBaresipEvent(const BaresipEvent& event, bool answered) {
    using Kind = BaresipEvent::Kind;
    switch (event.kind) {
        case Kind::Progress:
            // 180 and 183 both count as ringing; other progress codes, such as 100, change
            // nothing, and neither does progress after an answer.
            if (!answered && (event.code == 180 || event.code == 183))
                return {LineOutcome::Ringing, event.text};
            return {};
        case Kind::Established:
            return answered ? LineResult{} : LineResult{LineOutcome::Answered, QString()};
        case Kind::Closed:
            if (answered) return {LineOutcome::HungUp, event.text};
            // Reached only before an answer: 486 and 600 are SIP's two busy codes, and every other
            // code is a failure.
            if (event.code == 486 || event.code == 600) return {LineOutcome::Busy, event.text};
            return {LineOutcome::Failed,
                    event.text.isEmpty() ? QStringLiteral("Call failed") : event.text};
        case Kind::Terminated:
            // Before an answer the closing reason has come already.
            return answered ? LineResult{LineOutcome::HungUp, QString()} : LineResult{};
        case Kind::ToneSent:
            return {LineOutcome::ToneSent, QString(event.digit)};
        default:
            return {};
    }
}
