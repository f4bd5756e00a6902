/*
 * Checks how calling cards are read from and saved to Vokari.ini, how one becomes active, and how
 * its numbers shape the dial command. A scripted card window stands in for the user, and the
 * outcome is read from the shared context, the ini file and the prompter's record. The first
 * fixture drives the card code alone. The second adds a modem on a pseudo-terminal and a dialer
 * over the same context, so a card chosen through the window can be followed to the bytes sent.
 * Each test sets up its file or card list first, then triggers the load, click or choice.
 */
#include "dialer/callingcards.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <functional>

#include "base/inisettings.h"
#include "contextfixture.h"
#include "dialer/dialsequence.h"
#include "dialer/modemlink.h"
#include "dialer/speeddial.h"
#include "platform/codec.h"
#include "platform/serialcomport.h"
#include "ptymodem.h"

namespace {

// Compared as whole texts with what the prompter recorded, so a change of wording in the card code
// fails these tests.
const QString kBlank = QStringLiteral("You selected a blank entry");
const QString kWriteFailed = QStringLiteral("Unable to write CreditCard Data to file");

// The card window: Fill records what it opened with; Exec runs the script
// standing for the user, which presses OK through `choose` or cancels.
class ScriptedCardView : public CardWindowView {
public:
    // Runs before Exec and leaves everything Exec needs: a copy of the list, the callback behind
    // OK, and the busy depth at this moment for comparison with the depth once the window is open.
    void Fill(const CardList& l, std::function<bool(const CardList&)> c) override {
        list = l;
        choose = std::move(c);
        busyWhileFilled = prompter->busyDepth;
    }
    // The script's result is the window's result: true for a choice that was accepted, false for
    // cancel. Without a script the window counts as cancelled, so a test that expects no window
    // needs none.
    bool Exec() override {
        ++shown;
        busyWhileOpen = prompter->busyDepth;
        return script ? script(list, choose) : false;
    }

    // Must be set before Fill or Exec, which both read through it; CardsTest::SetUp does so.
    ScriptedPrompter* prompter = nullptr;
    std::function<bool(CardList&, const std::function<bool(const CardList&)>&)> script;
    std::function<bool(const CardList&)> choose;
    // The view's own copy. A script may edit it freely, but the card code sees the edits just when
    // they are passed to `choose`.
    CardList list;
    int shown = 0;
    // Starts at -1, which differs from the depths 0 and 1 the tests expect, so a Fill or Exec that
    // did not run shows up as a failure.
    int busyWhileFilled = -1;
    int busyWhileOpen = -1;
};

// Reads the texts as Latin-1, so characters beyond that set have to be built with fromUtf8
// instead, as the test on lost characters does.
CardEntry Card(const char* name, const char* o1, const char* n1, const char* o2, const char* n2) {
    return {QString::fromLatin1(name), QString::fromLatin1(o1), QString::fromLatin1(n1),
            QString::fromLatin1(o2), QString::fromLatin1(n2)};
}

// Holds one CallingCards object wired to the scripted window. Its password callback reads
// `passwordCancelled` at the moment it is called, so a test can change the answer between two
// clicks.
class CardsTest : public ContextFixture {
protected:
    void SetUp() override {
        view.prompter = &prompter;
        ctx.onFocusNumber = [this] { ++numberFocused; };
    }
    // Puts the bytes in the file as they stand, so a test controls line ends, key order and stray
    // blanks. Ini() goes the other way and decodes the whole file for text searches.
    static void WriteIni(const char* text) { TempDataDir::Write("Vokari.ini", QByteArray(text)); }
    static QString Ini() { return Ansi::Decode(TempDataDir::Read("Vokari.ini")); }
    std::optional<QString> Key(const QString& key) const {
        return ctx.ini.Lookup(u"CallingCard", key, 64);
    }
    // Ticks the box; the window answers OK with `list` as edited.
    void TickAndChoose(const CardList& list) {
        // Captures the list by value because the script stays in the view after this call. It
        // ignores the list the window was filled with and answers with its own.
        view.script = [list](CardList&, const std::function<bool(const CardList&)>& choose) {
            return choose(list);
        };
        cards.CardCheckBoxClicked(true);
    }

