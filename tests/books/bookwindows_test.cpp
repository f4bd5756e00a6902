// The windows of the address books bound to their core: type-ahead in the
// Select Name window, the Select All toggle, the Enter order of the Input
// Data window, and the main window's entries wired by the controller.
#include <gtest/gtest.h>

#include <QAction>
#include <QCheckBox>
#include <QDialog>
#include <QFocusEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include "base/bookfiles.h"
#include "bookfile.h"
#include "books/addressbookwindow.h"
#include "books/bookcontroller.h"
#include "books/entryfieldspanel.h"
#include "books/entrylistwindow.h"
#include "books/inputdatawindow.h"
#include "books/selectnameswindow.h"
#include "books/selectnamewindow.h"
#include "bookviews.h"
#include "contextfixture.h"
#include "mainwin/mainwindow.h"
#include "qtapp.h"
#include "scriptedmessageview.h"
#include "whenshown.h"

namespace {

class BookWindowsTest : public ContextFixture {
protected:
    static void SetUpTestSuite() { EnsureApplication(); }

    ScriptedMessageView messageView;
    MessageControl messages{ctx.ini, prompter, messageView};
};

// The window is loaded but not shown: keys go straight to its widgets, so the text box, the list
// and the model can be checked after each step without a running dialog.
TEST_F(BookWindowsTest, TypingInTheSelectNameBoxSelectsAndCompletesTheName) {
    SelectNameWindow window;
    SelectNameModel model;
    // The list sorts without regard to case, giving Adams, smart, Smith, Al and Young in rows 0 to
    // 3; the row numbers below rest on that order.
    model.Load({QStringLiteral("Adams"), QStringLiteral("Smith, Al"), QStringLiteral("smart"),
                QStringLiteral("Young")},
               QStringLiteral("Book 2"), 2);
    window.Load(model);
    EXPECT_EQ(window.windowTitle(), QStringLiteral("Book 2"));
    EXPECT_EQ(window.countLabel()->text(), QStringLiteral("4"));
    EXPECT_EQ(window.countLabel()->accessibleName(), QStringLiteral("total records: 4"));
    EXPECT_FALSE(window.newButton()->isEnabled());

    QTest::keyClicks(window.textBox(), QStringLiteral("SM"));
    EXPECT_EQ(window.list()->currentIndex().row(), 1);
    // The box takes the entry's own spelling, so the typed SM turns into sm; the two typed letters
    // stay outside the selection and the completed tail art is inside it.
    EXPECT_EQ(window.textBox()->text(), QStringLiteral("smart"));
    EXPECT_EQ(window.textBox()->selectedText(), QStringLiteral("art"));
    // The next key replaces the selected tail.
    QTest::keyClicks(window.textBox(), QStringLiteral("i"));
    EXPECT_EQ(window.list()->currentIndex().row(), 2);
    EXPECT_EQ(window.textBox()->text(), QStringLiteral("Smith, Al"));
    EXPECT_EQ(window.textBox()->selectedText(), QStringLiteral("th, Al"));

    window.textBox()->selectAll();
    QTest::keyClick(window.textBox(), Qt::Key_Delete);
    EXPECT_EQ(window.list()->currentIndex().row(), -1);
    // Qt keeps the current item and the selection apart, so both have to be cleared, and the
    // model's position with them.
    EXPECT_TRUE(window.list()->selectionModel()->selectedIndexes().isEmpty());
    EXPECT_EQ(model.position(), -1);
    // Tabbing into the list gives it a current row, but chooses nothing.
    QFocusEvent tabIn(QEvent::FocusIn, Qt::TabFocusReason);
    // Sent by hand because the unshown window cannot receive real keyboard focus.
    QApplication::sendEvent(window.list(), &tabIn);
    EXPECT_EQ(model.position(), -1);

    // Enter with nothing selected keeps the window; a click and Enter choose.
    QTest::keyClick(window.textBox(), Qt::Key_Return);
    EXPECT_EQ(model.result(), SelectNameModel::Result::Cancelled);
    window.list()->setCurrentIndex(window.list()->model()->index(3, 0));
    EXPECT_EQ(window.textBox()->text(), QStringLiteral("Young"));
    QTest::keyClick(window.list(), Qt::Key_Return);
    EXPECT_EQ(model.result(), SelectNameModel::Result::Chosen);
    EXPECT_EQ(model.CurrentText(), QStringLiteral("Young"));
}

TEST_F(BookWindowsTest, BackspaceAndDeleteInTheSelectNameBoxEditWhatWasTyped) {
    SelectNameWindow window;
    SelectNameModel model;
    // Sorted, the rows are Adams, Sanders, smart, Smith, Al and Young. With Sanders in the list, s
    // alone and sm lead to different names.
    model.Load({QStringLiteral("Adams"), QStringLiteral("Smith, Al"), QStringLiteral("smart"),
                QStringLiteral("Sanders"), QStringLiteral("Young")},
               QStringLiteral("Book 2"), 2);
    window.Load(model);
    QLineEdit* box = window.textBox();
    // Puts four things in one string: the box's text, its selected part, the current row and the
    // selected row. An invalid index yields empty data, so a cleared window reads as three bars.
    // The captures are by reference, so each call sees the window as it is then.
    auto shown = [&] {
        const QModelIndex current = window.list()->currentIndex();
        const QModelIndexList selected = window.list()->selectionModel()->selectedIndexes();
        return box->text() + u'|' + box->selectedText() + u'|' + current.data().toString() + u'|' +
               (selected.isEmpty() ? QString() : selected.first().data().toString());
    };
    QTest::keyClicks(box, QStringLiteral("smi"));
    EXPECT_EQ(shown(), QStringLiteral("Smith, Al|th, Al|Smith, Al|Smith, Al"));
    // Each Backspace takes one typed letter (the first one the completion
    // too), and the list follows what is left.
    QTest::keyClick(box, Qt::Key_Backspace);
    // The completion and the i go in one stroke, leaving sm. The list moves to the first name with
    // that prefix, but the box is not completed again: the second part is empty.
    EXPECT_EQ(shown(), QStringLiteral("sm||smart|smart"));
    QTest::keyClick(box, Qt::Key_Backspace);
    // Sanders comes before smart in the list, so the single letter s moves back up to it.
    EXPECT_EQ(shown(), QStringLiteral("s||Sanders|Sanders"));
    QTest::keyClick(box, Qt::Key_Backspace);
    EXPECT_EQ(shown(), QStringLiteral("|||"));
    EXPECT_EQ(model.position(), -1);

    // Delete takes the completion only; typing goes on completing.
    QTest::keyClicks(box, QStringLiteral("sm"));
    EXPECT_EQ(shown(), QStringLiteral("smart|art|smart|smart"));
    QTest::keyClick(box, Qt::Key_Delete);
    // Delete drops art and keeps both typed letters, where Backspace in the same state would leave
    // s.
    EXPECT_EQ(shown(), QStringLiteral("sm||smart|smart"));
    QTest::keyClicks(box, QStringLiteral("i"));
    EXPECT_EQ(shown(), QStringLiteral("Smith, Al|th, Al|Smith, Al|Smith, Al"));
    // Once the cursor has left the completion, it is the user's text.
    QTest::keyClick(box, Qt::Key_End);
    // End removes the selection, so this Backspace takes the single letter l; what is left, Smith,
    // A, still finds its entry.
    QTest::keyClick(box, Qt::Key_Backspace);
    EXPECT_EQ(shown(), QStringLiteral("Smith, A||Smith, Al|Smith, Al"));

    // Enter hands over the name the list shows.
    QTest::keyClick(box, Qt::Key_Backspace);
    QTest::keyClick(box, Qt::Key_Backspace);
    QTest::keyClick(box, Qt::Key_Backspace);
    QTest::keyClick(box, Qt::Key_Backspace);
    QTest::keyClick(box, Qt::Key_Backspace);
    // Five strokes cut Smith, A from eight characters to three. The i still singles out Smith, Al;
    // with one letter less smart comes first again.
    EXPECT_EQ(shown(), QStringLiteral("Smi||Smith, Al|Smith, Al"));
    QTest::keyClick(box, Qt::Key_Backspace);
    EXPECT_EQ(shown(), QStringLiteral("Sm||smart|smart"));
    QTest::keyClick(box, Qt::Key_Return);
    EXPECT_EQ(model.result(), SelectNameModel::Result::Chosen);
    // The box holds Sm at this point; the result is the list's current name and not the box's
    // text.
    EXPECT_EQ(model.CurrentText(), QStringLiteral("smart"));
}

// A full book's list: the name typed ahead is current and scrolled into view.
TEST_F(BookWindowsTest, ALongSelectNameListShowsTheNameTypedAhead) {
    QStringList names;
    // Padding to five digits makes the text order equal the number order, from Name 00000 to Name
    // 19999.
    for (int i = 0; i < 20000; ++i) names << QStringLiteral("Name %1").arg(i, 5, 10, u'0');
    // Put in near the front, Zoe is sorted behind the 20000 others and lands in row 20000, far
    // outside the first screenful.
    names.insert(7, QStringLiteral("Zoe"));
    SelectNameWindow window;
    SelectNameModel model;
    model.Load(names, QStringLiteral("Book 2"), 2);
    window.Load(model);
    // The visibility check below needs a shown window, since the viewport and the item's rectangle
    // depend on the list being laid out.
    window.show();
    EXPECT_EQ(window.countLabel()->text(), QStringLiteral("20001"));
    EXPECT_EQ(window.list()->model()->rowCount(), 20001);
    QTest::keyClicks(window.textBox(), QStringLiteral("zo"));
    const QModelIndex current = window.list()->currentIndex();
    EXPECT_EQ(current.row(), 20000);
    EXPECT_EQ(current.data().toString(), QStringLiteral("Zoe"));
    EXPECT_TRUE(window.list()->viewport()->rect().intersects(window.list()->visualRect(current)));
    QTest::keyClick(window.textBox(), Qt::Key_Return);
    EXPECT_EQ(model.result(), SelectNameModel::Result::Chosen);
    EXPECT_EQ(model.CurrentText(), QStringLiteral("Zoe"));
    window.hide();
}

TEST_F(BookWindowsTest, CancelInTheSelectNameWindowChoosesNothing) {
    SelectNameWindow window;
    SelectNameModel model;
    model.Load({QStringLiteral("Adams")}, QStringLiteral("Book 1"), 1);
    // Registered before Run, which returns after the window closes. A name is picked first, so the
    // -1 afterwards shows that Cancel takes the pick back.
    WhenShown(&window, [&] {
        window.list()->setCurrentIndex(window.list()->model()->index(0, 0));
        window.cancelButton()->click();
    });
    window.Run(model);
    EXPECT_EQ(model.position(), -1);
    EXPECT_EQ(model.result(), SelectNameModel::Result::Cancelled);
}

TEST_F(BookWindowsTest, SelectAllTogglesTheWholeListAndItsCaption) {
    SelectNamesWindow window;
    SelectNamesModel model;
    model.Load({QStringLiteral("c"), QStringLiteral("a"), QStringLiteral("b")});
    model.caption = QStringLiteral("Delete Names");
    model.okCaption = QStringLiteral("Delete");
    WhenShown(&window, [&] {
        EXPECT_EQ(window.windowTitle(), QStringLiteral("Delete Names"));
        EXPECT_EQ(window.okButton()->text(), QStringLiteral("Delete"));
        EXPECT_EQ(window.countLabel()->text(), QStringLiteral("3"));
        EXPECT_EQ(window.countLabel()->accessibleName(), QStringLiteral("total recs: 3"));
        // The caption starts out with a keyboard mnemonic and comes back from the toggle without
        // one, so the two expected texts differ by the ampersand.
        EXPECT_EQ(window.selectAllButton()->text(), QStringLiteral("&Select All"));
        window.selectAllButton()->click();
        EXPECT_EQ(window.list()->selectionModel()->selectedIndexes().size(), 3);
        EXPECT_EQ(window.selectAllButton()->text(), QStringLiteral("Select None"));
        window.selectAllButton()->click();
        EXPECT_TRUE(window.list()->selectionModel()->selectedIndexes().isEmpty());
        EXPECT_EQ(window.selectAllButton()->text(), QStringLiteral("Select All"));
        // Ctrl + click picks single names.
        window.list()->selectionModel()->select(window.list()->model()->index(0, 0),
                                                QItemSelectionModel::Select);
        window.list()->selectionModel()->select(window.list()->model()->index(2, 0),
                                                QItemSelectionModel::Select);
        window.okButton()->click();
    });
    window.Run(model);
    EXPECT_TRUE(model.accepted());
    // Loaded as c, a, b, the list shows a, b, c, so rows 0 and 2 are a and c.
    EXPECT_EQ(model.SelectedTexts(), (QStringList{QStringLiteral("a"), QStringLiteral("c")}));
}

// The controller is built last because it takes the main window and the base fixture's messages,
// which must exist by then and be destroyed after it.
class BookControllerTest : public BookWindowsTest {
protected:
    QAction* Action(MenuCommand c, int book = 0) { return main.menu().Action(c, book); }

