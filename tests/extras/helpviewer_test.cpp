#include "extras/helpviewer.h"

#include <gtest/gtest.h>

#include <QDir>

#include "base/messagecontrol.h"
#include "extras/helpsystem.h"
#include "platform/profilefile.h"
#include "recordinglauncher.h"
#include "scriptedmessageview.h"
#include "scriptedprompter.h"
#include "tempdatadir.h"

namespace {

const QString kEnd = QString(45, QLatin1Char(' ')) + QStringLiteral("--- End of Topic ---");

// Records what the viewer tells its window.
struct RecordingView : HelpViewerView {
    void ShowTopicList(const QStringList& n, int current) override {
        names = n;
        row = current;
        ++rebuilds;
    }
    void SelectTopicRow(int r) override { row = r; }
    // The offsets count within the shown text, not within the file, so the selection is cut from t
    // itself.
    void ShowTopicText(const QString& t, qsizetype start, qsizetype length) override {
        text = t;
        selected = t.mid(start, length);
    }
    // Works on the text stored by the last ShowTopicText, so a text has to be shown first.
    void SelectInText(qsizetype start, qsizetype length) override {
        selected = text.mid(start, length);
    }
    void SetSubTopicsCaption(const QString& c) override { caption = c; }
    void FocusText() override { ++focusMoves; }

    QStringList names;
    // Starts at -2 because -1 is what the viewer reports for an empty list; a view that was told
    // nothing stays distinct from one with no selection.
    int row = -2;
    int rebuilds = 0;
    QString text;
    QString selected;
    QString caption;
    int focusMoves = 0;
};

// Main topics Intro, Calendar (with one sub-topic) and Last; " Calendar Keys"
// comes before "Calendar", and "Last:" also occurs inside Intro's text.
const QByteArray kFile =
    ".TOPIC:\r\nIntro:\r\nWelcome. See Last: the end.\r\n"
    ".TOPIC:\r\n Calendar Keys:\r\nKeys of the calendar.\r\n"
    ".TOPIC:\r\nCalendar:\r\nThe calendar. Calendar: again.\r\n"
    ".TOPIC:\r\n Calendar Menus:\r\nMenus.\r\n"
    ".TOPIC:\r\nDisplay SubTopics:\r\nHow to list.\r\n"
    ".TOPIC:\r\nOutPut Topic:\r\nHow to print \xe9.\r\n"
    ".TOPIC:\r\nLast:\r\nThe last topic, to the end";

// Members are built in the order declared and destroyed in reverse: the data directory exists
// before ini and the viewer are made and goes away after them, and messages and viewer are built
// from the members above them.
class HelpViewerTest : public ::testing::Test {
protected:
    void Write(const QString& name, const QByteArray& bytes) { TempDataDir::Write(name, bytes); }
    // Attaches the view even if loading failed, so that the tests can check what an empty viewer
    // shows. The file is written first, which is why the missing-file test calls viewer.Load
    // itself.
    bool Load(const QByteArray& bytes = kFile) {
        Write(QStringLiteral("VokaHelp.hlp"), bytes);
        const bool ok = viewer.Load(QStringLiteral("VokaHelp.hlp"), QStringLiteral("Caption"));
        viewer.Attach(&view);
        return ok;
    }
    // Looks in the list as shown now, so a name's row changes when sub-topics are hidden:
    // "Calendar" is row 2 of all seven topics but row 1 of the five main ones. A name not listed
    // gives -1.
    int RowOf(const QString& name) const { return static_cast<int>(view.names.indexOf(name)); }

