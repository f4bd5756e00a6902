// Builds the program-wide context on the data directory and runs the start-up.
#include <QApplication>
#include <QDir>
#include <QGuiApplication>
#include <QMessageBox>
#include <cstdio>

#include "app/phonelink.h"
#include "app/program.h"
#include "app/startup.h"
#include "base/appcontext.h"
#include "base/datadir.h"
#include "mainwin/mainwindow.h"
#include "platform/clock.h"
#include "platform/qtprompter.h"

namespace {

// A start that cannot go on: said on the terminal and, where someone can see
// it, in a window.
int Fail(const QString& message) {
    std::fprintf(stderr, "vokatel: %s\n", qPrintable(message));
    const QString platform = QGuiApplication::platformName();
    if (platform != u"offscreen" && platform != u"minimal") {
        QMessageBox::critical(nullptr, QStringLiteral("Vokari"), message);
    }
    return 1;
}

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("vokatel"));

    const DataDirChoice choice = ChooseDataDir(QApplication::arguments().mid(1));
    if (!choice.error.isEmpty()) return Fail(choice.error);
    QString error;
    if (!PrepareDataDir(choice.path, &error)) return Fail(error);
    CopyShippedFiles(QApplication::applicationDirPath() + QStringLiteral("/../share/vokari"));

    SystemClock clock;
    QtPrompter prompter;
    AppContext ctx(prompter, clock);
    // A telephone link (a browser's "vokatel tel:…") is no argument of the old releases.
    QStringList arguments = choice.otherArguments;
    QString link;
    arguments.removeIf([&link](const QString& a) {
        if (!IsPhoneLink(a)) return false;
        if (link.isEmpty()) link = a;
        return true;
    });
    ctx.commandLine = arguments.join(u' ');

    MainWindow mainWindow(ctx);
    prompter.SetAnchor(&mainWindow);
    Program program(ctx, mainWindow);
    program.SetLink(link);
    Startup startup(ctx, program, program);
    mainWindow.SetCloseHandler([&startup] { return startup.RequestClose(); });
    // The benchmark times the start-up, not the splash window's deliberate pause.
    if (qEnvironmentVariableIsSet("VOKATEL_NO_SPLASH_PAUSE")) startup.SkipSplashPause();

    switch (startup.StartProgram(choice.path)) {
        case StartResult::Running:
            return QApplication::exec();
        case StartResult::Ended:
        case StartResult::HandedOver:
            return 0;
        case StartResult::SecondCopy:
        case StartResult::Failed:
            break;
    }
    return 1;
}
