// Every value the program stores, written at its limit by the code that
// writes it and read back by the code that reads it at the next start.
#include <gtest/gtest.h>

#include <functional>

#include "appfixture.h"
#include "appointments/worldclock.h"
#include "base/bookfiles.h"
#include "base/colourscheme.h"
#include "base/inisettings.h"
#include "base/messagecontrol.h"
#include "base/settingsrecords.h"
#include "base/taskchooser.h"
#include "books/envelope.h"
#include "books/envelopesettings.h"
#include "dialer/callingcards.h"
#include "dialer/comportsetup.h"
#include "dialer/manuallog.h"
#include "extras/options.h"

namespace {

// `length` characters that differ from one value to the next and hold what a
// read could take for something else: "=", ";", quotes, and for an odd seed
// a pair of quotes round the whole value. A read drops blanks at either end,
// so there are none.
QString Value(int length, int seed) {
    // The seed's digits come first, then an eight-character block repeats until the text is long
    // enough to cut. Value(10, 2) grows to 17 characters, is cut to ten, and its last one, a
    // blank, becomes "z". The length must be at least 1, since the last character is written by
    // index.
    QString out = QString::number(seed);
    while (out.size() < length) out += QStringLiteral(" ab=;c'\"");
    out.truncate(length);
    out[length - 1] = u'z';
    // The opening quote replaces the seed's first digit and the closing one replaces the "z", so
    // the length stays exact.
    if (seed % 2) out[0] = out[length - 1] = u'"';
    return out;
}

// Stands in for the card window: it drops the list and the callback, and Exec answers true at once
// instead of waiting for a user.
struct NoCardWindow : CardWindowView {
    void Fill(const CardList&, std::function<bool(const CardList&)>) override {}
    bool Exec() override { return true; }
};

// Gives the same choice whatever text and current choice it is handed. It never returns an empty
// optional, so no test here covers a cancelled chooser.
struct FixedTask : TaskChooserView {
    explicit FixedTask(TaskChoice c) : choice(c) {}
    std::optional<TaskChoice> Choose(const QString&, const TaskChoice&) override { return choice; }
    TaskChoice choice;
};

struct DoNotShowAgain : MessageView {
    MessageResult Show(const QString&, bool) override { return {false, true}; }
};

// Two contexts share one prompter and one clock but hold separate values. The tests write through
// ctx and read through `after`, so a value can only get across by way of the data directory.
class StoredValuesTest : public AppFixture {
protected:
    // The program as the next start finds it, on the same data directory.
    AppContext after{prompter, clock};
};

// Everything is written before anything is read, so a later save that damaged an earlier section
// of the settings would show up here as well.
TEST_F(StoredValuesTest, EverySettingsFileValueReadsBackWholeAtItsLimit) {
    for (int k = 0; k < kSpeedEntries; ++k) {
        SpeedEntry& e = ctx.speed[static_cast<size_t>(k)];
        e.name = Value(kSpeedValueLength, k);
        e.number = Value(kSpeedValueLength, k + 30);
        // Keeps the book between 1 and 4: k = 0 gives 4, then 1, 2, 3, 4, and k = 5 gives 4 again.
        // Zero is never stored.
        e.logBook = QString::number(k % 5 == 0 ? 4 : k % 5);
        e.askJobCode = k % 2;
    }
    // Begins and ends with a quote, yet the two are not a pair. A reader that took them for one
    // pair round the whole value would spoil the command.
    ctx.alarm.PlayPath = QStringLiteral("\"C:\\My Player\\play.exe\" \"a song.mp3\"");
    // The text so far has 36 characters, so the limit less 37 is filled with "x" and the last
    // place goes to the quote. The total is the limit exactly.
    ctx.alarm.PlayPath += QString(kSpeedValueLength - ctx.alarm.PlayPath.size() - 1, u'x') + u'"';
    ctx.alarm.AlarmMsg = Value(kSpeedValueLength, 99);
    ASSERT_TRUE(SaveIniSettings(ctx));

    CardList cards;
    for (int r = 0; r < kCardRows; ++r) {
        // The seeds of one row lie ten apart and the two orders differ, so fields swapped within a
        // row would be noticed.
        cards.rows[static_cast<size_t>(r)] = {Value(kCardValueLength, r), QStringLiteral("1"),
                                              Value(kCardValueLength, r + 10), QStringLiteral("3"),
                                              Value(kCardValueLength, r + 20)};
    }
    cards.selected = 4;
    NoCardWindow cardWindow;
    CallingCards calling(ctx, cardWindow, {});
    ASSERT_TRUE(calling.ChooseCard(cards));
    calling.CardCheckBoxClicked(true);  // "Active"

    EnvelopeSettings envelope;
    envelope.rtnX = -1417.5;
    // The fractions are halves and quarters, which binary floating point holds exactly, so the
    // whole struct can be compared with ==. Six significant digits would not be enough: 123456.75
    // would come back as 123457.
    envelope.rtnY = 123456.75;
    envelope.rtnFont = {Value(kEnvelopeValueLength, 1), 10.5, false, true};
    envelope.rtnPrint = false;
    envelope.addrX = 0.25;
    envelope.addrY = 99999999;
    envelope.addrFont = {Value(kEnvelopeValueLength, 2), 72, true, true};
    envelope.metric = true;
    ASSERT_TRUE(SaveEnvelopeSettings(ctx.ini, prompter, envelope));

    DoNotShowAgain offView;
    MessageControl messages(ctx.ini, prompter, offView);
    // The view's fixed answer is what turns the message off; the check after the restart expects
    // kLast to be no longer shown.
    messages.ShowMessage(QStringLiteral("Turned off"), MessageNo::kLast);

    ColourScheme colours;
    // Covers both ends of the 24-bit range and the values next to them, all five different, so
    // that a swapped pair cannot pass.
    colours.colour = {0xFFFFFF, 0, 0x123456, 0xFFFFFE, 1};
    ASSERT_TRUE(SaveColours(ctx.ini, prompter, colours));

    // The two choices share their first number and differ in the second, so mixing up the two keys
    // below would be seen.
    FixedTask logTask({2, 4});
    FixedTask viewTask({2, 3});
    ASSERT_TRUE(ChooseTask(ctx.ini, prompter, logTask, QString(), QStringLiteral("LogOptions"),
                           QStringLiteral("failed")));
    ASSERT_TRUE(ChooseTask(ctx.ini, prompter, viewTask, QString(), QStringLiteral("ViewOptions"),
                           QStringLiteral("failed")));
    ManualLogChoice manual;
    manual.source = kTypedNameSource;
    manual.target = 4;
    ASSERT_TRUE(StoreManualLogOptions(ctx, manual));

    // The next start.
    LoadIniSettings(after);
    for (int k = 0; k < kSpeedEntries; ++k) {
        SCOPED_TRACE(k + 1);
        const SpeedEntry& wrote = ctx.speed[static_cast<size_t>(k)];
        const SpeedEntry& read = after.speed[static_cast<size_t>(k)];
        EXPECT_EQ(read.name, wrote.name);
        EXPECT_EQ(read.number, wrote.number);
        EXPECT_EQ(read.logBook, wrote.logBook);
        EXPECT_EQ(read.askJobCode, wrote.askJobCode);
    }
    EXPECT_EQ(after.alarm.PlayPath, ctx.alarm.PlayPath);
    EXPECT_EQ(after.alarm.AlarmMsg, ctx.alarm.AlarmMsg);

    const CardList readCards = LoadCards(after);
    for (int r = 0; r < kCardRows; ++r) {
        SCOPED_TRACE(r + 1);
        const CardEntry& wrote = cards.rows[static_cast<size_t>(r)];
        const CardEntry& read = readCards.rows[static_cast<size_t>(r)];
        EXPECT_EQ(read.cardName, wrote.cardName);
        EXPECT_EQ(read.order1, wrote.order1);
        EXPECT_EQ(read.number1, wrote.number1);
        EXPECT_EQ(read.order2, wrote.order2);
        EXPECT_EQ(read.number2, wrote.number2);
    }
    EXPECT_EQ(readCards.selected, 4);
    EXPECT_TRUE(after.call.activeCard.cardActive);

    EXPECT_EQ(LoadEnvelopeSettings(after.ini, prompter), envelope);
    DoNotShowAgain unused;
    EXPECT_FALSE(MessageControl(after.ini, prompter, unused).IsShown(MessageNo::kLast));
    ColourState readColours;
    LoadColours(after.ini, readColours);
    EXPECT_EQ(readColours.scheme, colours);
    EXPECT_EQ(StoredTaskChoice(after.ini, QStringLiteral("LogOptions")), (TaskChoice{2, 4}));
    EXPECT_EQ(StoredTaskChoice(after.ini, QStringLiteral("ViewOptions")), (TaskChoice{2, 3}));
    const ManualLogSetup readManual = ReadManualLogSetup(after, false, true);
    EXPECT_EQ(readManual.source, kTypedNameSource);
    EXPECT_EQ(readManual.target, 4);
    // Both contexts report to this prompter, so a complaint from any save or load above fails the
    // test and is printed.
    EXPECT_TRUE(prompter.Texts().isEmpty()) << prompter.Texts().join(u'|').toStdString();
}

TEST_F(StoredValuesTest, EverySettingsRecordFieldReadsBackWholeAtItsLimit) {
    {
        // The book is open only while the records are created. It is closed before the calls
        // below, which are given ctx and no open book.
        BookFiles files(ctx);
        ASSERT_TRUE(files.OpenBook(1));
        ASSERT_TRUE(CreateSettingsRecords(ctx));
        files.CloseBook();
    }
    // Record 1, as the Com Port Setup window stores it.
    ComPortChoice port;
    // Digit 4 must come back as the port name "COM4:", and tone = false as the pulse command
    // "ATDP".
    port.portDigit = 4;
    port.noModem = false;
    port.tone = false;
    port.preModem = Value(BookRecord::kPhoneNumberWidth, 1);
    port.postModem = Value(BookRecord::kAddr1Width, 2);
    port.prefix = Value(BookRecord::kCityWidth, 3);
    port.volumeLo = QStringLiteral("99");
    port.volumeHi = QStringLiteral("99");
    ASSERT_TRUE(ApplyComPortChoice(ctx, port));
    const QString password = Value(BookRecord::kCountryWidth, 4);
    // Changes one field of record 1. The modem strings stored just before must survive this update
    // and the next, as the checks at the end show.
    ASSERT_TRUE(UpdateSettingsRecord(ctx, 1, [&](BookRecord& r) { r.Country = password; }));
    // Book and record number share one signed 16-bit field. The result is optional, so it is
    // checked before use, and the load must split it into 4 and 4095 again.
    const std::optional<qint16> reference = ReturnAddressReference(4, 4095);
    ASSERT_TRUE(reference);
    ASSERT_TRUE(UpdateSettingsRecord(ctx, 1, [&](BookRecord& r) { r.Spare5 = *reference; }));

    // Record 2: the world clock's places, then the options window's Set,
    // which stores them with the options.
    WorldClockValues clock;
    // This local clock hides the fixture's clock of the same name, which `after` was built with.
    clock.localOffset = 3.14159265358979;  // more digits than the field holds
    for (int i = 0; i < kWorldPlaces; ++i) {
        clock.cityName[static_cast<size_t>(i)] = Value(kWorldFieldWidth, 5 + i);
        clock.cityOffset[static_cast<size_t>(i)] = i == 0 ? 23.5 : i;
    }
    // Must come before Set below: this call only fills ctx.settings, and Set then stores the
    // record from there.
    WriteWorldClock(clock, ctx.settings);
    ctx.settings.FirstDayOfWeek = 2;
    ctx.settings.ListMask = QStringLiteral("4194303");  // all 22 fields
    OptionsChoice options;
    for (int i = 0; i < 4; ++i)
        options.logTitle[static_cast<size_t>(i)] = Value(kLogTitleWidth, 10 + i);
    // Four switches end up in one number: all on gives 1 + 2 + 4 + 8 = 15, the LogModeBits
    // expected below.
    options.extended = {true, true, true, true};
    options.timerBeep = false;
    options.beepSeconds = QStringLiteral("32767");
    options.redialDelay = QStringLiteral("1234567890123456.125");
    // Sixteen digits, the point and three decimals make 20 characters. The check keeps the text at
    // the limit should the field's width change.
    ASSERT_EQ(options.redialDelay.size(), kRedialDelayWidth);
    options.apptBook = 3;
    options.maximize = false;
    options.stayOnTop = true;
    options.logSeconds = true;
    options.callTimerOff = true;
    options.sortLogsByName = true;
    options.noKeypad = true;
    options.callingCard = true;
    options.bothSpeedDialers = true;
    DoNotShowAgain messageView;
    MessageControl messages(ctx.ini, prompter, messageView);
    ASSERT_TRUE(Options(ctx, messages).Set(options));
    // A copy taken after Set, so it holds the values in the form the writer gave them.
    const Settings wrote = ctx.settings;

    // The next start.
    BookFiles files(after);
    ASSERT_TRUE(files.OpenBook(1));
    ASSERT_TRUE(LoadSettingsRecords(after));
    files.CloseBook();
    const Settings& read = after.settings;
    EXPECT_EQ(read.PortName, "COM4:");
    EXPECT_EQ(read.PreModemString, port.preModem);
    EXPECT_EQ(read.PostModemString, port.postModem);
    EXPECT_EQ(read.Prefix, port.prefix);
    EXPECT_EQ(read.DialCommand, "ATDP");
    EXPECT_FALSE(read.NoModem);
    EXPECT_EQ(read.VolumeHi, 99);
    EXPECT_EQ(read.VolumeLo, 99);
    EXPECT_EQ(read.StoredPassword, password);
    EXPECT_EQ(read.ReturnAddrBook, 4);
    EXPECT_EQ(read.ReturnAddrRecord, 4095);
    EXPECT_EQ(read.LogTitle, options.logTitle);
    EXPECT_EQ(read.LogModeBits, 15);
    EXPECT_EQ(read.RedialDelayText, options.redialDelay);
    EXPECT_EQ(read.RedialDelay, wrote.RedialDelay);
    EXPECT_FALSE(read.TimerBeep);
    EXPECT_EQ(read.BeepInterval, 32767);
    EXPECT_EQ(read.ApptBook, 3);
    // Some options are stored the other way round or under another name: callTimerOff clears
    // CallTimerOn, and noKeypad sets ShowCalendar.
    EXPECT_FALSE(read.CallTimerOn);
    EXPECT_TRUE(read.ShowCalendar);
    EXPECT_TRUE(read.CardsEnabled);
    EXPECT_TRUE(read.BothSpeedDialers);
    EXPECT_FALSE(read.Maximize);
    EXPECT_TRUE(read.StayOnTop);
    EXPECT_TRUE(read.SortLogsByName);
    EXPECT_TRUE(read.LogSeconds);
    EXPECT_EQ(read.FirstDayOfWeek, 2);
    // Compared with the text the writer made, not with the number set above, because that number
    // had to be shortened to fit the field.
    EXPECT_EQ(read.WorldHome, wrote.WorldHome);
    EXPECT_LE(wrote.WorldHome.size(), kWorldFieldWidth);
    EXPECT_EQ(read.WorldCity, wrote.WorldCity);
    EXPECT_EQ(read.WorldOffsets, wrote.WorldOffsets);
    EXPECT_EQ(read.ListMask, wrote.ListMask);
    // The world clock shows what was set: the offsets and the names.
    const WorldClockValues back = ReadWorldClock(read);
    EXPECT_EQ(back.cityName, clock.cityName);
    EXPECT_EQ(back.cityOffset, clock.cityOffset);
    EXPECT_NEAR(back.localOffset, clock.localOffset, 1e-9);
    EXPECT_TRUE(prompter.Texts().isEmpty()) << prompter.Texts().join(u'|').toStdString();
}

}  // namespace
