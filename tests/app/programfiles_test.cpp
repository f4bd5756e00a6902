/*
 * Checks the list of file names the program claims in its data directory, from two sides. The
 * first test runs literal names and near misses through ProgramFileKindOf, IsWorkFile and
 * IsProgramFile in four spellings each. The second asks the code that owns the files for its names
 * and looks those up, so that a file renamed at its owner but not in the list shows up here.
 */
#include "base/programfiles.h"

#include <gtest/gtest.h>

#include "appointments/appointmentbook.h"
#include "appointments/apptoutput.h"
#include "base/appcontext.h"
#include "base/bookfiles.h"
#include "books/jobcodefile.h"
#include "books/listings.h"
#include "dialer/loglines.h"
#include "dialer/logutils.h"
#include "extras/helptopics.h"
#include "extras/helpviewer.h"
#include "extras/notes.h"
#include "fakeclock.h"
#include "scriptedprompter.h"

namespace {

using K = ProgramFileKind;

// The name as listed, and in three other letter cases.
QStringList Spellings(const QString& name) {
    QString alternating = name;
    // Flips the case of every second character, starting with the first: "VokaLst1.dat" becomes
    // "voKalsT1.dAt". Digits and dots stay as they are.
    for (qsizetype i = 0; i < alternating.size(); i += 2)
        alternating[i] =
            alternating[i].isUpper() ? alternating[i].toLower() : alternating[i].toUpper();
    return {name, name.toLower(), name.toUpper(), alternating};
}

// The K::None rows mark the edges. Numbers just outside a range (VokaLst0 and VokaLst6, ApptDat4,
// Vokatel5) are not the program's, and a known name with something added, such as "temp.txt.bak"
// or "Vokari.ini2", does not match either.
TEST(ProgramFiles, EveryFixedNameIsKnownInEveryLetterCase) {
    const struct {
        const char* name;
        K kind;
    } cases[] = {
        {"VokaLst1.dat", K::Book},         {"VokaLst4.dat", K::Book},
        {"VokaLst5.dat", K::Book},         {"VokaJbCd.Dat", K::JobCodes},
        {"ApptDat1.dat", K::Appointments}, {"ApptDat3.dat", K::Appointments},
        {"Vokatel1.txt", K::Log},          {"Vokatel4.txt", K::Log},
        {"Vokari.ini", K::Settings},       {"Vokanote.txt", K::Notes},
        {"VokaNte1.txt", K::Notes},        {"VokaNte4.txt", K::Notes},
        {"VokaHelp.hlp", K::Help},         {"VokaRead.hlp", K::Help},
        {"MyTopics.hlp", K::UserHelp},     {"My.hlp", K::UserHelp},
        {"Voka.Tmp", K::WorkFile},         {"Voka1.Tmp", K::WorkFile},
        {"temp.txt", K::WorkFile},         {"Vokatemp.tmp", K::WorkFile},
        {"vokatel.lock", K::Lock},         {"VokaLst6.dat", K::None},
        {"VokaLst0.dat", K::None},         {"ApptDat4.dat", K::None},
        {"Vokatel5.txt", K::None},         {"Voka2.Tmp", K::None},
        {"temp.txt.bak", K::None},         {"smith.txt", K::None},
        {"Import.txt", K::None},           {"Vokari.ini2", K::None},
    };
    for (const auto& c : cases) {
        for (const QString& spelled : Spellings(QString::fromLatin1(c.name))) {
            // Names the spelling in a failure, which the line number alone would not tell.
            SCOPED_TRACE(spelled.toStdString());
            EXPECT_EQ(ProgramFileKindOf(spelled), c.kind);
            EXPECT_EQ(IsWorkFile(spelled), c.kind == K::WorkFile);
            // Being listed is not enough to be a program file: work files and the user's own help
            // files have a kind, yet IsProgramFile answers false for them. "MyTopics.hlp" is thus
            // UserHelp and no program file, while "VokaHelp.hlp" is both Help and a program file.
            EXPECT_EQ(IsProgramFile(spelled),
                      c.kind != K::None && c.kind != K::WorkFile && c.kind != K::UserHelp);
        }
    }
}

// The owners name their files themselves; each of those names is in the list.
TEST(ProgramFiles, TheNamesTheOwnersUseAreInTheList) {
    // The names come from functions and constants of the owners, not from literals, as literals
    // would go on passing after an owner changed its name. Numbered files are asked for at the
    // lowest and highest number in use here, for example books 1 and 5.
    const struct {
        QString name;
        K kind;
    } owned[] = {
        {BookFileNameOf(1), K::Book},
        {BookFileNameOf(5), K::Book},
        {QString::fromLatin1(kJobCodeFile), K::JobCodes},
        {AppointmentBook::FileNameOf(1), K::Appointments},
        {AppointmentBook::FileNameOf(3), K::Appointments},
        {LogFileNameOf(1), K::Log},
        {LogFileNameOf(4), K::Log},
        {NotesFileOfBook(0), K::Notes},
        {NotesFileOfBook(4), K::Notes},
        {HelpFile::kMainName, K::Help},
        {HelpFile::kReadName, K::Help},
        {QString::fromLatin1(kWorkFile), K::WorkFile},
        {Listings::kWorkFile, K::WorkFile},
        {Listings::kPageFile, K::WorkFile},
        {LogUtils::kSortedFile, K::WorkFile},
        {LogUtils::kPageFile, K::WorkFile},
        {HelpViewer::kOutputFile, K::WorkFile},
        {kOutputFile, K::WorkFile},
    };
    for (const auto& o : owned) {
        SCOPED_TRACE(o.name.toStdString());
        EXPECT_EQ(ProgramFileKindOf(o.name), o.kind);
    }
    // The name of the settings file is held by an object inside the context, so a context has to
    // be built to ask for it; the prompter and the clock are there only because it needs them.
    ScriptedPrompter prompter;
    FakeClock clock;
    AppContext ctx{prompter, clock};
    EXPECT_EQ(ProgramFileKindOf(ctx.ini.FileName()), K::Settings);
}

}  // namespace
