#pragma once
// Message boxes, the one-line input box, the hourglass and the beep: everything
// the core asks of the user goes through this interface, so that a test can
// script the answers and read every text that was shown.
#include <QString>
#include <optional>

class Prompter {
public:
    enum class Icon { None, Information, Exclamation, Critical, Question };
    enum class Buttons { Ok, OkCancel, YesNo, YesNoCancel };
    enum class Answer { Ok, Cancel, Yes, No };

    struct Message {
        QString text;   // as composed by the caller; a lone CR breaks a line
        QString title;  // empty: the program's title ("Vokari")
        Icon icon = Icon::None;
        Buttons buttons = Buttons::Ok;
        std::optional<Answer> defaultButton;  // none: the first button
    };

    virtual ~Prompter() = default;

    virtual Answer Show(const Message& message) = 0;
    // The input box: the prompt, a text box holding `defaultText` fully
    // selected, OK and Cancel. Nothing on Cancel.
    virtual std::optional<QString> AskText(const QString& prompt, const QString& defaultText,
                                           const QString& title = QString()) = 0;
    // The hourglass pointer; calls nest.
    virtual void SetBusy(bool busy) = 0;
    virtual void Beep() = 0;

    // A plain message box with OK and the program's title.
    void Inform(const QString& text, const QString& title = QString()) {
        Show({text, title, Icon::None, Buttons::Ok, std::nullopt});
    }
    // A refusal: exclamation icon, title "Error".
    void Refuse(const QString& text) {
        Show({text, QStringLiteral("Error"), Icon::Exclamation, Buttons::Ok, std::nullopt});
    }
    // What Enter gives: the default button, else the first one.
    static Answer DefaultAnswer(const Message& m) {
        if (m.defaultButton) return *m.defaultButton;
        return m.buttons == Buttons::YesNo || m.buttons == Buttons::YesNoCancel ? Answer::Yes
                                                                                : Answer::Ok;
    }
    Answer Ask(const QString& text, Buttons buttons, Icon icon,
               std::optional<Answer> defaultButton = std::nullopt,
               const QString& title = QString()) {
        return Show({text, title, icon, buttons, defaultButton});
    }
};

// What a message quotes of a file or of typed input: at most this many
// characters, then "…". A whole import line of a million fields took the
// message box half a minute to lay out, and no one reads that far.
inline constexpr qsizetype kExcerptLength = 60;
inline QString Excerpt(QStringView text) {
    if (text.size() <= kExcerptLength) return text.toString();
    qsizetype n = kExcerptLength;
    if (text[n - 1].isHighSurrogate()) --n;  // never half a character
    return text.first(n).toString() + QChar(0x2026);
}

// Shows the hourglass for the lifetime of the object.
class BusyCursor {
public:
    explicit BusyCursor(Prompter& prompter) : prompter_(prompter) { prompter_.SetBusy(true); }
    ~BusyCursor() { prompter_.SetBusy(false); }
    BusyCursor(const BusyCursor&) = delete;
    BusyCursor& operator=(const BusyCursor&) = delete;

private:
    Prompter& prompter_;
};
