// Start-up files damaged on disk — emptied, cut off in the middle of a record
// or line, or overwritten with random bytes — met by the real start-up and
// then used through the main window's menus. The program starts (or refuses
// with a message), never crashes or hangs, and never writes over the damaged
// file what it could not read.
#include "damagedfiles.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDeadlineTimer>
#include <QDialog>
#include <QProcess>
#include <QTimer>
#include <functional>
#include <string>
#include <vector>

#include "app/program.h"
#include "app/startup.h"
#include "base/appcontext.h"
#include "fakeclock.h"
#include "mainwin/mainwindow.h"
#include "qtapp.h"
#include "scriptedprompter.h"
#include "tempdatadir.h"
#include "watchdog.h"

namespace {

using C = MenuCommand;

// Answers every window that opens modally as a user who looks and cancels,
// and notes its title.
class ModalCloser {
public:
    ModalCloser() {
        timer_.setInterval(5);
        QObject::connect(&timer_, &QTimer::timeout, [this] {
            QWidget* modal = QApplication::activeModalWidget();
            if (!modal || !modal->isVisible()) return;
            seen << modal->windowTitle();
            if (auto* dialog = qobject_cast<QDialog*>(modal))
                dialog->reject();
            else
                modal->close();
        });
        timer_.start();
    }
    QStringList seen;

private:
    QTimer timer_;
};

// One use of a file through the program, as the user would make it.
struct Use {
    const char* what;
    std::function<void(MainWindow&, AppContext&)> act;
};

Use Menu(const char* what, MenuCommand command, int book = 0) {
    return {what, [command, book](MainWindow& window, AppContext&) {
                if (QAction* a = window.menu().Action(command, book)) a->trigger();
            }};
}

// The calendar opened on appointment book `n`, then closed (which saves it).
Use CalendarBook(int n) {
    return {"calendar book", [n](MainWindow& window, AppContext&) {
                if (QAction* a = window.menu().Action(C::Calendar)) a->trigger();
                const QString caption = QStringLiteral("Open Appointment Bk&") + QString::number(n);
                int found = 0;
                for (QWidget* top : QApplication::topLevelWidgets()) {
                    if (top == &window || !top->isVisible()) continue;
                    for (QAction* item : top->findChildren<QAction*>()) {
                        if (item->text() != caption) continue;
                        ++found;
                        item->trigger();
                    }
                }
                EXPECT_EQ(found, 1) << "the calendar did not open";
            }};
}

Use SortedLog(MenuCommand command, int book) {
    return {"sorted log", [command, book](MainWindow& window, AppContext& ctx) {
                ctx.settings.SortLogsByName = true;
                if (QAction* a = window.menu().Action(command, book)) a->trigger();
            }};
}

struct FileCase {
    const char* file;
    std::vector<Use> uses;
};

const std::vector<FileCase>& FileCases() {
    static const std::vector<FileCase> cases{
        {"VokaLst1.dat",
         {Menu("book button", C::BookButton, 1), Menu("view/edit", C::ViewEdit, 1),
          Menu("search", C::SearchBooks, 1), CalendarBook(1)}},
        {"Vokari.ini",
         // Nothing that starts the editor or prints: without the settings that
         // name them, those would be the desktop's own.
         {Menu("book button", C::BookButton, 2), CalendarBook(1),
          Menu("world clock", C::WorldClock), Menu("options", C::Options),
          Menu("view codes", C::JobView)}},
        {"ApptDat1.dat", {CalendarBook(1)}},
        {"ApptDat2.dat", {CalendarBook(2)}},
        {"ApptDat3.dat", {CalendarBook(3)}},
        {"VokaJbCd.Dat", {Menu("view codes", C::JobView), Menu("delete codes", C::JobDelete)}},
        {"Vokatel1.txt", {SortedLog(C::ViewLog, 1), SortedLog(C::PrintLog, 1)}},
        {"Vokatel2.txt", {SortedLog(C::ViewLog, 2), SortedLog(C::PrintLog, 2)}},
        {"Vokatel3.txt", {Menu("view log", C::ViewLog, 3), Menu("print log", C::PrintLog, 3)}},
        {"Vokatel4.txt", {SortedLog(C::PrintLog, 4)}},
        {"VokaHelp.hlp",
         {Menu("help speed keys", C::HelpSpeedKeys), Menu("help started", C::HelpGettingStarted)}},
        {"VokaRead.hlp",
         {Menu("help overview", C::HelpOverview), Menu("help vendor", C::HelpVendInfo)}},
    };
    return cases;
}

// Closes what the uses left open, the calendar included (which saves its book).
void CloseOtherWindows(const QWidget& main) {
    for (QWidget* top : QApplication::topLevelWidgets())
        if (top != &main && top->isVisible() && !top->isModal()) top->close();
    QApplication::processEvents();
}

// Where two versions of a file part, for the failure message.
std::string DifferenceText(const QByteArray& a, const QByteArray& b) {
    qsizetype first = -1, count = 0;
    for (qsizetype i = 0; i < qMin(a.size(), b.size()); ++i) {
        if (a[i] == b[i]) continue;
        if (first < 0) first = i;
        ++count;
    }
    return first < 0 ? std::string()
                     : ", " + std::to_string(count) + " bytes differ from offset " +
                           std::to_string(first);
}

struct Outcome {
    StartResult start = StartResult::Failed;
    QStringList messages;
    QStringList windows;
    QByteArray before;  // the damaged file as the program found it
    QByteArray after;   // and once the program has ended
};

Outcome RunProgram(const FileCase& fc, Damage damage) {
    Outcome out;
    TempDataDir dir;
    WriteHealthyDataDir(QStringLiteral(VOKATEL_DATA_DIR));
    const QString file = QString::fromLatin1(fc.file);
    out.before = Damaged(TempDataDir::Read(file), damage, qHash(file));
    TempDataDir::Write(file, out.before);
    {
        Watchdog guard(60);
        ModalCloser closer;
        ScriptedPrompter prompter;
        FakeClock clock;
        AppContext ctx(prompter, clock);
        MainWindow window(ctx);
        Program program(ctx, window);
        Startup startup(ctx, program, program);
        out.start = startup.StartProgram(dir.Path());
        if (out.start == StartResult::Running) {
            for (const Use& use : fc.uses) {
                SCOPED_TRACE(use.what);
                use.act(window, ctx);
                CloseOtherWindows(window);
            }
            EXPECT_TRUE(startup.RequestClose()) << prompter.Texts().join(u'|').toStdString();
        }
        out.messages = prompter.Texts();
        out.windows = closer.seen;
    }
    out.after = TempDataDir::Read(file);
    return out;
}

TEST(DamagedFiles, EachStartUpFileDamagedAnyWayStartsAndIsUsedWithoutCrashOrGarbage) {
    EnsureApplication();
    for (const FileCase& fc : FileCases()) {
        for (Damage damage : {Damage::Empty, Damage::Truncated, Damage::Random}) {
            const std::string label = std::string(fc.file) + " " + DamageName(damage);
            SCOPED_TRACE(label);
            const QString file = QString::fromLatin1(fc.file);
            Outcome out = RunProgram(fc, damage);
            const std::string seen = label + ": messages [" +
                                     out.messages.join(" | ").toStdString() + "] windows [" +
                                     out.windows.join(" | ").toStdString() + "]";
            SCOPED_TRACE(seen);
            // Only a book 1 whose settings records are garbage is refused.
            const bool refused = file == u"VokaLst1.dat" && damage == Damage::Random;
            if (refused) {
                EXPECT_EQ(out.start, StartResult::Failed);
                ASSERT_EQ(out.messages.size(), 1);
                EXPECT_TRUE(out.messages[0].startsWith("VokaLst1.dat is damaged"));
            } else {
                EXPECT_EQ(out.start, StartResult::Running);
                // The uses reached the file: a window opened or a message said
                // why not (the calendar, not modal, checks itself).
                if (!file.startsWith(u"ApptDat")) {
                    EXPECT_FALSE(out.messages.isEmpty() && out.windows.isEmpty());
                }
            }
            // The damaged file, whatever became of it, holds nothing the
            // program made up from garbage.
            EXPECT_TRUE(AcceptableAfterUse(file, out.before, out.after))
                << out.before.size() << " bytes became " << out.after.size()
                << DifferenceText(out.before, out.after);
            for (const QString& m : out.messages) EXPECT_FALSE(m.trimmed().isEmpty());
        }
    }
}

// The real program in a process of its own, so that a crash shows as one.
// Start-up ends by deleting the work files; a refusal is a message in the log.
TEST(DamagedFiles, TheProgramItselfStartsOrSaysWhyOnDamagedStartUpFiles) {
    struct Case {
        const char* file;
        Damage damage;
        bool starts;
    };
    const Case cases[] = {
        {"VokaLst1.dat", Damage::Empty, true},   {"VokaLst1.dat", Damage::Truncated, true},
        {"VokaLst1.dat", Damage::Random, false}, {"Vokari.ini", Damage::Truncated, true},
        {"Vokari.ini", Damage::Random, true},
    };
    for (const Case& c : cases) {
        const std::string label = std::string(c.file) + " " + DamageName(c.damage);
        SCOPED_TRACE(label);
        TempDataDir dir;
        WriteHealthyDataDir(QStringLiteral(VOKATEL_DATA_DIR));
        const QString file = QString::fromLatin1(c.file);
        const QByteArray damaged = Damaged(TempDataDir::Read(file), c.damage, qHash(file));
        TempDataDir::Write(file, damaged);
        TempDataDir::Write("Voka.Tmp", "left by the last run");

        QProcess program;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("QT_QPA_PLATFORM", "offscreen");
        program.setProcessEnvironment(env);
        program.start(QStringLiteral(VOKATEL_BINARY), {"--data-dir", dir.Path()});
        ASSERT_TRUE(program.waitForStarted(10000));
        QByteArray log;
        bool started = false, told = false;
        QDeadlineTimer deadline(30000);
        while (!deadline.hasExpired() && program.state() == QProcess::Running) {
            program.waitForReadyRead(50);
            log += program.readAllStandardError();
            started = !TempDataDir::Exists("Voka.Tmp");
            told = log.contains("message:");
            if (started || told) break;
        }
        const bool endedByItself = program.state() != QProcess::Running;
        if (!endedByItself) {
            program.kill();
            program.waitForFinished(5000);
        }
        log += program.readAllStandardError();
        if (endedByItself) {
            EXPECT_EQ(program.exitStatus(), QProcess::NormalExit) << log.toStdString();
        }
        EXPECT_TRUE(started || told || endedByItself)
            << "neither started nor said why: " << log.toStdString();
        EXPECT_EQ(started, c.starts) << log.toStdString();
        if (!c.starts) {
            EXPECT_TRUE(log.contains("message: VokaLst1.dat is damaged")) << log.toStdString();
        }
        EXPECT_TRUE(AcceptableAfterUse(file, damaged, TempDataDir::Read(file)))
            << DifferenceText(damaged, TempDataDir::Read(file));
    }
}

}  // namespace