    MainWindow main{ctx};
    BookController controller{ctx, main, messages};
};

TEST_F(BookControllerTest, TheMenuEntriesAreWiredAndSearchWaitsForTheTransfers) {
    main.Refresh();
    EXPECT_TRUE(Action(MenuCommand::BookButton, 1)->isEnabled());
    EXPECT_TRUE(Action(MenuCommand::ViewEdit, 2)->isEnabled());
    EXPECT_TRUE(Action(MenuCommand::AddNames, 3)->isEnabled());
    EXPECT_FALSE(Action(MenuCommand::EntryA)->isEnabled()) << "no entry shown yet";
    EXPECT_FALSE(Action(MenuCommand::SearchBooks, 1)->isEnabled());
    // Takes two callbacks that get one number and answer bool, and a third that gets three
    // numbers. Setting them enables the search entry at once, with no second Refresh.
    controller.SetTransfers(
        {[](int) { return true; }, [](int) { return true; }, [](int, int, int) {}});
    EXPECT_TRUE(Action(MenuCommand::SearchBooks, 1)->isEnabled());
}

// Counts the dialogs that are direct children of the main window: none after the controller is
// built, one after the first request. The accessor then gives the same object, so a test can take
// the reference first and trigger the menu entry afterwards.
TEST_F(BookControllerTest, ItsWindowsAreMadeWhenFirstUsedAndThenKept) {
    EXPECT_TRUE(main.findChildren<QDialog*>(Qt::FindDirectChildrenOnly).isEmpty());
    SelectNameWindow& window = controller.selectNameWindow();
    EXPECT_EQ(main.findChildren<QDialog*>(Qt::FindDirectChildrenOnly).size(), 1);
    EXPECT_EQ(&controller.selectNameWindow(), &window);
}

TEST_F(BookControllerTest, TheBookButtonHandsTheChosenNameToTheMainWindow) {
    WriteBook(2, {QStringLiteral("Young"), QStringLiteral("Adams")});
    SelectNameWindow& window = controller.selectNameWindow();
    WhenShown(&window, [&] {
        EXPECT_EQ(window.windowTitle(), QStringLiteral("Book 2"));
        QTest::keyClicks(window.textBox(), QStringLiteral("y"));
        window.okButton()->click();
    });
    Action(MenuCommand::BookButton, 2)->trigger();
    EXPECT_EQ(ctx.main.nameText, QStringLiteral("Young"));
    EXPECT_EQ(ctx.main.bookLabel, QStringLiteral("book 2"));
    EXPECT_TRUE(Action(MenuCommand::EntryA)->isEnabled());
}

TEST_F(BookControllerTest, EnterMovesThroughTheInputDataFieldsInTheirOrder) {
    WriteBook(2, {QStringLiteral("Anna")});
    InputDataWindow& window = controller.inputDataWindow();
    WhenShown(&window, [&] {
        EXPECT_EQ(window.windowTitle(), QStringLiteral("Book 2 Input"));
        EntryFieldsPanel* f = window.fields();
        EXPECT_TRUE(f->loggingBox()->isChecked());
        EXPECT_FALSE(f->jobCodeBox()->isChecked());
        // focusWidget() names the child that has or would get the focus in this window, so the
        // check works without the window being active.
        EXPECT_EQ(window.focusWidget(), f->field(EntryField::Name));

        QTest::keyClicks(f->field(EntryField::Name), QStringLiteral("Bert"));
        // Enter in the name opens the phone list; the focus then goes to Company.
        bool phoneShown = false;
        // Set up before Enter is pressed, because that key opens the phone list and keyClick
        // returns once the list is closed. The timer fires while the list is open, fills it in and
        // closes it; posted after the key it would come too late.
        QTimer::singleShot(0, &window, [&] {
            // The test has no reference to the phone list, so it looks through the top-level
            // widgets; the visibility check passes over list windows that exist but are closed.
            for (QWidget* w : QApplication::topLevelWidgets()) {
                auto* list = qobject_cast<EntryListWindow*>(w);
                if (list && list->isVisible()) {
                    phoneShown = list->kind() == ListKind::Phone;
                    QTest::keyClicks(list->cell(0, 0), QStringLiteral("555-0100"));
                    QTest::keyClick(list->cell(0, 0), Qt::Key_Return);
                    EXPECT_EQ(list->focusWidget(), list->cell(0, 1));
                    list->okButton()->click();
                }
            }
        });
        QTest::keyClick(f->field(EntryField::Name), Qt::Key_Return);
        EXPECT_TRUE(phoneShown);
        EXPECT_EQ(window.focusWidget(), f->field(EntryField::Company));

        const EntryField order[] = {EntryField::Company, EntryField::Addr1, EntryField::Addr2,
                                    EntryField::City,    EntryField::State, EntryField::Zip};
        // Five steps, i from 0 to 4: the bound i + 1 keeps order[i + 1] within the six fields.
        for (size_t i = 0; i + 1 < std::size(order); ++i) {
            QTest::keyClick(f->field(order[i]), Qt::Key_Return);
            EXPECT_EQ(window.focusWidget(), f->field(order[i + 1])) << i;
        }
        QTest::keyClick(f->field(EntryField::Zip), Qt::Key_Return);
        EXPECT_EQ(window.focusWidget(), f->field(EntryField::Country));
        // keyClick delivers to the named widget whether it has the focus or not, so the test may
        // skip from Country to Special.
        QTest::keyClick(f->field(EntryField::Special), Qt::Key_Return);
        EXPECT_EQ(window.focusWidget(), f->field(EntryField::Remarks));
        QTest::keyClick(f->field(EntryField::Remarks), Qt::Key_Return);
        EXPECT_EQ(window.focusWidget(), f->loggingBox());
        window.doneButton()->click();
    });
    Action(MenuCommand::AddNames, 2)->trigger();
    EXPECT_FALSE(window.isVisible());
    // Opened afresh from disk to see what was stored. Anna is record 1, so the new entry is record
    // 2; fields may come back padded, hence the trimming.
    BookFiles files(ctx);
    ASSERT_TRUE(files.OpenBook(2));
    BookRecord stored;
    ASSERT_TRUE(files.Read(2, stored));
    EXPECT_EQ(stored.Name.trimmed(), QStringLiteral("Bert"));
    EXPECT_EQ(stored.PhoneNumber[0].trimmed(), QStringLiteral("555-0100"));
}

TEST_F(BookControllerTest, TheAddressBookWindowOffersEnvAndHelpOnlyWithTheirHooks) {
    WriteBook(2, {QStringLiteral("Anna")});
    SelectNameWindow& chooser = controller.selectNameWindow();
    AddressBookWindow& window = controller.addressBookWindow();
    // The unhooked pass has to come first, as hooks once set stay set here. The same window serves
    // both passes, so its buttons must follow the hooks when it opens and not just when it is
    // made.
    for (bool hooked : {false, true}) {
        SCOPED_TRACE(hooked);
        if (hooked) {
            controller.SetEnvelopePrinting([](int, const BookRecord&) {});
            ctx.showHelp = [](const QString&) {};
        }
        WhenShown(&chooser, [&] {
            chooser.list()->setCurrentIndex(chooser.list()->model()->index(0, 0));
            // Nested so that it is in place before the chooser's OK, which leads to this window.
            WhenShown(&window, [&] {
                EXPECT_EQ(window.windowTitle(), QStringLiteral("Address Book 2"));
                EXPECT_EQ(window.fields()->field(EntryField::Name)->text(), QStringLiteral("Anna"));
                EXPECT_EQ(window.envButton()->isEnabled(), hooked);
                EXPECT_EQ(window.helpButton()->isEnabled(), hooked);
                window.doneButton()->click();
            });
            chooser.okButton()->click();
        });
        Action(MenuCommand::ViewEdit, 2)->trigger();
        EXPECT_EQ(ctx.main.nameText, QStringLiteral("Anna"));
    }
}

// Older releases left the fields they never wrote as zero bytes. Such an entry
// is listed, handed over and edited as if its fields were blank padded, and
// its file changes only when the entry is saved.
TEST_F(BookControllerTest, ZeroFilledFieldsOfAnOlderBookReadAsBlanksUntilSaved) {
    QByteArray stored(BookRecord::kSize, '\0');
    // Overwrites as many bytes as each text has, 4 and then 8, so the array keeps its length and
    // the other fields their offsets.
    stored.replace(BookRecord::kNameAt, 4, "Anna");
    stored.replace(BookRecord::kPhoneNumberAt, 8, "555-0100");
    BookRecord::SetIntAt(stored.data(), BookRecord::kRecNoAt, 1);
    BookRecord::SetIntAt(stored.data(), BookRecord::kLogCallsAt, 1);
    // Written as raw bytes, since going through a BookRecord would fill the fields with blanks.
    TempDataDir::Write(BookFileNameOf(2), stored);

    SelectNameWindow& chooser = controller.selectNameWindow();
    WhenShown(&chooser, [&] {
        ASSERT_EQ(chooser.list()->model()->rowCount(), 1);
        EXPECT_EQ(chooser.list()->model()->index(0, 0).data().toString(), QStringLiteral("Anna"));
        QTest::keyClicks(chooser.textBox(), QStringLiteral("a"));
        chooser.okButton()->click();
    });
    Action(MenuCommand::BookButton, 2)->trigger();
    EXPECT_EQ(ctx.main.nameText, QStringLiteral("Anna"));
    EXPECT_EQ(ctx.main.numberText, QStringLiteral("555-0100"));
    ASSERT_EQ(ctx.main.phoneLabels.size(), 6);
    EXPECT_EQ(ctx.main.phoneLabels[0], QStringLiteral("primary"));
    EXPECT_EQ(ctx.main.phoneLabels[1], QString());
    // Choosing a name must not rewrite the file, not even to turn the zero bytes into blanks.
    EXPECT_EQ(TempDataDir::Read(BookFileNameOf(2)), stored);

    AddressBookWindow& window = controller.addressBookWindow();
    WhenShown(&chooser, [&] {
        chooser.list()->setCurrentIndex(chooser.list()->model()->index(0, 0));
        WhenShown(&window, [&] {
            EntryFieldsPanel* f = window.fields();
            EXPECT_EQ(f->field(EntryField::Name)->text(), QStringLiteral("Anna"));
            for (EntryField e : {EntryField::Company, EntryField::Addr1, EntryField::Addr2,
                                 EntryField::City, EntryField::State, EntryField::Zip,
                                 EntryField::Country, EntryField::Special, EntryField::Remarks})
                EXPECT_EQ(f->field(e)->text(), QString()) << static_cast<int>(e);
            QTest::keyClicks(f->field(EntryField::Company), QStringLiteral("Acme"));
            QTest::keyClicks(f->field(EntryField::Zip), QStringLiteral("1"));
            EXPECT_EQ(f->field(EntryField::Company)->text(), QStringLiteral("Acme"));
            EXPECT_EQ(f->field(EntryField::Zip)->text(), QStringLiteral("1"));
            EXPECT_TRUE(prompter.shown.empty()) << prompter.Texts().join(u'|').toStdString();
            // Typing changes what the editor holds; the bytes on disk stay as they are until Done
            // and the save question.
            EXPECT_EQ(TempDataDir::Read(BookFileNameOf(2)), stored);
            window.doneButton()->click();
        });
        chooser.okButton()->click();
    });
    Action(MenuCommand::ViewEdit, 2)->trigger();
    ASSERT_EQ(messageView.texts.size(), 1) << "the save question";

    // Saved: blank padded throughout, as a record written by this release.
    BookRecord expected;
    expected.Name = QStringLiteral("Anna");
    expected.Company = QStringLiteral("Acme");
    expected.Zip = QStringLiteral("1");
    expected.PhoneNumber[0] = QStringLiteral("555-0100");
    expected.LogCalls = 1;
    expected.RecNo = 1;
    // Compares the whole file, so it also proves that no second record was added and that the
    // fields left alone went from zeros to blanks.
    EXPECT_EQ(TempDataDir::Read(BookFileNameOf(2)), expected.ToBytes());
}

}  // namespace
