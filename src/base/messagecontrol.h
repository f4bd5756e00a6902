#pragma once
// Advisory messages the user can turn off one by one ("Do not show this
// message again") and turn on again all at once from the options window. The
// switches live only in Vokari.ini, [MsgOptions] "MS1".."MS10", and are read
// afresh at every message.
#include <QString>

class ProfileFile;
class Prompter;

// Message numbers in use; 9 and 10 are only ever reset.
namespace MessageNo {
inline constexpr int kHelpToWrite = 1;
inline constexpr int kPrinterReady = 2;
inline constexpr int kEnvelopeTray = 3;
inline constexpr int kNotesToWrite = 4;
inline constexpr int kSaveChanges = 5;
inline constexpr int kPasswordHelp = 6;
inline constexpr int kApptsToNotepad = 7;
inline constexpr int kReturnAddress = 8;
inline constexpr int kLast = 10;
}  // namespace MessageNo

// OK / Cancel, or the same two buttons captioned "Yes" / "No".
enum class MessageButtons { OkCancel, YesNo };

struct MessageResult {
    bool cancelled = false;       // Cancel (or "No") was pressed
    bool doNotShowAgain = false;  // the check box was set when the window closed
};

// What the algorithm needs of the message window.
struct MessageView {
    virtual ~MessageView() = default;
    // Shows the text modally with the check box cleared.
    virtual MessageResult Show(const QString& text, bool yesNoButtons) = 0;
};

class MessageControl {
public:
    MessageControl(ProfileFile& ini, Prompter& prompter, MessageView& view);

    // Shows message `number` unless the user turned it off. True exactly when
    // the user cancelled; a message turned off answers false at once.
    bool ShowMessage(const QString& text, int number,
                     MessageButtons buttons = MessageButtons::OkCancel);
    // Turns on again every message that was turned off and says so.
    void ResetMessages();

    // Whether message `number` is shown: its key is missing, or its value's
    // leading number is non-zero (text that is no number reads as 0).
    bool IsShown(int number) const;
    static QString KeyOf(int number);  // "MS5"

private:
    ProfileFile& ini_;
    Prompter& prompter_;
    MessageView& view_;
};
