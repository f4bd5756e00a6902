// vCard files as a person brings names in and takes them out: a phone's
// export file imported with Import to Book, then the book written back out
// with Label/Export File under a .vcf name.
#include <QCheckBox>
#include <QLineEdit>
#include <QtTest/QTest>

#include "base/bookrecord.h"
#include "journey.h"
#include "mainwin/menucommand.h"

namespace {

using VCardJourney = Journey;

// Checks the boxes named (by caption or screen-reader name) that are not
// checked yet, clicking each on its square as a person does (a box is wider
// than its caption in the window's grid), then OK.
void CheckAndAccept(QWidget* w, const QStringList& boxes) {
    // A missing box ends this helper alone, not the test: OK is then not clicked here.
    for (const QString& name : boxes) {
        auto* box = Person::Find<QCheckBox>(w, name);
        ASSERT_NE(box, nullptr) << name.toStdString();
        if (!box->isChecked())
            QTest::mouseClick(box, Qt::LeftButton, Qt::NoModifier, QPoint(6, box->height() / 2));
        EXPECT_TRUE(box->isChecked()) << name.toStdString();
    }
    Person::Click(w, "OK");
}

// Replaces the input box's text with `text` and presses OK.
void Answer(QWidget* w, const QString& prompt, const QString& text) {
    auto* edit = Person::Find<QLineEdit>(w, prompt);
    ASSERT_NE(edit, nullptr) << prompt.toStdString();
    edit->selectAll();
    QTest::keyClicks(edit, text);
    Person::Click(w, "OK");
}

TEST_F(VCardJourney, CardsFromAPhoneFillABookThatIsWrittenBackAsCards) {
    // Three cards in three versions. The first is 2.1 with a quoted-printable name, where =C3=BC
    // is the two UTF-8 bytes of ü. The second is 3.0 and ties the label office to its number
    // through the shared item1 prefix. The third is 4.0 and has a number but no name, so it is the
    // one to be left out.
    TempDataDir::Write("Phone.vcf",
                       "BEGIN:VCARD\r\n"
                       "VERSION:2.1\r\n"
                       "N;CHARSET=UTF-8;ENCODING=QUOTED-PRINTABLE:M=C3=BCller;J=C3=BCrgen;;;\r\n"
                       "TEL;CELL:+49 170 1234567\r\n"
                       "TEL;HOME;VOICE:+49 30 1234567\r\n"
                       "EMAIL;INTERNET:juergen@example.de\r\n"
                       "END:VCARD\r\n"
                       "BEGIN:VCARD\r\n"
                       "VERSION:3.0\r\n"
                       "N:Lovelace;Ada;;;\r\n"
                       "ORG:Analytical Engines\r\n"
                       "item1.TEL:+44 20 7946 0958\r\n"
                       "item1.X-ABLabel:office\r\n"
                       "ADR;TYPE=HOME:;;12 St James's Square;London;;SW1Y 4JH;UK\r\n"
                       "NOTE:First programmer\r\n"
                       "END:VCARD\r\n"
                       "BEGIN:VCARD\r\n"
                       "VERSION:4.0\r\n"
                       "TEL:555-0100\r\n"
                       "END:VCARD\r\n");

    // The menu choices and the answers to their dialogs are given in the order they are met; the
    // checks on the results wait until Run() has returned.
    Choose("File > Addr Book Utils > Import to Book > Book3", MenuCommand::ImportBook, 3);
    person.Answers("Selection List", [](QWidget* w) {
        CheckAndAccept(w, {"Last", "First", "Ph1", "Phone 2", "Company", "Addr1", "City", "State",
                           "Zip", "Country", "BBS1", "Remarks"});
    });
    person.Answers(
        "Vokari", [](QWidget* w) { Answer(w, "Enter Import File Name", "Phone.vcf"); },
        "Enter Import File Name");
    // The answer below fills this by reference, so it has to live until Run() has returned.
    QString told;
    person.Answers(
        "Vokari",
        [&told](QWidget* box) {
            told = Person::TextOf(box);
            Person::Answer(box, QMessageBox::Ok);
        },
        "cards were read");

    Choose("File > Addr Book Utils > Label/Export File > Book3", MenuCommand::LabelExport, 3);
    person.Answers("Selection List", [](QWidget* w) {
        // Here the name is one box, not Last and First as at import, and city, state and zip share
        // one as well.
        CheckAndAccept(w, {"Name", "Ph1", "Phone 2", "Company", "Addr1", "City, State, Zip",
                           "Country", "BBS1", "Remarks"});
    });
    person.Answers(
        "Vokari", [](QWidget* w) { Answer(w, "Enter filename with ext", "Book3.vcf"); },
        "Enter filename with ext");
    // A file that exists may still be being written, so Idle() has to hold as well.
    CloseWhen("the cards are written",
              [this] { return Idle() && TempDataDir::Exists("Book3.vcf"); });

    ASSERT_EQ(Run(), StartResult::Running);
    EXPECT_EQ(OpenWindows().join(", "), "");
    EXPECT_EQ(told.toStdString(),
              "3 cards were read from Phone.vcf.\nLeft out for having no name: card 3.");

    const QByteArray book = TempDataDir::Read("VokaLst3.dat");
    // Records have a fixed size, so exactly two show that the nameless card took no slot.
    ASSERT_EQ(book.size(), 2 * BookRecord::kSize);
    const BookRecord muller = BookRecord::FromBytes(book.left(BookRecord::kSize));
    const BookRecord ada = BookRecord::FromBytes(book.mid(BookRecord::kSize));
    // In the book ü is the single byte FC, not the two bytes of the card, and the name is padded
    // with blanks to the field's width. That is why the raw bytes are compared here.
    EXPECT_EQ(book.left(BookRecord::kNameWidth), "M\xFCller, J\xFCrgen           ");
    EXPECT_EQ(muller.PhoneNumber[0].trimmed(), "+49 170 1234567");
    EXPECT_EQ(muller.PhoneLabel[0].trimmed(), "cell");
    EXPECT_EQ(muller.PhoneLabel[1].trimmed(), "home");
    // The card's e-mail address lands in the first BBS entry, which is why BBS1 is among the boxes
    // checked.
    EXPECT_EQ(muller.BbsUserId[0].trimmed(), "juergen@example.de");
    EXPECT_EQ(muller.BbsName[0].trimmed(), "E-mail");
    EXPECT_EQ(ada.Name.trimmed(), "Lovelace, Ada");
    EXPECT_EQ(ada.Company.trimmed(), "Analytical Engines");
    EXPECT_EQ(ada.PhoneLabel[0].trimmed(), "office");
    EXPECT_EQ(ada.Addr1.trimmed(), "12 St James's Square");
    EXPECT_EQ(ada.Zip.trimmed(), "SW1Y 4JH");
    EXPECT_EQ(ada.Remarks.trimmed(), "First programmer");
    // Records keep the cards' order and count from 1, so Ada is 2 here although she sorts first in
    // the export.
    EXPECT_EQ(ada.RecNo, 2);

    // Written back sorted by name, as the listings are: Lovelace, then Müller.
    const QByteArray cards = TempDataDir::Read("Book3.vcf");
    // The book's "Lovelace, Ada" is split again for N and turned round for FN, a line the imported
    // card did not have.
    const qsizetype lovelace = cards.indexOf("N:Lovelace;Ada;;;\r\nFN:Ada Lovelace\r\n");
    const qsizetype muellerAt = cards.indexOf("N:M\xC3\xBCller;J\xC3\xBCrgen;;;\r\n");
    EXPECT_GE(lovelace, 0) << cards.toStdString();
    EXPECT_GT(muellerAt, lovelace) << cards.toStdString();
    // The labels cell and home come back as TYPE parameters, while office needs the item1 pair
    // again.
    for (const char* line :
         {"ORG:Analytical Engines\r\n", "ADR:;;12 St James's Square;London;;SW1Y 4JH;UK\r\n",
          "item1.TEL:+44 20 7946 0958\r\nitem1.X-ABLabel:office\r\n", "NOTE:First programmer\r\n",
          "TEL;TYPE=cell:+49 170 1234567\r\n", "TEL;TYPE=home:+49 30 1234567\r\n",
          "EMAIL:juergen@example.de\r\n"})
        EXPECT_TRUE(cards.contains(line)) << line;
    // Both cards go out as 4.0, although they came in as 2.1 and 3.0.
    EXPECT_EQ(cards.count("BEGIN:VCARD\r\nVERSION:4.0\r\n"), 2);
    EXPECT_EQ(cards.count("END:VCARD\r\n"), 2);
}

}  // namespace
