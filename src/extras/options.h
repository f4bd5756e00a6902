#pragma once
// The "Vokari Options" window's logic: the per-book log titles and log modes,
// the call-timer beep, the redial delay, the appointment book and eight
// switches. "&Set" takes them over, shows them on the main window and stores
// them, with the world clock's places, in settings record 2.
#include <QString>
#include <array>
#include <functional>
#include <optional>

class MessageControl;
struct AppContext;
struct Settings;

// The window's controls.
struct OptionsChoice {
    std::array<QString, 4> logTitle;
    std::array<bool, 4> extended{};  // "&Extended", else "&Normal"
    bool timerBeep = true;           // "'Timer Active' Beep" "&On"
    QString beepSeconds;             // as typed
    QString redialDelay;             // as typed
    int apptBook = 1;                // "Apptmnt Book 1".."Apptmnt Book 3"
    bool maximize = true;
    bool stayOnTop = false;
    bool logSeconds = false;
    bool callTimerOff = false;
    bool sortLogsByName = false;
    bool noKeypad = false;
    bool callingCard = false;  // "Calling Card Feature"
    bool bothSpeedDialers = false;

    bool operator==(const OptionsChoice&) const = default;
};

inline constexpr int kLogTitleWidth = 25;
inline constexpr int kRedialDelayWidth = 20;

// The controls as the settings fill them.
OptionsChoice OptionsChoiceOf(const Settings& settings);
// The choice taken over into the settings.
void TakeOverOptions(const OptionsChoice& choice, Settings& settings);
// Shows the options on the main window: the "Call Timer Off" label, the
// width, the calendar in place of the keypad, and the "Calling Card" box,
// which is unticked (and the card put away) when the feature goes off.
void ApplyOptionsToMainWindow(AppContext& ctx);

class Options {
public:
    Options(AppContext& ctx, MessageControl& messages);

    // The controls as the window opens. `clockRow` (1..5) is the request of
    // the world clock to edit a place, acted on when the window is active.
    OptionsChoice Open(std::optional<int> clockRow = std::nullopt);
    // The window became active: a pending world-clock request opens the
    // setup window now (it is cleared first, so it is acted on once).
    void Activated();

    // The length check of a log title box; the text to put back when it was
    // cut.
    std::optional<QString> EditTitle(const QString& text, bool filling);
    // The same for the redial delay box.
    std::optional<QString> EditRedialDelay(const QString& text, bool filling);
    // "&Extended" (true) or "&Normal" clicked for log 1..4. Changing the mode
    // of a log that exists asks to delete it first; answers the mode that
    // stands.
    bool ChooseLogMode(int log, bool extended);

    // "&World Clock Setup": the places change in memory, "&Set" stores them.
    void WorldClockSetup(int row = 0);
    void EnvelopeSetup();
    void ResetMessages();  // "Reset mkd messages"
    void Help();
    bool WorldClockAvailable() const { return static_cast<bool>(worldClockSetup); }
    bool EnvelopeAvailable() const { return static_cast<bool>(envelopeSetup); }
    bool HelpAvailable() const;

    // "&Set": takes the choice over, stores settings record 2 and shows the
    // options on the main window. False (after the failure was reported) when
    // the record could not be written; the settings then stay as they were.
    bool Set(const OptionsChoice& choice);

    // The world clock setup window, modal, on `row`; true on its "&Set".
    std::function<bool(int row)> worldClockSetup;
    // The envelope setup window, modal.
    std::function<void()> envelopeSetup;
    // Sets the main window's width for the speed dialers and centres it.
    std::function<void()> applyWidth;

private:
    AppContext& ctx_;
    MessageControl& messages_;
    std::array<bool, 4> extended_{};
    std::optional<int> clockRequest_;
};
