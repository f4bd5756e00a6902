/*
 * Tests the help window, the chooser for the user's own files and the controller that ties both to
 * the main window, using real Qt widgets. A HelpWindow is built on a HelpViewer that is already
 * loaded; clicks, keys and menu actions go to the viewer, which answers by changing the list, the
 * text and the captions. Choosing a row can therefore rebuild the very list that is handling the
 * click. The chooser and the controller's windows block while open, so WhenModal has to be set up
 * before the call that opens them.
 */
#include "extras/helpwindow.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QListWidget>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include "base/messagecontrol.h"
#include "contextfixture.h"
#include "extras/helpcontroller.h"
#include "extras/helpfilechooser.h"
#include "mainwin/mainwindow.h"
#include "qtapp.h"
#include "recordinglauncher.h"
#include "scriptedmessageview.h"
#include "scriptedprompter.h"
#include "tempdatadir.h"

namespace {

const QByteArray kFile =
    ".TOPIC:\r\nIntro:\r\nWelcome.\r\n"
    ".TOPIC:\r\n Intro Detail:\r\nMore.\r\n"
    ".TOPIC:\r\nAlarm:\r\nThe alarm. Alarm: here.\r\n"
    ".TOPIC:\r\nOutPut Topic:\r\nPrinting.\r\n";

// Runs `act` once the modal window is up, then closes whatever is still open.
void WhenModal(std::function<void(QWidget*)> act) {
    // The timer fires once the modal window's own event loop runs. The lambda takes a copy of act
    // because it runs after WhenModal has returned.
    QTimer::singleShot(0, [act] {
        QWidget* modal = QApplication::activeModalWidget();
        EXPECT_NE(modal, nullptr);
        if (!modal) return;
        act(modal);
        // Asked again because act may have closed the window already. Without the close, a window
        // left open would keep the caller blocked and the test would hang.
        if (QWidget* still = QApplication::activeModalWidget()) still->close();
    });
}

class HelpWindowTest : public ::testing::Test {
protected:
    // Widgets cannot be created without a QApplication, so it has to exist before the first test
    // of the suite.
    static void SetUpTestSuite() { EnsureApplication(); }
    // The viewer is loaded here because each window takes its title, list and text from it when
    // built. A failed ASSERT in SetUp keeps the test body from running.
    void SetUp() override {
        TempDataDir::Write(QStringLiteral("VokaHelp.hlp"), kFile);
        ASSERT_TRUE(
            viewer.Load(QStringLiteral("VokaHelp.hlp"), QStringLiteral("Vokari Help System")));
    }

