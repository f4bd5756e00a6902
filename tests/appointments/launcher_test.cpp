/*
 * Checks how the launcher turns a command from the settings into a program and its arguments. The
 * tests that expect a start run a small shell script in place of the editor or player; the script
 * leaves the arguments it received in a file, which is then read back and compared. The other
 * tests look only at the default commands and the error texts. A command written to the settings
 * takes effect at the launcher's next call, so one launcher serves several settings within a test.
 */
#include <gtest/gtest.h>

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QThread>

#include "platform/processlauncher.h"
#include "platform/profilefile.h"
#include "tempdatadir.h"

using namespace Qt::StringLiterals;

namespace {

class ProcessLauncherTest : public ::testing::Test {
protected:
    // A program that writes each of its arguments on a line of `args.txt`.
    QString WriteRecorder() {
        const QString path = dir.FilePath(u"record args"_s);
        // The script fills args.part and only then renames it to args.txt, so a reader waiting for
        // args.txt cannot find a half-written list.
        TempDataDir::Write(u"record args"_s,
                           "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > \"" +
                               dir.FilePath(u"args.part"_s).toUtf8() + "\"\nmv \"" +
                               dir.FilePath(u"args.part"_s).toUtf8() + "\" \"" +
                               dir.FilePath(u"args.txt"_s).toUtf8() + "\"\n");
        QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        return path;
    }
    // The arguments the recorder saw, once it has run.
    QStringList RecordedArgs() {
        // The started program runs alongside the test, so poll for up to ten seconds.
        // SkipEmptyParts drops the piece after the last newline, but it would also hide an empty
        // argument.
        QDeadlineTimer deadline(10000);
        while (!TempDataDir::Exists(u"args.txt"_s) && !deadline.hasExpired()) QThread::msleep(20);
        return QString::fromUtf8(TempDataDir::Read(u"args.txt"_s)).split(u'\n', Qt::SkipEmptyParts);
    }

    // Members are built in this order and destroyed in reverse: the directory comes before the
    // settings, and the settings before the launcher that is built from them.
    TempDataDir dir;
    ProfileFile ini{u"Vokari.ini"_s};
    ProcessLauncher launcher{ini};
};

TEST_F(ProcessLauncherTest, TheDefaultIsXdgOpenForBoth) {
    EXPECT_EQ(launcher.EditorCommand(), QStringList{u"xdg-open"_s});
    EXPECT_EQ(launcher.WordProcessorCommand(), QStringList{u"xdg-open"_s});
    // A value of nothing but blanks counts as no setting.
    ASSERT_TRUE(ini.Write(u"Programs"_s, u"Editor"_s, u"   "_s));
    EXPECT_EQ(launcher.EditorCommand(), QStringList{u"xdg-open"_s});
}

TEST_F(ProcessLauncherTest, TheEditorGetsItsArgumentsAndTheFileAsOneArgument) {
    const QString recorder = WriteRecorder();
    // A shell would split this name at the blanks and the semicolon and run the touch command
    // inside it.
    const QString file = u"a file; $(touch pwned).tmp"_s;
    TempDataDir::Write(file, "x");
    struct Case {
        QString setting;
        QStringList arguments;
    } cases[] = {
        {u"\"%1\" --new-window \"two words\" -z"_s.arg(recorder),
         {u"--new-window"_s, u"two words"_s, u"-z"_s, dir.FilePath(file)}},
        // The settings file takes quotes around the whole value away.
        {u"\"%1\""_s.arg(recorder), {dir.FilePath(file)}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.setting.toStdString());
        // Without this, RecordedArgs would return at once with the list of the previous case.
        QFile::remove(dir.FilePath(u"args.txt"_s));
        ASSERT_TRUE(ini.Write(u"Programs"_s, u"Editor"_s, c.setting));
        QString error;
        ASSERT_TRUE(launcher.OpenInEditor(file, &error)) << error.toStdString();
        EXPECT_EQ(RecordedArgs(), c.arguments);
    }
    EXPECT_FALSE(TempDataDir::Exists(u"pwned"_s));
}

TEST_F(ProcessLauncherTest, AProgramGetsItsArgumentsAsTheyStand) {
    const QString recorder = WriteRecorder();
    QString error;
    // The star and $HOME would be expanded if a shell were given the command line.
    ASSERT_TRUE(launcher.StartProgram(recorder, {u"-x"_s, u"*"_s, u"$HOME"_s}, &error));
    EXPECT_EQ(RecordedArgs(), (QStringList{u"-x"_s, u"*"_s, u"$HOME"_s}));
}

TEST_F(ProcessLauncherTest, AProgramThatCannotStartSaysWhichAndWhy) {
    ASSERT_TRUE(ini.Write(u"Programs"_s, u"WordProcessor"_s, u"no-such-word-processor -x"_s));
    ASSERT_TRUE(ini.Write(u"Programs"_s, u"Editor"_s, u"/no/such/editor"_s));
    QString error;
    EXPECT_FALSE(launcher.OpenInWordProcessor(u"Temp.txt"_s, &error));
    EXPECT_TRUE(
        error.startsWith(u"Unable to start the word processor (no-such-word-processor): "_s))
        << error.toStdString();
    EXPECT_FALSE(launcher.OpenInEditor(u"Temp.txt"_s, &error));
    EXPECT_TRUE(error.startsWith(u"Unable to start the text editor (/no/such/editor): "_s))
        << error.toStdString();
    EXPECT_FALSE(launcher.StartProgram(u"/no/such/player"_s, {}, &error));
    EXPECT_TRUE(error.startsWith(u"Unable to start /no/such/player: "_s)) << error.toStdString();
    // A caller that does not want the text may pass null.
    EXPECT_FALSE(launcher.OpenInEditor(u"Temp.txt"_s, nullptr));
}

}  // namespace
