#pragma once
// The number box and the 15 keys of the main window's telephone keypad.
#include <QString>

struct AppContext;

// What the keys hand on to the dialer and the call timer.
class KeypadActions {
public:
    virtual ~KeypadActions() = default;
    virtual void DialKey() = 0;
    virtual void StartStopKey() = 0;
    // In the tone keypad mode a key sends its single tone.
    virtual void SendTone(QChar key) = 0;
};

class Keypad {
public:
    // Key numbers of the keypad: 0..9 the digits, 10 "*", 11 "#".
    static constexpr int kStar = 10, kHash = 11;

    explicit Keypad(AppContext& ctx);
    void SetActions(KeypadActions* actions) { actions_ = actions; }
    bool HasActions() const { return actions_ != nullptr; }

    // A key typed in the number box, given as its character (Enter is "\r",
    // Backspace "\b"). True when the key is swallowed.
    bool NumberBoxKey(QChar key);
    // The number box after the user edited it.
    void NumberBoxEdited(const QString& text);

    void DigitKey(int key);
    void ClearKey();
    void DialPressed();
    void StartStopPressed();
    // "D&one" of the tone keypad panel.
    void DonePressed();

    // The shown entry: keys, list and menus follow it.
    void ShowEntry();
    void ResetKeys();
    // An item of the phone list was chosen: its number goes into the box.
    void PhoneChosen(int index);

private:
    void AfterNumberChange();

    AppContext& ctx_;
    KeypadActions* actions_ = nullptr;
};
