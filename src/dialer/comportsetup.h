#pragma once
// The choices of the "Com Port Setup" window and how "&Set" applies them.
#include <QString>
#include <optional>

struct AppContext;
class Prompter;

struct ComPortChoice {
    int portDigit = 0;  // 1..4, 0 = none of the ports chosen
    bool noModem = true;
    bool tone = true;  // "&Tone", else "&Pulse"
    QString preModem;
    QString postModem;
    QString prefix;
    QString volumeLo;  // as typed; a non-number counts 0
    QString volumeHi;
    // The port "SIP:" in place of a COM port, and its account ([SIP] of Vokari.ini).
    bool sip = false;
    QString sipAccount;
    QString sipDomain;
    QString sipTransport;
};

// The window's controls as the settings fill them.
ComPortChoice CurrentComPortChoice(const AppContext& ctx);
// Stores the choice in settings record 1 and in memory and updates the
// modem status line. False (after telling the user) when the record cannot be
// written; the settings in memory then stay as they were.
bool ApplyComPortChoice(AppContext& ctx, const ComPortChoice& choice);
// The length check of a text box of the window: a text longer than the
// record field it goes into is cut, with the field-length message. Gives the
// text to put back when it was cut.
std::optional<QString> CheckComPortText(const QString& text, int width, Prompter& prompter);
