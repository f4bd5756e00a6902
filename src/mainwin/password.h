#pragma once
// Password protection of the main window. The password (up to 10 characters
// count) is kept in the 20-character `Country` field of settings record 1 of
// book 1 as a salted PBKDF2-HMAC-SHA256 hash, never in a form that gives it
// back; a field that begins with a blank means no password.
#include <QByteArray>
#include <QString>
#include <optional>

struct AppContext;
class MessageControl;

// What the algorithm needs of the password window.
struct PasswordView {
    virtual ~PasswordView() = default;
    // Shows the window modally with `title`, `prompt` and an empty entry; the
    // text typed, or nothing on Cancel. With `cancelEnabled` false the window
    // offers no way out but OK.
    virtual std::optional<QString> AskEntry(const QString& title, const QString& prompt,
                                            bool cancelEnabled) = 0;
};

class Password {
public:
    static constexpr int kLength = 10;      // characters of an entry that count
    static constexpr int kFieldWidth = 20;  // the stored field
    static constexpr int kSaltBytes = 6;    // 6 + 9 bytes are 20 base64 characters
    static constexpr int kKeyBytes = 9;
    // About 50 ms for one derivation on the development machine.
    static constexpr int kIterations = 24000;
    // PBKDF2 with HMAC-SHA256 (RFC 8018), which the stored hashes are made with.
    static QByteArray Pbkdf2Sha256(const QByteArray& secret, const QByteArray& salt, int iterations,
                                   int keyBytes);

    Password(AppContext& ctx, PasswordView& view, MessageControl& messages);

    // Asks for the present password when one is set. True when the user
    // cancelled or typed a wrong one ("Invalid Password"); false at once when
    // no password is set.
    bool AskPassword();
    // Asks for the present password, then twice for the new one, and stores it.
    void SetPassword();
    // Asks for the present password and removes it.
    void ClearPassword();
    // The main window came back to its normal state: with a password set, ask
    // for it without a cancel button until the right one is given.
    void LockOnRestore();

    // "Password active" or "No Password Protection", from the stored field.
    QString PasswordLabelText() const;
    // The label text the main window shows for the stored field.
    static QString LabelTextFor(const QString& storedField);

    // An entry as it counts: cut or padded with blanks to 10 characters.
    static QString Normalized(const QString& entry);
    // The stored field for an entry: base64 of salt and derived key, 20
    // printable characters, never beginning with a blank.
    static QString HashEntry(const QString& entry, const QByteArray& salt);
    static QString HashEntry(const QString& entry);  // with a fresh random salt
    // Re-derives with the stored salt and compares in constant time. False
    // for a field that holds no hash of this form.
    static bool Matches(const QString& entry, const QString& storedField);
    // True when the field holds a hash of that form.
    static bool HoldsHash(const QString& storedField);

private:
    bool AskPresent(bool cancelEnabled);
    std::optional<QString> AskNewPassword();
    bool Store(const QString& field);

    AppContext& ctx_;
    PasswordView& view_;
    MessageControl& messages_;
    bool locking_ = false;  // LockOnRestore is asking
};
