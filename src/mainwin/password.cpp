#include "mainwin/password.h"

#include <QCryptographicHash>
#include <QMessageAuthenticationCode>
#include <QRandomGenerator>

#include "base/appcontext.h"
#include "base/messagecontrol.h"
#include "base/settingsrecords.h"

namespace {

const QString kAskTitle = QStringLiteral("Password Protected");
const QString kWindowTitle = QStringLiteral("Password protected");  // the window's own caption
const QString kPresentPrompt = QStringLiteral("Enter present Password");
const QString kNewPrompt = QStringLiteral("Enter Password");
const QString kVerifyPrompt = QStringLiteral("Re-enter for Verification");
const QString kInvalid = QStringLiteral("Invalid Password");
const QString kEmpty = QStringLiteral("No Password entered");
const QString kMismatch = QStringLiteral("Invalid, start over.");
const QString kReadHelp = QStringLiteral(
    "Do not proceed unless you have read the Help info on the Password Entry display coming up "
    "next.");
const QString kNotChanged = QStringLiteral("The Password was NOT changed.");
const QString kNotCleared = QStringLiteral("The Password was NOT cleared.");
const QString kActive = QStringLiteral("Password active");
const QString kNone = QStringLiteral("No Password Protection");
const QString kUnreadable = QStringLiteral(
    "The password stored in VokaLst1.dat cannot be read: the file may be damaged.\r"
    "Password protection is off until you set the password again.");

bool IsSet(const QString& field) {
    return !field.isEmpty() && field[0] != u' ';
}

QByteArray Derive(const QString& entry, const QByteArray& salt) {
    return Password::Pbkdf2Sha256(Password::Normalized(entry).toUtf8(), salt, Password::kIterations,
                                  Password::kKeyBytes);
}

// Every byte is looked at whatever the first difference, so the time taken
// says nothing about how much of a guess was right.
bool SameBytes(const QByteArray& a, const QByteArray& b) {
    if (a.size() != b.size()) return false;
    unsigned char diff = 0;
    for (qsizetype i = 0; i < a.size(); ++i) diff |= static_cast<unsigned char>(a[i] ^ b[i]);
    return diff == 0;
}

}  // namespace

Password::Password(AppContext& ctx, PasswordView& view, MessageControl& messages)
    : ctx_(ctx), view_(view), messages_(messages) {}

// Written out here rather than taken from QPasswordDigestor, so that the
// password needs no QtNetwork; the test holds it to QPasswordDigestor's result.
QByteArray Password::Pbkdf2Sha256(const QByteArray& secret, const QByteArray& salt, int iterations,
                                  int keyBytes) {
    QMessageAuthenticationCode mac(QCryptographicHash::Sha256, secret);
    QByteArray key;
    for (quint32 block = 1; key.size() < keyBytes; ++block) {
        const char index[4] = {char(block >> 24), char(block >> 16), char(block >> 8), char(block)};
        mac.reset();
        mac.addData(salt);
        mac.addData(index, 4);
        QByteArray u = mac.result();
        QByteArray sum = u;
        for (int i = 1; i < iterations; ++i) {
            mac.reset();
            mac.addData(u);
            u = mac.result();
            for (qsizetype j = 0; j < sum.size(); ++j) sum[j] = char(sum[j] ^ u[j]);
        }
        key += sum;
    }
    key.truncate(keyBytes);
    return key;
}

QString Password::Normalized(const QString& entry) {
    return entry.left(kLength).leftJustified(kLength, u' ');
}

QString Password::HashEntry(const QString& entry, const QByteArray& salt) {
    const QByteArray stored = salt + Derive(entry, salt);
    return QString::fromLatin1(stored.toBase64());
}

QString Password::HashEntry(const QString& entry) {
    QByteArray salt(kSaltBytes, Qt::Uninitialized);
    QRandomGenerator::system()->generate(salt.begin(), salt.end());
    return HashEntry(entry, salt);
}

