#include "app/startup.h"

#include <sys/stat.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <functional>

#include "appfixture.h"
#include "base/bookfiles.h"
#include "base/settingsrecords.h"
#include "platform/instancelock.h"

namespace {

// Notes the calls in a list, so that a test can compare their order as well as their number.
struct RecordingView : StartupView {
    QStringList calls;
    // Must be set before a start, since ShowMainWindow reads through it; the fixture's SetUp does
    // so.
    const AppContext* ctx = nullptr;
    bool mainLoadingSeen = false;
    void ShowSplash(const QString& version) override { calls << "splash " + version; }
    void CloseSplash() override { calls << "close splash"; }
    void ShowMainWindow() override {
        calls << "main";
        // The flag has to be caught at this moment: it is set while the main window appears and
        // cleared again by the time StartProgram returns.
        mainLoadingSeen = ctx->main.MainLoading;
    }
    void FocusNumber() override { calls << "focus"; }
};

struct RecordingHooks : StartupHooks {
    QStringList calls;
    void LoadColours() override { calls << "colours"; }
    void LoadCards() override { calls << "cards"; }
    void ResetCallState() override { calls << "reset call"; }

    // The hand-over between copies, apart from the start-up steps above.
    QStringList handOver;
    // The answer the running copy gives to a hand-over; false by default, so a later copy is
    // refused unless a test says otherwise.
    bool runningCopyTakesIt = false;
    void ListenForLaterCopies(const QString& dataDir) override { handOver << "listen " + dataDir; }
    void StopListening() override { handOver << "stop"; }
    bool HandOverToRunningCopy(const QString& dataDir) override {
        handOver << "hand over " + dataDir;
        return runningCopyTakesIt;
    }
    void StartedUp() override { handOver << "started"; }
};

class StartupTest : public AppFixture {
protected:
    RecordingView view;
    RecordingHooks hooks;
    // Stands after view and hooks because it is built with them, and is therefore destroyed before
    // them. Its end calls StopListening on the hooks, so they must still be alive then.
    Startup startup{ctx, view, hooks};

    void SetUp() override { view.ctx = &ctx; }
    StartResult Start() { return startup.StartProgram(dir.Path()); }