    // Declared before `cards`, which is constructed with it; members are initialised in the order
    // of their declaration.
    ScriptedCardView view;
    bool passwordCancelled = false;
    int passwordAsked = 0;
    CallingCards cards{ctx, view, [this] {
                           ++passwordAsked;
                           // True means the password question was cancelled, and the tests then
                           // expect the window to stay closed.
                           return passwordCancelled;
                       }};
    int numberFocused = 0;
};

TEST_F(CardsTest, LoadingReadsTheStoredCardsAndTheActiveOne) {
    // Box counts rows from one while `selected` counts from zero, so Box=2 selects rows[1], the
    // Work card. The blanks around Home are there to be dropped on reading.
    WriteIni(
        "[CallingCard]\r\nnCards=2\r\nName1=  Home  \r\nOrder1(1)=1\r\nNumber1(1)=1800,,\r\n"
        "Order2(1)=2\r\nNumber2(1)=4321\r\nName2=Work\r\nOrder1(2)=2\r\n"
        "Number1(2)=,,99\r\nOrder2(2)=x\r\nNumber2(2)=\r\nActive=-1\r\nBox=2\r\n"
        "Name3=Stale\r\n");
    const CardList list = LoadCards(ctx);
    EXPECT_EQ(list.rows[0].cardName, QStringLiteral("Home"));
    EXPECT_EQ(list.rows[0].number1, QStringLiteral("1800,,"));
    EXPECT_EQ(list.rows[1].order1, QStringLiteral("2"));
    EXPECT_EQ(list.rows[2].cardName, QString());  // only the counted cards are read
    EXPECT_EQ(list.selected, 1);
    const ActiveCard& a = ctx.call.activeCard;
    EXPECT_TRUE(a.cardActive);
    EXPECT_EQ(a.order1, 2);
    EXPECT_EQ(a.number1, QStringLiteral(",,99"));
    EXPECT_EQ(a.order2, 0);  // not a number
    EXPECT_EQ(ctx.main.cardBoxCaption, QStringLiteral("Work"));
}

TEST_F(CardsTest, TheSelectedRowFallsBackToRowOneAndAnEmptyRowIsNeverActive) {
    struct Case {
        const char* name;
        const char* tail;  // after two stored cards
        int selected;
        bool active;
    };
    // Box values 1 to 5 name a row. Missing, 0 and 6 fall outside and give index 0, the Home card.
    // Box=4 is in range and gives index 3, but with two stored cards that row is empty, so no card
    // becomes active in spite of Active=-1.
    const Case cases[] = {
        {"Box missing", "Active=-1\r\n", 0, true},
        {"Box 0", "Active=-1\r\nBox=0\r\n", 0, true},
        {"Box 6", "Active=-1\r\nBox=6\r\n", 0, true},
        {"Box 2 not active", "Active=0\r\nBox=2\r\n", 1, false},
        {"Box on an empty row", "Active=-1\r\nBox=4\r\n", 3, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Starts from an active card with an old number, so an inactive result must come from the
        // load itself and not from a default left over from construction.
        ctx.call.activeCard = ActiveCard{true, 1, QStringLiteral("old"), 0, {}};
        ctx.main.cardBoxCaption = QStringLiteral("Calling Card");
        WriteIni((QByteArray("[CallingCard]\r\nnCards=2\r\nName1=Home\r\nOrder1(1)=1\r\n"
                             "Number1(1)=111\r\nName2=Work\r\nOrder1(2)=1\r\nNumber1(2)=222\r\n") +
                  c.tail)
                     .constData());
        const CardList list = LoadCards(ctx);
        EXPECT_EQ(list.selected, c.selected);
        EXPECT_EQ(ctx.call.activeCard.cardActive, c.active);
        if (c.active) {
            EXPECT_EQ(ctx.call.activeCard.number1, QStringLiteral("111"));
            EXPECT_EQ(ctx.main.cardBoxCaption, QStringLiteral("Home"));
        } else {
            // The load leaves the caption as it was set above when no card becomes active.
            EXPECT_EQ(ctx.main.cardBoxCaption, QStringLiteral("Calling Card"));
        }
    }
}

TEST_F(CardsTest, WithoutCardsTheRowsStayEmptyAndNothingElseIsRead) {
    // Three ways to have no cards: an empty file, a count of zero with leftover keys behind it,
    // and a count that stands in another section. In the second, neither Name1 nor Active=-1 may
    // have an effect.
    for (const char* ini : {"", "[CallingCard]\r\nnCards=0\r\nName1=Home\r\nActive=-1\r\n",
                            "[Other]\r\nnCards=3\r\n"}) {
        SCOPED_TRACE(ini);
        WriteIni(ini);
        const CardList list = LoadCards(ctx);
        for (const CardEntry& row : list.rows) EXPECT_EQ(row.cardName, QString());
        EXPECT_EQ(list.selected, 0);
        EXPECT_FALSE(ctx.call.activeCard.cardActive);
    }
}

TEST_F(CardsTest, MoreThanFiveCardsAndLongValuesAreCut) {
    QByteArray ini = "[CallingCard]\r\nnCards=9\r\n";
    // Nine cards are written and counted, yet the list has five rows, so C5 must land in the last
    // one, rows[4].
    for (int i = 1; i <= 9; ++i)
        ini += "Name" + QByteArray::number(i) + "=C" + QByteArray::number(i) + "\r\n";
    // Eighty digits go in and 63 come back, the same limit that CheckCardText applies to typed
    // text.
    ini += "Number2(5)=" + QByteArray(80, '7') + "\r\n";
    TempDataDir::Write("Vokari.ini", ini);
    const CardList list = LoadCards(ctx);
    EXPECT_EQ(list.rows[4].cardName, QStringLiteral("C5"));
    EXPECT_EQ(list.rows[4].number2, QString(63, u'7'));
}

TEST_F(CardsTest, OkSavesTheCardsBeforeTheFirstEmptyRowAndTheSelectedRow) {
    WriteIni("[CallingCard]\r\nnCards=5\r\nName5=Old\r\nNumber2(5)=99998888\r\n");
    CardList list;
    list.rows[0] = Card("Home", "1", "1800555,,", "2", "12345");
    list.rows[1] = Card("Work", "2", ",,777", "", "");
    list.rows[3] = Card("Travel", "1", "1888", "3", ",,4444");  // behind the empty row 3
    // Zero-based index 3 is the Travel row, which is stored as Box=4.
    list.selected = 3;
    EXPECT_TRUE(cards.ChooseCard(list));

    // Counting stops at the empty rows[2], so Home and Work make two, although Travel stands
    // behind them.
    EXPECT_EQ(Key("nCards"), QStringLiteral("2"));
    EXPECT_EQ(Key("Box"), QStringLiteral("4"));
    const QString ini = Ini();
    // One unbroken block is searched for, which pins the order of the keys and shows that Work's
    // empty second order and number are still written as keys with no value.
    EXPECT_TRUE(ini.contains(QStringLiteral(
        "Name1=Home\r\nOrder1(1)=1\r\nNumber1(1)=1800555,,\r\nOrder2(1)=2\r\nNumber2(1)=12345\r\n"
        "Name2=Work\r\nOrder1(2)=2\r\nNumber1(2)=,,777\r\nOrder2(2)=\r\nNumber2(2)=\r\n")))
        << ini.toStdString();
    EXPECT_FALSE(ini.contains(QStringLiteral("Travel")));
    EXPECT_FALSE(ini.contains(QStringLiteral("1888")));
    // A card that is no longer counted leaves no number behind.
    EXPECT_FALSE(ini.contains(QStringLiteral("99998888")));
    // The chosen card is the one dialled until the next start.
    EXPECT_EQ(ctx.main.cardBoxCaption, QStringLiteral("Travel"));
    // Checked before the list is read back, because LoadCards replaces the active card in the
    // context.
    EXPECT_EQ(ctx.call.activeCard.order2, 3);
    EXPECT_EQ(ctx.call.activeCard.number2, QStringLiteral(",,4444"));
    // Read back: the two counted cards.
    const CardList again = LoadCards(ctx);
    EXPECT_EQ(again.rows[1].number1, QStringLiteral(",,777"));
    // Travel lives on in the session after OK but not in the file: Box still says 4, and the row
    // it names comes back empty.
    EXPECT_EQ(again.rows[3].cardName, QString());
    EXPECT_TRUE(prompter.shown.empty());
}

TEST_F(CardsTest, CardFieldsHoldWhatReadsBackAndLostCharactersAreNamed) {
    // A text of exactly the limit yields no result, meaning it may stay. One character more yields
    // the first 63, along with a beep and a message.
    EXPECT_FALSE(CheckCardText(QString(kCardValueLength, u'7'), prompter));
    EXPECT_EQ(CheckCardText(QString(kCardValueLength + 1, u'7'), prompter),
              QString(kCardValueLength, u'7'));
    EXPECT_EQ(prompter.beeps, 1);
    CardList list;
    list.rows[0] = {QString::fromUtf8("Karta \u0141"), QStringLiteral("1"), QStringLiteral("1800"),
                    QString(), QString()};
    list.rows[1] = {QStringLiteral("Work"), QStringLiteral("2"), QStringLiteral(",,777"),
                    QStringLiteral("3"), QString::fromUtf8("\u2460\u2461")};
    list.selected = 1;
    EXPECT_TRUE(cards.ChooseCard(list));
    // The first message belongs to the length check above. Saving adds a single one that names
    // both damaged fields, numbering rows from one.
    EXPECT_EQ(prompter.Texts(),
              (QStringList{QStringLiteral(" 64 characters entered.\rmax =  63"),
                           QStringLiteral("Some characters of Card Name 1 and Second number 2 "
                                          "cannot be stored and were saved as \"?\".")}));
    EXPECT_EQ(Key("Name1"), QStringLiteral("Karta ?"));
    EXPECT_EQ(Key("Number2(2)"), QStringLiteral("??"));
    EXPECT_EQ(Key("Box"), QStringLiteral("2"));
}

TEST_F(CardsTest, ABlankSelectionKeepsTheWindowOpenAndWritesNothing) {
    CardList list;
    list.rows[0] = Card("Home", "1", "1800", "", "");
    // Index 1 is a row without a card and -1 is no row at all; both must be refused alike.
    for (int selected : {1, -1}) {
        SCOPED_TRACE(selected);
        list.selected = selected;
        // Emptied on each pass, so the comparison below sees the message of this pass alone.
        prompter.shown.clear();
        EXPECT_FALSE(cards.ChooseCard(list));
        EXPECT_EQ(prompter.Texts(), QStringList{kBlank});
        // No file existed beforehand, so its absence proves that the refusal comes before any
        // write.
        EXPECT_FALSE(TempDataDir::Exists("Vokari.ini"));
    }
}

TEST_F(CardsTest, AFirstRowLeftEmptySavesNothingButTheChoiceStillCounts) {
    WriteIni("[CallingCard]\r\nnCards=1\r\nName1=Home\r\nBox=1\r\n");
    // Kept as bytes, so the comparison after OK would also notice a changed Box or a rewritten but
    // equal-looking file.
    const QByteArray before = TempDataDir::Read("Vokari.ini");
    CardList list;
    // With rows[0] empty there are zero cards before the first gap. Nothing is saved, not even the
    // selection, while Work still becomes the card for this session.
    list.rows[1] = Card("Work", "1", "1800", "", "");
    list.selected = 1;
    EXPECT_TRUE(cards.ChooseCard(list));
    EXPECT_EQ(TempDataDir::Read("Vokari.ini"), before);
    EXPECT_EQ(ctx.main.cardBoxCaption, QStringLiteral("Work"));
    EXPECT_EQ(ctx.call.activeCard.number1, QStringLiteral("1800"));
}

TEST_F(CardsTest, AnUnwritableFileIsReportedOnceAndTheCardIsStillChosen) {
    // A directory under the ini file's name makes opening it for writing fail, whoever runs the
    // tests.
    QDir().mkdir(QStringLiteral("Vokari.ini"));
    CardList list;
    list.rows[0] = Card("Home", "1", "1800", "", "");
    EXPECT_TRUE(cards.ChooseCard(list));
    // Saving involves many keys, yet the user is to see one message and not one for each key.
    EXPECT_EQ(prompter.Texts(), QStringList{kWriteFailed});
    EXPECT_EQ(ctx.main.cardBoxCaption, QStringLiteral("Home"));
}

TEST_F(CardsTest, TickingTheBoxOpensTheWindowWithTheStoredCards) {
    WriteIni(
        "[CallingCard]\r\nnCards=1\r\nName1=Home\r\nOrder1(1)=1\r\nNumber1(1)=1800\r\n"
        "Active=0\r\nBox=1\r\n");
    // Edits the view's copy and hands it back through `choose`, the way a user would change a
    // number and press OK. The new number must then reach both the active card and the file.
    view.script = [](CardList& list, const std::function<bool(const CardList&)>& choose) {
        EXPECT_EQ(list.rows[0].cardName, QStringLiteral("Home"));
        list.rows[0].number1 = QStringLiteral("1800,,");
        return choose(list);
    };
    cards.CardCheckBoxClicked(true);
    EXPECT_EQ(view.shown, 1);
    // The busy state covers reading the cards and filling the window. It has to end before Exec,
    // as the user works in the open window, and the depth must be back at 0 afterwards.
    EXPECT_EQ(view.busyWhileFilled, 1);
    EXPECT_EQ(view.busyWhileOpen, 0);
    EXPECT_EQ(prompter.busyDepth, 0);
    EXPECT_EQ(passwordAsked, 1);
    EXPECT_TRUE(ctx.main.cardBoxChecked);
    EXPECT_TRUE(ctx.main.cardActiveVisible);
    EXPECT_EQ(ctx.main.cardBoxCaption, QStringLiteral("Home"));
    EXPECT_TRUE(ctx.call.activeCard.cardActive);
    EXPECT_EQ(ctx.call.activeCard.number1, QStringLiteral("1800,,"));
    // The file began with Active=0; a ticked box is stored as -1.
    EXPECT_EQ(Key("Active"), QStringLiteral("-1"));
    EXPECT_EQ(Key("Number1(1)"), QStringLiteral("1800,,"));
    EXPECT_EQ(numberFocused, 1);
}

TEST_F(CardsTest, AWrongPasswordACancelledWindowOrUntickingLeavesNoCardActive) {
    struct Case {
        const char* name;
        bool checked;
        bool passwordCancelled;
        int windowShown;
    };
    const Case cases[] = {{"wrong password", true, true, 0},
                          {"window cancelled", true, false, 1},
                          {"unticked", false, false, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WriteIni(
            "[CallingCard]\r\nnCards=1\r\nName1=Home\r\nOrder1(1)=1\r\nNumber1(1)=1800\r\n"
            "Active=-1\r\nBox=1\r\n");
        // Every pass starts with an active card, so each of the three ways must clear it actively.
        ctx.call.activeCard = ActiveCard{true, 1, QStringLiteral("1800"), 0, {}};
        // Puts the box in the state before the click: ticked when the case unticks it, unticked
        // when the case ticks it.
        ctx.main.cardBoxChecked = ctx.main.cardActiveVisible = !c.checked;
        ctx.main.cardBoxCaption = QStringLiteral("Home");
        passwordCancelled = c.passwordCancelled;
        // The fixture lives through the whole loop, so the count is reset to make `windowShown`
        // hold for one pass.
        view.shown = 0;
        view.script = [](CardList&, const std::function<bool(const CardList&)>&) { return false; };
        cards.CardCheckBoxClicked(c.checked);
        // Zero after a cancelled password shows that the password is asked before the window
        // opens.
        EXPECT_EQ(view.shown, c.windowShown);
        EXPECT_FALSE(ctx.main.cardBoxChecked);
        EXPECT_FALSE(ctx.main.cardActiveVisible);
        EXPECT_EQ(ctx.main.cardBoxCaption, QStringLiteral("Calling Card"));
        EXPECT_FALSE(ctx.call.activeCard.cardActive);
        EXPECT_EQ(Key("Active"), QStringLiteral("0"));
        EXPECT_EQ(Key("Number1(1)"), QStringLiteral("1800"));  // the cards stay stored
    }
}

TEST_F(CardsTest, StartUpTicksTheBoxOfAnActiveCardWithoutOpeningTheWindow) {
    WriteIni(
        "[CallingCard]\r\nnCards=1\r\nName1=Home\r\nOrder1(1)=1\r\nNumber1(1)=1800\r\n"
        "Active=-1\r\nBox=1\r\n");
    // A window whose box reports the change as a click must not open the chooser.
    ctx.onRefresh = [this] { cards.CardCheckBoxClicked(ctx.main.cardBoxChecked); };
    // If the load refreshes the window, the handler above re-enters CardCheckBoxClicked with the
    // box already ticked. That call must be taken as an echo, with no password and no window.
    cards.LoadCardsAtStart();
    EXPECT_EQ(view.shown, 0);
    EXPECT_EQ(passwordAsked, 0);
    EXPECT_TRUE(ctx.main.cardBoxChecked);
    EXPECT_TRUE(ctx.main.cardActiveVisible);
    EXPECT_EQ(ctx.main.cardBoxCaption, QStringLiteral("Home"));
    EXPECT_TRUE(ctx.call.activeCard.cardActive);
    EXPECT_EQ(Key("Active"), QStringLiteral("-1"));
}

// The progress window of the dial: each showing reports the call as connected.
class ConnectingProgress : public DialProgress {
public:
    // Returns at once where a real modal window would wait, so DialKey comes back with the call
    // already connected and the test needs no event loop.
    void ShowModal() override {
        if (dialer) dialer->Connected();
    }
    void Close() override {}
    void SetResult(const QString&) override {}
    QString Result() const override { return QString(); }
    void SetStatus(const QString&) override {}
    void SetPrompt(const QString&) override {}
    void SetThirdLine(const QString&) override {}
    // Filled in by SetUp, because `progress` is built before the dialer that takes it as an
    // argument.
    Dialer* dialer = nullptr;
};

class CardDialTest : public CardsTest {
protected:
    // The base SetUp comes first, since it gives the card window its prompter. The assertions stop
    // a test early when there is no application object or no pseudo-terminal.
    void SetUp() override {
        CardsTest::SetUp();
        ASSERT_NE(QCoreApplication::instance(), nullptr);
        ASSERT_TRUE(modem.IsValid());
        // The port number installed here and PortName below must agree on 2, or the link would
        // look for another port than the one the test modem answers on.
        ASSERT_TRUE(modem.InstallAsPort(ctx.ini, 2));
        progress.dialer = &dialer;
        ctx.settings.NoModem = false;
        ctx.settings.PortName = QStringLiteral("COM2:");
        ctx.settings.Prefix = QStringLiteral("9");
        link.PrepareCommParams();
    }
    // The dial command the modem received for one call of `number`.
    QByteArray DialOf(const QString& number) {
        // The call before this one ends as connected with Dialing still set, so both flags are
        // cleared to let DialKey start a new call.
        ctx.call.Dialing = ctx.call.TimerRunning = false;
        ctx.main.nameText = QStringLiteral("Smith, Al");
        ctx.main.numberText = ctx.call.NumberText = number;
        dialer.DialKey();
        const QByteArray sent = modem.Drain();
        const qsizetype at = sent.indexOf("ATDT");
        // Cuts from ATDT through its carriage return. In "ATQ0X4V0E1M1L3\rATDT555-0123\r" the
        // command starts at 15 and its return is at 27, giving 27 - 15 + 1 = 13 characters.
        // Without a dial command the whole output is returned, so the failure shows what was sent.
        return at < 0 ? sent : sent.mid(at, sent.indexOf('\r', at) - at + 1);
    }

    // Declared in the order of use: the link is built on the port, and the dialer on the link and
    // the progress window.
    PtyModem modem;
    SerialComPort port;
    ModemLink link{ctx, port};
    ConnectingProgress progress;
    Dialer dialer{ctx, link, progress};
};

TEST_F(CardDialTest, TheChosenCardsNumbersGoAroundTheCalledNumberInTheirOrders) {
    struct Case {
        const char* order1;
        const char* order2;
        const char* sent;
    };
    // Orders are places in the dialled string, and the called number takes the place left free.
    // With 1 and 2 it comes last, with 1 and 3 in the middle, with 2 and 3 first. With 2 twice,
    // the first number takes place 2 and the second is not sent. An empty order leaves its number
    // out. The prefix "9," stays in front.
    const Case cases[] = {
        {"1", "2", "ATDT9,1800,,,,4321555-0100\r"}, {"1", "3", "ATDT9,1800,,555-0100,,4321\r"},
        {"2", "3", "ATDT9,555-01001800,,,,4321\r"}, {"2", "2", "ATDT9,555-01001800,,\r"},
        {"1", "", "ATDT9,1800,,555-0100\r"},        {"", "", "ATDT9,555-0100\r"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.order1) + "/" + c.order2);
        CardList list;
        list.rows[0] = Card("Card", c.order1, "1800,,", c.order2, ",,4321");
        TickAndChoose(list);
        ASSERT_TRUE(ctx.call.activeCard.cardActive);
        EXPECT_EQ(DialOf(QStringLiteral("555-0100")), QByteArray(c.sent));
    }
}

TEST_F(CardDialTest, UntickingTheBoxDialsWithoutTheCard) {
    CardList list;
    list.rows[0] = Card("Card", "1", "1800,,", "3", ",,4321");
    TickAndChoose(list);
    // Dialled once with the card, so the shorter command further down can be put down to the
    // unticked box.
    ASSERT_EQ(DialOf(QStringLiteral("5550100")), QByteArray("ATDT9,1800,,5550100,,4321\r"));
    cards.CardCheckBoxClicked(false);
    EXPECT_EQ(Key("Active"), QStringLiteral("0"));
    EXPECT_EQ(DialOf(QStringLiteral("5550100")), QByteArray("ATDT9,5550100\r"));
}

TEST_F(CardDialTest, ASpeedDialButtonDialsLikeTheDialKey) {
    // The number carries a blank on both sides, which must not reach the modem. The "2" is the log
    // that TargetLog is expected to hold.
    ctx.speed[13] = {QStringLiteral("Pizza"), QStringLiteral(" 555-0123 "), QStringLiteral("2"), 1};
    SpeedDial speed(
        ctx, [this] { dialer.DialKey(); }, nullptr);
    ctx.settings.Prefix.clear();
    speed.SpeedButtonClicked(13);
    // Compares the whole exchange and not just the dial command: setup, dialling, and the command
    // that follows it. The cleared prefix leaves no "9," in front of the number.
    EXPECT_EQ(modem.Drain(), QByteArray("ATQ0X4V0E1M1L3\rATDT555-0123\rATV1H0\r"));
    EXPECT_TRUE(ctx.call.Dialing);  // connected and timed
    EXPECT_EQ(ctx.main.nameText, QStringLiteral("Pizza"));
    EXPECT_EQ(ctx.call.TargetLog, 2);
    EXPECT_TRUE(ctx.call.LogThisCall);
}

}  // namespace