namespace {

// Salt and derived key of a stored field, or nothing when it holds no hash.
std::optional<QByteArray> StoredBytes(const QString& storedField) {
    const QByteArray text = storedField.trimmed().toLatin1();
    const auto decoded =
        QByteArray::fromBase64Encoding(text, QByteArray::AbortOnBase64DecodingErrors);
    if (!decoded || decoded.decoded.size() != Password::kSaltBytes + Password::kKeyBytes)
        return std::nullopt;
    return decoded.decoded;
}

}  // namespace

bool Password::Matches(const QString& entry, const QString& storedField) {
    const std::optional<QByteArray> stored = StoredBytes(storedField);
    if (!stored) return false;
    const QByteArray salt = stored->left(kSaltBytes);
    return SameBytes(Derive(entry, salt), stored->mid(kSaltBytes));
}

bool Password::HoldsHash(const QString& storedField) {
    return StoredBytes(storedField).has_value();
}

QString Password::LabelTextFor(const QString& storedField) {
    return IsSet(storedField) ? kActive : kNone;
}

QString Password::PasswordLabelText() const {
    return LabelTextFor(ctx_.settings.StoredPassword);
}

bool Password::AskPassword() {
    return AskPresent(true);
}

bool Password::AskPresent(bool cancelEnabled) {
    if (!IsSet(ctx_.settings.StoredPassword)) return false;
    // No entry could ever match a damaged field: asking would lock the user
    // out for good. An empty field is what anyone able to damage it could
    // write anyway, so protection goes off and the user is told.
    if (!HoldsHash(ctx_.settings.StoredPassword)) {
        ctx_.settings.StoredPassword = QString(kFieldWidth, u' ');
        ctx_.main.passwordLabel = kNone;
        ctx_.prompter.Refuse(kUnreadable);
        ctx_.Refresh();
        return false;
    }
    const std::optional<QString> entry = view_.AskEntry(kAskTitle, kPresentPrompt, cancelEnabled);
    if (!entry) return true;
    // An empty entry never matches, even a password of blanks.
    if (entry->isEmpty() || !Matches(*entry, ctx_.settings.StoredPassword)) {
        ctx_.prompter.Inform(kInvalid);
        return true;
    }
    return false;
}

std::optional<QString> Password::AskNewPassword() {
    for (;;) {
        const std::optional<QString> first = view_.AskEntry(kWindowTitle, kNewPrompt, true);
        if (!first) return std::nullopt;
        if (first->isEmpty()) {
            ctx_.prompter.Inform(kEmpty);
            return std::nullopt;
        }
        const std::optional<QString> second = view_.AskEntry(kWindowTitle, kVerifyPrompt, true);
        if (!second) return std::nullopt;
        if (Normalized(*first) == Normalized(*second)) return first;
        ctx_.prompter.Inform(kMismatch);
    }
}

void Password::SetPassword() {
    if (messages_.ShowMessage(kReadHelp, MessageNo::kPasswordHelp)) return;
    if (AskPresent(true)) return;
    const std::optional<QString> entry = AskNewPassword();
    if (!entry) return;
    const QString field = HashEntry(*entry);
    if (!Store(field)) {
        ctx_.prompter.Inform(kNotChanged);
        return;
    }
    ctx_.settings.StoredPassword = field;
    ctx_.main.passwordLabel = kActive;
    ctx_.Refresh();
}

void Password::ClearPassword() {
    if (AskPresent(true)) return;
    const QString field(kFieldWidth, u' ');
    if (!Store(field)) {
        ctx_.prompter.Inform(kNotCleared);
        return;
    }
    ctx_.settings.StoredPassword = field;
    ctx_.main.passwordLabel = kNone;
    ctx_.Refresh();
}

void Password::LockOnRestore() {
    // The window may come back again while the lock is asking (the window
    // system reports the restore twice, or it is minimised and restored from
    // its frame): the lock already asking is the one lock.
    if (locking_) return;
    locking_ = true;
    while (AskPresent(false)) {
    }
    locking_ = false;
}

bool Password::Store(const QString& field) {
    return UpdateSettingsRecord(ctx_, 1, [&field](BookRecord& record) { record.Country = field; });
}
