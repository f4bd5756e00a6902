/*
 * Checks setting, asking for, clearing and storing the password, then the dialog that takes it.
 * The Password class runs against scripted views: a test queues the answers, calls a method, and
 * compares the prompts, the messages, the setting in memory and the bytes in the book file. A hash
 * is kept in both the setting and record 1 of that file, so most tests of a change look at both.
 * The window tests at the end use the real dialog and drive it from a timer while it is open.
 */
#include "mainwin/password.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPasswordDigestor>
#include <QPushButton>
#include <QTimer>
#include <deque>
#include <functional>
#include <utility>
#include <vector>

#include "base/bookfiles.h"
#include "base/bookrecord.h"
#include "base/messagecontrol.h"
#include "contextfixture.h"
#include "mainwin/passwordwindow.h"
#include "qtapp.h"
#include "scriptedmessageview.h"

namespace {

const QString kBook1 = QStringLiteral("VokaLst1.dat");
constexpr int kCountryAt = 149;  // byte offset of Country in a record
const QString kInvalid = QStringLiteral("Invalid Password");

// Stands in for the dialog: it answers from a queue and keeps what it was asked. An entry of
// nullopt plays a cancelled prompt, while an empty string is an entry with nothing typed.
struct ScriptedPasswordView : PasswordView {
    struct Ask {
        QString title, prompt;
        bool cancelEnabled;
    };
    std::optional<QString> AskEntry(const QString& title, const QString& prompt,
                                    bool cancelEnabled) override {
        asks.push_back({title, prompt, cancelEnabled});
        // Runs before an answer is taken, so a call made from here comes while the prompt still
        // counts as open and finds the queue untouched.
        if (onAsk) onAsk();
        // A prompt too many fails the test but still gets an answer. With whenDry left unset that
        // is a cancel, which a lock that refuses cancel would meet by asking again for ever.
        if (entries.empty()) {
            ADD_FAILURE() << "unexpected password prompt: " << prompt.toStdString();
            return whenDry;
        }
        std::optional<QString> e = entries.front();
        entries.pop_front();
        return e;
    }
    // Only the prompts, in the order asked, for comparing a whole dialogue at once.
    QStringList Prompts() const {
        QStringList out;
        for (const Ask& a : asks) out << a.prompt;
        return out;
    }
    std::deque<std::optional<QString>> entries;
    std::vector<Ask> asks;
    std::optional<QString> whenDry;  // a loop without cancel needs a way out
    std::function<void()> onAsk;     // what happens while the window is up
};

class PasswordTest : public ContextFixture {
protected:
    // The members below are constructed before this body runs, so the password object exists
    // before the file and the stored setting do.
    PasswordTest() {
        BookRecord modem;
        modem.RecNo = 1;
        modem.Zip = QStringLiteral("COM2:");
        modem.Spare3 = QStringLiteral("3.4.9");
        BookRecord options;
        options.RecNo = 2;
        options.Country = QStringLiteral("kept as it is");
        // Two records one after the other: the second is there to show that a write to the first
        // leaves its neighbour alone.
        TempDataDir::Write(kBook1, modem.ToBytes() + options.ToBytes());
        // The setting is held at the full field width, so no password means a field of blanks and
        // not an empty string.
        ctx.settings.StoredPassword = modem.Country.leftJustified(BookRecord::kCountryWidth);
        // Notes the label at the moment of each refresh, which shows whether it was updated before
        // the window was told to redraw.
        ctx.onRefresh = [this] { refreshedLabels << ctx.main.passwordLabel; };
    }

    // Reads the raw bytes from disk and not through the record class, so a fault in the conversion
    // cannot hide a wrong write.
    static QByteArray FieldInFile() { return TempDataDir::Read(kBook1).mid(kCountryAt, 20); }
    // Records count from 1 and take 744 bytes each, so record 2 starts at byte 744.
    static BookRecord RecordInFile(int r) {
        return BookRecord::FromBytes(TempDataDir::Read(kBook1).mid((r - 1) * 744, 744));
    }