    TempDataDir dir;
    ScriptedPrompter prompter;
    ProfileFile ini{QStringLiteral("Vokari.ini")};
    ScriptedMessageView messageView;
    MessageControl messages{ini, prompter, messageView};
    RecordingLauncher launcher;
    HelpViewer viewer{prompter, messages, launcher};
};

TEST_F(HelpWindowTest, ShowsTheListTheTextAndTheMenusOfTheViewer) {
    // Has to come before the window is built, so that the window opens at this topic.
    viewer.Request(QStringLiteral("Alarm"));
    HelpWindow w(viewer);
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Vokari Help System"));
    EXPECT_EQ(w.exitAction()->text(), QStringLiteral("E&xit"));
    EXPECT_EQ(w.subTopicsAction()->text(), QStringLiteral("  No &SubTopics"));
    EXPECT_EQ(w.outputAction()->text(), QStringLiteral("   &Output Topic"));
    EXPECT_EQ(w.helpMenu()->title(), QStringLiteral("      &Help"));
    EXPECT_EQ(w.helpSubTopicsAction()->text(), QStringLiteral("&Sub Topics"));
    EXPECT_EQ(w.helpOutputAction()->text(), QStringLiteral("&Output Topic"));
    EXPECT_EQ(w.topicList()->count(), 4);
    EXPECT_EQ(w.topicList()->item(1)->text(), QStringLiteral(" Intro Detail"));
    // "Alarm" is the third entry, after "Intro" and " Intro Detail", so its row is 2.
    EXPECT_EQ(w.topicList()->currentRow(), 2);
    EXPECT_TRUE(w.textBox()->isReadOnly());
    EXPECT_TRUE(w.textBox()->toPlainText().startsWith(QStringLiteral("Alarm:\nThe alarm.")));
    EXPECT_TRUE(w.textBox()->toPlainText().endsWith(QStringLiteral("--- End of Topic ---")));
    // The window was not shown and the text has not had the focus, so the name is selected without
    // the colon that the first focus would add.
    EXPECT_EQ(w.textBox()->textCursor().selectedText(), QStringLiteral("Alarm"));
    EXPECT_EQ(w.topicList()->accessibleName(), QStringLiteral("Click below to select topic"));
}

TEST_F(HelpWindowTest, TheUsersChoicesReachTheViewerAndComeBackToTheWindow) {
    HelpWindow w(viewer);
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    w.topicList()->setCurrentRow(2);
    EXPECT_TRUE(w.textBox()->toPlainText().startsWith(QStringLiteral("Alarm:")));

    // Hiding " Intro Detail" leaves Intro, Alarm and OutPut Topic, and the selection returns to
    // the first of them.
    w.subTopicsAction()->trigger();
    EXPECT_EQ(w.subTopicsAction()->text(), QStringLiteral("    &SubTopics"));
    EXPECT_EQ(w.topicList()->count(), 3);
    EXPECT_EQ(w.topicList()->currentRow(), 0);

    // A main topic followed by another lists all again, itself selected.
    w.topicList()->setCurrentRow(1);
    EXPECT_EQ(w.subTopicsAction()->text(), QStringLiteral(" No &SubTopics"));
    EXPECT_EQ(w.topicList()->count(), 4);
    // The item is fetched again because the list was rebuilt: Alarm was row 1 of the short list
    // and is now row 2 of four.
    EXPECT_EQ(w.topicList()->currentItem()->text(), QStringLiteral("Alarm"));

    w.helpOutputAction()->trigger();
    EXPECT_EQ(w.topicList()->currentItem()->text(), QStringLiteral("OutPut Topic"));
    EXPECT_TRUE(w.textBox()->toPlainText().startsWith(QStringLiteral("OutPut Topic:")));
}

// Main topics with sub-topics under some of them, and a last topic that
// nothing follows, so the list changes under the click or stays.
const QByteArray kNestedFile =
    ".TOPIC:\r\nIntro:\r\nWelcome.\r\n"
    ".TOPIC:\r\n Intro Detail:\r\nMore.\r\n"
    ".TOPIC:\r\n Intro Keys:\r\nKeys.\r\n"
    ".TOPIC:\r\nAlarm:\r\nThe alarm.\r\n"
    ".TOPIC:\r\n Alarm Sound:\r\nBeeps.\r\n"
    ".TOPIC:\r\nCalendar:\r\nDays.\r\n"
    ".TOPIC:\r\nWorld Clock:\r\nPlaces.\r\n";

// The ASSERT only returns from this helper; the calling test goes on.
void ClickRow(QListWidget* list, int row) {
    QListWidgetItem* item = list->item(row);
    ASSERT_NE(item, nullptr);
    // visualItemRect counts from the visible area, so a row scrolled out of view would be clicked
    // outside the viewport.
    list->scrollToItem(item);
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(item).center());
}

// The highlighted rows, as one text for readable failures.
std::string SelectedTexts(const QListWidget* list) {
    // Joined with '|' so that a second highlighted row shows up in the comparison: two rows would
    // read "Intro|Alarm" and not match "Alarm".
    QStringList texts;
    for (const QListWidgetItem* item : list->selectedItems()) texts << item->text();
    return texts.join(QLatin1Char('|')).toStdString();
}

