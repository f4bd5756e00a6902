/*
 * Tests how the speed-dial table and the alarm settings travel between Vokari.ini and the context.
 * Loading a file whose [SpeedData] has no Name1 key writes a new table and any alarm defaults that
 * are needed; with the key present, loading only reads. The tests compare both the memory and the
 * raw file, and use another AppContext on the same file to stand for the next start of the
 * program.
 */
#include "base/inisettings.h"

#include <QDir>
#include <QRegularExpression>

#include "appfixture.h"
#include "platform/codec.h"

namespace {

class IniSettingsTest : public AppFixture {
protected:
    // Splits at CR LF only, so a file written with bare line feeds would come back as one line and
    // the whole-line comparisons would fail.
    static QStringList Lines() {
        return Ansi::Decode(TempDataDir::Read("Vokari.ini")).split(QStringLiteral("\r\n"));
    }
};

TEST_F(IniSettingsTest, WithoutASpeedSectionAllNinetySixKeysAndTheClockAreWritten) {
    LoadIniSettings(ctx);
    const QStringList lines = Lines();
    int speedKeys = 0;
    for (const QString& l : lines) {
        // Accepts the numbers 1 to 24 without leading zeros; four kinds of key times 24 entries
        // make the 96.
        if (QRegularExpression(QStringLiteral("^(Name|Num|Log|Job)([1-9]|1[0-9]|2[0-4])="))
                .match(l)
                .hasMatch())
            ++speedKeys;
    }
    EXPECT_EQ(speedKeys, 96);
    EXPECT_TRUE(lines.contains("[SpeedData]"));
    EXPECT_TRUE(lines.contains("Name1="));
    EXPECT_TRUE(lines.contains("Job24=0"));
    EXPECT_TRUE(lines.contains("[wClock]"));
    EXPECT_TRUE(lines.contains("PlayPath=c:\\tpod\\tpod.exe /play shuffle"));
    EXPECT_TRUE(lines.contains("AlarmMsg=Wake Up!!!"));
    EXPECT_EQ(ctx.alarm.AlarmMsg, "Wake Up!!!");
    EXPECT_TRUE(prompter.shown.empty());
}

TEST_F(IniSettingsTest, ASpeedSectionWithoutName1IsTreatedAsNew) {
    TempDataDir::Write("Vokari.ini", "[SpeedData]\r\nName2=Bob\r\nNum2=555\r\n");
    LoadIniSettings(ctx);
    // The table counts from 0, so speed[1] is the entry of Name2. Bob is dropped both here and in
    // the file.
    EXPECT_EQ(ctx.speed[1].name, "");
    EXPECT_TRUE(Lines().contains("Name2="));
    EXPECT_TRUE(Lines().contains("Name1="));
}

// Recreating the speed-dial section must not touch the user's alarm settings:
// only a [wClock] key that is missing (or empty) gets its default.
TEST_F(IniSettingsTest, ANewSpeedSectionKeepsTheAlarmKeysTheUserHas) {
    struct Case {
        const char* what;
        QByteArray ini;
        QString playPath, alarmMsg;  // in memory and in the file
    } cases[] = {
        {"both keys, no speed section",
         "[wClock]\r\nPlayPath=mpv /home/me/wake.ogg\r\nAlarmMsg=Stand-up call\r\n",
         "mpv /home/me/wake.ogg", "Stand-up call"},
        {"both keys, a speed section without Name1",
         "[SpeedData]\r\nName2=Bob\r\n[wClock]\r\nAlarmMsg=Stand-up call\r\n"
         "PlayPath=mpv /home/me/wake.ogg\r\n",
         "mpv /home/me/wake.ogg", "Stand-up call"},
        {"only the message", "[wClock]\r\nAlarmMsg=Stand-up call\r\n",
         "c:\\tpod\\tpod.exe /play shuffle", "Stand-up call"},
        {"only the program, the message empty",
         "[wClock]\r\nPlayPath=mpv /home/me/wake.ogg\r\nAlarmMsg=\r\n", "mpv /home/me/wake.ogg",
         "Wake Up!!!"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempDataDir::Write("Vokari.ini", c.ini);
        // A new context for each case, so that no alarm value is left over from the case before.
        AppContext fresh(prompter, clock);
        LoadIniSettings(fresh);
        EXPECT_EQ(fresh.alarm.PlayPath, c.playPath);
        EXPECT_EQ(fresh.alarm.AlarmMsg, c.alarmMsg);
        const QStringList lines = Lines();
        EXPECT_EQ(lines.count(QStringLiteral("PlayPath=") + c.playPath), 1);
        EXPECT_EQ(lines.count(QStringLiteral("AlarmMsg=") + c.alarmMsg), 1);
        // Counts the keys whatever their value, which also catches a default written beside the
        // user's own line.
        EXPECT_EQ(lines.filter(QRegularExpression(QStringLiteral("^(PlayPath|AlarmMsg)="))).size(),
                  2);
        EXPECT_TRUE(lines.contains("Name1="));
        EXPECT_TRUE(lines.contains("Name2="));  // the speed section is recreated whole
        // The next start finds Name1 and reads the same.
        AppContext again(prompter, clock);
        LoadIniSettings(again);
        EXPECT_EQ(again.alarm.PlayPath, c.playPath);
        EXPECT_EQ(again.alarm.AlarmMsg, c.alarmMsg);
    }
    EXPECT_TRUE(prompter.shown.empty());
}

// What matters is that the Name1 key is there, not that it has a value: with "name1=" the section
// counts as existing and is read.
TEST_F(IniSettingsTest, AnEmptyName1LoadsTheOtherEntries) {
    const QString longName(70, u'x');
    // Section and key names in other cases and bare line feeds must be accepted too.
    TempDataDir::Write(
        "Vokari.ini",
        Ansi::Encode(
            QStringLiteral(
                "[speeddata]\nname1=\nNum1=111\nName2=  Bob  \nNum2=555-0123\nLog2=3\nJob2=1\n"
                "Name3=%1\nJob3=abc\n[WCLOCK]\nAlarmMsg=\nPlayPath=mpv /home/me/wake.ogg\n")
                .arg(longName)));
    const QByteArray before = TempDataDir::Read("Vokari.ini");
    LoadIniSettings(ctx);
    EXPECT_EQ(ctx.speed[0].name, "");
    EXPECT_EQ(ctx.speed[0].number, "111");
    // The blanks around the stored name are removed.
    EXPECT_EQ(ctx.speed[1].name, "Bob");
    EXPECT_EQ(ctx.speed[1].number, "555-0123");
    EXPECT_EQ(ctx.speed[1].logBook, "3");
    EXPECT_EQ(ctx.speed[1].askJobCode, 1);
    // Names are limited to 63 characters, so the 70 in the file lose their last 7.
    EXPECT_EQ(ctx.speed[2].name, QString(63, u'x'));
    // "abc" is no number and reads as 0.
    EXPECT_EQ(ctx.speed[2].askJobCode, 0);
    EXPECT_EQ(ctx.alarm.AlarmMsg, "Wake Up!!!");  // empty takes the default
    EXPECT_EQ(ctx.alarm.PlayPath, "mpv /home/me/wake.ogg");
    EXPECT_EQ(TempDataDir::Read("Vokari.ini"), before);  // loading writes nothing
}

TEST_F(IniSettingsTest, SaveWritesTheTableAndReadsBackTheSame) {
    LoadIniSettings(ctx);
    // Index 23 is the last entry, stored as Name24, Num24, Log24 and Job24.
    ctx.speed[23] = {"Zed", "1-800-GO-CAB", "4", 1};
    ctx.alarm.AlarmMsg = "Meeting";
    ASSERT_TRUE(SaveIniSettings(ctx));
    AppContext again(prompter, clock);
    LoadIniSettings(again);
    EXPECT_EQ(again.speed[23].name, "Zed");
    EXPECT_EQ(again.speed[23].number, "1-800-GO-CAB");
    EXPECT_EQ(again.speed[23].logBook, "4");
    EXPECT_EQ(again.speed[23].askJobCode, 1);
    EXPECT_EQ(again.alarm.AlarmMsg, "Meeting");
}

TEST_F(IniSettingsTest, AnUnwritableFileIsReportedOnceAndNothingMoreIsTried) {
    QDir().mkdir("Vokari.ini");  // a directory where the file should be
    LoadIniSettings(ctx);
    // A new table means about a hundred writes; without stopping at the first failure the user
    // would get a message for each.
    EXPECT_EQ(prompter.Texts(), QStringList{"Unable to write Speed Data to file"});
}

}  // namespace
