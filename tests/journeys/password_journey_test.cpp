// The password as a person sets and uses it: File ▸ Password ▸ Set through
// its window, typed twice; the main window then locks each time it comes
// back from an icon until the password is given. No file holds it readable.
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "base/appcontext.h"
#include "base/bookrecord.h"
#include "journey.h"
#include "mainwin/mainwindow.h"
#include "mainwin/menucommand.h"

namespace {

// Mixed case on purpose: the test also tries it in lower case and expects a refusal.
const QString kPassword = QStringLiteral("Orchid7");

// Types into whichever password window is given, first checking that it shows nothing from an
// earlier entry and hides what is typed.
void EnterPassword(QWidget* w, const QString& text) {
    auto* entry = Person::Find<QLineEdit>(w, "Password");
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->text(), "") << "the window opens empty";
    EXPECT_EQ(entry->echoMode(), QLineEdit::Password);
    Person::Type(w, "Password", text);
    Person::Key(w, Qt::Key_Return);  // Enter acts as OK
}

class PasswordJourney : public Journey {
protected:
    // Empty when the label is missing as well as when it is blank, so a step waiting for a text
    // simply keeps waiting.
    QString PasswordLabel() {
        auto* label = Person::Find<QLabel>(&main(), "Password");
        return label ? label->text() : QString();
    }
};

TEST_F(PasswordJourney, SetTwiceThenTheWindowLocksUntilItIsGiven) {
    Choose("File > Password > Set", MenuCommand::PasswordSet);
    person.Answers(
        "Vokari Message", [](QWidget* w) { Person::Click(w, "OK"); },
        "Do not proceed unless you have read the Help info");
    QStringList prompts;
    // Makes a handler that notes which prompt the window shows and then enters the text. The
    // handlers run inside Run(), so prompts is captured by reference and read afterwards.
    auto answer = [&prompts](const QString& text) {
        return [&prompts, text](QWidget* w) {
            auto* prompt = Person::Find<QLabel>(w, "Enter Password");
            if (!prompt) prompt = Person::Find<QLabel>(w, "Re-enter for Verification");
            prompts << (prompt ? prompt->text() : QStringLiteral("(no prompt)"));
            EnterPassword(w, text);
        };
    };
    // Queued twice because setting asks twice; the order of the prompts is checked at the end. The
    // lock window's caption differs from this one by its capital P.
    person.Answers("Password protected", answer(kPassword));
    person.Answers("Password protected", answer(kPassword));
    QString labelAfterSet;
    // A non-empty label is the sign that the password has been set; minimizing sooner could come
    // before there is anything to lock.
    person.When(
        "minimized and restored", [this] { return Idle() && PasswordLabel() != ""; },
        [&, this] {
            labelAfterSet = PasswordLabel();
            main().showMinimized();
            main().showNormal();
        });
    // Starts as true, so the final check fails if the lock window never comes up.
    bool cancelOffered = true;
    person.Answers("Password Protected", [&cancelOffered](QWidget* w) {
        cancelOffered = Person::Find<QPushButton>(w, "Cancel")->isEnabled();
        // Escape does not get past the lock either.
        Person::Key(w, Qt::Key_Escape);
        EXPECT_TRUE(w->isVisible());
        EnterPassword(w, "orchid7");
    });
    person.Answers(
        "Vokari", [](QWidget* box) { Person::Answer(box, QMessageBox::Ok); }, "Invalid Password");
    // After the refusal the lock window must be answered again, this time with the right case.
    // Until it is gone Idle() stays false if it is modal, which holds back the close step.
    person.Answers("Password Protected", [](QWidget* w) { EnterPassword(w, kPassword); });
    CloseWhen("close once unlocked", [this] { return Idle(); });

    ASSERT_EQ(Run(), StartResult::Running);
    EXPECT_EQ(prompts, QStringList({"Enter Password", "Re-enter for Verification"}));
    EXPECT_EQ(labelAfterSet, "Password active");
    EXPECT_FALSE(cancelOffered);
    EXPECT_EQ(OpenWindows().join(", "), "");

    // Stored in settings record 1, and in no file as typed.
    const QByteArray book1 = TempDataDir::Read("VokaLst1.dat");
    // Makes sure a whole record is there before its bytes are decoded.
    ASSERT_GE(book1.size(), BookRecord::kSize);
    const BookRecord modem = BookRecord::FromBytes(book1.left(BookRecord::kSize));
    EXPECT_NE(modem.Country.trimmed(), "");
    EXPECT_EQ(modem.RecNo, 1);
    // Walks hidden files and subfolders too, so that a copy left in a work file would be found.
    QDirIterator it(dir.Path(), QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    int files = 0;
    while (it.hasNext()) {
        QFile f(it.next());
        ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << f.fileName().toStdString();
        const QByteArray bytes = f.readAll();
        ++files;
        // Three forms are searched for: as typed, in lower case, and as the UTF-16 bytes QString
        // holds in memory, 14 bytes for the 7 characters.
        for (const QByteArray& form :
             {kPassword.toLatin1(), kPassword.toLower().toLatin1(),
              QByteArray(reinterpret_cast<const char*>(kPassword.utf16()), kPassword.size() * 2)})
            EXPECT_FALSE(bytes.contains(form)) << f.fileName().toStdString();
    }
    // Keeps the search from passing merely because the folder held next to nothing to read.
    EXPECT_GT(files, 2);
}

}  // namespace
