/*
 * Opens the real colour and font dialogs through the chooser functions and checks that they start
 * at the given value, hand back an accepted choice and give nothing when cancelled. The choosers
 * block until their dialog closes, so each test first arms a timer with the answer and only then
 * calls the chooser. The answer runs inside the dialog's own event loop, and what it finds out
 * travels back through captured locals.
 */
#include <gtest/gtest.h>

#include <QColorDialog>
#include <QFontDatabase>
#include <QFontDialog>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <functional>

#include "mainwin/controls/colourchooser.h"
#include "mainwin/controls/fontchooser.h"
#include "qtapp.h"

namespace {

class ChoosersTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { EnsureApplication(); }

    // Runs the answer on the modal dialog once it is up.
    static void AnswerDialog(std::function<void(QDialog*)> answer) {
        auto* poll = new QTimer;
        poll->setInterval(10);
        // Until a modal dialog is up the timer just fires again. It is stopped before the answer
        // runs, so one call answers one dialog, and it is deleted later because this code is
        // running from its own signal.
        QObject::connect(poll, &QTimer::timeout, [poll, answer] {
            auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            if (dialog == nullptr) return;
            poll->stop();
            poll->deleteLater();
            answer(dialog);
        });
        poll->start();
    }
};

TEST_F(ChoosersTest, ColourChooserStartsAtTheColourAndReturnsTheChoice) {
    const QColor initial(0x20, 0x80, 0xC0);
    bool customHidden = false;
    AnswerDialog([&](QDialog* dialog) {
        auto* colours = qobject_cast<QColorDialog*>(dialog);
        ASSERT_NE(colours, nullptr);
        EXPECT_EQ(colours->currentColor(), initial);
        // It starts false outside and becomes true only here, so the check after the call also
        // proves that this answer ran.
        customHidden = true;
        for (auto* button : colours->findChildren<QPushButton*>()) {
            if (button->text() == QColorDialog::tr("&Add to Custom Colors")) {
                customHidden = customHidden && !button->isVisible();
            }
        }
        for (auto* label : colours->findChildren<QLabel*>()) {
            if (label->text() == QColorDialog::tr("&Custom colors")) {
                // The label's buddy is the widget it captions, so this covers the custom colours
                // themselves and not just their heading.
                customHidden = customHidden && !label->isVisible() && label->buddy() != nullptr &&
                               !label->buddy()->isVisible();
            }
        }
        colours->setCurrentColor(QColor(0xFF, 0x00, 0x80));
        colours->accept();
    });
    const std::optional<QColor> chosen = ChooseColour(nullptr, initial);
    ASSERT_TRUE(chosen.has_value());
    EXPECT_EQ(*chosen, QColor(0xFF, 0x00, 0x80));
    EXPECT_TRUE(customHidden);

    AnswerDialog([](QDialog* dialog) { dialog->reject(); });
    EXPECT_FALSE(ChooseColour(nullptr, initial).has_value());
}

TEST_F(ChoosersTest, FontChooserIsPresetAndReturnsTheChoice) {
    // An installed scalable family that has a bold face, so the preset can
    // be shown as it is.
    QString family;
    for (const QString& f : QFontDatabase::families()) {
        if (QFontDatabase::isScalable(f) && QFontDatabase::styles(f).contains("Bold")) {
            family = f;
            break;
        }
    }
    if (family.isEmpty()) GTEST_SKIP() << "no scalable font with a bold face";

    // The fields are name, size, bold and italic.
    const FontChoice preset{family, 14, true, false};
    AnswerDialog([&](QDialog* dialog) {
        auto* fonts = qobject_cast<QFontDialog*>(dialog);
        ASSERT_NE(fonts, nullptr);
        EXPECT_EQ(fonts->currentFont().family(), family);
        EXPECT_TRUE(fonts->testOption(QFontDialog::ScalableFonts));
        fonts->accept();
    });
    const std::optional<FontChoice> chosen = ChooseFont(nullptr, preset);
    ASSERT_TRUE(chosen.has_value());
    EXPECT_EQ(chosen->name, preset.name);
    EXPECT_DOUBLE_EQ(chosen->size, preset.size);
    EXPECT_EQ(chosen->bold, preset.bold);
    EXPECT_EQ(chosen->italic, preset.italic);

    AnswerDialog([](QDialog* dialog) { dialog->reject(); });
    EXPECT_FALSE(ChooseFont(nullptr, preset).has_value());
}

TEST_F(ChoosersTest, FontOfAChoice) {
    const FontChoice choice{QStringLiteral("Times New Roman"), 12.5, false, true};
    const QFont font = FontFromChoice(choice);
    // value(0) gives an empty string for an empty list, so a font without families fails the check
    // instead of reading out of range.
    EXPECT_EQ(font.families().value(0), choice.name);
    EXPECT_DOUBLE_EQ(font.pointSizeF(), 12.5);
    EXPECT_FALSE(font.bold());
    EXPECT_TRUE(font.italic());
    // A damaged size setting keeps the default size instead of an unusable one.
    EXPECT_GT(FontFromChoice({choice.name, 0, true, false}).pointSizeF(), 0);
    // Only the size is passed over; the bold flag beside it still counts.
    EXPECT_TRUE(FontFromChoice({choice.name, 0, true, false}).bold());
}

}  // namespace
