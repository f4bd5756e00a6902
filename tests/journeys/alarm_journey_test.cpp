// The alarm clock as a person sets and clears it: File ▸ Alarm ▸ Set
// (Message), the time window, its questions answered with the real buttons,
// and Ctrl+C typed in the number box to clear it again.
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QtTest/QTest>

#include "base/appcontext.h"
#include "journey.h"
#include "mainwin/controls/spinbutton.h"
#include "mainwin/mainwindow.h"
#include "mainwin/menucommand.h"
#include "platform/profilefile.h"

namespace {

QWidget* ModalCaptioned(const QString& caption) {
    QWidget* w = QApplication::activeModalWidget();
    return w && w->isVisible() && w->windowTitle() == caption ? w : nullptr;
}

// A field that shows a value is named after it; its role is the description.
QLabel* Field(QWidget* window, const QString& role) {
    for (QLabel* l : window->findChildren<QLabel*>())
        if (l->accessibleDescription() == role) return l;
    return nullptr;
}

class AlarmJourney : public Journey {
protected:
    QString Label(const QString& name) {
        auto* label = Person::Find<QLabel>(&main(), name);
        return label && label->isVisible() ? label->text() : QString();
    }
};

// Cancel on "Alarm Time set for" goes back to the time window with nothing
// armed; OK then asks for the message and arms the alarm, which keeps the
// program from closing until Ctrl+C in the number box clears it.
TEST_F(AlarmJourney, SetWithItsQuestionsThenClearedWithCtrlC) {
    Choose("File > Alarm > Set (Message)", MenuCommand::AlarmSetMessage);
    QString hours, seconds;
    person.Answers("Set Alarm", [&](QWidget* w) {
        hours = Field(w, "Hours")->text();
        seconds = Field(w, "Seconds")->text();
        auto* minutes = Person::Find<SpinButton>(w, "Minutes spin");
        ASSERT_NE(minutes, nullptr);
        for (int i = 0; i < 5; ++i) Person::Click(minutes, "Up");  // 14:05 -> 14:10
        EXPECT_EQ(Field(w, "Minutes")->text(), "10");
        Person::Click(w, "Set");
    });
    QString asked;
    person.Answers(
        "Vokari",
        [&asked](QWidget* box) {
            asked = Person::TextOf(box);
            Person::Answer(box, QMessageBox::Cancel);
        },
        "Alarm Time set for");
    person.When(
        "back in the time window", [] { return ModalCaptioned("Set Alarm") != nullptr; },
        [this] {
            EXPECT_FALSE(ctx().alarm.armed);
            Person::Click(ModalCaptioned("Set Alarm"), "Set");
        });
    person.Answers(
        "Vokari", [](QWidget* box) { Person::Answer(box, QMessageBox::Ok); }, "Alarm Time set for");
    person.Answers(
        "Vokari",
        [](QWidget* w) {
            auto* text = Person::Find<QLineEdit>(w, "Enter Alarm Message");
            ASSERT_NE(text, nullptr);
            EXPECT_EQ(text->text(), "Wake Up!!!");
            EXPECT_EQ(text->selectedText(), "Wake Up!!!");
            Person::Type(w, "Enter Alarm Message", "Dentist");
            Person::Click(w, "OK");
        },
        "Enter Alarm Message");
    QString shownTime;
    person.When(
        "the alarm is armed", [this] { return Idle() && ctx().alarm.armed; },
        [&, this] {
            shownTime = Label("Alarm time");
            EXPECT_FALSE(Label("Alarm").isEmpty()) << "the alarm picture is hidden";
            EXPECT_FALSE(Person::CloseBox(&main()));
        });
    person.Answers(
        "Vokari", [](QWidget* box) { Person::Answer(box, QMessageBox::Ok); },
        "Alarm Clock active - Turn it off first");
    person.When(
        "Ctrl+C in the number box", [this] { return Idle() && ctx().alarm.armed; },
        [this] {
            auto* number = Person::Find<QLineEdit>(&main(), "Number");
            ASSERT_NE(number, nullptr);
            QTest::mouseClick(number, Qt::LeftButton);
            QWidget* focus = QApplication::focusWidget();
            ASSERT_NE(focus, nullptr);
            EXPECT_EQ(focus->accessibleName(), "Number");
            Person::Key(&main(), Qt::Key_C, Qt::ControlModifier);
        });
    CloseWhen("close once cleared", [this] { return Idle() && !ctx().alarm.armed; });

    ASSERT_EQ(Run(), StartResult::Running);
    const bool h24 = ctx().Clock24h;
    EXPECT_EQ(hours, h24 ? "14" : "02");
    EXPECT_EQ(seconds, "00");
    EXPECT_TRUE(asked.contains(h24 ? "14:10:00" : "2:10:00")) << asked.toStdString();
    EXPECT_EQ(shownTime, h24 ? "(14:10)" : "(02:10 PM)");
    EXPECT_FALSE(ctx().alarm.armed);
    EXPECT_FALSE(ctx().main.alarmVisible);
    EXPECT_EQ(ctx().alarm.alarmTime, QTime(14, 10, 0));
    EXPECT_EQ(ctx().alarm.alarmDay, 21);
    EXPECT_EQ(ProfileFile("Vokari.ini").Read(u"wClock", u"AlarmMsg", 64), "Dentist");
    EXPECT_EQ(OpenWindows().join(", "), "");
    EXPECT_EQ(person.seen.count(), 5) << person.seen.join(" / ").toStdString();
}

}  // namespace
