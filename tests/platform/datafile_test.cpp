// Every way a data file is opened, read or saved, against the files a data
// directory may hold by accident or by a hostile hand: links out of it
// (also dangling ones), directories, named pipes, devices, huge files.
#include "platform/datafile.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <functional>

#include "tempdatadir.h"

namespace {

// The tests use bare file names and QDir(), so they rely on the current directory being the data
// directory. The second temporary directory holds link targets, where a write through a link would
// show.
class DataFileTest : public ::testing::Test {
protected:
    // A file outside the data directory, which nothing may touch.
    QString Outside(const char* name) const { return outside.filePath(QString::fromLatin1(name)); }
    // ASSERT_TRUE returns from this helper only, so the calling test runs on after a failed link.
    static void Link(const QString& target, const char* name) {
        ASSERT_TRUE(QFile::link(target, QString::fromLatin1(name))) << name;
    }
    // stat follows links, so this gives the mode of a link's target. The mask strips the file type
    // and keeps the permission bits. EXPECT is used because ASSERT cannot return from a function
    // with a result; after a failure the zeroed struct yields 0.
    static mode_t ModeOf(const char* name) {
        struct stat st {};
        EXPECT_EQ(::stat(name, &st), 0) << name;
        return st.st_mode & 07777;
    }

    TempDataDir dir;
    QTemporaryDir outside;
};

// What each way of opening does with a file of the data directory.
struct Opener {
    const char* what;
    // Returns true only if the opening, and the write where there is one, succeeded; the reason
    // for a refusal goes to error.
    std::function<bool(const QString& name, QString* error)> run;
};

// Both the link test and the special file test run every entry, so a new way of opening a data
// file is covered by adding it here. The entries that write do so only after a successful open,
// and expect 3, the byte count of "new".
const Opener kOpeners[] = {
    {"read whole",
     [](const QString& n, QString* e) {
         QByteArray bytes;
         return ReadWholeFile(n, &bytes, e);
     }},
    {"open to read",
     [](const QString& n, QString* e) {
         QFile f;
         return OpenDataFile(f, n, QIODevice::ReadOnly, e);
     }},
    {"open to read and write (a book)",
     [](const QString& n, QString* e) {
         QFile f;
         return OpenDataFile(f, n, QIODevice::ReadWrite | QIODevice::Unbuffered, e) &&
                f.write("new") == 3;
     }},
    {"open to write (a work file)",
     [](const QString& n, QString* e) {
         QFile f;
         return OpenDataFile(f, n, QIODevice::WriteOnly | QIODevice::Truncate, e) &&
                f.write("new") == 3;
     }},
    {"open to append (a log)",
     [](const QString& n, QString* e) {
         QFile f;
         return OpenDataFile(f, n, QIODevice::WriteOnly | QIODevice::Append, e) &&
                f.write("new") == 3;
     }},
    {"create new (notes)",
     [](const QString& n, QString* e) {
         QFile f;
         return OpenDataFile(f, n, QIODevice::WriteOnly | QIODevice::NewOnly, e);
     }},
    {"save whole", [](const QString& n, QString* e) { return WriteFileAtomically(n, "new", e); }},
    {"save piece by piece",
     [](const QString& n, QString* e) {
         AtomicFile f;
         // The order matters: the new content takes the target's place only at Commit, and a
         // failing step skips those after it.
         return f.Open(n, e) && f.Write("new", e) && f.Commit(e);
     }},
};

TEST_F(DataFileTest, ALinkIsNeverFollowedAndNothingOutsideIsTouched) {
    QFile target(Outside("target.txt"));
    ASSERT_TRUE(target.open(QIODevice::WriteOnly));
    target.write("outside\n");
    target.close();
    Link(Outside("target.txt"), "Vokari.ini");
    // The target does not exist, so an opener that creates files would make it outside the data
    // directory if it followed the link.
    Link(Outside("created-by-a-dangling-link.dat"), "VokaLst1.dat");
    for (const Opener& o : kOpeners) {
        // The spelling "vokari.INI" matches the link only when case is ignored, so the check must
        // look at the file found and not just at the name as given.
        for (const char* name : {"Vokari.ini", "vokari.INI", "VokaLst1.dat"}) {
            QString error;
            EXPECT_FALSE(o.run(QString::fromLatin1(name), &error)) << o.what << " " << name;
            EXPECT_EQ(error, "It is a symbolic link, not a regular file") << o.what << " " << name;
        }
    }
    QFile check(Outside("target.txt"));
    ASSERT_TRUE(check.open(QIODevice::ReadOnly));
    EXPECT_EQ(check.readAll(), "outside\n");
    EXPECT_FALSE(QFileInfo::exists(Outside("created-by-a-dangling-link.dat")));
    EXPECT_TRUE(QFileInfo(QStringLiteral("Vokari.ini")).isSymLink()) << "the link stays as it was";
    // The two entries are the links made above. QDir::System is needed because Qt leaves dangling
    // links out of a listing without it, and Hidden would show a temporary file with a leading
    // dot.
    EXPECT_EQ(QDir()
                  .entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot | QDir::System)
                  .size(),
              2)
        << "no temporary file is left";
}

