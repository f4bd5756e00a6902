// The rewrites on a tiny tmpfs that fills up under them, and on one remounted
// read-only: the old files stay as they were and the user is told the save
// failed, never that it worked.
#include <gtest/gtest.h>

#include <QDir>
#include <QTemporaryDir>
#include <tuple>

#include "rewrites.h"
#include "statecheck.h"
#include "tmpfsmount.h"

namespace {

constexpr qint64 kFileSystemSize = 1024 * 1024;

bool IsFailureNotice(const RewriteSpec& spec, const Prompter::Message& m) {
    return m.text.contains(spec.failureText) || m.text.contains(QLatin1String("Unable to "));
}

// Messages with OK alone: notices, not the questions an operation asks.
std::vector<Prompter::Message> Notices(const RewriteOutcome& outcome) {
    std::vector<Prompter::Message> notices;
    for (const Prompter::Message& m : outcome.messages)
        if (m.buttons == Prompter::Buttons::Ok) notices.push_back(m);
    return notices;
}

QString Joined(const std::vector<Prompter::Message>& messages) {
    QStringList texts;
    for (const Prompter::Message& m : messages) texts << m.text;
    return texts.join(QStringLiteral(" | "));
}

struct Golden {
    DirState before;
    DirState after;
};

// The small starting files and what an uninterrupted run makes of them on a
// file system with room.
Golden RunWithRoom(const RewriteSpec& spec) {
    QTemporaryDir dir;
    const QString previous = QDir::currentPath();
    QDir::setCurrent(dir.path());
    PrepareRewrite(spec.op, true);
    Golden g;
    g.before = ReadDirState(dir.path());
    const RewriteOutcome outcome = PerformRewrite(spec.op);
    g.after = ReadDirState(dir.path());
    QDir::setCurrent(previous);
    EXPECT_EQ(Joined(Notices(outcome)), QString()) << "with room to spare";
    EXPECT_TRUE(g.after != g.before) << "the operation changed nothing";
    EXPECT_EQ(LossInNewFiles(spec.op, g.before, g.after), QString());
    return g;
}

qint64 LargestNewFile(const RewriteSpec& spec, const DirState& after) {
    qint64 largest = 0;
    for (const QString& name : spec.files)
        largest = std::max<qint64>(largest, after.value(name).size());
    return largest;
}

// How many of its files an uninterrupted run of the rewrite changes.
int ChangedFiles(const RewriteSpec& spec, const Golden& golden) {
    int changed = 0;
    for (const QString& name : spec.files)
        if (golden.before.value(name) != golden.after.value(name) ||
            golden.before.contains(name) != golden.after.contains(name))
            ++changed;
    return changed;
}

class DiskFull : public testing::TestWithParam<std::tuple<RewriteSpec, bool>> {};

TEST_P(DiskFull, AFullDiskKeepsTheOldFilesAndSaysTheSaveFailed) {
    const auto& [spec, halfFree] = GetParam();
    const Golden golden = RunWithRoom(spec);

    TmpfsMount fs;
    QString why;
    if (!fs.Mount(kFileSystemSize, &why)) GTEST_SKIP() << why.toStdString();
    PrepareRewrite(spec.op, true);
    ASSERT_TRUE(ReadDirState(fs.DataPath()) == golden.before);
    // Half of what the new file needs, or nothing at all.
    const qint64 leave = halfFree ? LargestNewFile(spec, golden.after) / 2 : 0;
    ASSERT_TRUE(fs.FillLeaving(leave, &why)) << why.toStdString();

    const RewriteOutcome outcome = PerformRewrite(spec.op);
    const std::vector<Prompter::Message> notices = Notices(outcome);
    const DirState now = ReadDirState(fs.DataPath());
    for (const Prompter::Message& m : notices) {
        EXPECT_TRUE(IsFailureNotice(spec, m)) << "not a failure notice: " << m.text.toStdString();
        // The user is told why: a write cut short must not lose the system's reason.
        EXPECT_FALSE(m.text.contains(QLatin1String("Unknown error"))) << m.text.toStdString();
    }

    const Verdict verdict = Judge(spec, golden.before, golden.after, now);
    EXPECT_EQ(verdict.fault, QString());
    if (notices.empty()) {
        // The space left sufficed, or the save needed none: then it must all
        // be there.
        EXPECT_TRUE(halfFree || spec.inPlace) << "a full disk went unnoticed";
        EXPECT_EQ(verdict.outcome, Outcome::New);
    } else if (spec.op != Rewrite::Transfer) {
        // A save of several files may have written those before the one that
        // failed; that one keeps its old content.
        if (ChangedFiles(spec, golden) > 1)
            EXPECT_NE(verdict.outcome, Outcome::New) << Joined(notices).toStdString();
        else
            EXPECT_EQ(verdict.outcome, Outcome::Old) << Joined(notices).toStdString();
    }
    EXPECT_EQ(LeftoversAfterStartup(spec, fs.DataPath(), golden.before), QString());
}

class ReadOnly : public testing::TestWithParam<RewriteSpec> {};

TEST_P(ReadOnly, AReadOnlyFileSystemKeepsEveryFileAndSaysTheSaveFailed) {
    const RewriteSpec& spec = GetParam();
    TmpfsMount fs;
    QString why;
    if (!fs.Mount(kFileSystemSize, &why)) GTEST_SKIP() << why.toStdString();
    PrepareRewrite(spec.op, true);
    const DirState before = ReadDirState(fs.DataPath());
    ASSERT_TRUE(fs.RemountReadOnly(&why)) << why.toStdString();

    const RewriteOutcome outcome = PerformRewrite(spec.op);
    const std::vector<Prompter::Message> notices = Notices(outcome);
    EXPECT_FALSE(notices.empty()) << "a failed write went unreported";
    for (const Prompter::Message& m : notices)
        EXPECT_TRUE(IsFailureNotice(spec, m)) << "not a failure notice: " << m.text.toStdString();
    EXPECT_TRUE(ReadDirState(fs.DataPath()) == before);
}

std::string FullName(const testing::TestParamInfo<std::tuple<RewriteSpec, bool>>& info) {
    return std::string(std::get<0>(info.param).name) +
           (std::get<1>(info.param) ? "_HalfTheRoom" : "_NoRoom");
}

std::string SpecName(const testing::TestParamInfo<RewriteSpec>& info) {
    return info.param.name;
}

INSTANTIATE_TEST_SUITE_P(Rewrites, DiskFull,
                         testing::Combine(testing::ValuesIn(AllRewrites()), testing::Bool()),
                         FullName);
INSTANTIATE_TEST_SUITE_P(Rewrites, ReadOnly, testing::ValuesIn(AllRewrites()), SpecName);

}  // namespace
