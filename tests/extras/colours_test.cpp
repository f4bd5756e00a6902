/*
 * Checks how a colour scheme is read from Vokari.ini, edited and written back, with a scripted
 * view in place of the window. LoadColours fills a ColourState from the file. ColourChoice takes
 * the opposite way: Open starts a working copy, Choose changes one part of it, and Confirm carries
 * it into the shared ColourState and the file. Until Confirm the state keeps its old scheme, so
 * the tests look at both sides of that step.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <deque>

#include "base/colourscheme.h"
#include "extras/colourchoice.h"
#include "extrasfixture.h"

namespace {

// Answers come off the front of the queue, and an empty queue counts as Cancel. A question the
// test did not plan for therefore changes no colour and shows up only in initials.
class ScriptedColoursView : public ColoursView {
public:
    std::optional<qint32> ChooseColour(qint32 initial) override {
        initials.push_back(initial);
        if (answers.empty()) return std::nullopt;
        const std::optional<qint32> a = answers.front();
        answers.pop_front();
        return a;
    }
    // The scheme is stored by value, so a later edit leaves earlier entries alone and the size of
    // painted counts the repaints.
    void PaintSamples(const ColourScheme& working) override { painted.push_back(working); }

    std::deque<std::optional<qint32>> answers;
    std::vector<qint32> initials;
    std::vector<ColourScheme> painted;
};

class ColoursTest : public ExtrasFixture {
protected:
    QByteArray Ini() const { return TempDataDir::Read(QStringLiteral("Vokari.ini")); }

    ColourState state;
    ScriptedColoursView view;
    // Declared after state and view because members are initialised in that order and both are
    // handed over here.
    ColourChoice choice{ctx, state, view};
};

TEST_F(ColoursTest, LoadingDecidesOnCustomColours) {
    struct Case {
        const char* section;  // the [VokaColor] lines, or nullptr for no file
        ColourScheme scheme;
        bool custom;
    };
    ColourScheme blueForm;
    blueForm[ColourPart::FormBack] = 16711680;
    // FormBackColor is at its default here and the other keys are missing. PanelBack then reads as
    // 0 instead of 12632256, and that one difference is enough to make the scheme custom.
    ColourScheme partial;
    partial[ColourPart::FormFore] = 0;
    partial[ColourPart::PanelBack] = 0;  // a missing key reads as 0
    const Case cases[] = {
        {nullptr, ColourScheme{}, false},
        {"[VokaColor]\r\nPanelBackColor=255\r\n", ColourScheme{}, false},  // no FormBackColor
        {"[VokaColor]\r\nFormBackColor=12632256\r\nFormForeColor=0\r\nPanelBackColor=12632256\r\n"
         "PanelForeColor=0\r\nButtonForeColor=0\r\n",
         ColourScheme{}, false},
        {"[VokaColor]\r\nFormBackColor=16711680\r\nFormForeColor=0\r\nPanelBackColor=12632256\r\n"
         "PanelForeColor=0\r\nButtonForeColor=0\r\n",
         blueForm, true},
        {"[VokaColor]\r\nFormBackColor=12632256\r\n", partial, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.section ? c.section : "(no file)");
        QFile::remove(QStringLiteral("Vokari.ini"));
        if (c.section) TempDataDir::Write(QStringLiteral("Vokari.ini"), c.section);
        ColourState loaded;
        // Starting from the opposite of the expected flag proves that loading sets it both ways: a
        // case expecting false starts with true.
        loaded.CustomColours = !c.custom;
        LoadColours(ctx.ini, loaded);
        EXPECT_EQ(loaded.scheme, c.scheme);
        EXPECT_EQ(loaded.CustomColours, c.custom);
    }
}

TEST_F(ColoursTest, ConfirmingUnchangedDefaultsWritesAllKeysAndLoadsAsBuiltIn) {
    int applied = 0;
    choice.applyColours = [&applied] { ++applied; };
    choice.Open();
    EXPECT_TRUE(view.painted.empty()) << "samples stay unpainted while custom colours are off";

    choice.Confirm();

    EXPECT_TRUE(state.CustomColours) << "on for the rest of this run";
    EXPECT_EQ(applied, 1);
    EXPECT_EQ(Ini(), QByteArray("[VokaColor]\r\nFormBackColor=12632256\r\nFormForeColor=0\r\n"
                                "PanelBackColor=12632256\r\nPanelForeColor=0\r\n"
                                "ButtonForeColor=0\r\n"));
    // A fresh state plays the next program start. The file now holds just the default numbers,
    // which load as the built-in scheme, so the flag set by Confirm does not outlast the run.
    ColourState nextStart;
    LoadColours(ctx.ini, nextStart);
    EXPECT_FALSE(nextStart.CustomColours);
    EXPECT_EQ(nextStart.scheme, ColourScheme{});
}

TEST_F(ColoursTest, EachChoiceSetsItsPartAndRepaints) {
    state.CustomColours = true;
    state.scheme[ColourPart::ButtonFore] = 255;
    choice.Open();
    ASSERT_EQ(view.painted.size(), 1u);

    view.answers = {65280, std::nullopt, 16777215};
    choice.Choose(ColourPart::PanelBack);
    choice.Choose(ColourPart::FormFore);  // cancelled
    choice.Choose(ColourPart::ButtonFore);

    EXPECT_EQ(view.initials, (std::vector<qint32>{12632256, 0, 255}))
        << "preset to the working colour";
    // One painting from Open plus two from the answered choices; the cancelled one adds none.
    EXPECT_EQ(view.painted.size(), 3u);
    EXPECT_EQ(choice.working()[ColourPart::PanelBack], 65280);
    EXPECT_EQ(choice.working()[ColourPart::FormFore], 0);
    EXPECT_EQ(choice.working()[ColourPart::ButtonFore], 16777215);
    EXPECT_EQ(state.scheme[ColourPart::PanelBack], 12632256) << "Cancel would keep the scheme";

    choice.Confirm();
    EXPECT_EQ(state.scheme, choice.working());
    EXPECT_EQ(ctx.ini.Lookup(u"VokaColor", u"PanelBackColor", 16), QStringLiteral("65280"));
    EXPECT_EQ(ctx.ini.Lookup(u"VokaColor", u"ButtonForeColor", 16), QStringLiteral("16777215"));
}

TEST_F(ColoursTest, UnwritableSettingsFileKeepsTheSchemeForThisRun) {
    // A directory under the file's name cannot be opened as a file, so the write fails on any
    // platform.
    ASSERT_TRUE(QDir().mkdir(QStringLiteral("Vokari.ini")));
    choice.Open();
    view.answers = {255};
    choice.Choose(ColourPart::FormBack);

    choice.Confirm();

    EXPECT_EQ(prompter.Texts(), QStringList{QStringLiteral("Unable to write colors to file")});
    EXPECT_EQ(prompter.shown[0].title, QString()) << "a plain message with the program's title";
    EXPECT_TRUE(state.CustomColours);
    EXPECT_EQ(state.scheme[ColourPart::FormBack], 255);
}

TEST_F(ColoursTest, OldSystemSaysSoAndLeavesTheSamples) {
    ctx.OldWindows = true;
    // Needed for the last check: with custom colours off the samples stay unpainted anyway, and an
    // empty list would prove nothing about the old system.
    state.CustomColours = true;
    choice.Open();
    ASSERT_EQ(prompter.shown.size(), 1u);
    EXPECT_TRUE(prompter.shown[0].text.startsWith(
        QStringLiteral("This feature requires Windows 3.1 or higher.  If you are on Windows 3.0")));
    EXPECT_TRUE(view.painted.empty());
}

}  // namespace