TEST_F(DataFileTest, SpecialFilesAreRefusedWithoutBlocking) {
    ASSERT_EQ(::mkfifo("Vokari.ini", 0600), 0);
    ASSERT_TRUE(QDir().mkdir(QStringLiteral("VokaLst2.dat")));
    struct Case {
        const char* name;
        const char* reason;
    } const cases[] = {
        {"Vokari.ini", "It is a named pipe, not a regular file"},
        {"VokaLst2.dat", "It is a directory, not a regular file"},
    };
    for (const Opener& o : kOpeners) {
        for (const Case& c : cases) {
            QString error;
            // A pipe that were opened as a file would hang here for ever.
            EXPECT_FALSE(o.run(QString::fromLatin1(c.name), &error)) << o.what << " " << c.name;
            EXPECT_EQ(error, c.reason) << o.what << " " << c.name;
        }
    }
    // A file the user named may be a link, but one to a device is still no file.
    WholeRead anywhere;
    // With followLink set the link itself is accepted, so the refusal has to come from the type of
    // its target. Reading /dev/zero to its end would not finish.
    anywhere.followLink = true;
    Link(QStringLiteral("/dev/zero"), "Import.txt");
    // Filled beforehand so that a failed read which still alters the buffer shows up.
    QByteArray bytes = "untouched";
    QString error;
    EXPECT_FALSE(ReadWholeFile(QStringLiteral("Import.txt"), &bytes, &error, anywhere));
    EXPECT_EQ(error, "It is a device, not a regular file");
    EXPECT_EQ(bytes, "untouched");
}

