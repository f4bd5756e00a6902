/*
 * Connects the Help menu commands and the context's showHelp hook to a HelpSystem, and supplies
 * the windows that system asks for. A request goes from a hook or handler into help_, which calls
 * back through HelpScreens: ChooseHelpFile when the user must pick a file, then RunViewer with a
 * loaded viewer. The sample import file takes a separate path, straight to the launcher.
 */
#include "extras/helpcontroller.h"

#include <QApplication>

#include "base/appcontext.h"
#include "extras/helpfilechooser.h"
#include "extras/helptopics.h"
#include "extras/helpwindow.h"
#include "mainwin/mainwindow.h"
#include "platform/files.h"
#include "platform/launcher.h"

// help_ gets *this as its HelpScreens while this object is still being built; that works because
// HelpSystem's constructor only stores the reference.
HelpController::HelpController(AppContext& ctx, MainWindow& main, MessageControl& messages,
                               Launcher& launcher)
    : ctx_(ctx), main_(main), launcher_(launcher), help_(ctx.prompter, messages, launcher, *this) {
    ctx_.showHelp = [this](const QString& topic) { help_.ShowTopic(topic); };

    using C = MenuCommand;
    MainMenu& menu = main_.menu();
    const struct {
        MenuCommand command;
        const char* topic;
    } items[] = {
        {C::HelpMore, "OverView"},
        {C::HelpSpeedKeys, "Speed Keys"},
        {C::HelpOverview, "OVERVIEW"},
        {C::HelpGettingStarted, "GETTING STARTED"},
        {C::HelpDisclaimer, "DISCLAIMER"},
        {C::HelpCalendar, "Calendar"},
        {C::HelpColors, "Change Colors"},
        {C::HelpSearchBooks, "Search Books"},
        {C::HelpWorldClock, "World Clock"},
        {C::HelpVendInfo, "VendInfo"},
        {C::HelpVersionChanges, "Vokari Version Changes"},
    };
    for (const auto& item : items) {
        // Each handler keeps its own copy of the topic, because this local ends with the loop
        // pass.
        const QString topic = QString::fromLatin1(item.topic);
        menu.SetHandler(item.command, [this, topic](int) { help_.ShowTopic(topic); });
    }
    // An empty topic matches the first name in the chosen file, so the viewer opens there.
    menu.SetHandler(C::HelpMyHelp, [this](int) { ShowHelp(QString(), HelpFile::kUser); });
    menu.SetHandler(C::HelpImport, [this](int) { OpenImportSample(); });
    main_.Refresh();
}

HelpController::~HelpController() {
    // The hook captures `this`; left in place, a later call would use a destroyed help_.
    ctx_.showHelp = nullptr;
}

void HelpController::ShowHelp(const QString& topic, int file) {
    help_.ShowHelp(topic, file);
}

void HelpController::OpenImportSample() {
    if (!FileExists(kImportSample)) {
        ctx_.prompter.Refuse(QStringLiteral("Unable to find file ") + kImportSample);
        return;
    }
    QString error;
    if (!launcher_.OpenInEditor(kImportSample, &error)) ctx_.prompter.Refuse(error);
}

// Over the window that asked, so a Help button of a modal window opens the
// viewer on top of it.
QWidget* HelpController::Owner() const {
    QWidget* active = QApplication::activeWindow();
    return active ? active : &main_;
}

std::optional<QString> HelpController::ChooseHelpFile(const QStringList& names) {
    HelpFileChooser chooser(Owner());
    return chooser.Choose(names);
}

void HelpController::RunViewer(HelpViewer& viewer) {
    // The window is destroyed before this returns and detaches itself from the viewer, which
    // belongs to the caller.
    HelpWindow window(viewer, Owner());
    window.exec();
}
