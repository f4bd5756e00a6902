#pragma once
// Secrets kept by the desktop's secret store, never in a file of the program.
#include <QString>

class SecretStore {
public:
    enum class Status {
        Found,
        Missing,      // the store runs and holds nothing under the key
        Unavailable,  // no store runs (no session bus, no keyring) or it refused
    };
    struct Result {
        Status status = Status::Unavailable;
        QString secret;
        QString error;  // why, when Unavailable
    };

    virtual ~SecretStore() = default;
    virtual Result Read(const QString& key) = 0;
    // False with the reason when the store cannot keep it.
    virtual bool Write(const QString& key, const QString& secret, QString* error) = 0;
};