    // Sets a first password with no password in place.
    void SetTo(const QString& text) {
        // The same text twice answers the entry and its verification. With a password already in
        // place the first answer would go to the question for the present one.
        view.entries = {text, text};
        password.SetPassword();
        // A failed ASSERT leaves only this helper; the test that called it runs on.
        ASSERT_TRUE(view.entries.empty());
        ASSERT_TRUE(ctx.settings.PasswordSet());
        ResetRecords();
    }
    // Forgets what was asked, shown and refreshed, so that a test sees just its own steps. Queued
    // answers and the stored password stay.
    void ResetRecords() {
        view.asks.clear();
        prompter.shown.clear();
        messageView.texts.clear();
        refreshedLabels.clear();
    }

    // The order counts: messages refers to messageView, and password refers to view and messages,
    // so each has to be constructed after those it uses.
    ScriptedPasswordView view;
    ScriptedMessageView messageView;
    MessageControl messages{ctx.ini, prompter, messageView};
    Password password{ctx, view, messages};
    QStringList refreshedLabels;  // the label as each refresh found it
};

TEST_F(PasswordTest, NoPasswordAsksNothing) {
    EXPECT_FALSE(password.AskPassword());
    // The lock returns at once as well; if it asked, the empty queue would fail the test.
    password.LockOnRestore();
    EXPECT_TRUE(view.asks.empty());
    EXPECT_EQ(password.PasswordLabelText(), QStringLiteral("No Password Protection"));
}

TEST_F(PasswordTest, SetStoresASaltedHashInSettingsRecordOne) {
    const QByteArray before = TempDataDir::Read(kBook1);
    // The blank and the exclamation mark show that an entry need not be made of letters alone.
    view.entries = {QStringLiteral("se cret!"), QStringLiteral("se cret!")};

    password.SetPassword();

    EXPECT_EQ(messageView.texts,
              QStringList{QStringLiteral("Do not proceed unless you have read the Help info on the "
                                         "Password Entry display coming up next.")});
    EXPECT_EQ(view.Prompts(), (QStringList{QStringLiteral("Enter Password"),
                                           QStringLiteral("Re-enter for Verification")}));
    EXPECT_TRUE(prompter.shown.empty());

    const QByteArray after = TempDataDir::Read(kBook1);
    ASSERT_EQ(after.size(), 2 * 744);
    const QByteArray field = FieldInFile();
    ASSERT_EQ(field.size(), 20);
    EXPECT_NE(field[0], ' ');
    // The field is padded with blanks, so a hash must hold none of its own, and it must stay
    // printable to survive as text in the record.
    for (char c : field) EXPECT_TRUE(c > ' ' && c < 127) << int(c);
    EXPECT_FALSE(field.contains("se cret")) << field.constData();
    EXPECT_EQ(ctx.settings.StoredPassword, QString::fromLatin1(field));
    // Nothing but the password field changes.
    QByteArray expected = before;
    // The file as it was with only the new field put in, so one changed byte anywhere else, record
    // 2 included, makes the comparison fail.
    expected.replace(kCountryAt, 20, field);
    EXPECT_EQ(after, expected);

    EXPECT_EQ(ctx.main.passwordLabel, QStringLiteral("Password active"));
    EXPECT_EQ(password.PasswordLabelText(), QStringLiteral("Password active"));
    EXPECT_EQ(Password::LabelTextFor(RecordInFile(1).Country), QStringLiteral("Password active"))
        << "as the next start reads it";
    // Fatal, because last() must not be called on an empty list.
    ASSERT_FALSE(refreshedLabels.isEmpty());
    EXPECT_EQ(refreshedLabels.last(), QStringLiteral("Password active"));
    // Storing has to work on book 1, but no book was open before, so none may be left open.
    EXPECT_EQ(ctx.book.OpenBookNo, 0);
}

// The salt makes the two results differ, so a password can be checked only through Matches and
// never by comparing two hashes.
TEST_F(PasswordTest, SamePasswordStoresDifferently) {
    const QString a = Password::HashEntry(QStringLiteral("secret"));
    const QString b = Password::HashEntry(QStringLiteral("secret"));
    EXPECT_NE(a, b);
    EXPECT_TRUE(Password::Matches(QStringLiteral("secret"), a));
    EXPECT_TRUE(Password::Matches(QStringLiteral("secret"), b));
}

// Hashes stored before keep matching: the derivation gives what
// QPasswordDigestor gave, and the published PBKDF2-HMAC-SHA256 vectors.
TEST(PasswordHash, DerivationIsStandardPbkdf2) {
    // The expected bytes are either given in hex or worked out by Qt. SHA-256 gives 32 bytes a
    // block, so 64 needs two whole blocks, and 40 takes the second one's first 8.
    struct Case {
        QByteArray secret, salt;
        int iterations, keyBytes;
        const char* hex;  // null: compared with QPasswordDigestor
    } cases[] = {
        {"passwd", "salt", 1, 64,
         "55ac046e56e3089fec1691c22544b605f94185216dde0465e68b9d57c20dacbc"
         "49ca9cccf179b645991664b39d77ef317c71b845b1e30bd509112041d3a19783"},
        {"Password", "NaCl", 80000, 64,
         "4ddcd8f60b98be21830cee5ef22701f9641a4418d04c0414aeff08876b34ab56"
         "a1d425a1225833549adb841b51c9b3176a272bdebba1d078478f62b397f33c8d"},
        {"secret    ", "\x01\x02\x03\x04\x05\x06", Password::kIterations, Password::kKeyBytes,
         nullptr},
        {"", "salt", 3, 40, nullptr},  // more than one block, the last one cut
    };
    for (const Case& c : cases) {
        const QByteArray got = Password::Pbkdf2Sha256(c.secret, c.salt, c.iterations, c.keyBytes);
        const QByteArray want =
            c.hex ? QByteArray::fromHex(c.hex)
                  : QPasswordDigestor::deriveKeyPbkdf2(QCryptographicHash::Sha256, c.secret, c.salt,
                                                       c.iterations, c.keyBytes);
        EXPECT_EQ(got.toHex(), want.toHex()) << c.secret.constData() << " " << c.iterations;
    }
}

// Only ten characters count: "abcdefghijKL" is opened by "abcdefghij" but not by nine of them.
// Blanks at the end make no difference, while a leading blank or another case does.
TEST_F(PasswordTest, PresentPasswordIsCheckedByItsFirstTenCharacters) {
    struct Case {
        const char* set;
        const char* typed;
        bool accepted;
    };
    const Case cases[] = {
        {"secret", "secret", true},
        {"secret", "Secret", false},
        {"secret", "secre", false},
        {"secret", "", false},
        {"abcdefghijKL", "abcdefghij", true},
        {"abcdefghijKL", "abcdefghijKL", true},
        {"abcdefghijKL", "abcdefghi", false},
        {"abc", "abc", true},
        {"abc", "abc       ", true},
        {"abc", "abc   ", true},
        {"abc", " abc", false},
    };
    QString lastSet;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.set << " / '" << c.typed << "'");
        // Rows with the same password stand together and share one hash, which saves running the
        // full derivation for each row.
        if (lastSet != QLatin1String(c.set)) {
            ctx.settings.StoredPassword = Password::HashEntry(QString::fromLatin1(c.set));
            lastSet = QString::fromLatin1(c.set);
        }
        ResetRecords();
        view.entries = {QString::fromLatin1(c.typed)};

