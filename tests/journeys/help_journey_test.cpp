// The help viewer as a person uses it: opened from the Help menu at its
// topic, another topic clicked in the list, its text read, the viewer left.
#include <QListWidget>
#include <QPlainTextEdit>
#include <QtTest/QTest>

#include "base/appcontext.h"
#include "journey.h"
#include "mainwin/mainwindow.h"
#include "mainwin/menucommand.h"

namespace {

class HelpJourney : public Journey {};

TEST_F(HelpJourney, ATopicClickedInTheListIsShownThenTheViewerIsLeft) {
    Choose("Help > Search Books", MenuCommand::HelpSearchBooks);
    QString openedAt, openedText, clicked, clickedText;
    person.Answers("Vokari Help System", [&](QWidget* w) {
        auto* list = Person::Find<QListWidget>(w, "Click below to select topic");
        auto* text = Person::Find<QPlainTextEdit>(w, "Topic text");
        ASSERT_NE(list, nullptr);
        ASSERT_NE(text, nullptr);
        ASSERT_GT(list->count(), 2);
        if (list->currentItem()) openedAt = list->currentItem()->text();
        openedText = text->toPlainText();
        // The sub-topic under the one shown, as a person would click it.
        QListWidgetItem* next = list->item(list->currentRow() + 1);
        ASSERT_NE(next, nullptr);
        clicked = next->text();
        list->scrollToItem(next);
        QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier,
                          list->visualItemRect(next).center());
        clickedText = text->toPlainText();
        Person::Click(w, "E&xit");
    });
    CloseWhen("close", [this] { return Idle(); });

    ASSERT_EQ(Run(), StartResult::Running);
    EXPECT_EQ(openedAt, "Search Books");
    EXPECT_TRUE(openedText.startsWith("Search Books:")) << openedText.left(80).toStdString();
    EXPECT_EQ(clicked, " Search Patterns");
    EXPECT_TRUE(clickedText.startsWith("Search Patterns:")) << clickedText.left(80).toStdString();
    EXPECT_TRUE(clickedText.endsWith("--- End of Topic ---"));
    EXPECT_FALSE(clickedText.contains(".TOPIC:"));
    EXPECT_EQ(OpenWindows().join(", "), "");
}

}  // namespace
