/*
 * Checks the length limit of an entry field. A text over its width is cut after one beep and one
 * OK message; a text that fits, or any text set while the window fills its fields, gives nullopt
 * and no sign to the user.
 */
#include "base/fieldlength.h"

#include <gtest/gtest.h>

#include "scriptedprompter.h"

namespace {

TEST(FieldLength, MessageText) {
    // The count is the length before the cut, and a bare carriage return parts the two lines.
    EXPECT_EQ(FieldLengthMessage(27, 25), QStringLiteral(" 27 characters entered.\rmax =  25"));
    EXPECT_EQ(FieldLengthMessage(102, 50), QStringLiteral(" 102 characters entered.\rmax =  50"));
}

TEST(FieldLength, LongTextBeepsWarnsAndIsCut) {
    struct Case {
        int length;
        int width;
        bool filling;
        bool cut;
    } cases[] = {
        {26, 25, false, true},  // a 26th character typed into the name
        {25, 25, false, false}, {0, 25, false, false}, {51, 50, false, true},
        {26, 25, true, false},  // the window is filling its fields from a record
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.length << "/" << c.width << " filling " << c.filling);
        ScriptedPrompter prompter;
        QString text;
        // Neighbouring letters differ, so a cut in the wrong place shows: 26 letters cut to 25
        // must end in "y".
        for (int i = 0; i < c.length; ++i) text += QChar(u'a' + i % 26);

        const std::optional<QString> result = CheckFieldLength(text, c.width, c.filling, prompter);
        if (!c.cut) {
            EXPECT_EQ(result, std::nullopt);
            EXPECT_EQ(prompter.beeps, 0);
            EXPECT_TRUE(prompter.shown.empty());
            continue;
        }
        ASSERT_TRUE(result);
        EXPECT_EQ(*result, text.left(c.width));
        EXPECT_EQ(prompter.beeps, 1);
        ASSERT_EQ(prompter.shown.size(), 1u);
        const Prompter::Message& m = prompter.shown[0];
        EXPECT_EQ(m.text, FieldLengthMessage(c.length, c.width));
        EXPECT_TRUE(m.title.isEmpty());
        EXPECT_EQ(m.icon, Prompter::Icon::None);
        EXPECT_EQ(m.buttons, Prompter::Buttons::Ok);
    }
}

}  // namespace