        // True means that access is refused, hence the negation.
        EXPECT_EQ(password.AskPassword(), !c.accepted);

        ASSERT_EQ(view.asks.size(), 1u);
        EXPECT_EQ(view.asks[0].title, QStringLiteral("Password Protected"));
        EXPECT_EQ(view.asks[0].prompt, QStringLiteral("Enter present Password"));
        EXPECT_TRUE(view.asks[0].cancelEnabled);
        // A right entry says nothing, and a wrong one gives one message and is not asked for
        // again.
        EXPECT_EQ(prompter.Texts(), c.accepted ? QStringList{} : QStringList{kInvalid});
    }
}

TEST_F(PasswordTest, CancelledAskSaysNothing) {
    SetTo(QStringLiteral("pw"));
    view.entries = {std::nullopt};
    // Cancel refuses just as a wrong entry does, but without the message.
    EXPECT_TRUE(password.AskPassword());
    EXPECT_TRUE(prompter.shown.empty());
}

TEST_F(PasswordTest, FieldThatHoldsNoHashAcceptsNothing) {
    for (const char* field :
         {"x", "Exit      ", "AAAAAAAAAAAAAAAAAAA!", "====================", "AAAAAAAAAAAAAAAA"}) {
        SCOPED_TRACE(field);
        EXPECT_FALSE(Password::Matches(QStringLiteral("x"), QString::fromLatin1(field)));
        // An empty entry is tried too: a field that cannot be read must not end up matching
        // nothing typed.
        EXPECT_FALSE(Password::Matches(QString(), QString::fromLatin1(field)));
    }
}

