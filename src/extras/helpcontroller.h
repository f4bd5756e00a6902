#pragma once
// Wires the help viewer into the program: every Help button through
// ctx.showHelp, the main window's Help menu, and "&Import Addr Book", which
// opens the sample import file in the text editor.
#include <QString>

#include "extras/helpsystem.h"

class Launcher;
class MainWindow;
class MessageControl;
class QWidget;
struct AppContext;

// The hooks it sets refer to it, so it lives as long as the main window; it
// takes ctx.showHelp back when it goes.
class HelpController : public HelpScreens {
public:
    HelpController(AppContext& ctx, MainWindow& main, MessageControl& messages, Launcher& launcher);
    ~HelpController() override;
    HelpController(const HelpController&) = delete;
    HelpController& operator=(const HelpController&) = delete;

    // ShowHelp(topic, file): file 1 VokaHelp.hlp, 2 VokaRead.hlp, 4 a
    // "My*.hlp" file the user picks.
    void ShowHelp(const QString& topic, int file);
    // "&Import Addr Book".
    void OpenImportSample();

    // HelpScreens
    std::optional<QString> ChooseHelpFile(const QStringList& names) override;
    void RunViewer(HelpViewer& viewer) override;

    static inline const QString kImportSample = QStringLiteral("SmplImpt.txt");

private:
    QWidget* Owner() const;

    AppContext& ctx_;
    MainWindow& main_;
    Launcher& launcher_;
    HelpSystem help_;
};