TEST_F(HelpWindowTest, ClickingARowHighlightsThatRowAndShowsItsTopic) {
    // Loading again replaces the file read in SetUp, and has to happen before the window takes its
    // list from the viewer.
    TempDataDir::Write(QStringLiteral("VokaHelp.hlp"), kNestedFile);
    ASSERT_TRUE(viewer.Load(QStringLiteral("VokaHelp.hlp"), QStringLiteral("Vokari Help System")));
    HelpWindow w(viewer);
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    QListWidget* list = w.topicList();

    const QStringList mainTopics{QStringLiteral("Intro"), QStringLiteral("Alarm"),
                                 QStringLiteral("Calendar"), QStringLiteral("World Clock")};
    for (int row = 0; row < mainTopics.size(); ++row) {
        const QString& name = mainTopics[row];
        SCOPED_TRACE(name.toStdString());
        // Start each click from the short list, its first entry selected.
        if (viewer.showSubTopics()) w.subTopicsAction()->trigger();
        // Hiding the three sub-topics leaves four of the seven entries and puts the selection on
        // row 0.
        ASSERT_EQ(list->count(), mainTopics.size());
        // The first entry is selected already; the last one lists nothing new.
        if (row == 0) list->setCurrentRow(mainTopics.size() - 1);
        // Moving to World Clock must not have listed all topics again, or row 0 would be clicked
        // in the wrong list.
        ASSERT_FALSE(viewer.showSubTopics());

        // The list may grow during this click. Alarm, clicked at row 1, moves to row 3, and "
        // Intro Detail" takes the place under the mouse; the highlight has to follow the topic and
        // not the position.
        ClickRow(list, row);

        // World Clock has no topic after it, so its click keeps the four entries.
        const bool last = row == mainTopics.size() - 1;
        EXPECT_EQ(list->count(), last ? 4 : 7) << "a topic with others after it lists them all";
        ASSERT_NE(list->currentItem(), nullptr);
        EXPECT_EQ(list->currentItem()->text(), name);
        EXPECT_EQ(SelectedTexts(list), name.toStdString());
        EXPECT_TRUE(w.textBox()->toPlainText().startsWith(name + QLatin1Char(':')));
    }

    // The keyboard moves to the next main topic the same way.
    if (!viewer.showSubTopics()) w.subTopicsAction()->trigger();
    // Listing all topics and then hiding them again puts the selection back on row 0, whichever
    // state the loop left behind.
    w.subTopicsAction()->trigger();
    ASSERT_EQ(list->currentRow(), 0);
    // Goes from Intro to Alarm in the short list; the full list must then have only Alarm
    // highlighted, at its new row.
    QTest::keyClick(list, Qt::Key_Down);
    EXPECT_EQ(list->count(), 7);
    EXPECT_EQ(SelectedTexts(list), "Alarm");
    EXPECT_TRUE(w.textBox()->toPlainText().startsWith(QStringLiteral("Alarm:")));

    // With every topic listed, a click changes nothing but the topic.
    if (!viewer.showSubTopics()) w.subTopicsAction()->trigger();
    ASSERT_EQ(list->count(), 7);
    // These are " Alarm Sound", " Intro Detail", "World Clock" and "Intro", so sub-topics and both
    // ends of the list are clicked.
    for (int row : {4, 1, 6, 0}) {
        const QString name = list->item(row)->text();
        SCOPED_TRACE(name.toStdString());
        ClickRow(list, row);
        EXPECT_EQ(list->currentRow(), row);
        EXPECT_EQ(SelectedTexts(list), name.toStdString());
        // The list keeps a sub-topic's leading blank while the text drops it, hence the trimmed
        // name.
        EXPECT_TRUE(w.textBox()->toPlainText().startsWith(name.trimmed() + QLatin1Char(':')));
    }
}

