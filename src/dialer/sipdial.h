#pragma once
// The SIP line's settings ([SIP] of Vokari.ini), the request URI of a dial,
// the private configuration baresip runs with, and what each of baresip's
// events means for the call being dialled.
#include <QByteArray>
#include <QString>

#include "dialer/baresipprotocol.h"

struct CallState;
struct Settings;
class ProfileFile;

// The port name of the SIP line, as settings record 1 stores it.
inline const QString kSipPortName = QStringLiteral("SIP:");
bool IsSipPort(const QString& portName);

struct SipSettings {
    QString account;    // sip:alice@pbx.example.org
    QString domain;     // of the numbers dialled; empty: the account's
    QString transport;  // udp, tcp, tls; empty: udp
    QString program = QStringLiteral("baresip");
    // Where baresip listens and which interface it binds to; empty: its own choice.
    QString listen;
    QString netInterface;
    QString audioPlayer = QStringLiteral("alsa,default");
    QString audioSource = QStringLiteral("alsa,default");
    QString modulePath = QStringLiteral("/usr/lib/baresip/modules");  // Debian's

    static inline const QString kSection = QStringLiteral("SIP");
};

SipSettings ReadSipSettings(const ProfileFile& ini);
// Writes the keys the Setup window edits; false when the file cannot be written.
bool SaveSipSettings(ProfileFile& ini, const SipSettings& sip);
// Why the settings cannot be used, as a line for a message; empty when they can.
QString SipSettingsProblem(const SipSettings& sip);
// The user part of `account` (alice of sip:alice@host), for auth_user.
QString SipAccountUser(const QString& account);

// The digits of the request URI for the number box text `number`: the
// prefix, the active card's numbers around the number (without a leading
// "~"), as the modem's dial command has them, keeping only what a SIP user
// part dials (digits, letters, *, # and +): pauses and separators go.
QString SipDialDigits(const Settings& settings, const CallState& call, const QString& number);
// sip:<digits>@<domain>, with the transport where it is not udp.
QString SipRequestUri(const SipSettings& sip, const QString& digits);

// The contents of baresip's config and accounts files. With `askPassword`
// the account names its user but no password, so that baresip reads the
// password from its standard input.
QByteArray BaresipConfigText(const SipSettings& sip);
QByteArray BaresipAccountsText(const SipSettings& sip, bool askPassword);

// What an event of baresip means for the call; `answered` tells whether the
// call was established before it.
enum class LineOutcome { None, Ringing, Answered, Busy, Failed, HungUp, ToneSent };
struct LineResult {
    LineOutcome outcome = LineOutcome::None;
    QString text;  // the SIP reason of Busy and Failed
};
LineResult MapBaresipEvent(const BaresipEvent& event, bool answered);
