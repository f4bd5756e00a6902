// The options, colours and notes windows bound to their logic, and the
// scheme's roles on the main window, on the offscreen platform.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCalendarWidget>
#include <QCheckBox>
#include <QHBoxLayout>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>
#include <cstdlib>
#include <initializer_list>
#include <map>

#include "extras/colourroles.h"
#include "extras/colourswindow.h"
#include "extras/extrascontroller.h"
#include "extras/noteswindow.h"
#include "extras/optionswindow.h"
#include "extrasfixture.h"
#include "mainwin/controls/panel3d.h"
#include "mainwin/mainwindow.h"
#include "qtapp.h"
#include "recordinglauncher.h"

namespace {

using Answer = Prompter::Answer;

class ExtrasWindowsTest : public ExtrasFixture {
protected:
    // This body runs after the base class and the members are built, so no widget may become a
    // member of this fixture. The tests create their windows in their own bodies, when the
    // application exists.
    ExtrasWindowsTest() { EnsureApplication(); }

    // Searches the whole tree below `in`, but not `in` itself, and returns the first widget of
    // type T whose accessible name or object name matches. The type matters as much as the name,
    // and no match gives nullptr, so callers assert before they use the result.
    template <typename T>
    static T* Named(QWidget* in, const QString& name) {
        for (T* w : in->findChildren<T*>()) {
            if (w->accessibleName() == name || w->objectName() == name) return w;
        }
        return nullptr;
    }

