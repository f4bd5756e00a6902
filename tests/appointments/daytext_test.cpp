/*
 * Checks the pure text helpers of the day box with tables of input and expected output: inserting
 * at the caret, shortening a time, joining an address and converting line breaks. No book, window
 * or fixture is involved.
 */
#include "appointments/daytext.h"

#include <gtest/gtest.h>

#include "base/bookrecord.h"

using namespace Qt::StringLiterals;

namespace {

// A non-empty box gets the text with a trailing blank, so the caret moves by six: 2 becomes 8. A
// caret behind the end, such as 99, counts as the end of the text, here 5, and gives 11.
TEST(DayText, InsertAtCaret) {
    struct {
        QString box;
        qsizetype caret;
        QString text;
        qsizetype newCaret;
    } cases[] = {
        {u""_s, 5, u"10:30"_s, 5},             // an empty box becomes the text
        {u"lunch"_s, 0, u"12:00 lunch"_s, 6},  // at 0 in front
        {u"lunch"_s, 2, u"lu12:00 nch"_s, 8},
        {u"lunch"_s, 5, u"lunch12:00 "_s, 11},
        {u"lunch"_s, 99, u"lunch12:00 "_s, 11},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.box.toStdString() + " at " + std::to_string(c.caret));
        const QString s = c.box.isEmpty() ? u"10:30"_s : u"12:00 "_s;
        const Insertion r = InsertAtCaret(c.box, c.caret, s);
        EXPECT_EQ(r.text, c.text);
        EXPECT_EQ(r.caret, c.newCaret);
    }
}

// The last separator and the digits behind it go, and an AM or PM stays.
TEST(DayText, TimeWithoutSeconds) {
    struct {
        const char* formatted;
        const char* expected;
    } cases[] = {
        {"14:05:09", "14:05"}, {"2:05:09 PM", "2:05 PM"}, {"14.05.09", "14.05"},
        {"2:05 PM", "2 PM"},  // no seconds shown: the minutes go the same way
        {"1405", "1405"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(TimeWithoutSeconds(QString::fromLatin1(c.formatted)),
                  QString::fromLatin1(c.expected))
            << c.formatted;
}

TEST(DayText, AddressText) {
    BookRecord r;
    r.Addr1 = u"12 High St               "_s;
    r.Addr2 = u"                         "_s;
    r.City = u"Springfield         "_s;
    EXPECT_EQ(AddressText(r), u"12 High St  Springfield"_s);
    // Trailing blanks are padding and go; the leading blank stays, so three blanks precede
    // \"Flat\". A blank field adds no separator.
    r.Addr2 = u" Flat 2  "_s;
    EXPECT_EQ(AddressText(r), u"12 High St   Flat 2  Springfield"_s);
}

TEST(DayText, EditorLineBreaks) {
    EXPECT_EQ(ToEditorText(u"a\r\nb\r\n"_s), u"a\nb\n"_s);
    // Existing CR LF pairs are not doubled, and a lone CR is left alone.
    EXPECT_EQ(FromEditorText(u"a\nb\r\n\nc\r"_s), u"a\r\nb\r\n\r\nc\r"_s);
    EXPECT_EQ(FromEditorText(ToEditorText(u"x\r\n\r\ny"_s)), u"x\r\n\r\ny"_s);
}

}  // namespace