TEST_F(PasswordTest, DamagedFieldTurnsProtectionOffInsteadOfLockingOut) {
    // A restore would otherwise ask without a way out for a password nothing matches.
    for (const char* field : {"AAAAAAAAAAAAAAAAAAA!", "Exit      xxxxxxxxxx", "\x01garbage"}) {
        SCOPED_TRACE(field);
        // Shorter texts are padded to the field width, as they would come from a record.
        ctx.settings.StoredPassword = QString::fromLatin1(field).leftJustified(20);
        ctx.main.passwordLabel = QStringLiteral("Password active");
        ResetRecords();

        // The lock comes first and finds the damage, reports it and clears the setting. The
        // question after it then sees no password, which is why a single message is expected for
        // both calls.
        password.LockOnRestore();
        EXPECT_FALSE(password.AskPassword());

        EXPECT_TRUE(view.asks.empty());
        ASSERT_EQ(prompter.Texts().size(), 1);
        EXPECT_TRUE(
            prompter.Texts()[0].startsWith("The password stored in VokaLst1.dat cannot be read"));
        EXPECT_FALSE(ctx.settings.PasswordSet());
        EXPECT_EQ(ctx.main.passwordLabel, QStringLiteral("No Password Protection"));
    }
    // A new password can then be set as with none.
    SetTo(QStringLiteral("new"));
    EXPECT_TRUE(Password::HoldsHash(ctx.settings.StoredPassword));
}

TEST_F(PasswordTest, MismatchedSecondEntryStartsOver) {
    // "one" and "two" differ, so both prompts come again. "three" and "three   " then agree, as
    // blanks at the end do not count.
    view.entries = {QStringLiteral("one"), QStringLiteral("two"), QStringLiteral("three"),
                    QStringLiteral("three   ")};

    password.SetPassword();

    EXPECT_EQ(prompter.Texts(), QStringList{QStringLiteral("Invalid, start over.")});
    EXPECT_EQ(view.Prompts(),
              (QStringList{
                  QStringLiteral("Enter Password"), QStringLiteral("Re-enter for Verification"),
                  QStringLiteral("Enter Password"), QStringLiteral("Re-enter for Verification")}));
    EXPECT_TRUE(Password::Matches(QStringLiteral("three"), ctx.settings.StoredPassword));
    // The entry of the first round must not be the one that was stored.
    EXPECT_FALSE(Password::Matches(QStringLiteral("one"), ctx.settings.StoredPassword));
}

