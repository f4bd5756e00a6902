#pragma once
// The SecretStore of the desktop through QtKeychain (the Secret Service or
// KWallet over the session bus). Without a session bus it fails at once, and
// a store that does not answer is given up after a few seconds.
#include "platform/secretstore.h"

class KeychainStore : public SecretStore {
public:
    static constexpr int kAnswerMs = 5000;
    static inline const QString kService = QStringLiteral("Vokatel");

    Result Read(const QString& key) override;
    bool Write(const QString& key, const QString& secret, QString* error) override;
};
