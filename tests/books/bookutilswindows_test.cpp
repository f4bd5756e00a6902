// The windows of the book utilities bound to their core: the "Selection List"
// mask in and out, the "Copy Address Book" choice, and the main window's
// entries wired by the controller.
#include <gtest/gtest.h>

#include <QAction>
#include <QCheckBox>
#include <QLabel>
#include <QListView>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>

#include "base/bookfiles.h"
#include "bookfile.h"
#include "books/bookcontroller.h"
#include "books/bookimport.h"
#include "books/bookutilscontroller.h"
#include "books/copybookwindow.h"
#include "books/selectionlistwindow.h"
#include "books/selectnameswindow.h"
#include "bookviews.h"
#include "contextfixture.h"
#include "mainwin/mainwindow.h"
#include "platform/windowplacement.h"
#include "qtapp.h"
#include "scriptedmessageview.h"
#include "whenshown.h"

namespace {

class BookUtilsWindowsTest : public ContextFixture {
protected:
    // Qt allows widgets only once a QApplication exists. GoogleTest runs this before a suite's
    // first test, and so before the MainWindow member that the derived controller fixture builds.
    static void SetUpTestSuite() { EnsureApplication(); }
};

// The caller's mask goes in as checked boxes and comes back changed by the clicks: bit i stands
// for box i. The clicks sit in a callback because ChooseFields does not return until the window is
// closed.
TEST_F(BookUtilsWindowsTest, TheSelectionListShowsTheCallersBoxesAndGivesTheirMask) {
    struct Unused : SelectionListView {
        quint32 ChooseFields(const SelectionListRequest&) override { return 0; }
    } unused;
    BookImport importer(ctx, unused);
    SelectionListRequest request = importer.FieldsRequest();
    request.mask = 0b101;  // Last and Middle checked on opening
    int helps = 0;
    request.help = [&helps] { ++helps; };

    SelectionListWindow window;
    WhenShown(&window, [&] {
        EXPECT_EQ(window.windowTitle(), QStringLiteral("Selection List"));
        EXPECT_EQ(window.promptLabel()->text(),
                  QStringLiteral("Mark items contained in import file"));
        ASSERT_EQ(window.boxCount(), 22);
        // The visible text is just the digit, so the accessible name has to tell Phone 2 from BBS
        // 2 for a screen reader.
        EXPECT_EQ(window.box(4)->text(), QStringLiteral("2"));
        EXPECT_EQ(window.box(4)->accessibleName(), QStringLiteral("Phone 2"));
        EXPECT_EQ(window.box(17)->accessibleName(), QStringLiteral("BBS 2"));
        EXPECT_EQ(window.box(21)->text(), QStringLiteral("Remarks"));
        EXPECT_TRUE(window.box(0)->isChecked() && window.box(2)->isChecked());
        window.box(2)->click();   // Middle off
        window.box(3)->click();   // Ph1
        window.box(21)->click();  // Remarks
        window.helpButton()->click();
        window.okButton()->click();
    });
    // Opened with bits 0 and 2; box 2 was clicked off, boxes 3 and 21 on, which leaves 1 + 8 +
    // 2097152 = 2097161.
    EXPECT_EQ(window.ChooseFields(request), (1u << 0) | (1u << 3) | (1u << 21));
    EXPECT_EQ(helps, 1);

    // Used again with fewer boxes and no help: Cancel gives 0.
    SelectionListRequest listing;
    listing.prompt = QStringLiteral("Select items to be printed:");
    listing.rows = {{{QStringLiteral("Name"), QString()}, {QStringLiteral("Ph1"), QString()}}};
    listing.mask = 0b11;
    WhenShown(&window, [&] {
        EXPECT_EQ(window.boxCount(), 2);
        // The 22 boxes of the first request are gone: with two rows the valid indexes are 0 and 1,
        // and the next one gives null.
        EXPECT_EQ(window.box(2), nullptr);
        EXPECT_FALSE(window.helpButton()->isEnabled());
        EXPECT_TRUE(window.box(1)->isChecked());
        window.cancelButton()->click();
    });
    // Both boxes opened checked from the mask 0b11, so the 0 comes from Cancel and not from the
    // boxes.
    EXPECT_EQ(window.ChooseFields(listing), 0u);
}

TEST_F(BookUtilsWindowsTest, TheSelectionListOpensBelowTheTopOfTheMainWindow) {
    QWidget main;
    main.resize(600, 400);
    main.move(100, 100);
    main.show();
    SelectionListWindow window(&main);
    WhenShown(&window, [&] {
        const int below = window.frameGeometry().top() - main.frameGeometry().top();
        // frameGeometry counts the window manager's frame on both windows. A twip is 1/1440 inch,
        // so 400 of them are about 27 pixels at 96 dpi; the slack of 2 pixels absorbs rounding.
        EXPECT_NEAR(below, TwipsToPixelsY(&main, 400), 2);
        const int centreOffset =
            window.frameGeometry().center().x() - main.frameGeometry().center().x();
        EXPECT_LE(std::abs(centreOffset), 2);
        window.okButton()->click();
    });
    SelectionListRequest request;
    request.rows = {{{QStringLiteral("Name"), QString()}}};
    window.ChooseFields(request);
}

// Choose hands the pair to the callback when OK is pressed and closes on a true answer, so a
// refused pair can be corrected in the same window.
TEST_F(BookUtilsWindowsTest, CopyBookStaysOpenUntilThePairIsAccepted) {
    CopyBookWindow window;
    std::vector<std::pair<int, int>> asked;
    auto accept = [&asked](CopyChoice c) {
        asked.emplace_back(c.from, c.to);
        return c.from != c.to;
    };
    WhenShown(&window, [&] {
        EXPECT_EQ(window.windowTitle(), QStringLiteral("Copy Address Book"));
        EXPECT_EQ(window.fromOption(1)->text(), QStringLiteral("Book 1"));
        EXPECT_EQ(window.toOption(1)->text(), QStringLiteral("Book1"));
        EXPECT_TRUE(window.fromOption(1)->isChecked());
        EXPECT_TRUE(window.toOption(4)->isChecked());
        EXPECT_FALSE(window.fromOption(3)->isEnabled()) << "book 3 has no file";
        // The window opened with 4 as the target, so choosing 4 as the source makes the pair 4 to
        // 4, which the callback logs and refuses.
        window.fromOption(4)->click();
        window.okButton()->click();
        EXPECT_TRUE(window.isVisible()) << "from/to the same book";
        window.toOption(2)->click();
        window.okButton()->click();
    });
    // The flags are indexed by book number: element 0 is a filler, and the false at index 3 is
    // what disables book 3 as a source.
    const std::optional<CopyChoice> choice =
        window.Choose({false, true, true, false, true}, accept);
    ASSERT_TRUE(choice);
    EXPECT_EQ(choice->from, 4);
    EXPECT_EQ(choice->to, 2);
    EXPECT_EQ(asked, (std::vector<std::pair<int, int>>{{4, 4}, {4, 2}}));

    WhenShown(&window, [&] { window.cancelButton()->click(); });
    EXPECT_FALSE(window.Choose({false, true, true, true, true}, accept));
}

// The members are built in the order they are declared, and later ones take earlier ones: the
// messages their view, the book controller the window and messages, the utilities' controller the
// window and book controller. Reordering them would pass on objects not yet built.
class BookUtilsControllerTest : public BookUtilsWindowsTest {
protected:
    QAction* Action(MenuCommand c, int book = 0) { return main.menu().Action(c, book); }

