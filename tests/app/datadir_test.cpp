/*
 * Tests how the data directory is chosen from arguments and environment, how it is created and
 * made current, and how shipped files are copied into it. The environment and the current
 * directory belong to the whole process, so tests that touch them put the old values back.
 * Directories and files are real ones, mostly under temporary paths.
 */
#include "app/datadir.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <cstdlib>

#include "tempdatadir.h"

namespace {

// Sets a variable for one scope, or removes it when the value is null. Only the pointer to the
// name is kept, so the name must outlive the guard, as a literal does.
class EnvGuard {
public:
    EnvGuard(const char* name, const char* value) : name_(name) {
        // The old value is copied before setenv, which may invalidate the pointer from getenv.
        // had_ tells a variable that was unset from one that was empty.
        if (const char* old = std::getenv(name)) old_ = old, had_ = true;
        if (value) setenv(name, value, 1); else unsetenv(name);
    }
    ~EnvGuard() {
        if (had_) setenv(name_, old_.c_str(), 1); else unsetenv(name_);
    }

private:
    const char* name_;
    std::string old_;
    bool had_ = false;
};

TEST(DataDir, TheOptionWinsOverTheEnvironmentWhichWinsOverXdg) {
    EnvGuard xdg("XDG_DATA_HOME", "/tmp/xdg");
    {
        EnvGuard v("VOKARI_DIR", "/tmp/fromenv");
        EXPECT_EQ(ChooseDataDir({"--data-dir", "/tmp/fromarg"}).path, "/tmp/fromarg");
        EXPECT_EQ(ChooseDataDir({"--data-dir=/tmp/eq"}).path, "/tmp/eq");
        EXPECT_EQ(ChooseDataDir({}).path, "/tmp/fromenv");
    }
    // The inner guard has restored VOKARI_DIR by now, so it is removed explicitly to let the XDG
    // path show through.
    EnvGuard v("VOKARI_DIR", nullptr);
    EXPECT_EQ(ChooseDataDir({"MAX"}).path, "/tmp/xdg/vokari");
    // The option and its value are taken out; the rest keep their order, and "-1" is passed on,
    // not rejected as an unknown option.
    EXPECT_EQ(ChooseDataDir({"-1", "--data-dir", "/d", "MAX"}).otherArguments,
              (QStringList{"-1", "MAX"}));
    EXPECT_FALSE(ChooseDataDir({"--data-dir"}).error.isEmpty());
}

TEST(DataDir, AMissingDirectoryIsCreatedForTheOwnerOnlyAndBecomesCurrent) {
    QTemporaryDir base;
    const QString previous = QDir::currentPath();
    const QString path = base.filePath("a/vokari");
    QString error;
    ASSERT_TRUE(PrepareDataDir(path, &error)) << error.toStdString();
    EXPECT_EQ(QFileInfo(path).permissions() & (QFile::ReadGroup | QFile::WriteGroup | QFile::ExeGroup |
                                               QFile::ReadOther | QFile::WriteOther | QFile::ExeOther),
              QFile::Permissions());
    // Compared in canonical form, because the temporary path may run through a symbolic link.
    EXPECT_EQ(QDir::currentPath(), QFileInfo(path).canonicalFilePath());
    EXPECT_TRUE(QDir(path).entryList(QDir::Files | QDir::Hidden).isEmpty());  // probe removed
    // Steps out of the directory before `base` deletes it.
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
        {QStringLiteral("/proc"), "cannot be written"},  // not writable even for root
    };
    for (const Case& c : cases) {
        QString error;
        EXPECT_FALSE(PrepareDataDir(c.path, &error)) << c.path.toStdString();
        EXPECT_TRUE(error.contains(QLatin1String(c.says))) << error.toStdString();
        EXPECT_TRUE(error.contains(c.path)) << error.toStdString();
    }
    // A refused path must leave the process where it was.
    EXPECT_EQ(QDir::currentPath(), previous);
}

TEST(DataDir, ShippedFilesAreCopiedOnlyWhereMissing) {
    QTemporaryDir shipped;
    for (const char* n : {"VokaHelp.hlp", "SmplImpt.txt"}) {
        QFile f(shipped.filePath(n));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("shipped");
    }
    TempDataDir dir;
    // Names are matched without regard to case: the user's vokahelp.HLP counts as VokaHelp.hlp, so
    // it is kept and no second copy appears beside it.
    TempDataDir::Write("vokahelp.HLP", "mine");
    CopyShippedFiles(shipped.path());
    EXPECT_EQ(TempDataDir::Read("vokahelp.HLP"), "mine");
    EXPECT_FALSE(TempDataDir::Exists("VokaHelp.hlp"));
    EXPECT_EQ(TempDataDir::Read("SmplImpt.txt"), "shipped");
}

}  // namespace
