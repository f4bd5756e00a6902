// A label that shows a value reads that value under its role, kept current.
// (The change event reaches a screen reader only on a real display.)
#include "platform/accessiblevalue.h"

#include <gtest/gtest.h>

#include <QLabel>

#include "qtapp.h"

namespace {

// ValueName puts the role, a colon and a space before the text; with one part empty the other
// stands alone, without the separator. A leading line break is dropped and an inner one becomes a
// comma and a space, so "\n2048 KB\nPresent" reads "2048 KB, Present".
TEST(AccessibleValue, NameCarriesTheValueUnderItsRole) {
    struct Case {
        const char* role;
        const char* text;
        const char* name;
    };
    const Case cases[] = {
        {"Status", "Dialing", "Status: Dialing"},
        {"", "Dialing", "Dialing"},
        {"total records", "", "total records"},
        {"System figures", "\n2048 KB\nPresent", "System figures: 2048 KB, Present"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ValueName(QString::fromUtf8(c.role), QString::fromUtf8(c.text)),
                  QString::fromUtf8(c.name))
            << c.role << " / " << c.text;
}

// Outer blanks are dropped, so a caption of two spaces counts as empty and leaves the role alone.
// A single "&" vanishes, even at the end, while "&&" stands for one real "&": "A && B" becomes "A
// & B".
TEST(AccessibleValue, ACaptionReadsWithoutItsAccessKeyMarks) {
    struct Case {
        const char* role;
        const char* caption;
        const char* name;
    };
    const Case cases[] = {
        {"Call status", " Call in Progress ", "Call status: Call in Progress"},
        {"Call status", "", "Call status"},
        {"Call status", "  ", "Call status"},
        {"", "&Stop", "Stop"},
        {"Card", "A && B", "Card: A & B"},
        {"", "E&xit&", "Exit"},
        {"Remarks", "two\nlines", "Remarks: two, lines"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CaptionValueName(QString::fromUtf8(c.role), QString::fromUtf8(c.caption)),
                  QString::fromUtf8(c.name))
            << c.role << " / " << c.caption;
}

TEST(AccessibleValue, TheNameFollowsEachNewValue) {
    // Qt needs the application object before the first widget is built.
    EnsureApplication();
    QLabel label(QStringLiteral("Ready"));
    MarkValue(&label, QStringLiteral("Status"));
    EXPECT_EQ(label.accessibleName(), QStringLiteral("Status: Ready"));
    EXPECT_EQ(label.accessibleDescription(), QStringLiteral("Status"));
    ShowValue(&label, QStringLiteral("Connect"));
    EXPECT_EQ(label.text(), QStringLiteral("Connect"));
    EXPECT_EQ(label.accessibleName(), QStringLiteral("Status: Connect"));
    // Text put in by the label's own owner is caught up with.
    label.setText(QStringLiteral("Busy"));
    // No value is passed here: it has to come from the label's present text, under the role given
    // to MarkValue.
    UpdateValueName(&label);
    EXPECT_EQ(label.accessibleName(), QStringLiteral("Status: Busy"));
}

}  // namespace
