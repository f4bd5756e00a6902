#pragma once
// A line that places the call itself and tells how it goes, where a modem
// only dials and leaves the rest to the handset: a SIP account. The dial
// sequence dials through it and takes its reports as the user's own
// "C&onnected" and "&Stop".
#include <QChar>
#include <QString>
#include <functional>

class CallLine {
public:
    enum class Report {
        Ringing,
        Answered,
        Busy,    // text: the SIP reason
        Failed,  // text: the SIP reason
        HungUp,  // the far end ended the answered call
        ToneSent,
        Lost,  // the line went away (told to the user already); it counts as closed
    };

    virtual ~CallLine() = default;

    // Makes the line ready to dial; false, after telling the user, when it cannot.
    virtual bool Open() = 0;
    // Places a call to `uri`; false, after telling the user, when it cannot.
    virtual bool Dial(const QString& uri) = 0;
    virtual void SendTone(QChar digit) = 0;
    // Ends the call under way, if any.
    virtual void HangUp() = 0;
    // Hangs up and lets go of the line for good (the program is closing).
    virtual void Shutdown() = 0;
    // A call is placed or answered and not ended.
    virtual bool InCall() const = 0;

    // Set by the dial sequence: the line's reports as they come.
    std::function<void(Report report, const QString& text)> onReport;
};