TEST_F(PasswordTest, SetThatStopsChangesNothing) {
    struct Case {
        const char* what;
        bool cancelMessage;
        std::deque<std::optional<QString>> entries;
        QStringList texts;
    };
    // Each way out of the dialogue before anything is stored. Of the four only the empty entry is
    // explained to the user; the cancelled ones end in silence.
    const Case cases[] = {
        {"message 6 cancelled", true, {}, {}},
        {"first entry cancelled", false, {std::nullopt}, {}},
        {"empty entry", false, {QString()}, {QStringLiteral("No Password entered")}},
        {"second entry cancelled", false, {QStringLiteral("pw"), std::nullopt}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ResetRecords();
        messageView.cancel = c.cancelMessage;
        view.entries = c.entries;

        password.SetPassword();

        // Together with the view's own failure on an extra prompt, this fixes the number of
        // questions exactly.
        EXPECT_TRUE(view.entries.empty());
        EXPECT_EQ(prompter.Texts(), c.texts);
        EXPECT_EQ(FieldInFile(), QByteArray(20, ' '));
        EXPECT_FALSE(ctx.settings.PasswordSet());
        // No refresh either: nothing has changed that the window would have to show.
        EXPECT_TRUE(refreshedLabels.isEmpty());
    }
}

TEST_F(PasswordTest, MessageTurnedOffGoesStraightToTheEntry) {
    // Switched off before the password is set, since SetPassword has to see it when it decides
    // about the message.
    ctx.ini.Write(u"MsgOptions", u"MS6", QStringLiteral("0"));
    SetTo(QStringLiteral("pw"));
    EXPECT_TRUE(messageView.texts.isEmpty());
}

TEST_F(PasswordTest, ChangingNeedsThePresentPassword) {
    SetTo(QStringLiteral("old"));
    const QByteArray oldField = FieldInFile();

    // A single answer is queued, so going on to the new password after a wrong one would fail as
    // an unexpected prompt.
    view.entries = {QStringLiteral("wrong")};
    password.SetPassword();
    EXPECT_EQ(prompter.Texts(), QStringList{kInvalid});
    EXPECT_EQ(FieldInFile(), oldField);

    ResetRecords();
    // Three answers now: the present password, then the new one and its verification.
    view.entries = {QStringLiteral("old"), QStringLiteral("new"), QStringLiteral("new")};
    password.SetPassword();
    EXPECT_EQ(view.Prompts(), (QStringList{QStringLiteral("Enter present Password"),
                                           QStringLiteral("Enter Password"),
                                           QStringLiteral("Re-enter for Verification")}));
    EXPECT_TRUE(prompter.shown.empty());
    const QString stored = QString::fromLatin1(FieldInFile());
    EXPECT_TRUE(Password::Matches(QStringLiteral("new"), stored));
    EXPECT_FALSE(Password::Matches(QStringLiteral("old"), stored));
}

// The wrong password is tried first and must leave file, setting and label as they were; only then
// does the right one blank the field.
TEST_F(PasswordTest, ClearStoresBlanksAfterThePresentPassword) {
    SetTo(QStringLiteral("pw"));
    const QByteArray setField = FieldInFile();

    view.entries = {QStringLiteral("nope")};
    password.ClearPassword();
    EXPECT_EQ(prompter.Texts(), QStringList{kInvalid});
    EXPECT_EQ(FieldInFile(), setField);
    EXPECT_EQ(ctx.main.passwordLabel, QStringLiteral("Password active"));

    ResetRecords();
    view.entries = {QStringLiteral("pw")};
    password.ClearPassword();
    const QByteArray field = FieldInFile();
    EXPECT_EQ(field, QByteArray(20, ' '));
    // The setting must be blanks at full width too, matching the file, because the next question
    // is decided from it.
    EXPECT_EQ(ctx.settings.StoredPassword, QString(20, u' '));
    EXPECT_EQ(ctx.main.passwordLabel, QStringLiteral("No Password Protection"));
    EXPECT_EQ(Password::LabelTextFor(RecordInFile(1).Country),
              QStringLiteral("No Password Protection"));
    ASSERT_FALSE(refreshedLabels.isEmpty());
    EXPECT_EQ(refreshedLabels.last(), QStringLiteral("No Password Protection"));
    // Another field of the same record and the same field of the next record show that only the 20
    // bytes were blanked.
    EXPECT_EQ(RecordInFile(1).Zip.trimmed(), QStringLiteral("COM2:"));
    EXPECT_EQ(RecordInFile(2).Country.trimmed(), QStringLiteral("kept as it is"));

    ResetRecords();
    // With the field blank there is nothing left to protect, so access is given without a prompt.
    EXPECT_FALSE(password.AskPassword());
    EXPECT_TRUE(view.asks.empty());
}

TEST_F(PasswordTest, LockOnRestoreAsksUntilRightWithoutCancel) {
    SetTo(QStringLiteral("pw"));
    // Should the lock ask more often than planned, the right password ends its loop and the count
    // below shows the error.
    view.whenDry = QStringLiteral("pw");
    // Four rounds: a wrong entry, a cancel, the wrong case, then the right one. The cancel is
    // refused without a message, so only two are expected.
    view.entries = {QStringLiteral("x"), std::nullopt, QStringLiteral("pW"), QStringLiteral("pw")};

    password.LockOnRestore();

    EXPECT_EQ(view.asks.size(), 4u);
    for (const auto& a : view.asks) EXPECT_FALSE(a.cancelEnabled);
    EXPECT_EQ(prompter.Texts(), (QStringList{kInvalid, kInvalid}));
    EXPECT_TRUE(ctx.settings.PasswordSet());
}

// Restored again while the lock asks: no second lock over the first (a
// second modal run of the same window would return at once, for ever).
TEST_F(PasswordTest, LockOnRestoreWhileTheLockAsksAsksOnce) {
    SetTo(QStringLiteral("pw"));
    view.entries = {QStringLiteral("x"), QStringLiteral("pw")};
    view.whenDry = QStringLiteral("pw");
    // The exchange lets only the first prompt call the lock again. The call comes while the outer
    // lock waits for its answer, just as a second restore would.
    view.onAsk = [this, first = true]() mutable {
        if (std::exchange(first, false)) password.LockOnRestore();
    };

    password.LockOnRestore();

    // Both prompts belong to the outer lock, for "x" and then "pw"; the nested call returned
    // without asking.
    EXPECT_EQ(view.asks.size(), 2u);
    EXPECT_TRUE(view.entries.empty());
    EXPECT_EQ(prompter.Texts(), QStringList{kInvalid});
    // The next restore locks again.
    view.onAsk = nullptr;
    view.entries = {QStringLiteral("pw")};
    password.LockOnRestore();
    // The count carries on from the two above, so this is one new prompt, and the guard did not
    // stay set after the first lock.
    EXPECT_EQ(view.asks.size(), 3u);
}

TEST_F(PasswordTest, BookOpenBeforeIsOpenAgainAfterwards) {
    // Book 1 is the one the password is stored in, and book 2 is another that has to give way for
    // the write and come back.
    for (int before : {1, 2}) {
        SCOPED_TRACE(before);
        BookFiles files(ctx);
        ASSERT_TRUE(files.OpenBook(before));
        view.entries = {QStringLiteral("pw%1").arg(before), QStringLiteral("pw%1").arg(before)};
        // Clears what the pass before has set; otherwise the second pass would first be asked for
        // the present password.
        ctx.settings.StoredPassword = QString(20, u' ');

        password.SetPassword();

        EXPECT_EQ(ctx.book.OpenBookNo, before);
        EXPECT_TRUE(Password::Matches(QStringLiteral("pw%1").arg(before),
                                      QString::fromLatin1(FieldInFile())));
        // Each pass has its own BookFiles, so the book is closed here before the next pass opens
        // another.
        files.CloseBook();
    }
}

TEST_F(PasswordTest, FailedStoreKeepsTheOldPassword) {
    SetTo(QStringLiteral("old"));
    const QString oldField = ctx.settings.StoredPassword;
    QFile::remove(kBook1);
    // A directory of the same name cannot be opened as a file, and unlike a read-only file it
    // fails for a privileged user too.
    ASSERT_TRUE(QDir().mkdir(kBook1));  // a book file that cannot be opened

    view.entries = {QStringLiteral("old"), QStringLiteral("new"), QStringLiteral("new")};
    password.SetPassword();
    ASSERT_FALSE(prompter.shown.empty());
    // Only the last message is compared, as the failed open may have reported something of its own
    // before it.
    EXPECT_EQ(prompter.Texts().last(), QStringLiteral("The Password was NOT changed."));
    // The setting must not run ahead of the file: had it taken the new hash, the password would
    // differ between now and the next start.
    EXPECT_EQ(ctx.settings.StoredPassword, oldField);
    EXPECT_TRUE(Password::Matches(QStringLiteral("old"), ctx.settings.StoredPassword));

    ResetRecords();
    view.entries = {QStringLiteral("old")};
    // Clearing fails in the same way, and the label must go on saying that the password is active.
    password.ClearPassword();
    EXPECT_EQ(prompter.Texts().last(), QStringLiteral("The Password was NOT cleared."));
    EXPECT_EQ(ctx.settings.StoredPassword, oldField);
    EXPECT_EQ(ctx.main.passwordLabel, QStringLiteral("Password active"));
}

// The window: what it shows and what it hands back.
class PasswordWindowTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { EnsureApplication(); }
    // A known place for the owner, which the opening position is worked out from.
    PasswordWindowTest() {
        owner.move(100, 50);
        owner.resize(300, 200);
    }

    // AskEntry blocks until the dialog closes, so the steps are queued first and run inside its
    // event loop. The answer is returned once they have closed it.
    std::optional<QString> AskAndDo(bool cancelEnabled, std::function<void()> act) {
        QTimer::singleShot(0, &window, [this, act] {
            EXPECT_TRUE(window.isVisible());
            act();
            // If the steps leave the dialog open, this closes it even when cancel is disabled,
            // where reject would have no effect.
            if (window.isVisible()) window.done(QDialog::Rejected);  // never hang a test
        });
        return window.AskEntry(QStringLiteral("Password Protected"),
                               QStringLiteral("Enter present Password"), cancelEnabled);
    }

    // Declared before the window, which is its child: the window is destroyed first and so is gone
    // from the owner's children when the owner goes.
    QWidget owner;
    PasswordWindow window{&owner};
};