    TempDataDir dir;
    ScriptedPrompter prompter;
    ProfileFile ini{QStringLiteral("Vokari.ini")};
    ScriptedMessageView messageView;
    MessageControl messages{ini, prompter, messageView};
    RecordingLauncher launcher;
    HelpViewer viewer{prompter, messages, launcher};
    RecordingView view;
};

TEST_F(HelpViewerTest, AMissingFileIsReportedAndNothingIsListed) {
    EXPECT_FALSE(viewer.Load(QStringLiteral("VokaHelp.hlp"), QStringLiteral("Caption")));
    EXPECT_EQ(prompter.Texts(),
              QStringList{QStringLiteral("Can't find help file <VokaHelp.hlp>\rMust be in Vokari "
                                         "Directory and not opened by another program!")});
}

TEST_F(HelpViewerTest, LoadingListsEveryTopicAndShowsTheFirstWithItsNameSelected) {
    ASSERT_TRUE(Load());
    EXPECT_EQ(view.names.size(), 7);
    EXPECT_EQ(view.row, 0);
    EXPECT_EQ(view.text, QStringLiteral("Intro:\nWelcome. See Last: the end.\n") + kEnd);
    EXPECT_EQ(view.selected, QStringLiteral("Intro"));
    // The caption names what the next click does, so with all topics listed it offers to hide the
    // sub-topics. At the start it has two leading blanks; after a toggle back it has one.
    EXPECT_EQ(view.caption, QStringLiteral("  No &SubTopics"));
    EXPECT_EQ(viewer.caption(), QStringLiteral("Caption"));
}

TEST_F(HelpViewerTest, TheLastTopicRunsToTheEndOfTheFile) {
    ASSERT_TRUE(Load());
    viewer.SelectTopic(RowOf(QStringLiteral("Last")));
    // The file ends without a line break, so the closing line follows "end" directly.
    EXPECT_EQ(view.text, QStringLiteral("Last:\nThe last topic, to the end") + kEnd);
}

// Intro's text holds "See Last: the end.", so a search for "Last:" from the top of the file would
// stop there. The text has to come from the chosen topic's own position.
TEST_F(HelpViewerTest, ANameInsideAnEarlierTopicsTextStillShowsItsOwnTopic) {
    ASSERT_TRUE(Load());
    viewer.SelectTopic(RowOf(QStringLiteral("Last")));
    EXPECT_TRUE(view.text.startsWith(QStringLiteral("Last:\nThe last topic")));
    EXPECT_EQ(view.selected, QStringLiteral("Last"));
}

TEST_F(HelpViewerTest, AFileWithoutMarkersListsNothingAndShowsNothing) {
    ASSERT_TRUE(Load("Plain text: nothing more.\r\n"));
    EXPECT_TRUE(view.names.isEmpty());
    EXPECT_EQ(view.row, -1);
    // No topic also means no closing line: the text is empty, not just the end marker.
    EXPECT_EQ(view.text, QString());
    viewer.ToggleSubTopics();
    EXPECT_TRUE(view.names.isEmpty());
}

TEST_F(HelpViewerTest, WithSubTopicsHiddenAFileOfSubTopicsOnlyListsNothing) {
    ASSERT_TRUE(Load(".TOPIC:\r\n One:\r\na\r\n.TOPIC:\r\n Two:\r\nb\r\n"));
    EXPECT_EQ(view.names.size(), 2);
    // Hiding leaves no main topic to select, so the row becomes -1 and the text is cleared; the
    // second toggle has to bring back both sub-topics from that state.
    viewer.ToggleSubTopics();
    EXPECT_TRUE(view.names.isEmpty());
    EXPECT_EQ(view.row, -1);
    EXPECT_EQ(view.text, QString());
    viewer.ToggleSubTopics();
    EXPECT_EQ(view.names.size(), 2);
}

TEST_F(HelpViewerTest, TheSubTopicsSwitchChangesItsCaptionAndTheList) {
    ASSERT_TRUE(Load());
    viewer.SelectTopic(RowOf(QStringLiteral("Calendar")));
    // Hiding sub-topics goes back to the first entry instead of keeping Calendar selected.
    viewer.ToggleSubTopics();
    EXPECT_EQ(view.caption, QStringLiteral("    &SubTopics"));
    EXPECT_EQ(view.names,
              (QStringList{"Intro", "Calendar", "Display SubTopics", "OutPut Topic", "Last"}));
    // Main topics only: the first entry, and that choice does not list all again.
    EXPECT_EQ(view.row, 0);
    EXPECT_EQ(view.selected, QStringLiteral("Intro"));
    EXPECT_FALSE(viewer.showSubTopics());

    // The file's last topic is followed by none, so choosing it keeps the
    // short list; listing all again keeps it selected.
    viewer.SelectTopic(RowOf(QStringLiteral("Last")));
    viewer.ToggleSubTopics();
    EXPECT_EQ(view.caption, QStringLiteral(" No &SubTopics"));
    EXPECT_EQ(view.names.size(), 7);
    // value() gives an empty string for a row out of range, so a wrong row shows up as a mismatch
    // and not as a crash. "Last" moves from row 4 of the short list to row 6 of the full one.
    EXPECT_EQ(view.names.value(view.row), QStringLiteral("Last"));
    EXPECT_EQ(view.selected, QStringLiteral("Last"));
}

TEST_F(HelpViewerTest, AMainTopicChosenFromTheShortListBringsItsSubTopicsIntoView) {
    ASSERT_TRUE(Load());
    viewer.ToggleSubTopics();
    // Calendar is row 1 when chosen. Another topic follows it in the file, so all seven are listed
    // again and the selection has to move to row 2, since row 1 is now " Calendar Keys".
    viewer.SelectTopic(RowOf(QStringLiteral("Calendar")));
    EXPECT_TRUE(viewer.showSubTopics());
    EXPECT_EQ(view.caption, QStringLiteral(" No &SubTopics"));
    EXPECT_EQ(view.names.size(), 7);
    EXPECT_EQ(view.names.value(view.row), QStringLiteral("Calendar"));
    EXPECT_TRUE(view.text.startsWith(QStringLiteral("Calendar:\nThe calendar.")));

    // The file's last topic is followed by none: the short list stays.
    viewer.ToggleSubTopics();
    viewer.SelectTopic(RowOf(QStringLiteral("Last")));
    EXPECT_FALSE(viewer.showSubTopics());
    EXPECT_EQ(view.names.size(), 5);
}

TEST_F(HelpViewerTest, ARequestSelectsTheFirstTopicContainingItAndThenItsNameInTheText) {
    struct Case {
        QString request;
        QString listed;     // the entry selected
        QString selection;  // selected in the text once it has the focus
    };
    const Case cases[] = {
        // " Calendar Keys" holds no "Calendar:": its name stays selected.
        {QStringLiteral("Calendar"), QStringLiteral(" Calendar Keys"),
         QStringLiteral("Calendar Keys")},
        {QStringLiteral("Last"), QStringLiteral("Last"), QStringLiteral("Last:")},
        {QStringLiteral("Nowhere"), QStringLiteral("Intro"), QStringLiteral("Intro")},
        {QString(), QStringLiteral("Intro"), QStringLiteral("Intro")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.request.toStdString());
        // A fresh viewer for each case, because a request is used up by the first focus.
        HelpViewer v(prompter, messages, launcher);
        RecordingView rv;
        Write(QStringLiteral("VokaHelp.hlp"), kFile);
        ASSERT_TRUE(v.Load(QStringLiteral("VokaHelp.hlp"), QStringLiteral("Caption")));
        // The request has to come before Attach, which selects the matching entry when it fills
        // the view. A request that no name contains, like "Nowhere", falls back to the first
        // topic.
        v.Request(c.request);
        v.Attach(&rv);
        EXPECT_EQ(rv.names.value(rv.row), c.listed);
        // Looks for the request followed by a colon in the shown text, so "Last" ends up selected
        // as "Last:". If that is not found, the selection made by Attach stays.
        v.TextFocused();
        EXPECT_EQ(rv.selected, c.selection);
        EXPECT_TRUE(v.requestedTopic().isEmpty());
        // Cleared so that a second selection, even of the same words, would be noticed.
        rv.selected.clear();
        v.TextFocused();  // only the first focus selects
        EXPECT_TRUE(rv.selected.isEmpty());
    }
}

TEST_F(HelpViewerTest, TheHelpMenuGoesToTheViewersOwnTopics) {
    ASSERT_TRUE(Load());
    // Starts from the short list: going to a topic that others follow must list all topics again,
    // and the row must be that of the full list.
    viewer.ToggleSubTopics();
    viewer.ShowSubTopicsHelp();
    EXPECT_TRUE(viewer.showSubTopics());
    EXPECT_EQ(view.names.value(view.row), QStringLiteral("Display SubTopics"));
    EXPECT_TRUE(view.text.startsWith(QStringLiteral("Display SubTopics:")));
    viewer.ShowOutputHelp();
    EXPECT_EQ(view.names.value(view.row), QStringLiteral("OutPut Topic"));
    EXPECT_TRUE(view.text.startsWith(QStringLiteral("OutPut Topic:")));
}

TEST_F(HelpViewerTest, OnlyOnceVisibleDoesEachShownTopicMoveTheFocusToTheText) {
    ASSERT_TRUE(Load());
    // Before SetVisible(true) neither attaching nor choosing a topic moves the focus; afterwards
    // the two topics shown below count one move each.
    viewer.SelectTopic(1);
    EXPECT_EQ(view.focusMoves, 0);
    viewer.SetVisible(true);
    viewer.SelectTopic(2);
    viewer.ShowOutputHelp();
    EXPECT_EQ(view.focusMoves, 2);
}

TEST_F(HelpViewerTest, OutputWritesTheShownTextToVokaTmpAndOpensTheWordProcessor) {
    ASSERT_TRUE(Load());
    // A leftover work file under another letter case must be gone afterwards, with only "Voka.Tmp"
    // holding the new text.
    Write(QStringLiteral("VOKA.TMP"), "old");
    viewer.ShowOutputHelp();
    viewer.OutputTopic();
    ASSERT_EQ(messageView.texts.size(), 1);
    EXPECT_EQ(messageView.texts[0],
              QStringLiteral("The text of the selected topic will be placed into the Windows Write "
                             "program.  From here it may be printed, saved to another file, or "
                             "otherwise manipulated."));
    EXPECT_FALSE(TempDataDir::Exists(QStringLiteral("VOKA.TMP")));
    // The shown text goes out as a Windows file: each '\n' becomes CR LF, the accented letter is
    // one byte again, and the closing line gets a CR LF that the window does not show.
    EXPECT_EQ(TempDataDir::Read(QStringLiteral("Voka.Tmp")),
              QByteArray("OutPut Topic:\r\nHow to print \xe9.\r\n") + kEnd.toLatin1() + "\r\n");
    ASSERT_EQ(launcher.opened.size(), 1u);
    EXPECT_EQ(launcher.opened[0].opener, RecordingLauncher::Opener::WordProcessor);
    EXPECT_EQ(launcher.opened[0].fileName, QStringLiteral("Voka.Tmp"));
    EXPECT_TRUE(prompter.Texts().isEmpty());
}

TEST_F(HelpViewerTest, OutputStopsOnCancelAndSaysWhenTheFileOrTheProgramFails) {
    ASSERT_TRUE(Load());
    // This scripted answer cancels the message, so neither the work file is written nor a program
    // started.
    messageView.answers.push_back({true, false});
    viewer.OutputTopic();
    EXPECT_FALSE(TempDataDir::Exists(QStringLiteral("Voka.Tmp")));
    EXPECT_TRUE(launcher.opened.empty());

    // The message turned off: straight on; the program does not start.
    ini.Write(QStringLiteral("MsgOptions"), QStringLiteral("MS1"), QStringLiteral("0"));
    launcher.startWorks = false;
    viewer.OutputTopic();
    // Still the one message from the cancelled run, as the second run asked nothing.
    EXPECT_EQ(messageView.texts.size(), 1);
    // The file is written before the program is started, so it stays when the start fails.
    EXPECT_TRUE(TempDataDir::Exists(QStringLiteral("Voka.Tmp")));
    EXPECT_EQ(prompter.Texts(), QStringList{launcher.failure});

    // A work file that cannot be replaced.
    ASSERT_TRUE(QDir().remove(QStringLiteral("Voka.Tmp")));
    ASSERT_TRUE(QDir().mkdir(QStringLiteral("Voka.Tmp")));
    // A directory that is not empty can be neither removed like a file nor opened for writing,
    // which makes replacing the work file fail.
    ASSERT_TRUE(QDir().mkdir(QStringLiteral("Voka.Tmp/inside")));
    // The launcher records an attempt even when the start fails, so the earlier one has to be
    // cleared for the check below.
    launcher.opened.clear();
    viewer.OutputTopic();
    // Entry 0 is the launcher's failure from the run before.
    EXPECT_EQ(prompter.Texts().value(1),
              QStringLiteral("You must first close the open file in the Write program."));
    EXPECT_TRUE(launcher.opened.empty());
}

// The request from opening to the modal viewer.
struct ScriptedScreens : HelpScreens {
    // An unset choice stands for Cancel.
    std::optional<QString> ChooseHelpFile(const QStringList& names) override {
        offered = names;
        ++choosers;
        return choice;
    }
    // Copies the values while the viewer is at hand, in place of running a window. It reads the
    // busy depth through prompter, so SetUp has to set that pointer first.
    void RunViewer(HelpViewer& viewer) override {
        ++runs;
        busyWhileShown = prompter->busyDepth;
        caption = viewer.caption();
        names = viewer.listedNames();
        shown = viewer.shownText();
    }
    ScriptedPrompter* prompter = nullptr;
    std::optional<QString> choice;
    QStringList offered;
    int choosers = 0;
    int runs = 0;
    // Stays -1 if no viewer ran, so it cannot be mistaken for the 0 of a hourglass already taken
    // off.
    int busyWhileShown = -1;
    QString caption;
    QStringList names;
    QString shown;
};

class HelpSystemTest : public HelpViewerTest {
protected:
    void SetUp() override { screens.prompter = &prompter; }
    ScriptedScreens screens;
    HelpSystem help{prompter, messages, launcher, screens};
};

TEST_F(HelpSystemTest, EachTopicOpensInItsFileWithTheHourglassOnlyWhileLoading) {
    // Spelled in another letter case than "VokaHelp.hlp": the file has to be found all the same.
    Write(QStringLiteral("vokahelp.HLP"), ".TOPIC:\r\nAdd Name:\r\nmain file\r\n");
    Write(QStringLiteral("VokaRead.hlp"),
          ".TOPIC:\r\nIntro:\r\nx\r\n.TOPIC:\r\nWorld Clock:\r\nsecond file\r\n");
    help.ShowTopic(QStringLiteral("World Clock"));
    EXPECT_EQ(screens.runs, 1);
    EXPECT_EQ(screens.caption, QStringLiteral("Vokari Help System"));
    EXPECT_TRUE(screens.shown.startsWith(QStringLiteral("World Clock:\nsecond file")));
    EXPECT_EQ(screens.busyWhileShown, 0);
    // A highest depth of 1 together with 0 inside RunViewer shows that the hourglass was on during
    // loading and off before the window came up.
    EXPECT_EQ(prompter.maxBusyDepth, 1);

    help.ShowTopic(QStringLiteral("Add Name"));
    EXPECT_EQ(screens.runs, 2);
    EXPECT_TRUE(screens.shown.startsWith(QStringLiteral("Add Name:\nmain file")));
    EXPECT_EQ(screens.choosers, 0);
    EXPECT_EQ(prompter.busyDepth, 0);
}

TEST_F(HelpSystemTest, AMissingFileShowsNoViewer) {
    help.ShowHelp(QStringLiteral("Calendar"), 2);
    EXPECT_EQ(screens.runs, 0);
    // The first 34 characters end just after the file name, so the rest of the message is not
    // compared here.
    EXPECT_EQ(prompter.Texts().value(0).left(34),
              QStringLiteral("Can't find help file <VokaRead.hlp"));
    // The hourglass has to come off on the failing path too.
    EXPECT_EQ(prompter.busyDepth, 0);
}

TEST_F(HelpSystemTest, TheUsersOwnFileIsChosenFromMyHlpFilesAndNamesTheWindow) {
    Write(QStringLiteral("myPhones.HLP"), ".TOPIC:\r\nMine:\r\nmy text\r\n");
    Write(QStringLiteral("MyOther.hlp"), ".TOPIC:\r\nOther:\r\n");
    Write(QStringLiteral("NotMine.hlp"), ".TOPIC:\r\nNo:\r\n");

    help.ShowHelp(QString(), 4);  // cancelled
    // Names starting with "my" and ending in ".hlp" are offered in any letter case, spelled as on
    // disk; "NotMine.hlp" holds "Mine" but does not start with it.
    EXPECT_EQ(screens.offered, (QStringList{"MyOther.hlp", "myPhones.HLP"}));
    EXPECT_EQ(screens.runs, 0);
    EXPECT_TRUE(prompter.Texts().isEmpty());

    screens.choice = QStringLiteral("myPhones.HLP");
    help.ShowHelp(QString(), 4);
    EXPECT_EQ(screens.runs, 1);
    // The user's file gives the window its name without the extension, in place of "Vokari Help
    // System".
    EXPECT_EQ(screens.caption, QStringLiteral("myPhones"));
    EXPECT_EQ(screens.names, QStringList{QStringLiteral("Mine")});
}

}  // namespace
