/*
 * Checks the pieces of the system report as plain functions, from raw bytes and processor text to
 * the words shown, and then the about window that lays them out. The functions take their input as
 * arguments, so the results do not depend on the machine running the tests.
 */
#include "extras/systemreport.h"

#include <gtest/gtest.h>

#include <QLabel>

#include "base/appcontext.h"
#include "extras/aboutwindow.h"
#include "fakeclock.h"
#include "qtapp.h"
#include "scriptedprompter.h"

namespace {

// Parts of a kilobyte are cut off, so 1023 bytes give 0 KB. 32768 KB is one more than a signed
// 16-bit number holds, and 16 GB no longer fits a 32-bit byte count. The LL suffix keeps the
// multiplication itself in 64 bits.
TEST(SystemReport, FreeMemoryIsShownInWholeKilobytesWithoutWrapping) {
    struct {
        qint64 bytes;
        const char* text;
    } cases[] = {{1023, "0 KB"},
                 {1024, "1 KB"},
                 {0, "0 KB"},
                 {32768LL * 1024, "32768 KB"},
                 {16LL * 1024 * 1024 * 1024, "16777216 KB"}};
    for (const auto& c : cases) EXPECT_EQ(FreeMemoryText(c.bytes), c.text) << c.bytes;
}

TEST(SystemReport, FreeMemoryComesFromMemAvailableElseMemFree) {
    EXPECT_EQ(FreeBytesFromMeminfo("MemTotal:       16318480 kB\nMemFree:          912344 kB\n"
                                   "MemAvailable:   10229804 kB\n"),
              10229804LL * 1024);
    // Without MemAvailable the value of MemFree is used, also multiplied by 1024; with neither
    // line the result is 0.
    EXPECT_EQ(FreeBytesFromMeminfo("MemTotal: 2000 kB\nMemFree: 1500 kB\n"), 1500LL * 1024);
    EXPECT_EQ(FreeBytesFromMeminfo(""), 0);
}

TEST(SystemReport, TheCoprocessorIsFoundInTheProcessorFlags) {
    EXPECT_TRUE(HasCoprocessor("flags\t\t: fpu vme de pse tsc msr\n", "i386"));
    EXPECT_FALSE(HasCoprocessor("flags\t\t: vme de pse\n", "i386"));
    EXPECT_TRUE(HasCoprocessor("Features\t: half thumb fastmult vfp edsp\n", "arm"));
    EXPECT_FALSE(HasCoprocessor("Features\t: half thumb\n", "arm"));
    // On x86_64 the answer is yes even with no flags, whereas i386 needs the word fpu and arm the
    // word vfp.
    EXPECT_TRUE(HasCoprocessor("", "x86_64"));
    EXPECT_EQ(CoprocessorText(false), "None");
    EXPECT_EQ(CoprocessorText(true), "Present");
}

TEST(AboutWindow, ShowsTheVersionAndTheReportInTwoColumns) {
    // Qt allows no widget before the application object exists, so this has to come first.
    EnsureApplication();
    ScriptedPrompter prompter;
    FakeClock clock;
    AppContext ctx(prompter, clock);
    AboutWindow w(ctx, SystemReport{"Standard Mode", 1023, false});
    QStringList texts;
    for (QLabel* l : w.findChildren<QLabel*>()) texts << l->text();
    EXPECT_TRUE(texts.contains("3.4.9"));
    EXPECT_TRUE(texts.contains("A Phone Dialer and Logger"));
    EXPECT_TRUE(texts.contains("and more .."));
    EXPECT_TRUE(texts.contains("Standard Mode\nFree Memory:\nMath Co-processor:"));
    // The figures start with an empty line, which puts each beside its word and leaves the row of
    // the mode blank.
    EXPECT_TRUE(texts.contains("\n0 KB\nNone"));

    // A screen reader hears the version and each figure beside its word.
    QStringList names;
    for (QLabel* l : w.findChildren<QLabel*>()) names << l->accessibleName();
    EXPECT_TRUE(names.contains("Version: 3.4.9")) << names.join(" | ").toStdString();
    EXPECT_TRUE(names.contains("Standard Mode")) << names.join(" | ").toStdString();
    EXPECT_TRUE(names.contains("Free Memory: 0 KB, Math Co-processor: None"))
        << names.join(" | ").toStdString();
}

}  // namespace
