/*
 * Checks file handling that ignores the case of file names on a file system that does not, as the
 * fixture keeps "abc.TXT" and "ABC.txt" side by side. A name is first resolved to the spelling on
 * disk, and removing, renaming, replacing, reading and writing then act on that file. Failures
 * must give a reason and leave existing files as they were. Several tests list the whole directory
 * afterwards, so a stray temporary file or a second spelling fails them.
 */
#include "platform/files.h"

#include <gtest/gtest.h>
#include <sys/resource.h>

#include <QDir>
#include <csignal>

#include "qtprint.h"
#include "tempdatadir.h"

namespace {

class FilesTest : public ::testing::Test {
protected:
    // Every entry of the data directory, so that stray temporary files show.
    static QStringList Entries() {
        QStringList names =
            QDir(QStringLiteral("."))
                .entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
        // This sort goes by character code, capitals before small letters, and the expected lists
        // are written in that order.
        names.sort();
        return names;
    }

    TempDataDir dir;
};

// When the exact spelling is absent, "Abc.Txt" fits both "ABC.txt" and "abc.TXT"; "ABC.txt" wins
// because capitals sort first. A name without a match comes back unchanged, so it can still be
// used to create a file.
TEST_F(FilesTest, ResolveFindsAnyCasePreferringTheExactSpelling) {
    dir.Write("Temp.txt", "t");
    dir.Write("abc.TXT", "1");
    dir.Write("ABC.txt", "2");
    ASSERT_TRUE(QDir().mkdir("Sub"));
    dir.Write("Sub/ReadMe.TXT", "r");
    struct Case {
        QString name;
        QString resolved;
    } cases[] = {
        {"temp.txt", "Temp.txt"},
        {"TEMP.TXT", "Temp.txt"},
        {"abc.TXT", "abc.TXT"},  // exact spelling wins
        {"ABC.txt", "ABC.txt"},
        {"Abc.Txt", "ABC.txt"},  // else the first in sorted order
        {"missing.dat", "missing.dat"},
        {"Sub/readme.txt", "Sub/ReadMe.TXT"},
        {"sub/readme.txt", "sub/readme.txt"},  // only the file name ignores case
        {dir.FilePath("TEMP.txt"), dir.FilePath("Temp.txt")},
        {"sub", "sub"},  // directories are not files
    };
    for (const Case& c : cases) EXPECT_EQ(ResolveFile(c.name), c.resolved) << c.name.toStdString();
}

TEST_F(FilesTest, WildcardsMatchWithoutRegardToCase) {
    for (const char* name :
         {"myhelp.HLP", "MyOther.hlp", "VokaHelp.hlp", "My[1].hlp", "Mynotes.txt"})
        dir.Write(name, "x");
    ASSERT_TRUE(QDir().mkdir("MyDir.hlp"));

    // The result is sorted by character code: "O" comes before "[", and "M" before "m". The
    // directory "MyDir.hlp" fits the pattern but is left out.
    EXPECT_EQ(MatchFiles("My*.hlp"), QStringList({"MyOther.hlp", "My[1].hlp", "myhelp.HLP"}));
    EXPECT_EQ(MatchFiles("voka?elp.HLP"), QStringList({"VokaHelp.hlp"}));
    // A directory in the pattern is put before each match, so the result can be opened as it is.
    EXPECT_EQ(MatchFiles(dir.Path() + "/vokahelp.*"), QStringList({dir.Path() + "/VokaHelp.hlp"}));
    EXPECT_TRUE(MatchFiles("*.hl").isEmpty());  // anchored at both ends

    // As a character class "my[1].HLP" would look for "my1.hlp", which is not there, so finding a
    // file shows that brackets are taken literally. An empty pattern matches nothing.
    struct Case {
        QString pattern;
        bool exists;
    } cases[] = {
        {"My*.hlp", true},   {"MYHELP.hlp", true},
        {"my[1].HLP", true}, {"My[0-9].hlp", false},  // brackets are plain characters
        {"nothing*", false}, {"mydir.hlp", false},
        {"MyDir*", false},   {"", false},
        {"*", true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FileExists(c.pattern), c.exists) << c.pattern.toStdString();
}

TEST_F(FilesTest, RemoveFile) {
    dir.Write("temp.txt", "x");
    QString error;
    EXPECT_TRUE(RemoveFile("TEMP.TXT", &error));
    EXPECT_FALSE(dir.Exists("temp.txt"));
    EXPECT_TRUE(RemoveFile("never-there.txt", &error));  // nothing left to remove is success

    ASSERT_TRUE(QDir().mkdir("Voka.Tmp"));
    // The content makes sure the directory cannot go even through a call that removes empty ones.
    dir.Write("Voka.Tmp/inside", "x");
    EXPECT_FALSE(RemoveFile("Voka.Tmp", &error));
    EXPECT_FALSE(error.isEmpty());
}

TEST_F(FilesTest, RenameRefusesATargetInAnyCase) {
    dir.Write("old.txt", "old");
    dir.Write("Other.TXT", "other");
    QString error;
    // No file is spelled "other.txt", so a plain rename would succeed and leave two names that
    // differ only in case.
    EXPECT_FALSE(RenameFile("old.txt", "other.txt", &error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_EQ(dir.Read("old.txt"), "old");
    EXPECT_EQ(dir.Read("Other.TXT"), "other");

    EXPECT_TRUE(RenameFile("OLD.TXT", "New.txt", &error)) << error.toStdString();
    EXPECT_EQ(Entries(), QStringList({"New.txt", "Other.TXT"}));
    EXPECT_EQ(dir.Read("New.txt"), "old");

    // The target "NEW.TXT" matches "New.txt", which is the source itself, so that match must not
    // count as a name already taken.
    EXPECT_TRUE(RenameFile("new.txt", "NEW.TXT", &error)) << error.toStdString();  // case only
    EXPECT_EQ(Entries(), QStringList({"NEW.TXT", "Other.TXT"}));

    EXPECT_FALSE(RenameFile("absent.txt", "x.txt", &error));
    EXPECT_FALSE(error.isEmpty());
}

TEST_F(FilesTest, ReplaceKeepsTheTargetsSpelling) {
    dir.Write("Voka.Tmp", "new content");
    dir.Write("VokaLst1.DAT", "old content");
    QString error;
    // Unlike RenameFile, an existing target is overwritten here. It is found in any case and keeps
    // its name on disk, ".DAT", although the call says ".dat".
    ASSERT_TRUE(ReplaceFile("voka.tmp", "VokaLst1.dat", &error)) << error.toStdString();
    EXPECT_EQ(Entries(), QStringList({"VokaLst1.DAT"}));
    EXPECT_EQ(dir.Read("VokaLst1.DAT"), "new content");

    dir.Write("Voka.Tmp", "fresh");
    ASSERT_TRUE(ReplaceFile("Voka.Tmp", "VokaLst2.dat", &error));  // no target yet
    EXPECT_EQ(dir.Read("VokaLst2.dat"), "fresh");

    // The call before moved "Voka.Tmp" away. The missing source must be noticed before the old
    // target is given up.
    EXPECT_FALSE(ReplaceFile("Voka.Tmp", "VokaLst1.dat", &error));  // source gone
    EXPECT_FALSE(error.isEmpty());
    EXPECT_EQ(dir.Read("VokaLst1.DAT"), "new content");
}

TEST_F(FilesTest, AtomicWriteUsesTheExistingSpellingAndLeavesNoTemporaryFile) {
    dir.Write("Notes.TXT", "old");
    QString error;
    ASSERT_TRUE(WriteFileAtomically("notes.txt", "new\r\n", &error)) << error.toStdString();
    EXPECT_EQ(Entries(), QStringList({"Notes.TXT"}));
    EXPECT_EQ(dir.Read("Notes.TXT"), "new\r\n");

    QByteArray bytes;
    ASSERT_TRUE(ReadWholeFile("NOTES.txt", &bytes, &error));
    EXPECT_EQ(bytes, "new\r\n");
    ASSERT_TRUE(WriteFileAtomically("Empty.txt", QByteArray(), &error));
    // The buffer still holds "new\r\n" from the read above, so this also shows that reading an
    // empty file clears it.
    ASSERT_TRUE(ReadWholeFile("empty.txt", &bytes, &error));
    EXPECT_TRUE(bytes.isEmpty());
}

TEST_F(FilesTest, FailuresSayWhy) {
    dir.Write("plain", "x");
    QString error;
    EXPECT_FALSE(WriteFileAtomically("no-such-dir/file.txt", "x", &error));
    EXPECT_FALSE(error.isEmpty());
    // Cleared before the next call, so that an old message cannot pass for a new one.
    error.clear();
    EXPECT_FALSE(WriteFileAtomically("plain/file.txt", "x", &error));  // parent is a file
    EXPECT_FALSE(error.isEmpty());
    error.clear();
    QByteArray bytes = "untouched";
    EXPECT_FALSE(ReadWholeFile("missing.txt", &bytes, &error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_EQ(bytes, "untouched");
    EXPECT_EQ(Entries(), QStringList({"plain"}));
}

}  // namespace

// A disk that fills up part way through a save: the save must fail and the
// old file must stay whole.
TEST_F(FilesTest, AnAtomicWriteCutShortFailsAndKeepsTheOldFile) {
    dir.Write("Notes.txt", "the old notes");
    rlimit saved{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
    // By default SIGXFSZ ends the process. When it is ignored, a write beyond the limit fails with
    // an error instead, as on a full disk.
    void (*previous)(int) = std::signal(SIGXFSZ, SIG_IGN);
    // The copy keeps the hard limit. Only the soft one is lowered, which an ordinary process may
    // raise again.
    rlimit small = saved;
    // The 5000 bytes written below exceed this limit, so the save fails after part of the data
    // could be stored.
    small.rlim_cur = 1024;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    QString error;
    const bool ok = WriteFileAtomically("Notes.txt", QByteArray(5000, 'x'), &error);
    // Limit and signal handler hold for the whole process, so both are put back before the first
    // check that could fail and print.
    setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, previous);
    EXPECT_FALSE(ok);
    EXPECT_FALSE(error.isEmpty());
    EXPECT_EQ(dir.Read("Notes.txt"), "the old notes");
    EXPECT_EQ(QDir().entryList(QDir::Files).size(), 1) << "no temporary file is left behind";
}
