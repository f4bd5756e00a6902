// The sanitized test run must fail on a fault in our own code: a change of
// the options or of the suppressions that would let one pass shows here.
#include <gtest/gtest.h>

#include <QProcess>
#include <QString>

namespace {

TEST(SanitizerReports, EveryKindOfFaultFailsTheRunAndIsReported) {
    struct {
        const char* kind;
        const char* report;
    } cases[] = {
        {"leak", "ERROR: LeakSanitizer: detected memory leaks"},
        {"heap-overflow", "ERROR: AddressSanitizer: heap-buffer-overflow"},
        {"use-after-free", "ERROR: AddressSanitizer: heap-use-after-free"},
        {"stack-use-after-return", "ERROR: AddressSanitizer: stack-use-after-return"},
        {"signed-overflow", "runtime error: signed integer overflow"},
        {"shift", "runtime error: shift exponent 32 is too large"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kind);
        QProcess p;
        p.start(QStringLiteral(FAULTY_PROGRAM), {QString::fromLatin1(c.kind)});
        ASSERT_TRUE(p.waitForFinished(30000));
        const QByteArray out = p.readAllStandardOutput();
        const QByteArray err = p.readAllStandardError();
        EXPECT_TRUE(p.exitStatus() == QProcess::CrashExit || p.exitCode() != 0);
        EXPECT_TRUE(err.contains(c.report)) << err.toStdString();
        // A leak is found at exit; every other fault must stop the program.
        if (QByteArray(c.kind) != "leak") {
            EXPECT_FALSE(out.contains("carried on"));
        }
    }
}

}  // namespace
