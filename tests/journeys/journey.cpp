/*
 * Builds the whole program inside the test process and drives it with queued steps. Before Run(),
 * helpers such as Choose and CloseWhen queue a condition with an action on person; their lambdas
 * look up widgets only when the step is taken, because the main window does not exist while a test
 * is queueing. Run() then makes the objects in order of dependence, starts the program and lets
 * the event loop play the steps. The objects outlive Run(), so a test can still inspect them until
 * the destructor takes them down.
 */
#include "journey.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QtTest/QTest>
#include <atomic>
#include <cstdio>

#include "app/program.h"
#include "base/appcontext.h"
#include "base/datadir.h"
#include "mainwin/mainwindow.h"
#include "mainwin/menucommand.h"
#include "qtapp.h"
#include "watchdog.h"

namespace {

constexpr int kWatchdogSeconds = 30;

}  // namespace

Journey::Journey() {
    EnsureApplication();
    EXPECT_TRUE(pty.IsValid());
    modem = std::make_unique<ModemPeer>(pty.MasterFd());
}

// Takes the objects down in the reverse of the order Run() made them, as each was built from
// earlier ones. The modem and pty members go after this body.
Journey::~Journey() {
    startup_.reset();
    program_.reset();
    main_.reset();
    ctx_.reset();
}

StartResult Journey::Run() {
    // Made first, so that a hang during start-up is covered too.
    watchdog_ = std::make_unique<Watchdog>(
        kWatchdogSeconds, [this] { return QStringLiteral("next step: ") + person.NextStep(); });
    // The clock is picked here, so UseSystemClock() has no effect on the program once Run() has
    // been called.
    ctx_ = std::make_unique<AppContext>(prompter_, clock());
    QString error;
    if (dataPath.isEmpty()) dataPath = dir.Path();
    EXPECT_TRUE(PrepareDataDir(dataPath, &error)) << error.toStdString();
    CopyShippedFiles(QCoreApplication::applicationDirPath() + QStringLiteral("/../share/vokari"));
    main_ = std::make_unique<MainWindow>(*ctx_);
    prompter_.SetAnchor(main_.get());
    program_ = std::make_unique<Program>(*ctx_, *main_);
    startup_ = std::make_unique<Startup>(*ctx_, *program_, *program_);
    main_->SetCloseHandler([this] { return startup_->RequestClose(); });
    const StartResult result = startup_->StartProgram(dataPath);
    // On any other result the event loop is not entered and no step is played, so steps still
    // queued fail the Done() check below.
    if (result == StartResult::Running) {
        // COM1 is this test's modem; the rest of the settings are the program's own.
        EXPECT_TRUE(pty.InstallAsPort(ctx_->ini, 1));
        person.Start();
        QApplication::exec();
    }
    EXPECT_TRUE(person.Done()) << "steps not taken, from: " << person.NextStep().toStdString();
    watchdog_.reset();
    return result;
}

bool Journey::Idle() const {
    return main_ && main_->isVisible() && QApplication::activeModalWidget() == nullptr;
}

void Journey::Press(const QString& what, const QString& caption) {
    person.When(
        what, [this] { return Idle(); }, [this, caption] { Person::Click(main_.get(), caption); });
}

void Journey::Choose(const QString& what, MenuCommand command, int book) {
    person.When(
        what, [this] { return Idle(); },
        [this, what, command, book] {
            // Looked up when the step runs. A failed ASSERT leaves just this lambda, not the test
            // body that queued it.
            QAction* item = main_->menu().Action(command, book);
            ASSERT_NE(item, nullptr) << what.toStdString();
            ASSERT_TRUE(item->isEnabled()) << what.toStdString() << " is disabled";
            item->trigger();
        });
}

void Journey::ChooseModem(const QString& volumeHi) {
    person.When(
        "File > Com Port Setup", [this] { return Idle(); },
        [this] { main_->menu().Action(MenuCommand::ComPortSetup)->trigger(); });
    person.Answers("Com Port Setup", [volumeHi](QWidget* w) {
        Person::Click(w, "COM1");
        Person::Click(w, "Tone");
        auto* hi = Person::Find<QLineEdit>(w, "Hi Redial Vol");
        ASSERT_NE(hi, nullptr);
        // Selects what the box already holds, so that the typed volume replaces it instead of
        // being added to it.
        hi->selectAll();
        QTest::keyClicks(hi, volumeHi);
        Person::Click(w, "Set");
    });
}

void Journey::CloseWhen(const QString& what, std::function<bool()> ready) {
    person.When(what, std::move(ready), [this] {
        // Noted before the close box is used, so commands sent while the window is closing count
        // as sent after the close.
        closedAtMs = modem->Now();
        const bool closed = Person::CloseBox(main_.get());
        if (qEnvironmentVariableIsSet("JOURNEY_TRACE"))
            std::fprintf(stderr, "close box at %lld ms: %s\n", static_cast<long long>(closedAtMs),
                         closed ? "closed" : "refused");
    });
}

QStringList Journey::OpenWindows() {
    QStringList open;
    // The main window object still exists after Run(), so visibility is what tells a closed window
    // from an open one.
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->isVisible()) open << w->windowTitle();
    return open;
}

QList<QByteArray> Journey::CommandsAfterClose() const {
    if (closedAtMs < 0) return {};
    return modem->CommandsSince(closedAtMs);
}

BookRecord Journey::Entry(const QString& name, const QString& number, qint16 recNo,
                          const QString& city) {
    BookRecord r;
    r.Name = name;
    r.PhoneNumber[0] = number;
    r.City = city;
    r.LogCalls = 1;
    r.RecNo = recNo;
    return r;
}

void Journey::ChooseFromBook(int book, const QString& typed) {
    // For book 2 the button is "B&2" and the window that answers it "Book 2".
    const QString button = QStringLiteral("B&%1").arg(book);
    Press(button, button);
    person.Answers(QStringLiteral("Book %1").arg(book), [typed](QWidget* w) {
        Person::Type(w, "Name", typed);
        Person::Key(w, Qt::Key_Return);
    });
}

// A missing box yields a text naming it, so a failed comparison shows the cause.
QString Journey::Shown(const QString& box) {
    auto* edit = Person::Find<QLineEdit>(main_.get(), box);
    return edit ? edit->text() : QStringLiteral("(no %1 box)").arg(box);
}

QString Journey::ElapsedShown() {
    auto* elapsed = Person::Find<QLabel>(main_.get(), "Elapsed Time");
    return elapsed ? elapsed->text().trimmed() : QString();
}
