/*
 * Follows world clock offsets from their stored text to the clocks on screen, and from the setup
 * boxes back to the settings and the book file. Stored text is read into WorldClockValues, turned
 * into hours and minutes for each clock, and packed into one 16-bit number that the clock adds to
 * the local time. The first tests check this arithmetic without windows; the others use a fixture
 * with an application, a shared context and a scripted prompter. A test that stores the clock's
 * record has to create the book first.
 */
#include "appointments/worldclock.h"

#include <QAccessible>
#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <QToolButton>
#include <vector>

#include "appointments/clockscontroller.h"
#include "appointments/worldclocksetupwindow.h"
#include "appointments/worldclockwindow.h"
#include "base/bookfiles.h"
#include "base/settingsrecords.h"
#include "clocksfixture.h"
#include "mainwin/controls/panel3d.h"
#include "mainwin/controls/spinbutton.h"
#include "mainwin/controls/timeofdaydisplay.h"
#include "mainwin/controls/zoneoffset.h"
#include "mainwin/mainwindow.h"
#include "platform/numbers.h"
#include "qtapp.h"

namespace {

// Sets the offsets alone and leaves the city names as they are, since the cases using it compare
// only numbers.
WorldClockValues Values(double local, std::array<double, kWorldPlaces> places) {
    WorldClockValues v;
    v.localOffset = local;
    v.cityOffset = places;
    return v;
}

// Negative values are moved into the day before they are split: -3.5 becomes 20.5, that is 20 and
// a half, and -8 becomes 16. The half is therefore added to the whole hour and never taken from
// it.
TEST(WorldClockOffsets, SplitIntoWholeHoursAndAHalf) {
    struct {
        double value;
        int whole;
        bool half;
    } cases[] = {
        {16, 16, false},  {5.5, 5, true},  {0.5, 0, true}, {20.5, 20, true},
        {-3.5, 20, true}, {-8, 16, false}, {0, 0, false},  {23.5, 23, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        const SplitOffset s = SplitStoredOffset(c.value);
        EXPECT_EQ(s.whole, c.whole);
        EXPECT_EQ(s.half, c.half);
    }
}

// The default local offset is 16, which stands for 8 hours west as 24 - 8. Greenwich is then 24 -
// 16 = 8 hours ahead, the first place 1 + 24 - 16 = 9, and the last 16 - 16 = 0.
TEST(WorldClockOffsets, DefaultsPutGreenwichEightHoursAheadAndLosAngelesLevel) {
    Settings defaults;
    const auto clocks = DisplayOffsets(ReadWorldClock(defaults));
    const std::array<ClockOffset, kWorldClocks> expected = {
        ClockOffset{8, 0}, {9, 0}, {17, 0}, {3, 0}, {2, 0}, {0, 0}};
    EXPECT_EQ(clocks, expected);
}

TEST(WorldClockOffsets, HalfHoursOnEitherSide) {
    struct {
        const char* what;
        double local;
        double place;
        ClockOffset greenwich;
        // Hours and minutes are added with their own signs, so {-1, 30} means -60 + 30, half an
        // hour behind.
        ClockOffset offset;
    } cases[] = {
        // 5.5 east: Greenwich -5:30; a place at +1 is (1 + 24 - 5 - 1) h 30 ahead.
        {"local half, place whole", 5.5, 1, {-5, -30}, {19, 30}},
        // -0:30 exactly: both bytes negative, not -29 minutes.
        {"local half an hour east", 0.5, 0, {0, -30}, {-1, 30}},
        // The same whole hour: the place is half an hour behind.
        {"local half, place on its whole hour", 5.5, 5, {-5, -30}, {-1, 30}},
        {"place half, local whole", 16, 5.5, {8, 0}, {13, 30}},
        {"place half, local whole, place later", 1, 5.5, {23, 0}, {4, 30}},
        {"both half", 5.5, 9.5, {-5, -30}, {4, 0}},
        {"both half, place behind", 9.5, 5.5, {-9, -30}, {20, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The case's place goes first and the other four are fillers. Clock 0 is Greenwich, so the
        // place is found at index 1.
        const auto clocks = DisplayOffsets(Values(c.local, {c.place, 0, 0, 0, 0}));
        EXPECT_EQ(clocks[0], c.greenwich);
        EXPECT_EQ(clocks[1], c.offset);
        // What the display adds to the local time must be the true difference.
        const double shown = c.offset.hours + c.offset.minutes / 60.0;
        // The pair shown may be a whole day more than the true difference, which a clock face does
        // not reveal. With local 5.5 and place 1 the difference is -4.5 while {19, 30} is 19.5;
        // 19.5 - 24 gives -4.5 again.
        double wanted = c.place - c.local;
        if (wanted < -12) wanted += 24;
        if (shown > 12)
            EXPECT_DOUBLE_EQ(shown - 24, wanted);
        else
            EXPECT_DOUBLE_EQ(shown, wanted);
    }
}

// Fields are joined without a separator, so their width alone tells where the next one begins.
// 100.0 takes five characters and becomes 100 - 96 = 4; -10.0 also takes five and becomes 14,
// while -6.0 fits. Negative zero loses its sign.
TEST(WorldClockOffsets, StoredFieldsAreFourCharactersEach) {
    struct {
        double value;
        const char* field;
    } cases[] = {
        {1, "01.0"},
        {5.5, "05.5"},
        {19, "19.0"},
        {20.5, "20.5"},
        {0, "00.0"},
        {-0.0, "00.0"},
        {30, "30.0"},
        // Too wide for the field: kept within the day so the next field stays
        // put. A negative one that fits reads back as it was.
        {100, "04.0"},
        {-10, "14.0"},
        {-6, "-6.0"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        EXPECT_EQ(OffsetField(c.value), QString::fromLatin1(c.field));
    }
}

TEST(WorldClockOffsets, BothStoredFormsReadAlike) {
    for (const char* stored : {"00010009001900180016", "01.009.019.018.016.0"}) {
        SCOPED_TRACE(stored);
        Settings s;
        s.WorldOffsets = QString::fromLatin1(stored);
        const WorldClockValues v = ReadWorldClock(s);
        EXPECT_EQ(v.cityOffset, (std::array<double, kWorldPlaces>{1, 9, 19, 18, 16}));
        EXPECT_EQ(v.localOffset, 16);
        EXPECT_EQ(v.cityName[4], QStringLiteral("Los Angeles"));
    }
}

// For display, a stored value above 12 has 24 taken off: 20.5 becomes -3.5 and 16 becomes -8.
// Exactly 12 stays 12.
TEST(WorldClockOffsets, SetupShowsMinusTwelveToTwelveAndStoresFromZeroToTwentyFour) {
    EXPECT_EQ(SetupPlaceOffset(20.5), -3.5);
    EXPECT_EQ(SetupPlaceOffset(1), 1);
    EXPECT_EQ(SetupPlaceOffset(12), 12);
    EXPECT_EQ(SetupPlaceOffset(16), -8);
    // 7685 is 30 * 256 + 5, with the minutes in the high byte and the hours in the low one.
    EXPECT_EQ(SetupPlaceOffset(7685), 5.5);  // an old hours + 30 minutes value
    EXPECT_EQ(SetupLocalOffset(16), -8);
    EXPECT_EQ(SetupLocalOffset(5.5), 5.5);

    Settings s;
    WorldClockValues v = ReadWorldClock(s);
    // The boxes hand over plain text. -3.5 is stored as 20.5 and -6 as 18, and "abc", which holds
    // no number, becomes 0. The local offset goes into its own setting without padding.
    ApplySetup(v, {"Paris", "Tokyo", "St. John's", "Chicago", "Nowhere"},
               {"1", "9", "-3.5", "-6", "abc"}, "5.5");
    WriteWorldClock(v, s);
    EXPECT_EQ(s.WorldOffsets, QStringLiteral("01.009.020.518.000.0"));
    EXPECT_EQ(s.WorldHome, QStringLiteral("5.5"));
    EXPECT_EQ(s.WorldCity[2], QStringLiteral("St. John's"));
    // Completes the round trip: the stored 20.5 is shown again as the -3.5 that was typed.
    EXPECT_EQ(SetupOffsetText(SetupPlaceOffset(ReadWorldClock(s).cityOffset[2])),
              QStringLiteral("-3.5"));
}

class WorldClockTest : public ClocksFixture {
protected:
    // Runs before each test body, so an application exists by the time a window is built.
    WorldClockTest() { EnsureApplication(); }

    // Lists the packed offsets with Greenwich first and the five places after it, so that all six
    // are compared at once.
    static QList<qint16> Offsets(const WorldClockWindow& w) {
        QList<qint16> out;
        for (int i = 0; i < kWorldClocks; ++i) out << w.clock(i)->ZoneOffset();
        return out;
    }
    // Reads the file from disk on each call and skips one record length, so the bytes start at
    // record two. It shows what was saved, not what the context holds.
    BookRecord Record2() const {
        return BookRecord::FromBytes(TempDataDir::Read("VokaLst1.dat").mid(BookRecord::kSize));
    }
    // The book is closed again, so the saving tests start with none open. An ASSERT that fails
    // here leaves only this helper; the calling test goes on.
    void CreateBookOne() {
        BookFiles files(ctx);
        ASSERT_TRUE(files.OpenBook(1));
        ASSERT_TRUE(CreateSettingsRecords(ctx));
        files.CloseBook();
    }
};

TEST_F(WorldClockTest, WindowRunsSixClocksFromTheSettings) {
    ctx.Clock24h = true;
    SetNow(2026, 12, 21, 10, 0, 0);
    WorldClockWindow w(ctx, nullptr);
    w.Load();
    EXPECT_EQ(w.windowTitle(), QStringLiteral("World Clock"));
    // The minutes byte is zero for whole hours, so the packed numbers equal the hours.
    EXPECT_EQ(Offsets(w), (QList<qint16>{8, 9, 17, 3, 2, 0}));
    EXPECT_EQ(w.panel(0)->Caption(), QStringLiteral("London (GMT)"));
    EXPECT_EQ(w.panel(3)->Caption(), QStringLiteral("New York"));
    // Local 10:00 plus 8 hours is 18:00. The last place shares the local offset and shows 10:00
    // itself.
    EXPECT_EQ(w.clock(0)->DisplayedTime(), QTime(18, 0));
    EXPECT_EQ(w.clock(5)->DisplayedTime(), QTime(10, 0));
    EXPECT_TRUE(w.mode24Button()->isChecked());
    EXPECT_EQ(w.clock(2)->TimeMode(), 1);
    EXPECT_EQ(w.clock(2)->AM_PM_label(), 0);

    // Greenwich of a half-hour location: both bytes negative.
    ctx.settings.WorldHome = QStringLiteral("5.5");
    // Reset computes the offsets again from the settings changed just before.
    w.Reset();
    // E2 is -30 as a signed byte and FB is -5: minutes above, hours below. The cast is needed
    // because 0xE2FB is above the largest positive qint16.
    EXPECT_EQ(static_cast<quint16>(w.clock(0)->ZoneOffset()), 0xE2FB);
    EXPECT_EQ(w.clock(1)->ZoneOffset(), MakeZoneOffset(19, 30));
    // 10:00 plus 19:30 is 29:30, which passes midnight and shows as 05:30.
    EXPECT_EQ(w.clock(1)->DisplayedTime(), QTime(5, 30));
    // A place on the local whole hour is half an hour behind, not 31 minutes.
    ctx.settings.WorldOffsets = QStringLiteral("05.009.019.018.016.0");
    w.Reset();
    EXPECT_EQ(w.clock(1)->DisplayedTime(), QTime(9, 30));
}

TEST_F(WorldClockTest, SpinShiftsAllClocksAnHourAndResetRestoresThem) {
    ctx.settings.WorldHome = QStringLiteral("0.5");
    WorldClockWindow w(ctx, nullptr);
    w.Load();
    const QList<qint16> computed = Offsets(w);
    // The rest of the test depends on this start: no whole hours and -30 minutes, so that one
    // press changes the sign of the total.
    ASSERT_EQ(computed[0], MakeZoneOffset(0, -30));

    w.spin()->upButton()->click();
    for (int i = 0; i < kWorldClocks; ++i) {
        // The bytes are compared apart because a plain +1 on the packed number would carry: {-1,
        // 30} is 0x1EFF, and one more is 0x1F00, which reads as 0 hours and 31 minutes.
        EXPECT_EQ(ZoneOffsetHours(w.clock(i)->ZoneOffset()), ZoneOffsetHours(computed[i]) + 1);
        EXPECT_EQ(ZoneOffsetMinutes(w.clock(i)->ZoneOffset()), ZoneOffsetMinutes(computed[i]));
    }
    // -0:30 moved an hour on is +0:30, not +0:29.
    SetNow(2026, 12, 21, 10, 0, 0);
    EXPECT_EQ(w.clock(0)->DisplayedTime(), QTime(10, 30));
    // The first press returns to -0:30 and the second gives -1:30, so 10:00 is shown as 08:30.
    w.spin()->downButton()->click();
    w.spin()->downButton()->click();
    EXPECT_EQ(w.clock(0)->DisplayedTime(), QTime(8, 30));

    w.resetButton()->click();
    EXPECT_EQ(Offsets(w), computed);
    EXPECT_EQ(ctx.settings.WorldHome, QStringLiteral("0.5"));  // nothing stored
}

// The time format flag picks the mode at loading, and a button then changes all six clocks
// together. TimeMode and AM_PM_label move in opposite directions: 1 and 0 for 24 hours, 0 and 1
// for 12.
TEST_F(WorldClockTest, ModeButtonsSwitchAllSixAndTheStartFollowsTheTimeFormat) {
    ctx.Clock24h = false;
    WorldClockWindow w(ctx, nullptr);
    w.Load();
    EXPECT_TRUE(w.mode12Button()->isChecked());
    for (int i = 0; i < kWorldClocks; ++i) {
        EXPECT_EQ(w.clock(i)->TimeMode(), 0);
        EXPECT_EQ(w.clock(i)->AM_PM_label(), 1);
    }
    w.mode24Button()->click();
    for (int i = 0; i < kWorldClocks; ++i) {
        EXPECT_EQ(w.clock(i)->TimeMode(), 1);
        EXPECT_EQ(w.clock(i)->AM_PM_label(), 0);
    }
}

TEST_F(WorldClockTest, SetupShowsOffsetsAroundZeroAndKeepsTheSetValuesInMemory) {
    ctx.settings.WorldOffsets = QStringLiteral("01.009.020.518.016.0");
    WorldClockSetupWindow w(ctx, nullptr);
    w.Prepare(3);
    EXPECT_EQ(w.windowTitle(), QStringLiteral("World Clock Setup"));
    QStringList shown;
    // Rows count from 1 because row 0 is Greenwich, while WorldCity counts from 0; name box 1
    // belongs to WorldCity[0].
    for (int row = 1; row <= kWorldPlaces; ++row) shown << w.offsetBox(row)->text();
    EXPECT_EQ(shown, QStringList({"1", "9", "-3.5", "-6", "-8"}));
    EXPECT_EQ(w.localBox()->text(), QStringLiteral("-8"));
    EXPECT_EQ(w.nameBox(2)->text(), QStringLiteral("Tokyo"));
    EXPECT_EQ(w.focusWidget(), w.nameBox(3));

    w.nameBox(1)->setText(QStringLiteral("Delhi"));
    w.offsetBox(1)->setText(QStringLiteral("5.5"));
    w.localBox()->setText(QStringLiteral("-5"));
    w.setButton()->click();
    EXPECT_EQ(w.result(), QDialog::Accepted);
    EXPECT_EQ(ctx.settings.WorldCity[0], QStringLiteral("Delhi"));
    // Only the first field changed. The third was shown as -3.5 and went back as 20.5, so an
    // untouched row survives the trip through its box.
    EXPECT_EQ(ctx.settings.WorldOffsets, QStringLiteral("05.509.020.518.016.0"));
    // -5 is stored as 24 - 5 = 19.
    EXPECT_EQ(ctx.settings.WorldHome, QStringLiteral("19"));
}

TEST_F(WorldClockTest, SetupGreenwichRowOnlyBeepsAndCancelChangesNothing) {
    WorldClockSetupWindow w(ctx, nullptr);
    w.Prepare(0);
    // Row 0 asks for Greenwich, whose boxes take no typing, so the focus goes to the first place
    // instead.
    EXPECT_EQ(w.focusWidget(), w.nameBox(1));
    QKeyEvent key(QEvent::KeyPress, Qt::Key_X, Qt::NoModifier, QStringLiteral("x"));
    // sendEvent delivers the key straight to the box and returns when it is handled, so the box
    // needs no focus and the beeps can be counted at once.
    QApplication::sendEvent(w.greenwichNameBox(), &key);
    QApplication::sendEvent(w.greenwichOffsetBox(), &key);
    EXPECT_EQ(prompter.beeps, 2);
    EXPECT_EQ(w.greenwichNameBox()->text(), QStringLiteral("London (G.M.T.)"));

    // A copy and not a reference, so it keeps the old values whatever the window does to the
    // context.
    const Settings before = ctx.settings;
    w.offsetBox(1)->setText(QStringLiteral("3"));
    w.cancelButton()->click();
    EXPECT_EQ(ctx.settings.WorldOffsets, before.WorldOffsets);
}

TEST_F(WorldClockTest, RecordTwoGetsOnlyTheClockFields) {
    CreateBookOne();
    // A setting outside the clock is changed too. The save must not carry it along, so the
    // record's Name still has to be the text it was created with.
    ctx.settings.LogTitle[0] = QStringLiteral("Not stored by the clock");
    ctx.settings.WorldHome = QStringLiteral("5.5");
    ctx.settings.WorldCity[1] = QStringLiteral("Ulaanbaatar City");  // 16 characters
    ctx.settings.WorldOffsets = QStringLiteral("01.008.019.018.016.0");
    ASSERT_TRUE(SaveWorldClockRecord(ctx));

    const BookRecord r = Record2();
    EXPECT_EQ(r.RecNo, 2);
    EXPECT_EQ(r.PhoneLabel[0].trimmed(), QStringLiteral("5.5"));
    // Compared untrimmed: the field holds twelve characters, eleven letters and the space. Label 0
    // is the local offset, so city index 1 is label 2.
    EXPECT_EQ(r.PhoneLabel[2], QStringLiteral("Ulaanbaatar "));
    EXPECT_EQ(r.BbsUserId[0].trimmed(), QStringLiteral("01.008.019.018.016.0"));
    EXPECT_EQ(r.Name.trimmed(), QStringLiteral("Telephone Log for Book 1"));
    // The save leaves no book open, which is the state it started from.
    EXPECT_EQ(ctx.book.OpenBookNo, 0);
}

TEST_F(WorldClockTest, ANameTypedIntoTheSetupStopsAtTwelveCharactersAndSaysSo) {
    WorldClockSetupWindow w(ctx, nullptr);
    w.Prepare(1);
    // Emptied first, so that the name already in the box does not count towards the limit.
    w.nameBox(1)->clear();
    // Sixteen keys arrive one by one. Twelve fill the box and the remaining four are each refused
    // with a message; as the box stays at twelve, each message counts 13.
    for (QChar c : QStringLiteral("Ulaanbaatar City")) {
        QKeyEvent key(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(c));
        QApplication::sendEvent(w.nameBox(1), &key);
    }
    EXPECT_EQ(w.nameBox(1)->text(), QStringLiteral("Ulaanbaatar "));
    // Once, when the thirteenth character came; the rest found the box full.
    EXPECT_EQ(prompter.Texts(),
              QStringList(4, QStringLiteral(" 13 characters entered.\rmax =  12")));
    EXPECT_FALSE(w.nameBox(1)->toolTip().isEmpty());
    w.setButton()->click();
    EXPECT_EQ(ctx.settings.WorldCity[0], QStringLiteral("Ulaanbaatar "));
}

TEST_F(WorldClockTest, StoredPlacesReadBackAsSetAndLostCharactersAreNamed) {
    CreateBookOne();
    WorldClockValues values = ReadWorldClock(ctx.settings);
    std::array<QString, kWorldPlaces> names = values.cityName;
    std::array<QString, kWorldPlaces> offsets;
    // The offsets go back in their stored field form, so ApplySetup leaves them as they were and
    // only the names and the local offset change.
    for (int i = 0; i < kWorldPlaces; ++i) offsets[i] = OffsetField(values.cityOffset[i]);
    names[1] = QString::fromUtf8("\u6771\u4EAC");    // Tokyo in its own script
    names[2] = QStringLiteral("New York City, NY");  // more than a field holds
    ApplySetup(values, names, offsets, QStringLiteral("-3.14159265358979"));
    WriteWorldClock(values, ctx.settings);
    ASSERT_TRUE(SaveWorldClockRecord(ctx));
    // Only the name that lost characters is reported, with places counted from 1, so index 1 is
    // Location 2. The name cut to twelve characters brings no message.
    EXPECT_EQ(prompter.Texts(),
              QStringList{QStringLiteral("Some characters of Location 2 cannot be stored and "
                                         "were saved as \"?\".")});
    const BookRecord r = Record2();
    EXPECT_EQ(r.PhoneLabel[2].trimmed(), QStringLiteral("??"));
    EXPECT_EQ(r.PhoneLabel[3], QStringLiteral("New York Cit"));
    // The local offset fits its field, so the next start reads what was set.
    EXPECT_EQ(r.PhoneLabel[0].trimmed(), ctx.settings.WorldHome);
    // 24 - 3.14159265358979 is about 20.8584073464, more digits than the field holds, so the
    // comparison allows for the dropped tail.
    EXPECT_NEAR(LeadingNumber(r.PhoneLabel[0]), 24 - 3.14159265358979, 1e-8);
}

TEST_F(WorldClockTest, ClickOnAPlaceOpensTheSetupAndShowsTheNewValues) {
    CreateBookOne();
    MainWindow main(ctx);
    ClocksController clocks(ctx, main, launcher);
    clocks.OpenWorldClock();
    WorldClockWindow* w = clocks.worldClockWindow();
    ASSERT_NE(w, nullptr);
    ASSERT_TRUE(w->isVisible());

    bool sawSetup = false;
    // The setup window is modal and runs inside the Clicked call below, so the test can reach it
    // only through a callback queued beforehand. The timer fires within the window's own event
    // loop; without it that call would wait for input that never comes.
    QTimer::singleShot(0, [&] {
        auto* setup = qobject_cast<WorldClockSetupWindow*>(QApplication::activeModalWidget());
        ASSERT_NE(setup, nullptr);
        // A failed ASSERT leaves only the lambda, so this flag tells the test body that the setup
        // window was really found.
        sawSetup = true;
        EXPECT_FALSE(w->isVisible());
        EXPECT_EQ(setup->focusWidget(), setup->nameBox(2));
        setup->nameBox(2)->setText(QStringLiteral("Seoul"));
        setup->setButton()->click();
    });
    w->panel(2)->Clicked();
    EXPECT_TRUE(sawSetup);
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(w->panel(2)->Caption(), QStringLiteral("Seoul"));
    EXPECT_EQ(Record2().PhoneLabel[2].trimmed(), QStringLiteral("Seoul"));

    // With the Options window in between, that window stores the record.
    int askedRow = -1;
    // Once a route is set, a click calls it with the row instead of opening the setup window, so
    // no timer is needed here. Returning true reports a change, and the captions are then read
    // again.
    clocks.SetOptionsRoute([&](int row) {
        askedRow = row;
        ctx.settings.WorldCity[4] = QStringLiteral("Denver");
        return true;
    });
    w->panel(5)->Clicked();
    EXPECT_EQ(askedRow, 5);
    EXPECT_EQ(w->panel(5)->Caption(), QStringLiteral("Denver"));
    EXPECT_TRUE(w->isVisible());
    w->close();
}

TEST_F(WorldClockTest, APlaceIsReachedAndPressedFromTheKeyboard) {
    CreateBookOne();
    MainWindow main(ctx);
    ClocksController clocks(ctx, main, launcher);
    clocks.OpenWorldClock();
    WorldClockWindow* w = clocks.worldClockWindow();
    ASSERT_NE(w, nullptr);
    std::vector<int> asked;
    // Only records the row and returns false, so each press can be counted without a window that
    // would block the test.
    clocks.SetOptionsRoute([&](int row) {
        asked.push_back(row);
        return false;
    });
    Panel3D* place = w->panel(3);
    // The focus policy is a set of bits, so the test masks out the one that lets the Tab key reach
    // the panel.
    EXPECT_TRUE(place->focusPolicy() & Qt::TabFocus);
    place->setFocus();
    // Space and Return must each press once, as on an ordinary button, which gives the two entries
    // of row 3 below.
    for (Qt::Key key : {Qt::Key_Space, Qt::Key_Return}) {
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
        QApplication::sendEvent(place, &press);
    }
    EXPECT_EQ(asked, (std::vector<int>{3, 3}));

    // A screen reader sees a button named after the place that it can press.
    QAccessibleInterface* seen = QAccessible::queryAccessibleInterface(place);
    ASSERT_NE(seen, nullptr);
    EXPECT_EQ(seen->role(), QAccessible::Button);
    EXPECT_EQ(seen->text(QAccessible::Name), QStringLiteral("New York"));
    ASSERT_NE(seen->actionInterface(), nullptr);
    // The accessible action has to end in the same route as the keys, so the count goes from two
    // to three.
    seen->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    EXPECT_EQ(asked.size(), 3u);
    w->close();
}

}  // namespace
