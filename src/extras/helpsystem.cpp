/*
 * Runs one help request from topic to closed window. ShowTopic finds the file for a topic and
 * hands over to ShowHelp, which settles file name and caption, loads a viewer local to the call,
 * aims it at the topic and passes it to the screens.
 */
#include "extras/helpsystem.h"

#include "extras/helptopics.h"
#include "extras/helpviewer.h"
#include "platform/files.h"
#include "platform/prompter.h"

HelpSystem::HelpSystem(Prompter& prompter, MessageControl& messages, Launcher& launcher,
                       HelpScreens& screens)
    : prompter_(prompter), messages_(messages), launcher_(launcher), screens_(screens) {}

void HelpSystem::ShowTopic(const QString& topic) {
    ShowHelp(topic, HelpFileOfTopic(topic));
}

void HelpSystem::ShowHelp(const QString& topic, int file) {
    QString fileName = HelpFile::NameOf(file);
    QString caption = kCaption;
    if (file == HelpFile::kUser) {
        const std::optional<QString> chosen =
            screens_.ChooseHelpFile(MatchFiles(HelpFile::kUserPattern));
        if (!chosen || chosen->isEmpty()) return;
        fileName = *chosen;
        // Drops the extension: "MyNotes.hlp" gives "MyNotes". The qMin keeps chopped() within its
        // range for a name shorter than four characters.
        caption = fileName.chopped(qMin<qsizetype>(4, fileName.size()));
    }
    if (fileName.isEmpty()) return;

    HelpViewer viewer(prompter_, messages_, launcher_);
    {
        // The block destroys `busy` before the modal viewer opens.
        BusyCursor busy(prompter_);
        if (!viewer.Load(fileName, caption)) return;
        viewer.Request(topic);
    }
    screens_.RunViewer(viewer);
}
