/*
 * Turns QtKeychain's asynchronous jobs into blocking reads and writes of a secret. Each call
 * creates a job, has Run wait for it in a local event loop and translates the job's error into its
 * own result. Read and Write delete a job that finished; one that timed out is left to delete
 * itself.
 */
#include "platform/keychainstore.h"

#include <qt6keychain/keychain.h>

#include <QEventLoop>
#include <QTimer>

namespace {

// Runs the job to its end, or gives it up when the store keeps silent.
bool Run(QKeychain::Job& job) {
    job.setAutoDelete(false);
    QEventLoop loop;
    bool finished = false;
    // With the loop as context object the connection ends when Run returns, so a late finish
    // cannot touch these locals.
    QObject::connect(&job, &QKeychain::Job::finished, &loop, [&] {
        finished = true;
        loop.quit();
    });
    QTimer::singleShot(KeychainStore::kAnswerMs, &loop, &QEventLoop::quit);
    job.start();
    // A job that finished inside start() has already called quit(), which does nothing before
    // exec(); entering the loop then would wait for the timer.
    if (!finished) loop.exec(QEventLoop::ExcludeUserInputEvents);
    return finished;
}

}  // namespace

SecretStore::Result KeychainStore::Read(const QString& key) {
    auto* job = new QKeychain::ReadPasswordJob(kService);
    job->setKey(key);
    Result r;
    if (!Run(*job)) {
        // A job left running may still finish; it then deletes itself.
        job->setAutoDelete(true);
        r.error = QStringLiteral("the secret store did not answer");
        return r;
    }
    if (job->error() == QKeychain::NoError) {
        r.status = Status::Found;
        r.secret = job->textData();
    } else if (job->error() == QKeychain::EntryNotFound) {
        r.status = Status::Missing;
    } else {
        r.error = job->errorString();
    }
    delete job;
    return r;
}

bool KeychainStore::Write(const QString& key, const QString& secret, QString* error) {
    auto* job = new QKeychain::WritePasswordJob(kService);
    job->setKey(key);
    job->setTextData(secret);
    if (!Run(*job)) {
        job->setAutoDelete(true);
        if (error) *error = QStringLiteral("the secret store did not answer");
        return false;
    }
    const bool ok = job->error() == QKeychain::NoError;
    if (!ok && error) *error = job->errorString();
    delete job;
    return ok;
}
