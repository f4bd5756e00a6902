#pragma once
// Opening the help viewer at a topic: the order of steps of one request, from
// choosing the file to the modal viewer.
#include <QString>
#include <QStringList>
#include <optional>

class HelpViewer;
class Launcher;
class MessageControl;
class Prompter;

// What a request needs of the windows.
struct HelpScreens {
    virtual ~HelpScreens() = default;
    // The "Help System" chooser over the user's own topic files; nothing on
    // Cancel or when OK is pressed with no name selected.
    virtual std::optional<QString> ChooseHelpFile(const QStringList& names) = 0;
    // Shows the loaded viewer modally until the user closes it.
    virtual void RunViewer(HelpViewer& viewer) = 0;
};

class HelpSystem {
public:
    HelpSystem(Prompter& prompter, MessageControl& messages, Launcher& launcher,
               HelpScreens& screens);

    // Opens the viewer at `topic` of help file 1 or 2, or of a "My*.hlp"
    // file the user picks (file 4, topic normally empty).
    void ShowHelp(const QString& topic, int file);
    // The topic in the file that holds it.
    void ShowTopic(const QString& topic);

    static inline const QString kCaption = QStringLiteral("Vokari Help System");

private:
    Prompter& prompter_;
    MessageControl& messages_;
    Launcher& launcher_;
    HelpScreens& screens_;
};
