#pragma once
// The text of the modem's dial commands and the keypad letters of phone words.
#include <QString>
#include <QStringView>

struct CallState;
struct Settings;

// `text` as it may go into a modem command: characters below code 32 are
// dropped, so that text taken from an entry or a setting can neither end the
// command early nor start another one.
QString CommandText(QStringView text);

// The trimmed `text` with every upper-case letter A..Y but Q replaced by its
// keypad digit; a text that starts with "~" comes back trimmed but otherwise
// unchanged. `replaced` tells whether any letter was replaced.
QString PhoneWordsToDigits(const QString& text, bool* replaced = nullptr);

// The dial command for the number box text `number`: the dial command of the
// settings, the prefix and ",", the active card's numbers around the number
// (without a leading "~"), ";" when a follow-on sequence comes, and a CR.
QString DialCommandFor(const Settings& settings, const CallState& call, const QString& number);

// One part of the follow-on sequence, or one tone of the tone keypad:
// the dial command, the digits, ";" (the modem stays in command mode) and a CR.
QString ToneCommandFor(const Settings& settings, const QString& digits);