    ScriptedMessageView messageView;
    MessageControl messages{ctx.ini, prompter, messageView};
    MainWindow main{ctx};
    BookController books{ctx, main, messages};
    BookUtilsController controller{ctx, main, books};
};

TEST_F(BookUtilsControllerTest, TheMenuEntriesAreWiredAndSearchIsEnabled) {
    main.Refresh();
    // Search is among them because the utilities' controller exists in this fixture; with the book
    // controller alone that entry stays disabled until SetTransfers is called.
    for (MenuCommand c : {MenuCommand::DeleteNames, MenuCommand::SaveBook, MenuCommand::RestoreBook,
                          MenuCommand::ImportBook, MenuCommand::SearchBooks})
        EXPECT_TRUE(Action(c, 2)->isEnabled()) << static_cast<int>(c);
    EXPECT_TRUE(Action(MenuCommand::CopyBook)->isEnabled());
}

TEST_F(BookUtilsControllerTest, SaveBookFromTheMenuReportsInTheMainWindow) {
    WriteBook(2, {QStringLiteral("Anna"), QStringLiteral("Bert")});
    Action(MenuCommand::SaveBook, 2)->trigger();
    EXPECT_EQ(ctx.main.bookReport, QStringLiteral("Book2 saved"));
    EXPECT_TRUE(TempDataDir::Exists(BookFileNameOf(5)));
    EXPECT_TRUE(prompter.shown.empty());
}

TEST_F(BookUtilsControllerTest, DeleteNamesGoesThroughTheSelectNamesWindow) {
    WriteBook(3, {QStringLiteral("Carl"), QStringLiteral("Anna")});
    SelectNamesWindow& window = books.selectNamesWindow();
    // The list is sorted, so row 0 is Anna although Carl was written first.
    WhenShown(&window, [&] {
        EXPECT_EQ(window.windowTitle(), QStringLiteral("Delete Names"));
        EXPECT_EQ(window.okButton()->text(), QStringLiteral("Delete"));
        window.list()->selectionModel()->select(window.list()->model()->index(0, 0),
                                                QItemSelectionModel::Select);  // Anna
        window.okButton()->click();
    });
    // Queued before the trigger, because the deletion, its question included, runs to its end
    // inside trigger().
    prompter.Next(Prompter::Answer::Yes);
    Action(MenuCommand::DeleteNames, 3)->trigger();
    const QByteArray bytes = TempDataDir::Read(BookFileNameOf(3));
    // One record's length means one of the two entries is gone; it also makes sure FromBytes gets
    // a whole record.
    ASSERT_EQ(bytes.size(), BookRecord::kSize);
    EXPECT_EQ(BookRecord::FromBytes(bytes).Name.trimmed(), QStringLiteral("Carl"));
}

TEST_F(BookUtilsControllerTest, CopyBookFromTheMenu) {
    WriteBook(2, {QStringLiteral("Anna")});
    CopyBookWindow& copy = controller.copyBookWindow();
    SelectNamesWindow& names = books.selectNamesWindow();
    WhenShown(&copy, [&] {
        copy.fromOption(2)->click();
        copy.toOption(3)->click();
        // Registered before OK is clicked in the copy window, since that click leads to the name
        // list and a later registration could miss it.
        WhenShown(&names, [&] {
            names.selectAllButton()->click();
            names.okButton()->click();
        });
        copy.okButton()->click();
    });
    Action(MenuCommand::CopyBook)->trigger();
    const QByteArray bytes = TempDataDir::Read(BookFileNameOf(3));
    // The test itself writes nothing to book 3, so its single record has to come from the copy.
    ASSERT_EQ(bytes.size(), BookRecord::kSize);
    EXPECT_EQ(BookRecord::FromBytes(bytes).Name.trimmed(), QStringLiteral("Anna"));
}

}  // namespace