    // The windows and ApplyColours are given this one state, so what a window confirms can be read
    // back from it.
    ColourState colours;
    RecordingLauncher launcher;
};

// Five colours that tell the parts apart.
ColourScheme DistinctScheme() {
    // The numbers are laid out as blue, green, red from the high byte down: 0x00102030 is blue
    // 0x10, green 0x20 and red 0x30, or QColor(48, 32, 16).
    ColourScheme s;
    s[ColourPart::FormBack] = 0x00102030;
    s[ColourPart::FormFore] = 0x00405060;
    s[ColourPart::PanelBack] = 0x00708090;
    s[ColourPart::PanelFore] = 0x00A0B0C0;
    s[ColourPart::ButtonFore] = 0x000000FF;
    return s;
}

TEST(ColourNumbers, WindowsRgbIsBlueGreenRed) {
    struct Case {
        qint32 windows;
        QColor colour;
    };
    // The grey 12632256 is 0xC0C0C0 and reads the same in either byte order, so it cannot reveal a
    // swap. 0x00123456 can, as its three bytes differ: red 0x56, green 0x34, blue 0x12.
    const Case cases[] = {
        {0x000000FF, QColor(255, 0, 0)},        {0x0000FF00, QColor(0, 255, 0)},
        {0x00FF0000, QColor(0, 0, 255)},        {12632256, QColor(192, 192, 192)},
        {0x00123456, QColor(0x56, 0x34, 0x12)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.windows);
        EXPECT_EQ(ColourOf(c.windows), c.colour);
        EXPECT_EQ(WindowsRgbOf(c.colour), c.windows);
    }
    // A Windows system-colour number keeps only its colour bytes.
    EXPECT_EQ(ColourOf(static_cast<qint32>(0x8000000F)), QColor(0x0F, 0, 0));
}

TEST_F(ExtrasWindowsTest, SchemeColoursTheMainWindowByRole) {
    MainWindow main(ctx);
    ctx.main.calendarVisible = true;  // its page is made on the first showing
    main.Refresh();
    const ColourScheme s = DistinctScheme();
    const QColor formBack = ColourOf(s[ColourPart::FormBack]);
    const QColor formFore = ColourOf(s[ColourPart::FormFore]);
    const QColor panelBack = ColourOf(s[ColourPart::PanelBack]);
    const QColor panelFore = ColourOf(s[ColourPart::PanelFore]);
    const QColor buttonFore = ColourOf(s[ColourPart::ButtonFore]);

    ApplyColours(&main, colours);
    EXPECT_NE(main.palette().color(QPalette::Window), formBack) << "custom colours off: no change";

    colours.scheme = s;
    colours.CustomColours = true;
    // The same call now takes effect because the flag is on. The checks below go role by role:
    // button text on the dialling keys, panel colours on the name box, status panel and calendar,
    // and form colours on the check box, the plain button and the labels.
    ApplyColours(&main, colours);

    EXPECT_EQ(main.palette().color(QPalette::Window), formBack);
    for (const char* key : {"5", "#", "CLR", "Dial", "Speed dial 1", "Speed dial 24", "Edit 2"}) {
        SCOPED_TRACE(key);
        QPushButton* b = Named<QPushButton>(&main, QString::fromLatin1(key));
        ASSERT_NE(b, nullptr);
        // Keys without a handler are disabled here: their enabled look counts.
        EXPECT_EQ(b->palette().color(QPalette::Active, QPalette::ButtonText), buttonFore);
    }
    QLineEdit* nameBox = Named<QLineEdit>(&main, QStringLiteral("Name"));
    ASSERT_NE(nameBox, nullptr);
    EXPECT_EQ(nameBox->palette().color(QPalette::Base), panelBack);
    EXPECT_EQ(nameBox->palette().color(QPalette::Text), panelFore);
    Panel3D* status = Named<Panel3D>(&main, QStringLiteral("Call status"));
    ASSERT_NE(status, nullptr);
    EXPECT_EQ(status->BackColour(), panelBack);
    EXPECT_EQ(status->ForeColour(), panelFore);
    // Found only because calendarVisible was set before Refresh; otherwise the calendar page would
    // not have been made yet.
    QCalendarWidget* calendar = main.findChild<QCalendarWidget*>();
    ASSERT_NE(calendar, nullptr);
    EXPECT_EQ(calendar->palette().color(QPalette::Base), panelBack);
    QCheckBox* card = Named<QCheckBox>(&main, QStringLiteral("Calling Card"));
    ASSERT_NE(card, nullptr);
    EXPECT_EQ(card->palette().color(QPalette::Active, QPalette::WindowText), formFore);
    // Not every push button has the dialling keys' role: this one takes its text from FormFore and
    // its face from FormBack, and ButtonFore does not touch it.
    QPushButton* reset = Named<QPushButton>(&main, QStringLiteral("reset"));
    ASSERT_NE(reset, nullptr);
    EXPECT_EQ(reset->palette().color(QPalette::Active, QPalette::ButtonText), formFore)
        << "a plain button";
    EXPECT_EQ(reset->palette().color(QPalette::Button), formBack);
    for (QLabel* label : main.findChildren<QLabel*>()) {
        // A label that is also a Panel3D is passed over, since panels wear the panel colours, as
        // the status panel above shows.
        if (label->text() != u"Elapsed Time" || label->inherits("Panel3D")) continue;
        EXPECT_EQ(label->palette().color(QPalette::WindowText), formFore);
    }
}

// How many pixels of `image` within `rect` lie close to `colour`.
int PixelsNear(const QImage& image, const QRect& rect, const QColor& colour) {
    int count = 0;
    // QRect's bottom and right are the last row and column inside the rectangle, so both loops
    // include them. The rectangle must lie within the image.
    for (int y = rect.top(); y <= rect.bottom(); ++y) {
        for (int x = rect.left(); x <= rect.right(); ++x) {
            const QColor c = image.pixelColor(x, y);
            const int d = std::abs(c.red() - colour.red()) + std::abs(c.green() - colour.green()) +
                          std::abs(c.blue() - colour.blue());
            // d adds up the three channel differences and runs from 0 to 765. The limit of 24 lets
            // slight drawing differences pass yet keeps the test's colours apart: white and the
            // faded (128, 128, 192) differ by 127 + 127 + 63 = 317.
            if (d <= 24) ++count;
        }
    }
    return count;
}

TEST_F(ExtrasWindowsTest, DisabledControlsAndMenuItemsStillLookDisabledInTheScheme) {
    QMainWindow window;
    QAction* enabledItem = window.menuBar()->addAction(QStringLiteral("&Status"));
    QAction* disabledItem = window.menuBar()->addAction(QStringLiteral("&Help"));
    disabledItem->setEnabled(false);
    auto* central = new QWidget(&window);
    auto* layout = new QHBoxLayout(central);
    auto* enabledButton = new QPushButton(QStringLiteral("Today"), central);
    auto* disabledButton = new QPushButton(QStringLiteral("Print Name"), central);
    disabledButton->setEnabled(false);
    layout->addWidget(enabledButton);
    layout->addWidget(disabledButton);
    window.setCentralWidget(central);

    // White on navy: Qt's own disabled colours, taken from the background
    // alone, would all but vanish here.
    colours.scheme[ColourPart::FormBack] = 0x00800000;
    colours.scheme[ColourPart::FormFore] = 0x00FFFFFF;
    colours.CustomColours = true;
    ApplyColours(&window, colours);
    // 0x00800000 has only its blue byte set, 0x80, which is 128.
    const QColor back(0, 0, 128);
    const QColor fore(255, 255, 255);
    // Halfway between text and background, rounded up: (255 + 0) / 2 gives 128 for red and green,
    // and (255 + 128) / 2 gives 192 for blue.
    const QColor faded(128, 128, 192);

    // The menu bar itself stays enabled, but its disabled item is drawn with the Disabled group of
    // the bar's palette, so that group has to be right there as well as on the disabled button.
    for (QWidget* w : std::initializer_list<QWidget*>{disabledButton, window.menuBar()}) {
        SCOPED_TRACE(w->metaObject()->className());
        const QPalette p = w->palette();
        for (const auto group : {QPalette::Active, QPalette::Inactive}) {
            EXPECT_EQ(p.color(group, QPalette::Button), back);
            EXPECT_EQ(p.color(group, QPalette::Window), back);
            EXPECT_EQ(p.color(group, QPalette::ButtonText), fore);
            EXPECT_EQ(p.color(group, QPalette::WindowText), fore);
        }
        EXPECT_EQ(p.color(QPalette::Disabled, QPalette::Button), back) << "the background stays";
        EXPECT_EQ(p.color(QPalette::Disabled, QPalette::ButtonText), faded);
        EXPECT_EQ(p.color(QPalette::Disabled, QPalette::WindowText), faded);
    }

    // What is drawn: enabled text in the scheme's colour, disabled text faded.
    window.show();
    // The layout places the buttons and menu items when the window is shown, so the rectangles
    // must not be read before this.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    const QImage buttons = central->grab().toImage();
    // Button geometry is relative to the parent, which is the widget just grabbed, so the
    // rectangles fit the image without any shift.
    const QRect enabledRect = enabledButton->geometry();
    const QRect disabledRect = disabledButton->geometry();
    // Smoothed edges of white text on navy can come close to the faded colour, so an enabled
    // rectangle is only asked to hold the text colour, not to be free of the faded one. A disabled
    // one must hold no pixel of the full text colour.
    EXPECT_GT(PixelsNear(buttons, enabledRect, fore), 0);
    EXPECT_EQ(PixelsNear(buttons, disabledRect, fore), 0);
    EXPECT_GT(PixelsNear(buttons, disabledRect, faded), 0);
    const QImage bar = window.menuBar()->grab().toImage();
    EXPECT_GT(PixelsNear(bar, window.menuBar()->actionGeometry(enabledItem), fore), 0);
    EXPECT_EQ(PixelsNear(bar, window.menuBar()->actionGeometry(disabledItem), fore), 0);
    EXPECT_GT(PixelsNear(bar, window.menuBar()->actionGeometry(disabledItem), faded), 0);
}

TEST_F(ExtrasWindowsTest, OptionsWindowShowsAndStoresTheChoice) {
    // Book 1 must exist before the window is used, because Set writes into its second record,
    // which is read back at the end.
    CreateBookOne();
    // The settings count the logs from 0 and the window counts them from 1, so index 1 appears in
    // titleBox(2).
    ctx.settings.LogTitle[1] = QStringLiteral("Office");
    // One bit for each log, with log 1 in the lowest: 4 is 1 << 2, so log 3 is extended while log
    // 1, whose bit is clear, stays normal.
    ctx.settings.LogModeBits = 4;
    ctx.settings.CallTimerOn = false;
    ctx.settings.ApptBook = 2;
    // A log whose mode shows as "&Extended": filling is no click.
    TempDataDir::Write(QStringLiteral("Vokatel3.txt"), "log\r\n");
    Options options(ctx, messages);
    OptionsWindow window(options, colours, nullptr);
    window.Prepare();

    EXPECT_EQ(window.windowTitle(), QStringLiteral("Vokari Options"));
    EXPECT_EQ(window.titleBox(2)->text(), QStringLiteral("Office"));
    EXPECT_TRUE(window.extendedButton(3)->isChecked());
    EXPECT_TRUE(window.normalButton(1)->isChecked());
    EXPECT_TRUE(window.callTimerOffBox()->isChecked());
    EXPECT_TRUE(window.apptBookButton(2)->isChecked());
    EXPECT_TRUE(window.beepOnButton()->isChecked());
    EXPECT_EQ(window.beepSecondsBox()->text(), QStringLiteral("30"));
    EXPECT_TRUE(prompter.shown.empty());
    EXPECT_FALSE(window.envelopeButton()->isEnabled());
    // No worldClockSetup is set on the options here, and the button is disabled for want of it;
    // the world clock test below sets one and finds it enabled.
    EXPECT_FALSE(window.worldClockButton()->isEnabled());
    EXPECT_FALSE(window.helpButton()->isEnabled());
    // Each label names its field, so a screen reader reads the field by it.
    std::map<QString, QWidget*> buddies;
    for (QLabel* label : window.findChildren<QLabel*>())
        if (label->buddy()) buddies[label->text()] = label->buddy();
    // A label without a buddy never entered the map, and operator[] then yields nullptr, so a lost
    // link fails this comparison.
    EXPECT_EQ(buddies[QStringLiteral("Log 2")], window.titleBox(2));
    EXPECT_NE(buddies[QStringLiteral("Redial delay (seconds)")], nullptr);
    EXPECT_EQ(buddies[QStringLiteral("Redial delay (seconds)")]->accessibleName(),
              QStringLiteral("Redial delay (seconds)"));

    // The two settings are worded the other way round from their boxes: no keypad is kept as
    // ShowCalendar true, and beep off as TimerBeep false.
    window.noKeypadBox()->setChecked(true);
    window.beepOffButton()->setChecked(true);
    window.setButton()->click();

    EXPECT_EQ(window.result(), QDialog::Accepted);
    EXPECT_TRUE(ctx.settings.ShowCalendar);
    EXPECT_FALSE(ctx.settings.TimerBeep);
    // Set reaches the book file as well as the settings in memory. The record holds its values as
    // text, compared here without the surrounding blanks, and the title of log 2 lands in Addr1.
    EXPECT_EQ(StoredRecord(2).BbsName[2].trimmed(), QStringLiteral("-1"));
    EXPECT_EQ(StoredRecord(2).Addr1.trimmed(), QStringLiteral("Office"));
    EXPECT_EQ(StoredRecord(2).Zip.trimmed(), QStringLiteral("2"));
}

TEST_F(ExtrasWindowsTest, LogModeAnsweredNoKeepsTheNormalButton) {
    CreateBookOne();
    TempDataDir::Write(QStringLiteral("Vokatel1.txt"), "log\r\n");
    Options options(ctx, messages);
    OptionsWindow window(options, colours, nullptr);
    window.Prepare();
    // The answer has to be queued before the click, because the question is asked and answered
    // while click() runs.
    prompter.Next(Answer::No);

    window.extendedButton(1)->click();

    EXPECT_EQ(prompter.shown.size(), 1u);
    // Clicking had already moved the mark to the extended button, so a No has to bring it back to
    // the normal one; the log file stays where it is.
    EXPECT_TRUE(window.normalButton(1)->isChecked());
    EXPECT_FALSE(window.extendedButton(1)->isChecked());
    EXPECT_TRUE(TempDataDir::Exists(QStringLiteral("Vokatel1.txt")));

    prompter.Next(Answer::Yes);
    // With Yes the mark stays on the extended button, and the old log is no longer found under its
    // name.
    window.extendedButton(1)->click();
    EXPECT_TRUE(window.extendedButton(1)->isChecked());
    EXPECT_FALSE(TempDataDir::Exists(QStringLiteral("Vokatel1.txt")));
}

TEST_F(ExtrasWindowsTest, TypedTitleIsCutAtTwentyFiveCharacters) {
    CreateBookOne();
    Options options(ctx, messages);
    OptionsWindow window(options, colours, nullptr);
    window.Prepare();
    // Emptied first so that the count starts at 0 and the 26th key is the one that goes over the
    // limit.
    window.titleBox(1)->clear();

    QTest::keyClicks(window.titleBox(1), QString(26, u'x'));

    EXPECT_EQ(window.titleBox(1)->text(), QString(25, u'x'));
    // Exactly one message: the first 25 keys pass silently, and the 26th is counted in the text
    // before the title is cut back to 25.
    EXPECT_EQ(prompter.Texts(), QStringList{QStringLiteral(" 26 characters entered.\rmax =  25")});
}

TEST_F(ExtrasWindowsTest, WorldClockRequestOpensTheSetupWhenTheWindowIsUp) {
    CreateBookOne();
    Options options(ctx, messages);
    std::vector<int> rows;
    options.worldClockSetup = [&rows](int row) {
        rows.push_back(row);
        return true;
    };
    OptionsWindow window(options, colours, nullptr);
    // The row is only remembered here. The setup must wait for the window to be shown, which is
    // why rows is still empty after this call.
    window.Prepare(4);
    EXPECT_TRUE(window.worldClockButton()->isEnabled());
    EXPECT_TRUE(rows.empty());

    window.show();
    // Lets the event loop run, so that a setup put off until after showing gets its turn.
    QTest::qWait(20);
    EXPECT_EQ(rows, std::vector<int>{4});

    window.worldClockButton()->click();
    // The button asks for row 0, not for the earlier 4 again: that request was used up by the
    // first showing.
    EXPECT_EQ(rows, (std::vector<int>{4, 0}));
}

TEST_F(ExtrasWindowsTest, ColourSamplesChooseTheirParts) {
    colours.scheme = DistinctScheme();
    colours.CustomColours = true;
    ColoursWindow window(ctx, colours, nullptr);
    std::vector<QColor> initials;
    // An empty optional is a Cancel, so no click alters a colour and the later cases still find
    // the scheme they started with.
    window.chooser = [&initials](QWidget*, const QColor& initial) {
        initials.push_back(initial);
        return std::optional<QColor>();
    };
    window.Prepare();
    window.show();
    EXPECT_EQ(window.windowTitle(), QStringLiteral("Vokari Colors"));
    EXPECT_EQ(window.palette().color(QPalette::Window), ColourOf(0x00102030)) << "samples painted";

    struct Case {
        const char* what;
        std::function<void()> click;
        ColourPart part;
    };
    // The places that are not buttons are clicked too. "Panel" belongs to FormFore despite its
    // text, because it is a label on the form, while "Panel Text" lies on the panel. The small
    // offsets such as (2, 2) aim at bare background near a corner, away from the child widgets.
    const Case cases[] = {
        {"first Bkgnd", [&] { window.formBackButton()->click(); }, ColourPart::FormBack},
        {"first Foregnd", [&] { window.formForeButton()->click(); }, ColourPart::FormFore},
        {"second Bkgnd", [&] { window.panelBackButton()->click(); }, ColourPart::PanelBack},
        {"second Foregnd", [&] { window.panelForeButton()->click(); }, ColourPart::PanelFore},
        {"Buttons", [&] { window.buttonsSample()->click(); }, ColourPart::ButtonFore},
        {"the window", [&] { QTest::mouseClick(&window, Qt::LeftButton, {}, QPoint(2, 2)); },
         ColourPart::FormBack},
        {"Form", [&] { QTest::mouseClick(window.formLabel(), Qt::LeftButton); },
         ColourPart::FormFore},
        {"Panel", [&] { QTest::mouseClick(window.panelLabel(), Qt::LeftButton); },
         ColourPart::FormFore},
        {"the panel", [&] { QTest::mouseClick(window.panel(), Qt::LeftButton, {}, QPoint(3, 3)); },
         ColourPart::PanelBack},
        {"Panel Text", [&] { QTest::mouseClick(window.panelText(), Qt::LeftButton); },
         ColourPart::PanelFore},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        initials.clear();
        c.click();
        // Exactly one question for a click: if a label passed its click on to the widget beneath,
        // "Form" would ask for FormFore and then for FormBack as well. The assertion also guards
        // the access to initials[0].
        ASSERT_EQ(initials.size(), 1u);
        EXPECT_EQ(initials[0], ColourOf(colours.scheme[c.part]));
    }
}

TEST_F(ExtrasWindowsTest, ColoursOkTakesTheWorkingColours) {
    ColoursWindow window(ctx, colours, nullptr);
    window.chooser = [](QWidget*, const QColor&) {
        return std::optional<QColor>(QColor(0, 0, 255));
    };
    int applied = 0;
    window.SetApplyColours([&applied] { ++applied; });
    window.Prepare();
    // The chosen blue shows on the sample panel at once, though custom colours are still off in
    // the shared state; that state changes only with OK.
    window.panelBackButton()->click();
    EXPECT_EQ(window.panel()->BackColour(), QColor(0, 0, 255));
    EXPECT_FALSE(colours.CustomColours) << "not before OK";

    window.okButton()->click();

    EXPECT_EQ(window.result(), QDialog::Accepted);
    EXPECT_TRUE(colours.CustomColours);
    // Blue goes to the high colour byte, so QColor(0, 0, 255) becomes 0x00FF0000, which the
    // settings file holds in decimal as 16711680.
    EXPECT_EQ(colours.scheme[ColourPart::PanelBack], 0x00FF0000);
    EXPECT_EQ(ctx.ini.Lookup(u"VokaColor", u"PanelBackColor", 16), QStringLiteral("16711680"));
    EXPECT_EQ(applied, 1);
}

TEST_F(ExtrasWindowsTest, NotesWindowEditsWithCrLfAndAsksBeforeClosing) {
    ctx.main.nameText = QStringLiteral("Jones");
    TempDataDir::Write(QStringLiteral("VokaNte3.txt"), "first\r\nsecond\r\n");
    NotesWindow window(ctx, messages, launcher, colours, nullptr);
    ASSERT_TRUE(window.OpenBook(3));

    EXPECT_EQ(window.windowTitle(), QStringLiteral("Book3 Notes"));
    EXPECT_FALSE(window.isModal());
    // The text box works with bare line feeds, while the file and Text() use carriage return and
    // line feed, so the window converts in both directions.
    EXPECT_TRUE(window.textBox()->toPlainText().startsWith(QStringLiteral("first\nsecond\n")));
    // The cursor must stand at the end, or the keys typed below would land in the middle of the
    // older notes.
    EXPECT_TRUE(window.textBox()->textCursor().atEnd());
    EXPECT_FALSE(window.notes().changed());
    EXPECT_FALSE(window.helpButton()->isEnabled());

    QTest::keyClicks(window.textBox(), QStringLiteral("called"));
    EXPECT_TRUE(window.notes().changed());
    // The line ending in "Jones" was not typed here: the window adds it from the main window's
    // name, and the typed word follows on the next line.
    EXPECT_TRUE(window.Text().endsWith(QStringLiteral("    Jones\r\ncalled")));

    prompter.Next(Answer::Yes);
    window.exitButton()->click();

    EXPECT_FALSE(window.isVisible());
    EXPECT_EQ(prompter.shown.size(), 1u);
    const QByteArray saved = TempDataDir::Read(QStringLiteral("VokaNte3.txt"));
    EXPECT_TRUE(saved.startsWith("first\r\nsecond\r\n"));
    // Saving closes the last line: Text() ended with "called", and the file has a line end after
    // it.
    EXPECT_TRUE(saved.endsWith("    Jones\r\ncalled\r\n"));
}

TEST_F(ExtrasWindowsTest, ControllerOpensBookNotesWithoutBlockingAndOnlyOnce) {
    MainWindow main(ctx);
    ExtrasController controller(ctx, main, messages, launcher, colours);
    main.Refresh();  // the menu takes up its new handlers
    ctx.main.bookLabel = QStringLiteral("book 2");
    EXPECT_FALSE(controller.NotesInUse());

    // The trigger returns while the notes are still open, since the window is not modal; a modal
    // one would hold the test here.
    main.menu().Action(MenuCommand::Notes)->trigger();

    NotesWindow* notes = controller.notesWindow();
    ASSERT_NE(notes, nullptr);
    EXPECT_TRUE(notes->isVisible());
    EXPECT_FALSE(notes->isModal());
    EXPECT_EQ(notes->windowTitle(), QStringLiteral("Book2 Notes"));
    EXPECT_TRUE(controller.NotesInUse());
    QTest::keyClicks(notes->textBox(), QStringLiteral("x"));

    // The label changes while the notes are open, to show that the second command does not look at
    // it: the same window comes back with its title and its unsaved "x".
    ctx.main.bookLabel.clear();
    main.menu().Action(MenuCommand::Notes)->trigger();
    EXPECT_EQ(controller.notesWindow(), notes);
    EXPECT_EQ(notes->windowTitle(), QStringLiteral("Book2 Notes")) << "the open notes stay";
    EXPECT_TRUE(notes->notes().changed());

    // Answers the question about the unsaved text. Closing without saving still counts as closed,
    // so CloseNotes returns true. This is the only question in the whole test, so the second Notes
    // command asked nothing.
    prompter.Next(Answer::No);
    EXPECT_TRUE(controller.CloseNotes());
    EXPECT_FALSE(controller.NotesInUse());
    EXPECT_EQ(prompter.shown.size(), 1u);
}

TEST_F(ExtrasWindowsTest, ControllerOptionsSetShowsOnTheMainWindow) {
    CreateBookOne();
    MainWindow main(ctx);
    ExtrasController controller(ctx, main, messages, launcher, colours);
    main.Refresh();  // the menu takes up its new handlers
    EXPECT_TRUE(main.menu().Action(MenuCommand::Options)->isEnabled());
    bool sawWindow = false;
    // OpenOptions does not return until its modal window is closed, so the user's part must be set
    // up beforehand. The timer fires inside the window's own event loop, ticks the box and presses
    // Set, which ends that loop.
    QTimer::singleShot(0, [&sawWindow] {
        // The cast gives nullptr when there is no modal window or it is of another type; sawWindow
        // then stays false and the check below reports it.
        auto* window = qobject_cast<OptionsWindow*>(QApplication::activeModalWidget());
        if (window == nullptr) return;
        sawWindow = true;
        window->callTimerOffBox()->setChecked(true);
        window->setButton()->click();
    });

    EXPECT_TRUE(controller.OpenOptions());

    EXPECT_TRUE(sawWindow);
    EXPECT_FALSE(ctx.settings.CallTimerOn);
    EXPECT_TRUE(ctx.main.callTimerOffVisible);
    QLabel* timerOff = Named<QLabel>(&main, QStringLiteral("Call Timer Off"));
    ASSERT_NE(timerOff, nullptr);
    // The main window is never shown in this test, so isVisible() would be false for any child.
    // isVisibleTo() tells whether the label would appear once the window is shown.
    EXPECT_TRUE(timerOff->isVisibleTo(&main));
}

}  // namespace
