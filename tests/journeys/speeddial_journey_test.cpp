// A speed-dial button as a person sets it up and uses it without a modem:
// the entry typed into the real editor window is kept in Vokari.ini, its
// button carries the name, and pressing it dials by hand and logs the call.
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "base/appcontext.h"
#include "journey.h"
#include "mainwin/mainwindow.h"
#include "platform/codec.h"
#include "platform/profilefile.h"

namespace {

using SpeedDialJourney = Journey;

// The calls to person only queue steps; their bodies run later, from Person's polling while the
// program's event loop turns. The order of the calls is therefore the script, and what a step
// changes can be checked only in a later step or after Run().
TEST_F(SpeedDialJourney, AnEntrySetUpInTheEditorDialsByHandAndIsLogged) {
    Press("Edit 1", "Edit 1");
    person.Answers("Speed Dialer 1", [](QWidget* w) {
        Person::Type(w, "Name 1", "Smith, Al");
        Person::Type(w, "Phone Number 1", "555-0123");
        // Typed last, because the next queued step is the one that answers the message this value
        // brings up.
        Person::Type(w, "Log File 1", "7");  // refused: the field keeps a blank
    });
    person.Answers(
        "Vokari", [](QWidget* box) { Person::Answer(box, QMessageBox::Ok); },
        "Must be 1 to 4 or blank");
    // Answers takes a window once per showing, and the first step has used up the editor's. A
    // condition on the active modal window finds the same editor again once the message box is
    // gone.
    person.When(
        "back in the editor",
        [] {
            QWidget* w = QApplication::activeModalWidget();
            return w && w->windowTitle() == "Speed Dialer 1";
        },
        [] {
            QWidget* w = QApplication::activeModalWidget();
            auto* log = Person::Find<QLineEdit>(w, "Log File 1");
            // An ASSERT inside a lambda leaves only that step, not the test, so it protects the
            // lines below it here.
            ASSERT_NE(log, nullptr);
            EXPECT_EQ(log->text().trimmed(), "");
            // Type only sets the focus and sends keys, so without the selection the 2 would be
            // added to the blank the field kept.
            log->selectAll();
            Person::Type(w, "Log File 1", "2");
            Person::Click(w, "OK");
        });
    // Filled by a step and compared after Run(), so it has to live outside the lambdas.
    QString caption;
    person.When(
        "the button carries the name", [this] { return Idle(); },
        [&, this] {
            // Looked up by its fixed name, since its text is the entry's name by now.
            auto* button = Person::Find<QPushButton>(&main(), "Speed dial 1");
            ASSERT_NE(button, nullptr);
            caption = button->text();
            Person::Click(&main(), "Speed dial 1");
        });
    person.Answers("Dial Progress", [](QWidget* w) { Person::Click(w, "Connected"); });
    person.When(
        "the call is timed", [this] { return Idle() && ctx().call.TimerDisplay; },
        [this] { static_cast<FakeClock&>(clock()).Advance(125000); });
    person.When(
        "00:02:05 on the clock", [this] { return Idle() && ElapsedShown() == "00:02:05"; },
        [this] { Person::Click(&main(), "Start/Stop"); });
    // Idle() also holds while a call is being timed, as the two steps above rely on, so the
    // Dialing check is what makes the close wait for the call's end.
    CloseWhen("close after the call", [this] { return Idle() && !ctx().call.Dialing; });

    ASSERT_EQ(Run(), StartResult::Running);
    EXPECT_EQ(caption, "Smith, Al");
    EXPECT_EQ(OpenWindows().join(", "), "");
    ProfileFile ini("Vokari.ini");
    EXPECT_EQ(ini.Read(u"SpeedData", u"Name1", 64), "Smith, Al");
    EXPECT_EQ(ini.Read(u"SpeedData", u"Num1", 64), "555-0123");
    EXPECT_EQ(ini.Read(u"SpeedData", u"Log1", 64), "2");
    EXPECT_EQ(ini.Read(u"SpeedData", u"Job1", 64), "0");
    EXPECT_EQ(ini.Read(u"SpeedData", u"Name2", 64), "");
    // No modem: nothing went to the port.
    EXPECT_EQ(modem->Texts(), QList<QByteArray>());
    const QStringList lines = Ansi::Decode(TempDataDir::Read("Vokatel2.txt")).split("\r\n");
    // Eight pieces mean seven lines each ended by CR LF, the last piece being the empty rest. The
    // call is the seventh line, index 6, and the size must hold before it is indexed.
    ASSERT_EQ(lines.size(), 8) << lines.join('|').toStdString();
    EXPECT_EQ(lines[6].mid(20, 24), QString("Smith, Al").leftJustified(24));
    EXPECT_EQ(lines[6].mid(44, 18).trimmed(), "555-0123") << lines[6].toStdString();
    // The fake clock moved 125000 ms, two full minutes and a started third, hence 3.
    EXPECT_EQ(lines[6].mid(62, 8).trimmed(), "3") << "2 min 5 s: " << lines[6].toStdString();
    EXPECT_EQ(lines[7], "");
}

}  // namespace
