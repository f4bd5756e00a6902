/*
 * Drives the real Qt windows of the speed dialers and calling cards: controls are looked up by
 * name, given key events and clicks, and the results are read from the screen, the shared context
 * and the ini file. A modal window blocks the code that opens it, so a test first hands its user
 * actions to WhileModal and then makes the call that opens the window. The fixture saves Pizza as
 * the first entry of dialer 1 and Taxi as the first of dialer 2. Control names count rows from 1,
 * ctx.speed counts from 0.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QTimer>
#include <functional>

#include "base/inisettings.h"
#include "contextfixture.h"
#include "dialer/callingcards.h"
#include "dialer/cardwindow.h"
#include "dialer/dialercontroller.h"
#include "dialer/modemlink.h"
#include "dialer/speeddialcontroller.h"
#include "dialer/speededitorwindow.h"
#include "mainwin/mainwindow.h"
#include "platform/serialcomport.h"
#include "platform/windowplacement.h"
#include "qtapp.h"

namespace {

// Matches the accessible name or the object name and takes the first hit of type T, so a label and
// a field may share a name. A miss fails the test and returns null; callers that use the result
// directly depend on the name being there.
template <typename T>
T* Find(const QWidget& window, const QString& accessibleName) {
    for (T* w : window.findChildren<T*>())
        if (w->accessibleName() == accessibleName || w->objectName() == accessibleName) return w;
    ADD_FAILURE() << "no control " << accessibleName.toStdString();
    return nullptr;
}

// Sends a key press without a release, straight to the widget. sendEvent returns after the event
// is handled, so the effect can be checked on the next line. The text is what a field would
// insert; the key code alone types nothing.
void Key(QWidget* w, int key, const QString& text = QString(),
         Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    QKeyEvent press(QEvent::KeyPress, key, modifiers, text);
    QApplication::sendEvent(w, &press);
}

// Focus and selection checks need an active window. The events are processed here so that showing
// and activation are finished before a test moves the focus.
void Activate(QWidget& window) {
    window.show();
    window.activateWindow();
    QApplication::setActiveWindow(&window);
    QApplication::processEvents();
}

// Runs `act` on the modal window once it is open; a window `act` leaves open
// fails the test and is closed, so the test cannot hang on it.
void WhileModal(std::function<void(QWidget&)> act) {
    // The timer cannot fire before an event loop runs, and the next one is that of the modal
    // window. WhileModal therefore has to be called before the window opens. Locals that the
    // action captures by reference stay valid as long as their test is waiting in that loop.
    QTimer::singleShot(0, [act = std::move(act)] {
        QWidget* w = QApplication::activeModalWidget();
        if (!w) {
            ADD_FAILURE() << "no modal window";
            return;
        }
        act(*w);
        if (w->isVisible()) {
            ADD_FAILURE() << "the window stayed open";
            w->close();
        }
    });
}

class WindowsTest : public ContextFixture {
protected:
    // The fixture has a QWidget member, which needs an application object at construction. SetUp
    // would be too late for that; the suite setup runs before the first fixture is built.
    static void SetUpTestSuite() { EnsureApplication(); }
    void SetUp() override {
        // The trailing blanks are deliberate: fields on screen show "Pizza", and a cancelled edit
        // must leave the stored form with its blanks.
        ctx.speed[0] = {QStringLiteral("Pizza   "), QStringLiteral("555-0123"), QStringLiteral("2"),
                        1};
        ctx.speed[12] = {QStringLiteral("Taxi"), QStringLiteral("555-0199"), {}, 0};
        ASSERT_TRUE(SaveIniSettings(ctx));
        // Supplies the geometry over which the windows are placed.
        anchor.setGeometry(200, 150, 400, 300);
    }

    QWidget anchor;
};

TEST_F(WindowsTest, TheSpeedEditorShowsItsDialerOverTheMainWindowKeptOnTheScreen) {
    SpeedEditor editor(ctx, 2);
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    struct Case {
        const char* name;
        int anchorX;
        int anchorWidth;
    };
    // The second anchor ends at -900 + 300 = -600, wholly left of a screen starting at 0. The
    // third begins 50 pixels before the right edge, so centring over it would push the window out.
    const Case cases[] = {{"centred", 200, 400},
                          {"past the left", -900, 300},
                          {"past the right", screen.right() - 50, 300}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        anchor.setGeometry(c.anchorX, 150, c.anchorWidth, 300);
        SpeedEditorWindow window(editor, &anchor);
        window.Fill(editor.Rows());
        EXPECT_EQ(window.windowTitle(), QStringLiteral("Speed Dialer 2"));
        EXPECT_EQ(Find<QLineEdit>(window, "Name 1")->text(), QStringLiteral("Taxi"));
        EXPECT_EQ(Find<QCheckBox>(window, "Job Code 12")->text(), QStringLiteral("12"));
        const QRect g = window.frameGeometry();
        // The vertical position depends on the anchor alone: 400 twips below its top edge,
        // converted to pixels for the screen.
        EXPECT_EQ(g.top(), 150 + TwipsToPixelsY(&anchor, 400));
        // With the first anchor, a window 300 wide would go to 200 + (400 - 300) / 2 = 250.
        const int centred = c.anchorX + (c.anchorWidth - g.width()) / 2;
        // QRect::right() is the last column inside the rectangle, so 1 is added to get the edge
        // from which the window's width is subtracted.
        EXPECT_EQ(g.left(), std::clamp(centred, screen.left(), screen.right() + 1 - g.width()));
        EXPECT_GE(g.left(), screen.left());
        EXPECT_LE(g.right(), screen.right());
    }
    for (const char* heading : {"Name", "Phone Number", "Log File", "Job Code"}) {
        SpeedEditorWindow window(editor, &anchor);
        EXPECT_NE(Find<QLabel>(window, heading), nullptr);
    }
}

TEST_F(WindowsTest, EnterAndTheJobBoxesMoveThroughTheRowsToOk) {
    SpeedEditor editor(ctx, 1);
    SpeedEditorWindow window(editor, &anchor);
    window.Fill(editor.Rows());
    Activate(window);
    auto* ok = Find<QPushButton>(window, "OK");
    QWidget* at = Find<QLineEdit>(window, "Name 1");
    at->setFocus();
    // Each key goes to the control that the previous one focused, so the loop follows the window's
    // own order. A wrong step stops the test at once, as the later steps would start from the
    // wrong place.
    for (int r = 1; r <= 12; ++r) {
        const QString n = QString::number(r);
        for (const QString& next : {"Phone Number " + n, "Log File " + n, "Job Code " + n}) {
            Key(at, Qt::Key_Return);
            at = window.focusWidget();
            ASSERT_EQ(at->accessibleName(), next);
        }
        // Sent with its carriage return text this time, unlike the presses above; the checkbox
        // must move on in both forms.
        Key(at, Qt::Key_Return, QStringLiteral("\r"));
        at = window.focusWidget();
        ASSERT_EQ(at, r < 12 ? Find<QLineEdit>(window, "Name " + QString::number(r + 1))
                             : static_cast<QWidget*>(ok));
    }
    // Enter puts nothing into a field; a click on a job box toggles it and moves on.
    EXPECT_EQ(Find<QLineEdit>(window, "Name 1")->text(), QStringLiteral("Pizza"));
    auto* job = Find<QCheckBox>(window, "Job Code 3");
    // A mouse click has to move on just as Enter does: from box 3 to the name in row 4.
    job->click();
    EXPECT_TRUE(job->isChecked());
    EXPECT_EQ(window.focusWidget(), Find<QLineEdit>(window, "Name 4"));
}

TEST_F(WindowsTest, EnteringAFieldDropsTrailingBlanksAndSelects) {
    SpeedEditor editor(ctx, 1);
    SpeedEditorWindow window(editor, &anchor);
    window.Fill(editor.Rows());
    Activate(window);
    auto* name = Find<QLineEdit>(window, "Name 1");
    auto* log = Find<QLineEdit>(window, "Log File 2");
    // Set from code while the focus is elsewhere, so the blanks remain until the field is entered.
    log->setText(QStringLiteral("3  "));
    name->setFocus();
    // Lets work queued by the focus change finish before the text and selection are read.
    QApplication::processEvents();
    EXPECT_EQ(name->text(), QStringLiteral("Pizza"));
    EXPECT_EQ(name->selectedText(), QStringLiteral("Pizza"));
    log->setFocus();
    QApplication::processEvents();
    EXPECT_EQ(log->text(), QStringLiteral("3"));
    EXPECT_EQ(log->selectedText(), QStringLiteral("3"));
}

TEST_F(WindowsTest, TheLogFieldTakesOnlyBlankOneToFourAndBackspace) {
    SpeedEditor editor(ctx, 1);
    SpeedEditorWindow window(editor, &anchor);
    window.Fill(editor.Rows());
    auto* log = Find<QLineEdit>(window, "Log File 5");
    struct Case {
        int key;
        const char* text;
        const char* result;
        bool refused;
    };
    // Refused keys and 0 both leave a blank in the field; the difference is the message. The space
    // is a permitted value of its own.
    const Case cases[] = {{Qt::Key_0, "0", " ", false},
                          {Qt::Key_7, "7", " ", true},
                          {Qt::Key_X, "x", " ", true},
                          {Qt::Key_3, "3", "3", false},
                          {Qt::Key_Space, " ", " ", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // Each key must meet an empty field, since a field that holds a character already takes no
        // second one.
        log->clear();
        prompter.shown.clear();
        Key(log, c.key, QString::fromLatin1(c.text));
        EXPECT_EQ(log->text(), QString::fromLatin1(c.result));
        EXPECT_EQ(prompter.Texts(),
                  c.refused ? QStringList{"Must be 1 to 4 or blank"} : QStringList());
    }
    // One character only; Backspace removes it; pasted text goes the way of other keys.
    log->setText(QStringLiteral("3"));
    // Puts the cursor behind the 3 without selecting it. With a selection the 2 would replace it,
    // and at the start Backspace would have nothing to delete.
    log->end(false);
    Key(log, Qt::Key_2, QStringLiteral("2"));
    EXPECT_EQ(log->text(), QStringLiteral("3"));
    Key(log, Qt::Key_Backspace, QStringLiteral("\b"));
    EXPECT_EQ(log->text(), QString());
    QApplication::clipboard()->setText(QStringLiteral("1234"));
    prompter.shown.clear();
    // The paste shortcut is handled as the character 0x16, so it is refused like a letter and
    // nothing from the clipboard gets in, not even the valid 1.
    Key(log, Qt::Key_V, QStringLiteral("\x16"), Qt::ControlModifier);
    EXPECT_EQ(log->text(), QStringLiteral(" "));
    EXPECT_EQ(prompter.Texts(), QStringList{"Must be 1 to 4 or blank"});
}

TEST_F(WindowsTest, ClearAllThenCancelLeavesTheStoredEntries) {
    const QByteArray before = TempDataDir::Read("Vokari.ini");
    WindowSpeedEditorView view(&anchor);
    // Answers the confirmation that Clear All puts before it empties the fields.
    prompter.Next(Prompter::Answer::Yes);
    WhileModal([](QWidget& w) {
        Find<QPushButton>(w, "Clear All")->click();
        EXPECT_EQ(Find<QLineEdit>(w, "Name 1")->text(), QString());
        EXPECT_EQ(Find<QLineEdit>(w, "Log File 1")->text(), QString());
        EXPECT_FALSE(Find<QCheckBox>(w, "Job Code 1")->isChecked());
        Find<QPushButton>(w, "Cancel")->click();
    });
    OpenSpeedEditor(ctx, 1, view);
    EXPECT_EQ(prompter.Texts(), QStringList{"Clear All Entries?"});
    // The table still has the entry with its blanks, so Clear All worked on the fields and Cancel
    // discarded the result.
    EXPECT_EQ(ctx.speed[0].name, QStringLiteral("Pizza   "));
    EXPECT_EQ(TempDataDir::Read("Vokari.ini"), before);
    // The hourglass raised for filling must be released on the cancel path too.
    EXPECT_EQ(prompter.busyDepth, 0);
}

TEST_F(WindowsTest, OkCommitsWhatIsOnScreenAndHelpOpensItsTopic) {
    QStringList topics;
    WindowSpeedEditorView view(&anchor);
    WhileModal([](QWidget& w) {
        // No help callback is set yet. It is assigned below, and the window opened after that has
        // the button enabled.
        EXPECT_FALSE(Find<QPushButton>(w, "Help")->isEnabled());
        Find<QLineEdit>(w, "Name 2")->setText(QStringLiteral("Bus"));
        Find<QLineEdit>(w, "Log File 2")->setText(QStringLiteral("4"));
        Find<QCheckBox>(w, "Job Code 2")->setChecked(true);
        Find<QPushButton>(w, "OK")->click();
    });
    OpenSpeedEditor(ctx, 2, view);
    EXPECT_EQ(ctx.speed[13].name, QStringLiteral("Bus"));
    EXPECT_EQ(ctx.speed[13].logBook, QStringLiteral("4"));
    // Row 2 of dialer 2 is index 13 in the table and therefore key 14.
    EXPECT_EQ(ctx.ini.Read(u"SpeedData", u"Job14", 64), QStringLiteral("1"));

    ctx.showHelp = [&](const QString& topic) { topics << topic; };
    WhileModal([](QWidget& w) {
        auto* help = Find<QPushButton>(w, "Help");
        ASSERT_TRUE(help->isEnabled());
        help->click();
        // Help hands the focus on to OK, so a following Enter confirms the window.
        EXPECT_EQ(w.focusWidget(), Find<QPushButton>(w, "OK"));
        Find<QPushButton>(w, "Cancel")->click();
    });
    OpenSpeedEditor(ctx, 2, view);
    EXPECT_EQ(topics, QStringList{"Speed Dialing"});
}

TEST_F(WindowsTest, APastedNameIsHeldToWhatReadsBackAndItsLostCharactersAreNamedOnOk) {
    WindowSpeedEditorView view(&anchor);
    // 70 characters, the Polish ones outside Windows-1252.
    const QString pasted = QString::fromUtf8("\u0141\u00F3d\u017A Taxi ") + QString(60, u'x');
    ASSERT_EQ(pasted.size(), 70);
    WhileModal([&](QWidget& w) {
        auto* name = Find<QLineEdit>(w, "Name 3");
        EXPECT_FALSE(name->toolTip().isEmpty());
        name->setFocus();
        QApplication::clipboard()->setText(pasted);
        Key(name, Qt::Key_V, QString(), Qt::ControlModifier);
        // The cut happens at the paste, before OK, and leaves ten characters and 53 x. The Polish
        // letters are still intact on screen; they turn into question marks when the file is
        // written.
        EXPECT_EQ(name->text(), pasted.left(63));
        Find<QPushButton>(w, "OK")->click();
    });
    OpenSpeedEditor(ctx, 2, view);
    // The length message comes from the paste and the one about lost characters from OK, in that
    // order.
    EXPECT_EQ(prompter.Texts(),
              (QStringList{QStringLiteral(" 70 characters entered.\rmax =  63"),
                           QStringLiteral("Some characters of Name 3 cannot be stored and were "
                                          "saved as \"?\".")}));
    EXPECT_EQ(ctx.ini.Read(u"SpeedData", u"Name15", 64),
              QString::fromUtf8("?\u00F3d? Taxi ") + QString(53, u'x'));
}

TEST_F(WindowsTest, TheCardWindowShowsItsRowsSamplesAndEnterOrder) {
    CardWindow window(ctx, &anchor);
    CardList list;
    list.rows[1] = {QStringLiteral("Work"), QStringLiteral("1"), QStringLiteral("1800"), {}, {}};
    // Zero-based like the rows, so the radio button of card 2 has to be checked.
    list.selected = 1;
    window.Fill(list);
    EXPECT_EQ(window.windowTitle(), QStringLiteral("Select desired card"));
    EXPECT_TRUE(Find<QRadioButton>(window, "Select card 2")->isChecked());
    EXPECT_EQ(Find<QLineEdit>(window, "First number 2")->text(), QStringLiteral("1800"));
    EXPECT_EQ(Find<QLabel>(window, "Explanation")->text(), CardWindow::kExplanation);
    for (const char* label : {"Sample 1", "Sample 2", "Sample 3", "Card Name", "order", "Number"})
        EXPECT_NE(Find<QLabel>(window, label), nullptr);

    Activate(window);
    const char* fields[] = {"Card Name", "First order", "First number", "Second order",
                            "Second number"};
    QWidget* at = Find<QLineEdit>(window, "Card Name 1");
    at->setFocus();
    // Five rows of five fields take 25 presses. The name is checked before each press, and the
    // last press leaves the focus on OK.
    for (int r = 1; r <= 5; ++r) {
        for (int f = 0; f < 5; ++f) {
            ASSERT_EQ(at->accessibleName(),
                      QString::fromLatin1(fields[f]) + u' ' + QString::number(r));
            Key(at, Qt::Key_Return, QStringLiteral("\r"));
            at = window.focusWidget();
        }
    }
    EXPECT_EQ(at, Find<QPushButton>(window, "OK"));

    // Clear All empties every field without asking; the selection stays.
    Find<QPushButton>(window, "Clear All")->click();
    for (QLineEdit* field : window.findChildren<QLineEdit*>()) EXPECT_EQ(field->text(), QString());
    // The selection is not a text field, so Clear All leaves it, unlike the job boxes that the
    // speed editor clears.
    EXPECT_TRUE(Find<QRadioButton>(window, "Select card 2")->isChecked());
    EXPECT_TRUE(prompter.shown.empty());
}

TEST_F(WindowsTest, TickingTheBoxChoosesACardThroughTheWindow) {
    QStringList topics;
    ctx.showHelp = [&](const QString& topic) { topics << topic; };
    WindowCardView view(ctx, &anchor);
    CallingCards cards(ctx, view, [] { return false; });
    WhileModal([this](QWidget& w) {
        auto* ok = Find<QPushButton>(w, "OK");
        Find<QPushButton>(w, "Help")->click();
        EXPECT_EQ(w.focusWidget(), ok);
        // The refusal must leave the window open, because the same click handler is used again
        // below once the row is filled.
        ok->click();  // row 1 is selected and empty
        EXPECT_TRUE(w.isVisible());
        EXPECT_EQ(prompter.Texts(), QStringList{"You selected a blank entry"});
        Find<QLineEdit>(w, "Card Name 1")->setText(QStringLiteral("Home"));
        Find<QLineEdit>(w, "First order 1")->setText(QStringLiteral("1"));
        Find<QLineEdit>(w, "First number 1")->setText(QStringLiteral("1800,,"));
        ok->click();
    });
    // Returns after the action above has closed the window, so the results can be checked right
    // away.
    cards.CardCheckBoxClicked(true);
    EXPECT_EQ(topics, QStringList{"Calling Card"});
    EXPECT_TRUE(ctx.main.cardBoxChecked);
    EXPECT_EQ(ctx.main.cardBoxCaption, QStringLiteral("Home"));
    EXPECT_EQ(ctx.call.activeCard.number1, QStringLiteral("1800,,"));
    // The chosen card is saved as active with -1.
    EXPECT_EQ(ctx.ini.Read(u"CallingCard", u"Active", 64), QStringLiteral("-1"));

    WhileModal([](QWidget& w) {
        // The card from the first round is there again when the window reopens.
        EXPECT_EQ(Find<QLineEdit>(w, "Card Name 1")->text(), QStringLiteral("Home"));
        Find<QPushButton>(w, "Cancel")->click();
    });
    cards.CardCheckBoxClicked(true);
    // Cancelling leaves no card in use: the box is cleared, its caption goes back to the general
    // one and the active card is switched off.
    EXPECT_FALSE(ctx.main.cardBoxChecked);
    EXPECT_EQ(ctx.main.cardBoxCaption, QStringLiteral("Calling Card"));
    EXPECT_FALSE(ctx.call.activeCard.cardActive);
}

TEST_F(WindowsTest, TheControllerEnablesTheControlsAndMoreTogglesTheSecondDialer) {
    MainWindow main(ctx);
    SerialComPort port;
    ModemLink link(ctx, port);
    DialerController dialer(ctx, main, link);
    for (bool both : {false, true}) {
        SCOPED_TRACE(both);
        // Set before ApplyWidth, so that the window really starts in the width under test.
        ctx.main.wide = both;
        main.show();
        main.ApplyWidth();
        // Lives for one pass of the loop. Its end releases the hooks it put in place, so each pass
        // begins without them and the check after the loop finds none.
        SpeedDialController controller(ctx, main, dialer, [] { return false; });
        EXPECT_TRUE(Find<QPushButton>(main, "Speed dial 24")->isEnabled());
        EXPECT_TRUE(Find<QPushButton>(main, "Edit 2")->isEnabled());
        EXPECT_TRUE(Find<QCheckBox>(main, "Calling Card")->isEnabled());
        EXPECT_EQ(Find<QPushButton>(main, "Speed dial 1")->text(), QStringLiteral("Pizza"));
        auto* more = Find<QPushButton>(main, "More");
        auto* second = Find<QWidget>(main, "Speed Dialer 2");
        const int narrowOrWide = main.width();
        // The first press shows both dialers even when they are already visible; the second hides
        // dialer 2 in either pass.
        more->click();
        EXPECT_TRUE(ctx.main.wide);
        EXPECT_TRUE(second->isVisible());
        more->click();
        EXPECT_FALSE(ctx.main.wide);
        EXPECT_FALSE(second->isVisible());
        // Equal when the pass began narrow, smaller when it began wide.
        EXPECT_LE(main.width(), narrowOrWide);

        // Queued before the click on Edit 1, which does not return until the editor is closed.
        WhileModal([](QWidget& w) {
            EXPECT_EQ(w.windowTitle(), QStringLiteral("Speed Dialer 1"));
            Find<QPushButton>(w, "Cancel")->click();
        });
        Find<QPushButton>(main, "Edit 1")->click();
    }
    // The enabled state is worked out anew here; until then the button may still show what it was
    // while the controller existed.
    main.Refresh();
    EXPECT_FALSE(Find<QPushButton>(main, "Edit 1")->isEnabled());  // hooks gone with the controller
}

}  // namespace
