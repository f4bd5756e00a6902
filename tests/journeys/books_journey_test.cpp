// Address books as a person fills and uses them: names typed into the Add
// Names window land in the book file, and a name is chosen with its book
// button by typing its first letters, mistakes and Backspace included.
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QtTest/QTest>

#include "base/appcontext.h"
#include "base/bookrecord.h"
#include "journey.h"
#include "mainwin/mainwindow.h"
#include "mainwin/menucommand.h"

namespace {

using BooksJourney = Journey;

// Two names typed into book 2's Add Names window, the first stored with
// "&More", the second with "&Done": both are in VokaLst2.dat as whole records,
// and B&2 then offers them.
TEST_F(BooksJourney, NamesAddedThroughTheInputWindowAreInTheBookAndCanBeChosen) {
    Choose("File > Addr Book Utils > Add Names > Book2", MenuCommand::AddNames, 2);
    person.Answers("Book 2 Input", [](QWidget* w) {
        Person::Type(w, "Name", "Jones, Bo");
        // Enter in the name opens the phone list.
        Person::Key(w, Qt::Key_Return);
        Person::Type(w, "City", "Boston");
        Person::Click(w, "More");
        // The fields are empty again for the next name.
        auto* name = Person::Find<QLineEdit>(w, "Name");
        ASSERT_NE(name, nullptr);
        EXPECT_EQ(name->text(), "");
        Person::Type(w, "Name", "Smith, Al");
        Person::Click(w, "Press for Phone List");
        Person::Type(w, "Company", "Acme");
        Person::Click(w, "Done");
    });
    person.Answers("Phone Numbers", [](QWidget* w) {
        Person::Type(w, "Phone Number 1", "555-0101");
        Person::Click(w, "OK");
    });
    person.Answers("Phone Numbers", [](QWidget* w) {
        Person::Type(w, "Phone Number 1", "555-0123");
        Person::Type(w, "Identifier 1", "office");
        Person::Click(w, "OK");
    });
    Press("B&2", "B&2");
    person.Answers("Book 2", [](QWidget* w) {
        EXPECT_EQ(Person::Find<QListView>(w, "Names")->model()->rowCount(), 2);
        Person::Type(w, "Name", "sm");
        Person::Key(w, Qt::Key_Return);
    });
    QString name, number;
    // The name box, not the window state alone: a poll may come while the
    // Select Name window's event loop is still unwinding, before the entry
    // reaches the main window.
    CloseWhen("Smith is chosen", [&, this] {
        if (!Idle() || Shown("Name").isEmpty()) return false;
        name = Shown("Name");
        number = Shown("Number");
        return true;
    });

    ASSERT_EQ(Run(), StartResult::Running);
    EXPECT_EQ(name, "Smith, Al");
    EXPECT_EQ(number, "555-0123");
    EXPECT_EQ(OpenWindows().join(", "), "");
    BookRecord jones = Entry("Jones, Bo", "555-0101", 1, "Boston");
    BookRecord smith = Entry("Smith, Al", "555-0123", 2);
    smith.Company = "Acme";
    smith.PhoneLabel[0] = "office";
    const QByteArray book = TempDataDir::Read("VokaLst2.dat");
    ASSERT_EQ(book.size(), 2 * BookRecord::kSize);
    // The spare fields are the writer's own; every field a reader sees is exact.
    EXPECT_EQ(BookRecord::FromBytes(book.left(BookRecord::kSize)).ToBytes(), jones.ToBytes());
    EXPECT_EQ(BookRecord::FromBytes(book.mid(BookRecord::kSize)).ToBytes(), smith.ToBytes());
    EXPECT_EQ(book.mid(0, 25), "Jones, Bo                ");
    EXPECT_EQ(book.mid(BookRecord::kSize + BookRecord::kPhoneNumberAt, 25),
              "555-0123                 ");
}

// "sm", two Backspaces, "jo", Enter: the name handed over is the one the
// letters left in the box name, Jones.
TEST_F(BooksJourney, TypeAheadAfterBackspacesChoosesTheNameTypedLast) {
    const QByteArray book = Entry("Jones, Bo", "555-0101", 1, "Boston").ToBytes() +
                            Entry("Smith, Al", "555-0123", 2, "Bozeman").ToBytes();
    TempDataDir::Write("VokaLst2.dat", book);
    Press("B&2", "B&2");
    QStringList boxAfter;
    person.Answers("Book 2", [&boxAfter](QWidget* w) {
        auto* box = Person::Find<QLineEdit>(w, "Name");
        auto* list = Person::Find<QListView>(w, "Names");
        ASSERT_NE(box, nullptr);
        ASSERT_NE(list, nullptr);
        auto selected = [list] {
            const QModelIndexList items = list->selectionModel()->selectedIndexes();
            return items.isEmpty() ? QString() : items.first().data().toString().trimmed();
        };
        Person::Type(w, "Name", "sm");
        boxAfter << box->text() + " / " + selected();
        Person::Key(w, Qt::Key_Backspace);
        Person::Key(w, Qt::Key_Backspace);
        boxAfter << box->text() + " / " + selected();
        QTest::keyClicks(box, "jo");
        boxAfter << box->text() + " / " + selected();
        Person::Key(w, Qt::Key_Return);
    });
    QString name, number;
    CloseWhen("Jones is chosen", [&, this] {
        if (!Idle() || Shown("Name").isEmpty()) return false;  // as for Smith above
        name = Shown("Name");
        number = Shown("Number");
        return true;
    });

    ASSERT_EQ(Run(), StartResult::Running);
    ASSERT_EQ(boxAfter.size(), 3);
    EXPECT_TRUE(boxAfter[0].endsWith(" / Smith, Al")) << boxAfter[0].toStdString();
    EXPECT_EQ(boxAfter[1], " / ") << "the box and the choice are empty after two Backspaces";
    EXPECT_TRUE(boxAfter[2].endsWith(" / Jones, Bo")) << boxAfter[2].toStdString();
    EXPECT_EQ(name, "Jones, Bo");
    EXPECT_EQ(number, "555-0101");
    EXPECT_EQ(ctx().selection.SelectedBook, 2);
    EXPECT_EQ(TempDataDir::Read("VokaLst2.dat"), book);
    EXPECT_EQ(OpenWindows().join(", "), "");
}

}  // namespace
