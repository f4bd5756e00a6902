/*
 * Runs the three steps that settle where the program keeps its data. ChooseDataDir turns the
 * arguments and the environment into a path, the leftover arguments or an error; PrepareDataDir
 * creates or vets that path and makes it the current directory; CopyShippedFiles then adds the
 * shipped files the data directory lacks. The environment and the current directory belong to the
 * whole process, so a test that changes either one puts it back before it ends.
 */
#include "base/datadir.h"

#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <cstdlib>

#include "tempdatadir.h"

namespace {

// Sets a variable, or removes it when value is null, and restores the former state on destruction.
// Guards on the same name may nest, because they are destroyed in reverse order and each one
// restores what it found.
class EnvGuard {
public:
    EnvGuard(const char* name, const char* value) : name_(name) {
        // The old value is copied at once, since the pointer getenv returns may no longer hold it
        // after setenv or unsetenv.
        if (const char* old = std::getenv(name)) old_ = old, had_ = true;
        if (value)
            setenv(name, value, 1);
        else
            unsetenv(name);
    }
    ~EnvGuard() {
        if (had_)
            setenv(name_, old_.c_str(), 1);
        else
            unsetenv(name_);
    }

private:
    // Only the pointer is kept, so the name must outlive the guard; string literals do.
    const char* name_;
    std::string old_;
    // Tells a variable that was set to an empty text from one that was not set at all.
    bool had_ = false;
};

TEST(DataDir, TheOptionWinsOverTheEnvironmentWhichWinsOverXdg) {
    EnvGuard xdg("XDG_DATA_HOME", "/tmp/xdg");
    {
        // This guard ends with the inner block, so the XDG fallback below is tested with
        // VOKARI_DIR removed, whatever the caller's environment holds.
        EnvGuard v("VOKARI_DIR", "/tmp/fromenv");
        EXPECT_EQ(ChooseDataDir({"--data-dir", "/tmp/fromarg"}).path, "/tmp/fromarg");
        EXPECT_EQ(ChooseDataDir({"--data-dir=/tmp/eq"}).path, "/tmp/eq");
        EXPECT_EQ(ChooseDataDir({}).path, "/tmp/fromenv");
    }
    EnvGuard v("VOKARI_DIR", nullptr);
    EXPECT_EQ(ChooseDataDir({"MAX"}).path, "/tmp/xdg/vokari");
    // The option and its value are both taken out, and the remaining arguments keep their order.
    EXPECT_EQ(ChooseDataDir({"-1", "--data-dir", "/d", "MAX"}).otherArguments,
              (QStringList{"-1", "MAX"}));
    // As the last argument, the option has no value to take, which is an error and not a fall back
    // to the environment.
    EXPECT_FALSE(ChooseDataDir({"--data-dir"}).error.isEmpty());
}

TEST(DataDir, AMissingDirectoryIsCreatedForTheOwnerOnlyAndBecomesCurrent) {
    QTemporaryDir base;
    const QString previous = QDir::currentPath();
    // Neither "a" nor "a/vokari" exists yet, so the parent has to be created as well.
    const QString path = base.filePath("a/vokari");
    QString error;
    ASSERT_TRUE(PrepareDataDir(path, &error)) << error.toStdString();
    // Masks out the owner's bits: 0700 leaves nothing, while 0750 would leave ReadGroup and
    // ExeGroup.
    EXPECT_EQ(
        QFileInfo(path).permissions() & (QFile::ReadGroup | QFile::WriteGroup | QFile::ExeGroup |
                                         QFile::ReadOther | QFile::WriteOther | QFile::ExeOther),
        QFile::Permissions());
    // The canonical path is compared because the temporary directory may itself be reached through
    // a link.
    EXPECT_EQ(QDir::currentPath(), QFileInfo(path).canonicalFilePath());
    EXPECT_TRUE(QDir(path).entryList(QDir::Files | QDir::Hidden).isEmpty());  // probe removed
    // Must come before base is destroyed, or the process would be left in a deleted directory.
    QDir::setCurrent(previous);
}

TEST(DataDir, ADirectoryThatCannotBeCreatedOrWrittenIsRefusedWithAReason) {
    QTemporaryDir base;
    QFile plain(base.filePath("file"));
    ASSERT_TRUE(plain.open(QIODevice::WriteOnly));
    plain.close();
    const QString previous = QDir::currentPath();
    struct Case {
        QString path;
        const char* says;
    } cases[] = {
        {base.filePath("file"), "is not a directory"},
        {base.filePath("file/sub"), "cannot be created"},
        {QStringLiteral("/proc/vokari-test"), "cannot be created"},
        // Not writable even for root; another user's to anyone else.
        {QStringLiteral("/proc"),
         ::geteuid() == 0 ? "cannot be written" : "belongs to another user"},
    };
    for (const Case& c : cases) {
        QString error;
        EXPECT_FALSE(PrepareDataDir(c.path, &error)) << c.path.toStdString();
        EXPECT_TRUE(error.contains(QLatin1String(c.says))) << error.toStdString();
        EXPECT_TRUE(error.contains(c.path)) << error.toStdString();
    }
    // A refusal must not move the process, so nothing needs restoring here.
    EXPECT_EQ(QDir::currentPath(), previous);
}

TEST(DataDir, ADirectoryOthersCanChangeIsRefusedSayingHowToFixIt) {
    QTemporaryDir base;
    const QString previous = QDir::currentPath();
    // Write permission for the group alone, for others alone, and for both.
    for (const mode_t mode : {0770, 0702, 0777}) {
        const QString path = base.filePath(QStringLiteral("shared%1").arg(mode, 0, 8));
        ASSERT_TRUE(QDir().mkdir(path));
        // mkdir is subject to the umask, so the exact mode has to be set separately.
        ASSERT_EQ(::chmod(QFile::encodeName(path).constData(), mode), 0);
        QString error;
        EXPECT_FALSE(PrepareDataDir(path, &error)) << path.toStdString();
        EXPECT_TRUE(error.contains(QStringLiteral("can be changed by other users (its permissions "
                                                  "are 0%1)")
                                       .arg(mode, 0, 8)))
            << error.toStdString();
        EXPECT_TRUE(error.contains(QStringLiteral("chmod 700 ") + path)) << error.toStdString();
    }
    // Readable by others is the owner's choice and no danger to the files.
    const QString readable = base.filePath(QStringLiteral("readable"));
    ASSERT_TRUE(QDir().mkdir(readable));
    ASSERT_EQ(::chmod(QFile::encodeName(readable).constData(), 0755), 0);
    QString error;
    EXPECT_TRUE(PrepareDataDir(readable, &error)) << error.toStdString();
    QDir::setCurrent(previous);
}

TEST(DataDir, ADirectoryOfAnotherUserIsRefused) {
    if (::geteuid() != 0) GTEST_SKIP() << "only root can give a directory to another user";
    QTemporaryDir base;
    const QString path = base.filePath(QStringLiteral("theirs"));
    ASSERT_TRUE(QDir().mkdir(path));
    // Root could still write here, so the refusal has to come from the owner and not from a failed
    // write.
    ASSERT_EQ(::chown(QFile::encodeName(path).constData(), 65534, 65534), 0);
    const QString previous = QDir::currentPath();
    QString error;
    EXPECT_FALSE(PrepareDataDir(path, &error));
    EXPECT_TRUE(error.contains(QStringLiteral("belongs to another user"))) << error.toStdString();
    EXPECT_EQ(QDir::currentPath(), previous);
}

TEST(DataDir, ANameThatIsNotUtf8IsRefusedNotReplacedByAnother) {
    // As the arguments and the environment arrive decoded.
    const QString broken = QString::fromLocal8Bit("/tmp/caf\xe9");
    // The byte e9 opens a longer UTF-8 sequence that never follows, so decoding puts the
    // replacement character there and the real name is lost.
    ASSERT_TRUE(broken.contains(QChar::ReplacementCharacter));
    EnvGuard v("VOKARI_DIR", nullptr);
    const DataDirChoice fromArgument = ChooseDataDir({"--data-dir", broken});
    EXPECT_TRUE(fromArgument.error.contains(QStringLiteral("not valid UTF-8")))
        << fromArgument.error.toStdString();
    EnvGuard fromEnvironment("VOKARI_DIR", "/tmp/caf\xe9");
    EXPECT_TRUE(ChooseDataDir({}).error.contains(QStringLiteral("not valid UTF-8")));
    // The broken value is still in the environment: a valid option is accepted without it being
    // looked at.
    EXPECT_TRUE(ChooseDataDir({"--data-dir", QStringLiteral("/tmp/caf\u00e9")}).error.isEmpty());
}

TEST(DataDir, AShippedFileIsNeverCopiedThroughALinkPlantedInItsPlace) {
    QTemporaryDir shipped;
    QTemporaryDir outside;
    QFile f(shipped.filePath("VokaHelp.hlp"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("shipped");
    f.close();
    TempDataDir dir;
    const QString target = outside.filePath("planted.hlp");
    // The target is never created, so the link dangles and an existence test that follows links
    // would call the file missing.
    ASSERT_TRUE(QFile::link(target, QStringLiteral("VokaHelp.hlp")));
    CopyShippedFiles(shipped.path());
    EXPECT_FALSE(QFileInfo::exists(target));
    EXPECT_TRUE(QFileInfo(QStringLiteral("VokaHelp.hlp")).isSymLink());
}

TEST(DataDir, ShippedFilesAreCopiedOnlyWhereMissing) {
    QTemporaryDir shipped;
    for (const char* n : {"VokaHelp.hlp", "SmplImpt.txt"}) {
        QFile f(shipped.filePath(n));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("shipped");
    }
    TempDataDir dir;
    // The name differs from the shipped one only in case, and that is enough to count as present.
    TempDataDir::Write("vokahelp.HLP", "mine");
    CopyShippedFiles(shipped.path());
    EXPECT_EQ(TempDataDir::Read("vokahelp.HLP"), "mine");
    EXPECT_FALSE(TempDataDir::Exists("VokaHelp.hlp"));
    EXPECT_EQ(TempDataDir::Read("SmplImpt.txt"), "shipped");
}

}  // namespace