TEST_F(PasswordWindowTest, EnterHandsBackTheHiddenEntry) {
    const auto typed = AskAndDo(true, [this] {
        EXPECT_EQ(window.windowTitle(), QStringLiteral("Password Protected"));
        EXPECT_EQ(window.promptLabel()->text(), QStringLiteral("Enter present Password"));
        EXPECT_EQ(window.entry()->echoMode(), QLineEdit::Password);
        EXPECT_TRUE(window.entry()->text().isEmpty());
        EXPECT_EQ(window.pos(), window.OpeningPosition());
        // Whole-number arithmetic that rounds down: at 96 dots an inch 278 gives 18 and 2000 gives
        // 133, so the dialog opens at 118, 183.
        const int dx = 278 * owner.logicalDpiX() / 1440, dy = 2000 * owner.logicalDpiY() / 1440;
        EXPECT_EQ(window.OpeningPosition(), owner.pos() + QPoint(dx, dy));
        window.entry()->setText(QStringLiteral("abc  "));
        // The key goes to the entry field, so Return pressed while typing has to be enough to
        // accept.
        QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
        QApplication::sendEvent(window.entry(), &enter);
    });
    // The blanks at the end come back as typed; leaving them out of account is up to the password
    // check, not the window.
    EXPECT_EQ(typed, QStringLiteral("abc  "));
    // The entry is emptied on the way out, so the password neither stays in the widget nor shows
    // up at the next prompt.
    EXPECT_TRUE(window.entry()->text().isEmpty());
}

