/*
 * Finds the password of a SIP account and keeps a new one, sharing the map thisRun_ between both
 * paths. A lookup tries that map first, then the secret store, and asks the user only when the
 * store cannot be reached. An answer the store could not hold stays in the map, so one run does
 * not ask twice for an account.
 */
#include "dialer/sippassword.h"

#include "platform/prompter.h"
#include "platform/secretstore.h"

SipPassword::SipPassword(SecretStore& store, Prompter& prompter, SipPasswordView& view)
    : store_(store), prompter_(prompter), view_(view) {}

std::optional<QString> SipPassword::For(const QString& account) {
    // An empty entry means the prompt was cancelled or left blank, so later calls give nothing
    // without asking again.
    if (const auto kept = thisRun_.constFind(account); kept != thisRun_.constEnd()) {
        if (kept->isEmpty()) return std::nullopt;
        return *kept;
    }
    const SecretStore::Result r = store_.Read(KeyFor(account));
    switch (r.status) {
        case SecretStore::Status::Found:
            return r.secret;
        case SecretStore::Status::Missing:
            return std::nullopt;
        case SecretStore::Status::Unavailable:
            break;
    }
    TellNoStore(r.error);
    const std::optional<QString> typed = view_.AskPassword(account);
    thisRun_[account] = typed.value_or(QString());
    if (!typed || typed->isEmpty()) return std::nullopt;
    return typed;
}

bool SipPassword::Keep(const QString& account, const QString& password) {
    QString why;
    if (store_.Write(KeyFor(account), password, &why)) {
        // For reads the map before the store, so an entry left here would hide the password just
        // written.
        thisRun_.remove(account);
        return true;
    }
    TellNoStore(why);
    thisRun_[account] = password;
    return true;
}

void SipPassword::TellNoStore(const QString& why) {
    if (told_) return;
    told_ = true;
    prompter_.Show({QStringLiteral("No secret store of the desktop is available") +
                        (why.isEmpty() ? QString() : QStringLiteral(" (") + why + u')') +
                        QStringLiteral(".\rThe SIP password is kept only while the program runs"
                                       " and is asked for at each start."),
                    QString(), Prompter::Icon::Exclamation, Prompter::Buttons::Ok, std::nullopt});
}
