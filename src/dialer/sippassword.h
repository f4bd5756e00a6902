#pragma once
// The password of the SIP account: kept in the desktop's secret store; where
// none runs, asked for once in each run of the program and kept in memory
// only. Never written to a file.
#include <QMap>
#include <QString>
#include <optional>

class Prompter;
class SecretStore;

// The window that asks for the password, with its characters hidden.
struct SipPasswordView {
    virtual ~SipPasswordView() = default;
    // Nothing on Cancel.
    virtual std::optional<QString> AskPassword(const QString& account) = 0;
};

class SipPassword {
public:
    SipPassword(SecretStore& store, Prompter& prompter, SipPasswordView& view);

    // The password for `account`, or nothing to go without one.
    std::optional<QString> For(const QString& account);
    // Keeps the password typed in the setup window; false (after telling) when it cannot.
    bool Keep(const QString& account, const QString& password);

    static QString KeyFor(const QString& account) { return QStringLiteral("SIP ") + account; }

private:
    void TellNoStore(const QString& why);

    SecretStore& store_;
    Prompter& prompter_;
    SipPasswordView& view_;
    QMap<QString, QString> thisRun_;  // where no store runs; "" = asked and cancelled
    bool told_ = false;
};