    // Book 1 starts with two special records, the modem record and then the options record; the
    // order is fixed.
    void WriteBookOne(const BookRecord& modem, const BookRecord& options) {
        TempDataDir::Write("VokaLst1.dat", BookBytes({modem, options}));
    }
};

TEST_F(StartupTest, AFirstStartInAnEmptyDirectoryCreatesBookOneAndTheSettingsFile) {
    ASSERT_EQ(Start(), StartResult::Running);
    EXPECT_EQ(TempDataDir::Read("VokaLst1.dat").size(), 1488);
    EXPECT_TRUE(TempDataDir::Read("Vokari.ini").contains("[SpeedData]\r\nName1=\r\n"));
    EXPECT_EQ(ctx.main.passwordLabel, "No Password Protection");
    EXPECT_EQ(view.calls, (QStringList{"splash 3.4.9", "close splash", "main", "focus"}));
    // No "cards" here: LoadCards runs only when the calling cards option is on, as the test of the
    // stored options shows.
    EXPECT_EQ(hooks.calls, (QStringList{"colours", "reset call"}));
    EXPECT_TRUE(view.mainLoadingSeen);
    EXPECT_FALSE(ctx.main.MainLoading);
    // The splash pause of 2500 ms goes to the fake clock, which records it.
    EXPECT_EQ(clock.waits, QList<int>{2500});
    EXPECT_FALSE(ctx.main.startMinimized);  // "Maximize" is on by default
    EXPECT_EQ(ctx.book.OpenBookNo, 0);
    EXPECT_TRUE(prompter.shown.empty());
    // Only book 1 exists: the other books' commands and every log command are off.
    EXPECT_TRUE(ctx.commands.IsEnabled(BookCommand::BookButton, 1));
    for (int b = 2; b <= 4; ++b) {
        for (BookCommand c : CommandState::kBookFileCommands)
            EXPECT_FALSE(ctx.commands.IsEnabled(c, b));
    }
    // No log file exists yet, and no saved book that Restore could bring back, so these are off
    // for book 1 too.
    for (int b = 1; b <= 4; ++b) {
        for (BookCommand c : CommandState::kLogFileCommands)
            EXPECT_FALSE(ctx.commands.IsEnabled(c, b));
        EXPECT_FALSE(ctx.commands.IsEnabled(BookCommand::Restore, b));
    }
}

TEST_F(StartupTest, WithoutTheSplashPauseTheSplashIsStillShownAndClosed) {
    // Has to come before Start, as the pause is part of the start itself.
    startup.SkipSplashPause();
    ASSERT_EQ(Start(), StartResult::Running);
    EXPECT_EQ(view.calls, (QStringList{"splash 3.4.9", "close splash", "main", "focus"}));
    EXPECT_TRUE(clock.waits.isEmpty());
}

TEST_F(StartupTest, ASecondCopyOnTheSameDataDirectoryIsRefused) {
    // Plays the running copy. A second lock object is kept out even within one process, so no
    // other program is needed.
    InstanceLock first(dir.Path());
    ASSERT_EQ(first.TryLock(), InstanceLock::Outcome::Locked);
    EXPECT_EQ(Start(), StartResult::SecondCopy);
    ASSERT_EQ(prompter.shown.size(), 1u);
    EXPECT_EQ(prompter.shown[0].text, "A copy of this program is already running!");
    EXPECT_EQ(prompter.shown[0].icon, Prompter::Icon::Exclamation);
    // The refusal comes before the first write, so the data of the running copy is not touched.
    EXPECT_FALSE(TempDataDir::Exists("VokaLst1.dat"));
    EXPECT_TRUE(view.calls.isEmpty());
}

// Same situation as a refused second copy, but here the hook reports that the running copy took
// the link, and the user has nothing to be told.
TEST_F(StartupTest, ALaterCopyWhoseLinkTheRunningCopyTakesEndsWithoutAMessage) {
    InstanceLock first(dir.Path());
    ASSERT_EQ(first.TryLock(), InstanceLock::Outcome::Locked);
    hooks.runningCopyTakesIt = true;
    EXPECT_EQ(Start(), StartResult::HandedOver);
    EXPECT_TRUE(prompter.shown.empty());
    EXPECT_EQ(hooks.handOver, QStringList{"hand over " + dir.Path()});
    EXPECT_FALSE(TempDataDir::Exists("VokaLst1.dat"));
    EXPECT_TRUE(view.calls.isEmpty());
}

TEST_F(StartupTest, ALaterCopyWithNothingTakenIsStillRefused) {
    InstanceLock first(dir.Path());
    ASSERT_EQ(first.TryLock(), InstanceLock::Outcome::Locked);
    EXPECT_EQ(Start(), StartResult::SecondCopy);
    EXPECT_EQ(prompter.Texts(), QStringList{"A copy of this program is already running!"});
    // The hand-over is tried first and the message comes only after it fails. "listen" is missing,
    // as this copy does not hold the lock.
    EXPECT_EQ(hooks.handOver, QStringList{"hand over " + dir.Path()});
}

// Only the lock's holder listens, from the lock on, and stops before it lets
// the lock go; a later copy started then takes the lock.
TEST_F(StartupTest, TheHolderOfTheLockListensUntilItLetsTheLockGo) {
    // Lives outside the block below, because "stop" is recorded only when the holder is destroyed
    // and must be readable afterwards.
    RecordingHooks own;
    {
        Startup holder(ctx, view, own);
        ASSERT_EQ(holder.StartProgram(dir.Path()), StartResult::Running);
        EXPECT_EQ(own.handOver, (QStringList{"listen " + dir.Path(), "started"}));
        // Tried while the holder still lives; the same attempt after the block succeeds, which
        // shows that destroying the Startup releases the lock.
        InstanceLock later(dir.Path());
        EXPECT_EQ(later.TryLock(), InstanceLock::Outcome::HeldByOther);
    }
    EXPECT_EQ(own.handOver, (QStringList{"listen " + dir.Path(), "started", "stop"}));
    InstanceLock later(dir.Path());
    EXPECT_EQ(later.TryLock(), InstanceLock::Outcome::Locked);
}

TEST_F(StartupTest, ALockFileNoCopyHoldsDoesNotStopTheStart) {
    // What counts is whether a copy holds the lock, not whether the file exists or what it says.
    TempDataDir::Write("vokatel.lock", "garbled\n");
    ASSERT_EQ(Start(), StartResult::Running);
    EXPECT_TRUE(prompter.shown.empty());
    // Proves that the start really took the lock over and did not merely ignore the leftover file.
    InstanceLock second(dir.Path());
    EXPECT_EQ(second.TryLock(), InstanceLock::Outcome::HeldByOther);
}

TEST_F(StartupTest, ALockFileThatCannotBeWrittenIsReportedAndNothingStarts) {
    // This directory is never created. StartProgram does not make it either, so opening the lock
    // file fails with the system's "No such file or directory".
    const QString place = dir.FilePath("gone");
    EXPECT_EQ(startup.StartProgram(place), StartResult::Failed);
    ASSERT_EQ(prompter.shown.size(), 1u);
    EXPECT_EQ(prompter.shown[0].text, "The lock file " + QDir::toNativeSeparators(place) +
                                          "/vokatel.lock cannot be written: No such file or "
                                          "directory");
    EXPECT_EQ(prompter.shown[0].icon, Prompter::Icon::Exclamation);
    EXPECT_FALSE(TempDataDir::Exists("VokaLst1.dat"));
    EXPECT_TRUE(view.calls.isEmpty());
    EXPECT_TRUE(hooks.calls.isEmpty());
}

TEST_F(StartupTest, OptionsOfTheStoredRecordShapeTheMainWindow) {
    BookRecord modem = DefaultModemRecord();
    // The password label follows this field of the modem record: with the default record it reads
    // "No Password Protection", with a value stored here "Password active".
    modem.Country = "k3N8xK9iRl4lX5qK2dT7";  // a stored password
    // Options are stored as text, "-1" for on and "0" for off.
    BookRecord options = DefaultOptionsRecord(modem);
    options.Spare4 = "0";      // not Maximize
    options.Addr2 = "-1";      // both speed dialers
    options.BbsName[0] = "0";  // call timer off
    // Brings up the calendar, as calendarVisible shows below.
    options.BbsName[2] = "-1";
    options.BbsName[3] = "-1";  // calling cards
    WriteBookOne(modem, options);
    ASSERT_EQ(Start(), StartResult::Running);
    EXPECT_EQ(ctx.main.passwordLabel, "Password active");
    EXPECT_TRUE(ctx.main.startMinimized);
    EXPECT_TRUE(ctx.main.wide);
    EXPECT_TRUE(ctx.main.callTimerOffVisible);
    EXPECT_TRUE(ctx.main.calendarVisible);
    EXPECT_TRUE(ctx.main.cardBoxVisible);
    // The cards are loaded last, and only because their option is on in this record.
    EXPECT_EQ(hooks.calls, (QStringList{"colours", "reset call", "cards"}));
}

TEST_F(StartupTest, TheAlarmSettingsOfTheUserOutliveANewSpeedDialSection) {
    // The file has an alarm section but no [SpeedData], so the start must add that section and
    // keep what is already there.
    TempDataDir::Write("Vokari.ini",
                       "[wClock]\r\nPlayPath=mpv /home/me/wake.ogg\r\nAlarmMsg=Stand-up call\r\n");
    ASSERT_EQ(Start(), StartResult::Running);
    EXPECT_EQ(ctx.alarm.PlayPath, "mpv /home/me/wake.ogg");
    EXPECT_EQ(ctx.alarm.AlarmMsg, "Stand-up call");
    const QByteArray ini = TempDataDir::Read("Vokari.ini");
    EXPECT_TRUE(ini.contains("[SpeedData]\r\nName1=\r\n"));
    EXPECT_TRUE(ini.contains("PlayPath=mpv /home/me/wake.ogg\r\n"));
    EXPECT_TRUE(ini.contains("AlarmMsg=Stand-up call\r\n"));
    EXPECT_FALSE(ini.contains("tpod"));
}

TEST_F(StartupTest, AnOlderCurrentReleaseOnlyUpdatesTheVersionAndDeletesItsOldFiles) {
    BookRecord modem = DefaultModemRecord();
    // Spare3 of the modem record holds the release that last wrote the book. "3.3" is old enough
    // for an update but not for a conversion, hence no question.
    modem.Spare3 = "3.3";
    WriteBookOne(modem, DefaultOptionsRecord(modem));
    TempDataDir::Write("vokari.EXE", "MZ");
    TempDataDir::Write("VokaHelp.idx", "idx");
    ASSERT_EQ(Start(), StartResult::Running);
    EXPECT_TRUE(prompter.shown.empty());
    EXPECT_FALSE(TempDataDir::Exists("vokari.EXE"));
    EXPECT_FALSE(TempDataDir::Exists("VokaHelp.idx"));
    // The version is stored at a fixed width: the five characters of "3.4.9" are padded to 12.
    EXPECT_EQ(Field(TempDataDir::Read("VokaLst1.dat"), 1, 137, 12), Padded("3.4.9", 12));
}

TEST_F(StartupTest, ABookOfAReleaseBeforeThreePointTwoIsConvertedBeforeAnythingReadsIt) {
    BookRecord modem = DefaultModemRecord();
    modem.Spare3 = "3.1";
    // The port name is kept in this field. Reading it back as ctx.settings.PortName at the end
    // shows that the settings were taken from the converted record.
    modem.Zip = "COM2:";
    BookRecord options = DefaultOptionsRecord(modem);
    // Both records are written in the old layout, which is what makes the conversion necessary;
    // with ToBytes the book would already have today's form.
    TempDataDir::Write("VokaLst1.dat", modem.ToOldBytes() + options.ToOldBytes());
    // Answers are queued before the start, because StartProgram asks and goes on within a single
    // call.
    prompter.Next(Prompter::Answer::Ok);  // the conversion question
    ASSERT_EQ(Start(), StartResult::Running);
    ASSERT_EQ(prompter.shown.size(), 2u);
    EXPECT_TRUE(prompter.shown[0].text.startsWith("The program is about to modify"));
    EXPECT_TRUE(prompter.shown[1].text.startsWith("You may experience alignment problems"));
    const QByteArray f = TempDataDir::Read("VokaLst1.dat");
    // The same size as a newly created book 1, so both records are now in the current layout.
    ASSERT_EQ(f.size(), 1488);
    EXPECT_EQ(Field(f, 1, 137, 12), Padded("3.4.9", 12));
    EXPECT_EQ(ctx.settings.PortName, "COM2:");
}

TEST_F(StartupTest, CancellingTheConversionEndsTheProgramWithoutChangingAFile) {
    BookRecord modem = DefaultModemRecord();
    modem.Spare3 = "3.1";
    // Kept so that the file can be compared byte for byte after the cancel.
    const QByteArray old = modem.ToOldBytes() + DefaultOptionsRecord(modem).ToOldBytes();
    TempDataDir::Write("VokaLst1.dat", old);
    prompter.Next(Prompter::Answer::Cancel);
    // Ended, not Failed: the user chose this, and no message about an error belongs to it.
    EXPECT_EQ(Start(), StartResult::Ended);
    EXPECT_EQ(TempDataDir::Read("VokaLst1.dat"), old);
    EXPECT_FALSE(TempDataDir::Exists("Vokari.ini"));
    EXPECT_TRUE(view.calls.isEmpty());
}

TEST_F(StartupTest, ALeftOverSavedBookIsOfferedAndTheWorkFilesAreDeleted) {
    ASSERT_EQ(Start(), StartResult::Running);
    // "Temp.txt" and "temp.txt" are two files where letter case counts, and both have to go.
    for (const char* n : {"Voka.Tmp", "Voka1.Tmp", "Temp.txt", "temp.txt"})
        TempDataDir::Write(n, "x");
    // VokaLst5.dat is the saved book. It holds the user's data, so unlike the work files it is
    // deleted only after a question.
    TempDataDir::Write("VokaLst5.dat", Named("Saved", 1).ToBytes());
    // What saves cut short by a crash left; a user's own backup stays.
    for (const char* n : {"Vokari.ini.vokatel-Ab12Cd", "ApptDat1.dat.vokatel-000000",
                          "Vokari.ini.backup", "Vokari.ini.vokatel-old"})
        TempDataDir::Write(n, "part");

    prompter.Next(Prompter::Answer::No);
    CleanUpWorkFiles(ctx);
    ASSERT_EQ(prompter.shown.size(), 2u);
    EXPECT_EQ(prompter.shown[0].text, "You have not restored the saved book.  OK to delete it?");
    // No is the default, so pressing Enter without reading does not delete the book.
    EXPECT_EQ(prompter.shown[0].defaultButton, Prompter::Answer::No);
    EXPECT_EQ(prompter.shown[1].text, "You should restore it using the 'Restore Book' feature.");
    EXPECT_TRUE(TempDataDir::Exists("VokaLst5.dat"));
    EXPECT_TRUE(QDir()
                    .entryList(QDir::Files)
                    .filter(QRegularExpression("(?i)^(voka1?\\.tmp|temp\\.txt)$"))
                    .isEmpty());
    // A leftover of a save is told by ".vokatel-" and six characters after it, as in "Ab12Cd" or
    // "000000". "Vokari.ini.vokatel-old" has only three there and stays, as does the plain backup.
    EXPECT_EQ(QDir().entryList(QDir::Files).filter(QStringLiteral("Vokari.ini.")),
              QStringList({"Vokari.ini.backup", "Vokari.ini.vokatel-old"}));
    EXPECT_FALSE(TempDataDir::Exists("ApptDat1.dat.vokatel-000000"));

    // The second round asks again, because the book survived the first; this time Yes deletes it.
    prompter.Next(Prompter::Answer::Yes);
    CleanUpWorkFiles(ctx);
    EXPECT_FALSE(TempDataDir::Exists("VokaLst5.dat"));
    // With the saved book gone there is nothing left to restore, so the command must be off again.
    EXPECT_FALSE(ctx.commands.IsEnabled(BookCommand::Restore, 3));
}

TEST_F(StartupTest, TheCloseRequestIsRefusedDuringACallAndWhileTheAlarmIsArmed) {
    ASSERT_EQ(Start(), StartResult::Running);
    ctx.call.TimerRunning = true;
    EXPECT_FALSE(startup.RequestClose());
    EXPECT_EQ(prompter.shown.back().text, "Timer running or Redial in progress - Stop it first");
    EXPECT_EQ(prompter.shown.back().title, "Error");
    // A refused close leaves the call as it was; the user has to stop it.
    EXPECT_TRUE(ctx.call.TimerRunning);

    // Cleared so that the next refusal can come only from the alarm.
    ctx.call.TimerRunning = false;
    ctx.alarm.armed = true;
    EXPECT_FALSE(startup.RequestClose());
    EXPECT_EQ(prompter.shown.back().text,
              "Alarm Clock active - Turn it off first\r          (Double-Click or CTRL-C)");

    ctx.alarm.armed = false;
    // Planted to show that an accepted close also clears the work files away.
    TempDataDir::Write("Voka1.Tmp", "x");
    EXPECT_TRUE(startup.RequestClose());
    EXPECT_FALSE(TempDataDir::Exists("Voka1.Tmp"));
    // The busy display was switched on at least once and switched off as often, so it does not
    // stay on after the clean-up.
    EXPECT_EQ(prompter.busyDepth, 0);
    EXPECT_GT(prompter.maxBusyDepth, 0);
}

// A settings file the program cannot read as a file is refused at the start,
// naming it: never a hang on a pipe, an abort on a huge file, or a start on
// defaults that every later save would then fail on.
TEST_F(StartupTest, ASettingsFileThatIsNoFileRefusesTheStartNamingIt) {
    // Stands for a place outside the data directory; the link planted below points to a file in it
    // that does not exist.
    QTemporaryDir outside;
    struct Case {
        const char* what;
        // An ASSERT inside such a function leaves only that function, not the test, so the loop
        // goes on after a failed plant.
        std::function<void()> plant;
        const char* reason;
    } const cases[] = {
        {"a named pipe", [] { ASSERT_EQ(::mkfifo("Vokari.ini", 0600), 0); },
         "It is a named pipe, not a regular file"},
        {"a link out of the directory",
         [&] { ASSERT_TRUE(QFile::link(outside.filePath("their.ini"), "Vokari.ini")); },
         "It is a symbolic link, not a regular file"},
        {"a link to a device", [] { ASSERT_TRUE(QFile::link("/dev/zero", "Vokari.ini")); },
         "It is a symbolic link, not a regular file"},
        {"a huge file",
         [] {
             QFile f("Vokari.ini");
             // Setting the size makes a file of 2^31 bytes without writing them. The qint64 is
             // needed, as 2 << 30 does not fit a 32-bit int.
             ASSERT_TRUE(f.open(QIODevice::WriteOnly) && f.resize(qint64(2) << 30));
         },
         "It is too large: 2147483648 bytes"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new directory for each case, made before plant() because that uses relative names. It
        // also outlives the Startup declared below, which lets its lock go first.
        TempDataDir fresh;
        c.plant();
        // The prompter is shared by the cases, so the message of the previous one has to go before
        // the count is checked.
        prompter.shown.clear();
        Startup again{ctx, view, hooks};
        EXPECT_EQ(again.StartProgram(fresh.Path()), StartResult::Failed);
        ASSERT_EQ(prompter.shown.size(), 1u);
        EXPECT_TRUE(prompter.shown[0].text.startsWith(
            QStringLiteral("Unable to read Vokari.ini: ") + QLatin1String(c.reason)))
            << prompter.shown[0].text.toStdString();
        EXPECT_FALSE(TempDataDir::Exists("VokaLst1.dat")) << "nothing was started";
        // Writing through the planted link would have created this file, so its absence shows that
        // the link was not followed for writing.
        EXPECT_FALSE(QFileInfo::exists(outside.filePath("their.ini")));
    }
}

// The quoted 'at' is the tricky row: its letter a is literal text and no marker, so a mere search
// for an "a" would wrongly report a 12-hour clock. A marker may be in either case, and a single A
// is enough.
TEST(ClockFormat, AnAmPmMarkerMeansATwelveHourClock) {
    struct {
        const char* format;
        bool is24;
    } cases[] = {{"HH:mm:ss", true},   {"h:mm:ss AP", false}, {"h:mm:ss ap t", false},
                 {"HH:mm:ss t", true}, {"H 'at' mm", true},   {"hh:mm A", false}};
    for (const auto& c : cases) EXPECT_EQ(Is24HourFormat(c.format), c.is24) << c.format;
    // Real locale formats as well as made-up ones: the long US format carries a marker, the German
    // one does not.
    EXPECT_FALSE(Is24HourFormat(
        QLocale(QLocale::English, QLocale::UnitedStates).timeFormat(QLocale::LongFormat)));
    EXPECT_TRUE(
        Is24HourFormat(QLocale(QLocale::German, QLocale::Germany).timeFormat(QLocale::LongFormat)));
}

}  // namespace
