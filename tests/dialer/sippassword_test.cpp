/*
 * Checks where a SIP password comes from: the secret store while one answers, otherwise a question
 * to the user whose reply is remembered by the SipPassword object alone. Two tests join
 * SipPassword to an in-memory store, a scripted prompter and a recording view, call For and Keep,
 * and compare what each of them saw. The last one runs the real KeychainStore with the session bus
 * address taken out of the environment.
 */
#include "dialer/sippassword.h"

#include <gtest/gtest.h>

#include <QElapsedTimer>

#include "platform/keychainstore.h"
#include "qtapp.h"
#include "scriptedprompter.h"

namespace {

class MemoryStore : public SecretStore {
public:
    Result Read(const QString& key) override {
        ++reads;
        if (!running) return {Status::Unavailable, {}, QStringLiteral("no session bus")};
        // Missing is kept apart from Unavailable because the outcomes differ: a running store
        // without the key means no password, while an unavailable store leads to a question.
        if (!secrets.contains(key)) return {Status::Missing, {}, {}};
        return {Status::Found, secrets.value(key), {}};
    }
    bool Write(const QString& key, const QString& secret, QString* error) override {
        if (!running) {
            *error = QStringLiteral("no session bus");
            return false;
        }
        secrets[key] = secret;
        return true;
    }
    bool running = true;
    int reads = 0;
    QMap<QString, QString> secrets;
};

class AskingView : public SipPasswordView {
public:
    std::optional<QString> AskPassword(const QString& account) override {
        asked << account;
        return answer;
    }
    QStringList asked;
    // Empty stands for a cancelled question.
    std::optional<QString> answer;
};

const QString kAccount = QStringLiteral("sip:alice@pbx.example.org");

TEST(SipPassword, ComesFromTheStoreAndIsNeverAskedForWhereOneRuns) {
    MemoryStore store;
    ScriptedPrompter prompter;
    AskingView view;
    SipPassword password(store, prompter, view);
    EXPECT_EQ(password.For(kAccount), std::nullopt);  // none kept: dial without
    ASSERT_TRUE(password.Keep(kAccount, "s3cret"));
    EXPECT_EQ(store.secrets.value(SipPassword::KeyFor(kAccount)), "s3cret");
    EXPECT_EQ(password.For(kAccount), "s3cret");
    EXPECT_TRUE(view.asked.isEmpty());
    EXPECT_TRUE(prompter.shown.empty());
}

TEST(SipPassword, WithoutAStoreItIsAskedOnceAndKeptOnlyForTheRun) {
    MemoryStore store;
    store.running = false;
    ScriptedPrompter prompter;
    AskingView view;
    view.answer = QStringLiteral("typed");
    SipPassword password(store, prompter, view);
    EXPECT_EQ(password.For(kAccount), "typed");
    EXPECT_EQ(password.For(kAccount), "typed");
    // One entry after two For calls shows that the second was served from memory.
    EXPECT_EQ(view.asked, QStringList{kAccount});
    ASSERT_EQ(prompter.shown.size(), 1u);
    EXPECT_TRUE(prompter.shown[0].text.contains("no session bus"));
    EXPECT_TRUE(prompter.shown[0].text.contains("asked for at each start"));

    // Cancelled: the account goes without, and is not asked again this run.
    view.answer.reset();
    const QString other = QStringLiteral("sip:bob@pbx");
    EXPECT_EQ(password.For(other), std::nullopt);
    EXPECT_EQ(password.For(other), std::nullopt);
    // One question for each account; the cancelled one is remembered as well, so its second For
    // adds nothing.
    EXPECT_EQ(view.asked.size(), 2);

    // Typed in the setup window: kept for the run, said once only.
    ASSERT_TRUE(password.Keep(other, "later"));
    EXPECT_EQ(password.For(other), "later");
    EXPECT_EQ(prompter.shown.size(), 1u);
    EXPECT_TRUE(store.secrets.isEmpty());
}

// The real store without a session bus: it says so at once, it does not hang.
TEST(KeychainStore, FailsFastWithoutASessionBus) {
    EnsureApplication();
    const QByteArray bus = qgetenv("DBUS_SESSION_BUS_ADDRESS");
    qunsetenv("DBUS_SESSION_BUS_ADDRESS");
    KeychainStore store;
    QElapsedTimer took;
    took.start();
    const SecretStore::Result r = store.Read(SipPassword::KeyFor(kAccount));
    QString why;
    const bool written = store.Write(SipPassword::KeyFor(kAccount), "x", &why);
    // The environment belongs to the whole process, so the address goes back for later tests. An
    // empty or unset one stays unset.
    if (!bus.isEmpty()) qputenv("DBUS_SESSION_BUS_ADDRESS", bus);
    EXPECT_EQ(r.status, SecretStore::Status::Unavailable);
    EXPECT_FALSE(r.error.isEmpty());
    EXPECT_FALSE(written);
    EXPECT_FALSE(why.isEmpty());
    // Read and Write may each wait up to kAnswerMs, hence twice that as the limit for both.
    EXPECT_LT(took.elapsed(), 2 * KeychainStore::kAnswerMs);
}

}  // namespace