TEST_F(PasswordWindowTest, CancelAndItsAbsence) {
    // Cancel gives nullopt and not an empty string, which the caller tells apart.
    EXPECT_EQ(AskAndDo(true, [this] { window.cancelButton()->click(); }), std::nullopt);

    const auto typed = AskAndDo(false, [this] {
        EXPECT_FALSE(window.cancelButton()->isEnabled());
        // Without cancel a reject has to be ignored, or Escape would be a way past the lock.
        window.reject();  // Escape, close box
        EXPECT_TRUE(window.isVisible());
        window.entry()->setText(QStringLiteral("pw"));
        window.okButton()->click();
    });
    EXPECT_EQ(typed, QStringLiteral("pw"));
}

TEST_F(PasswordWindowTest, HelpGoesToTheHookAndBackToTheEntry) {
    // There is nothing for the button to do until a hook is set, so it starts out disabled.
    EXPECT_FALSE(window.helpButton()->isEnabled());
    QStringList topics;
    window.SetHelpHook([&topics](const QString& topic) { topics << topic; });
    AskAndDo(true, [this] {
        EXPECT_TRUE(window.helpButton()->isEnabled());
        // Moves the focus off the entry first, so that finding it back there proves that the help
        // button returned it.
        window.okButton()->setFocus();
        window.helpButton()->click();
        EXPECT_TRUE(window.isVisible());
        EXPECT_EQ(window.focusWidget(), window.entry());
        EXPECT_EQ(window.okButton()->text(), QStringLiteral("&OK"));
        EXPECT_EQ(window.cancelButton()->text(), QStringLiteral("&Cancel"));
        EXPECT_EQ(window.helpButton()->text(), QStringLiteral("&Help"));
        for (QWidget* w : std::initializer_list<QWidget*>{window.promptLabel(), window.entry(),
                                                          window.okButton(), window.cancelButton(),
                                                          window.helpButton()})
            EXPECT_FALSE(w->accessibleName().isEmpty());
        // Help left the dialog open, so the test has to close it itself.
        window.cancelButton()->click();
    });
    // One click calls the hook once, with the topic name that the help side is to open.
    EXPECT_EQ(topics, QStringList{QStringLiteral("Password")});
}

}  // namespace