// The cap is inclusive: 4 << 20 is 4194304 bytes and is read, one byte more is refused. kAnySize
// lifts the cap but not every limit, as 2147483648 bytes are still refused. That size is computed
// in qint64 because it does not fit an int.
TEST_F(DataFileTest, AFileLargerThanItsKindHoldsIsRefusedUnread) {
    // Sparse: a huge size without the disk space.
    struct Case {
        qint64 size;
        qint64 cap;
        bool read;
    } const cases[] = {
        {4 << 20, 4 << 20, true},
        {(4 << 20) + 1, 4 << 20, false},
        {qint64(2) << 30, WholeRead::kAnySize, false},  // never a 2 GB allocation
    };
    for (const Case& c : cases) {
        QFile f(QStringLiteral("big.txt"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        // Growing a file by resize writes no data, which is what keeps it sparse.
        ASSERT_TRUE(f.resize(c.size));
        f.close();
        WholeRead rules;
        rules.maxBytes = c.cap;
        QByteArray bytes;
        QString error;
        EXPECT_EQ(ReadWholeFile(QStringLiteral("big.txt"), &bytes, &error, rules), c.read)
            << c.size;
        if (c.read) {
            EXPECT_EQ(bytes.size(), c.size);
        } else {
            EXPECT_TRUE(bytes.isEmpty());
            // Only the start of the message is compared, up to the actual size; the wording after
            // it is left open.
            EXPECT_TRUE(error.startsWith(QStringLiteral("It is too large: %1 bytes").arg(c.size)))
                << error.toStdString();
        }
    }
}

TEST_F(DataFileTest, NewFilesAreTheOwnersAloneWhateverTheUmask) {
    // With a umask of 0 nothing is masked out, so the 0600 expected below has to come from the
    // code under test. The umask belongs to the whole process; the checks up to its restoration
    // are EXPECTs, so that a failure does not skip it.
    const mode_t saved = ::umask(0);
    QFile work;
    EXPECT_TRUE(OpenDataFile(work, QStringLiteral("Voka.Tmp"), QIODevice::WriteOnly));
    work.close();
    QFile log;
    EXPECT_TRUE(OpenDataFile(log, QStringLiteral("Vokatel1.txt"),
                             QIODevice::WriteOnly | QIODevice::Append));
    log.close();
    EXPECT_TRUE(WriteFileAtomically(QStringLiteral("Vokari.ini"), "[x]\r\n"));
    ::umask(0277);  // even a umask that would take the owner's write
    // Creating a file with 0600 under this umask gives 0400, so the owner's write permission has
    // to be set separately from the creation.
    EXPECT_TRUE(WriteFileAtomically(QStringLiteral("ApptDat1.dat"), ":~1\r\n"));
    ::umask(saved);
    for (const char* name : {"Voka.Tmp", "Vokatel1.txt", "Vokari.ini", "ApptDat1.dat"})
        EXPECT_EQ(ModeOf(name), 0600u) << name;
}

TEST_F(DataFileTest, OpeningKeepsWhatEachModePromises) {
    TempDataDir::Write(QStringLiteral("Vokatel1.txt"), "line 1\r\n");
    {
        QFile log;
        // The name is spelled differently from the file on disk, so this must find the existing
        // log and not start a second one.
        ASSERT_TRUE(OpenDataFile(log, QStringLiteral("VOKATEL1.TXT"),
                                 QIODevice::ReadWrite | QIODevice::Append | QIODevice::Unbuffered));
        log.seek(0);
        EXPECT_EQ(log.read(4), "line");
        EXPECT_EQ(log.write("line 2\r\n"), 8);  // appended whatever was read
    }
    EXPECT_EQ(TempDataDir::Read(QStringLiteral("Vokatel1.txt")), "line 1\r\nline 2\r\n");
    {
        QFile work;
        // No Truncate flag is given: in Qt, WriteOnly by itself implies it. The block closes the
        // file before its content is checked.
        ASSERT_TRUE(OpenDataFile(work, QStringLiteral("Vokatel1.txt"), QIODevice::WriteOnly));
    }
    EXPECT_EQ(TempDataDir::Read(QStringLiteral("Vokatel1.txt")), "") << "WriteOnly empties";
    QFile none;
    QString error;
    // ReadWrite alone would create the file; ExistingOnly makes a missing one an error.
    EXPECT_FALSE(OpenDataFile(none, QStringLiteral("missing.dat"),
                              QIODevice::ReadWrite | QIODevice::ExistingOnly, &error));
    EXPECT_FALSE(TempDataDir::Exists(QStringLiteral("missing.dat")));
    // The file is empty by now but it exists, and that is enough for NewOnly to fail.
    EXPECT_FALSE(OpenDataFile(none, QStringLiteral("Vokatel1.txt"),
                              QIODevice::WriteOnly | QIODevice::NewOnly, &error));
    EXPECT_FALSE(error.isEmpty());
}

TEST_F(DataFileTest, ASaveNotCommittedLeavesTheOldFileAndNoTemporary) {
    TempDataDir::Write(QStringLiteral("Export.txt"), "old");
    {
        // The block ends without Commit, so the destructor has to discard the partial content and
        // its temporary file.
        AtomicFile file;
        ASSERT_TRUE(file.Open(QStringLiteral("export.TXT")));
        ASSERT_TRUE(file.Write("half of the"));
    }
    EXPECT_EQ(QDir().entryList(QDir::Files | QDir::Hidden), QStringList({"Export.txt"}));
    EXPECT_EQ(TempDataDir::Read(QStringLiteral("Export.txt")), "old");
}

}  // namespace