TEST_F(HelpWindowTest, TheTextTakesNoTypingAndEscCloses) {
    viewer.Request(QStringLiteral("Alarm"));
    HelpWindow w(viewer);
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    // The text gets its focus event only in an active window, and processEvents() lets that event
    // arrive before the selection is checked.
    QApplication::setActiveWindow(&w);
    w.textBox()->setFocus();
    QApplication::processEvents();
    // The first focus selects "Alarm:" of the requested topic.
    EXPECT_EQ(w.textBox()->textCursor().selectedText(), QStringLiteral("Alarm:"));

    const QString before = w.textBox()->toPlainText();
    QTest::keyClick(w.textBox(), Qt::Key_X);
    QTest::keyClick(w.textBox(), Qt::Key_Return);
    EXPECT_EQ(w.textBox()->toPlainText(), before);
    // A key typed in the text changes nothing there but moves the focus to the list.
    EXPECT_TRUE(w.topicList()->hasFocus());

    QTest::keyClick(w.topicList(), Qt::Key_Escape);
    EXPECT_FALSE(w.isVisible());
}

TEST_F(HelpWindowTest, OutputTopicGoesToTheWordProcessor) {
    HelpWindow w(viewer);
    // The action works without showing the window, and the scripted message view lets the message
    // pass when no answer is set.
    w.outputAction()->trigger();
    ASSERT_EQ(launcher.opened.size(), 1u);
    EXPECT_EQ(launcher.opened[0].fileName, QStringLiteral("Voka.Tmp"));
    EXPECT_TRUE(TempDataDir::Read(QStringLiteral("Voka.Tmp")).startsWith("Intro:\r\nWelcome.\r\n"));
}

TEST(HelpFileChooserTest, ReturnsTheNameChosenOrNothing) {
    EnsureApplication();
    // One chooser serves all cases, so each Choose() has to start afresh: two names and not four,
    // and no selection or result left from the case before. "OK with none selected" follows the
    // double-click to show this.
    HelpFileChooser chooser;
    const QStringList names{QStringLiteral("MyA.hlp"), QStringLiteral("MyB.hlp")};
    struct Case {
        const char* what;
        std::function<void(HelpFileChooser&)> act;
        std::optional<QString> result;
    };
    const Case cases[] = {
        {"OK with a name",
         [](HelpFileChooser& c) {
             c.fileList()->setCurrentRow(1);
             c.okButton()->click();
         },
         QStringLiteral("MyB.hlp")},
        {"double-click",
         [](HelpFileChooser& c) {
             QListWidget* list = c.fileList();
             const QPoint at = list->visualItemRect(list->item(0)).center();
             // A real double-click begins with a single click, so both are sent, at the same
             // point.
             QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, at);
             QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, at);
         },
         QStringLiteral("MyA.hlp")},
        {"OK with none selected", [](HelpFileChooser& c) { c.okButton()->click(); }, std::nullopt},
        {"Cancel",
         [](HelpFileChooser& c) {
             c.fileList()->setCurrentRow(0);
             c.cancelButton()->click();
         },
         std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Set up before Choose(), which does not return until the window closes. Capturing by
        // reference works because the lambda runs inside that call, while c and chooser still
        // exist.
        WhenModal([&](QWidget*) {
            EXPECT_EQ(chooser.windowTitle(), QStringLiteral("Help System"));
            EXPECT_EQ(chooser.fileList()->count(), 2);
            c.act(chooser);
        });
        EXPECT_EQ(chooser.Choose(names), c.result);
    }
}

// ctx and prompter come from ContextFixture; the members here are what a HelpController takes
// besides the main window.
class HelpControllerTest : public ContextFixture {
protected:
    static void SetUpTestSuite() { EnsureApplication(); }

    ScriptedMessageView messageView;
    MessageControl messages{ctx.ini, prompter, messageView};
    RecordingLauncher launcher;
};

