#pragma once
// Every file the program keeps in its data directory under a fixed name, in
// one list. A name the user types (a copy of a log, an export, an entry's
// notes file) is checked against it, so whoever gives a new file a fixed name
// adds it here; the owners' own names are tested against this list.
#include <QString>
#include <QStringList>

enum class ProgramFileKind {
    None,          // not one of the program's names
    Book,          // VokaLst1.dat .. VokaLst4.dat and the saved book VokaLst5.dat
    JobCodes,      // VokaJbCd.Dat
    Appointments,  // ApptDat1.dat .. ApptDat3.dat
    Log,           // Vokatel1.txt .. Vokatel4.txt
    Settings,      // Vokari.ini
    Notes,         // Vokanote.txt and the book notes VokaNte1.txt .. VokaNte4.txt
    Help,          // VokaHelp.hlp, VokaRead.hlp
    UserHelp,      // the user's own help files, My*.hlp
    WorkFile,      // one of kWorkFiles
    Lock,          // vokatel.lock, held while the program runs
};

// The work files: overwritten freely, and deleted at every start and exit.
inline const QStringList kWorkFiles = {QStringLiteral("Voka.Tmp"), QStringLiteral("Voka1.Tmp"),
                                       QStringLiteral("temp.txt"), QStringLiteral("Vokatemp.tmp")};

// What `name` (a bare name) is to the program, whatever its letter case.
ProgramFileKind ProgramFileKindOf(const QString& name);

// True for the program's own data and shipped files (not the work files nor
// the user's help files): a copy saved under such a name would replace them.
bool IsProgramFile(const QString& name);
// True for a work file: what is kept under its name is soon deleted.
bool IsWorkFile(const QString& name);