TEST_F(HelpControllerTest, WiresTheHelpMenuAndTheHelpButtons) {
    MainWindow main(ctx);
    {
        // The inner block ends the controller's life before ctx's. While it lives, ctx.showHelp
        // opens help; its destructor has to empty that function again, or a later call would reach
        // a destroyed controller.
        HelpController help(ctx, main, messages, launcher);
        ASSERT_TRUE(static_cast<bool>(ctx.showHelp));
        for (MenuCommand c :
             {MenuCommand::HelpMore, MenuCommand::HelpSpeedKeys, MenuCommand::HelpOverview,
              MenuCommand::HelpGettingStarted, MenuCommand::HelpDisclaimer, MenuCommand::HelpMyHelp,
              MenuCommand::HelpCalendar, MenuCommand::HelpColors, MenuCommand::HelpSearchBooks,
              MenuCommand::HelpWorldClock, MenuCommand::HelpVendInfo,
              MenuCommand::HelpVersionChanges, MenuCommand::HelpImport}) {
            EXPECT_TRUE(main.menu().Action(c)->isEnabled()) << static_cast<int>(c);
        }

        // A Help button: the topic opens in the file that holds it.
        TempDataDir::Write(QStringLiteral("VokaRead.hlp"),
                           ".TOPIC:\r\nIntro:\r\nx\r\n.TOPIC:\r\nWorld Clock:\r\nclocks\r\n");
        // Filled while the window is open, since its text box can no longer be read once showHelp
        // has returned.
        QString shown;
        WhenModal([&](QWidget* modal) {
            auto* w = qobject_cast<HelpWindow*>(modal);
            // The cast gives null for another kind of window. Here ASSERT leaves only the lambda,
            // shown stays empty and the check below fails as well.
            ASSERT_NE(w, nullptr);
            shown = w->textBox()->toPlainText();
        });
        ctx.showHelp(QStringLiteral("World Clock"));
        EXPECT_TRUE(shown.startsWith(QStringLiteral("World Clock:\nclocks")));

        // "More &Help" opens "OverView" of the second file, which is missing here.
        TempDataDir::Write(QStringLiteral("VokaRead.hlp"), "");
        ASSERT_TRUE(QFile::remove(QStringLiteral("VokaRead.hlp")));
        main.menu().Action(MenuCommand::HelpMore)->trigger();
        // This is the first message so far: opening World Clock reported nothing. The 34
        // characters end with the file name.
        EXPECT_EQ(prompter.Texts().value(0).left(34),
                  QStringLiteral("Can't find help file <VokaRead.hlp"));

        // "&MyHelp" with no file to choose: the chooser is cancelled.
        WhenModal(
            [](QWidget* modal) { EXPECT_EQ(modal->windowTitle(), QStringLiteral("Help System")); });
        // WhenModal closes the chooser without a choice, which counts as Cancel.
        main.menu().Action(MenuCommand::HelpMyHelp)->trigger();
        // Still just the missing-file message, as cancelling the chooser reports nothing.
        EXPECT_EQ(prompter.Texts().size(), 1);
    }
    EXPECT_FALSE(static_cast<bool>(ctx.showHelp));
}

TEST_F(HelpControllerTest, ImportAddrBookOpensTheSampleInTheEditor) {
    MainWindow main(ctx);
    HelpController help(ctx, main, messages, launcher);
    main.menu().Action(MenuCommand::HelpImport)->trigger();
    // The sample is looked for first, so without it no editor is started.
    EXPECT_TRUE(launcher.opened.empty());
    EXPECT_EQ(prompter.Texts(), QStringList{QStringLiteral("Unable to find file SmplImpt.txt")});

    // Found although the letter case differs, yet the launcher is given the name as the program
    // spells it.
    TempDataDir::Write(QStringLiteral("smplimpt.txt"), "\"A\"\r\n");
    launcher.startWorks = false;
    main.menu().Action(MenuCommand::HelpImport)->trigger();
    ASSERT_EQ(launcher.opened.size(), 1u);
    EXPECT_EQ(launcher.opened[0].opener, RecordingLauncher::Opener::Editor);
    EXPECT_EQ(launcher.opened[0].fileName, QStringLiteral("SmplImpt.txt"));
    // Entry 0 is the missing file from the first try; the failed start adds the second message,
    // and the launcher still records the attempt.
    EXPECT_EQ(prompter.Texts().value(1), launcher.failure);
}

}  // namespace
