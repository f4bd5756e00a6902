// Every window of the real program walked with the keyboard alone, as a
// person who uses no mouse walks it: Tab from the first control goes through
// every control once and comes back, Shift+Tab walks the same way backwards,
// Esc closes a dialog, and no two controls of a window share an access key.
#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QButtonGroup>
#include <QGroupBox>
#include <QLabel>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPointer>
#include <QRadioButton>
#include <QStringList>
#include <QtTest/QTest>
#include <map>
#include <set>
#include <vector>

#include "bookfile.h"
#include "journey.h"
#include "mainwin/mainwindow.h"
#include "mainwin/menucommand.h"

namespace {

QWidget* Final(QWidget* w) {
    while (w && w->focusProxy()) w = w->focusProxy();
    return w;
}

QString Called(const QWidget* w) {
    if (!w) return "(nothing)";
    if (!w->accessibleName().isEmpty()) return w->accessibleName();
    if (auto* b = qobject_cast<const QAbstractButton*>(w)) return b->text();
    return w->metaObject()->className();
}

// The radio buttons of one exclusive group are one stop for Tab (the chosen
// one, or the first); the arrow keys move within the group. The group's key:
// its QButtonGroup, or the parent of auto-exclusive buttons.
const QObject* RadioGroup(const QWidget* w) {
    auto* radio = qobject_cast<const QRadioButton*>(w);
    if (!radio) return nullptr;
    if (QButtonGroup* group = radio->group()) return group->exclusive() ? group : nullptr;
    return radio->autoExclusive() ? radio->parentWidget() : nullptr;
}

// The controls of `window` Tab must reach, those it may reach, and the radio
// groups it must enter.
void Controls(QWidget* window, std::set<QWidget*>* must, std::set<QWidget*>* may,
              std::map<const QObject*, QString>* groups) {
    for (QWidget* c : window->findChildren<QWidget*>()) {
        if (c->window() != window || !c->isVisibleTo(window) || !c->isEnabled()) continue;
        if (!(c->focusPolicy() & Qt::TabFocus)) continue;
        QWidget* control = Final(c);
        if (const QObject* group = RadioGroup(control)) {
            may->insert(control);
            groups->emplace(group, Called(control));
        } else {
            must->insert(control);
        }
    }
}

QWidget* Focused(QWidget* window) {
    return window->focusWidget();
}

// A text of several lines that takes Tab as a character is left with
// Ctrl+Tab, as in any editor.
void Press(QWidget* window, Qt::Key key) {
    QWidget* at = Focused(window);
    auto* text = qobject_cast<QPlainTextEdit*>(at);
    const bool takesTab = text && !text->tabChangesFocus() && !text->isReadOnly();
    const bool tab = key == Qt::Key_Tab || key == Qt::Key_Backtab;
    QTest::keyClick(at ? at : window, key, takesTab && tab ? Qt::ControlModifier : Qt::NoModifier);
}

void Walk(QWidget* window) {
    const std::string where = window->windowTitle().toStdString();
    std::set<QWidget*> must;
    std::set<QWidget*> may;
    std::map<const QObject*, QString> groups;
    Controls(window, &must, &may, &groups);
    ASSERT_FALSE(must.empty() && may.empty()) << where << ": no control takes the keyboard";
    if (!Focused(window) ||
        (!must.count(Final(Focused(window))) && !may.count(Final(Focused(window)))))
        Press(window, Qt::Key_Tab);
    QWidget* start = Final(Focused(window));
    ASSERT_NE(start, nullptr) << where << ": Tab focuses nothing";

    std::vector<QWidget*> forward{start};
    const size_t limit = must.size() + may.size() + 1;
    for (size_t i = 0; i < limit; ++i) {
        QWidget* before = Final(Focused(window));
        Press(window, Qt::Key_Tab);
        QWidget* now = Final(Focused(window));
        if (now == before && must.size() + groups.size() > 1) {
            ADD_FAILURE() << where << ": Tab does not leave " << Called(now).toStdString();
            return;
        }
        if (now == start) break;
        forward.push_back(now);
    }
    EXPECT_EQ(Final(Focused(window)), start)
        << where << ": Tab never comes back to " << Called(start).toStdString();
    std::set<QWidget*> reached;
    for (QWidget* w : forward) {
        EXPECT_TRUE(reached.insert(w).second)
            << where << ": Tab reaches " << Called(w).toStdString() << " twice";
        EXPECT_TRUE(must.count(w) || may.count(w))
            << where << ": Tab reaches " << Called(w).toStdString() << ", not a visible control";
    }
    QStringList order;
    for (QWidget* w : forward) order << Called(w);
    for (QWidget* w : must)
        EXPECT_TRUE(reached.count(w)) << where << ": Tab never reaches " << Called(w).toStdString()
                                      << "; it goes " << order.join(" > ").toStdString();
    std::set<const QObject*> entered;
    for (QWidget* w : forward) entered.insert(RadioGroup(w));
    for (const auto& [group, member] : groups)
        EXPECT_TRUE(entered.count(group))
            << where << ": Tab never reaches the group of " << member.toStdString();

    // Backwards: the same controls in the opposite order.
    const size_t n = forward.size();
    for (size_t k = n; k-- > 0;) {
        Press(window, Qt::Key_Backtab);
        QWidget* now = Final(Focused(window));
        if (now != forward[k]) {
            ADD_FAILURE() << where << ": Shift+Tab from "
                          << Called(forward[(k + 1) % n]).toStdString() << " goes to "
                          << Called(now).toStdString() << ", not to "
                          << Called(forward[k]).toStdString();
            return;
        }
    }
}

// Esc closes the window; one that stays is closed by its close box so the walk goes on.
void EscapeCloses(QWidget* window) {
    const std::string where = window->windowTitle().toStdString();
    // A window that deletes itself once closed (the calendar) is gone after Esc.
    const QPointer<QWidget> guard(window);
    Press(window, Qt::Key_Escape);
    QApplication::processEvents();
    if (guard && guard->isVisible()) {
        ADD_FAILURE() << where << ": Esc does not close it";
        window->close();
    }
}

QWidget* TopWindow(const QString& caption) {
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->isVisible() && w->windowTitle() == caption) return w;
    return nullptr;
}

// The access key of a caption ("E&xit" is X), or none.
QChar AccessKey(const QString& caption) {
    for (qsizetype i = 0; i + 1 < caption.size(); ++i) {
        if (caption[i] != u'&') continue;
        if (caption[i + 1] == u'&') {
            ++i;
            continue;
        }
        return caption[i + 1].toUpper();
    }
    return {};
}

// Every access key of a window's buttons, labelled fields, group boxes and
// menu bar, each once: a clash makes Alt+key reach only one of them.
QStringList AccessKeyClashes(QWidget* window) {
    std::map<QChar, QStringList> holders;
    auto note = [&](const QString& caption) {
        const QChar key = AccessKey(caption);
        if (!key.isNull()) holders[key] << QString(caption).remove(u'&');
    };
    for (QWidget* c : window->findChildren<QWidget*>()) {
        if (c->window() != window || !c->isVisibleTo(window)) continue;
        if (auto* b = qobject_cast<QAbstractButton*>(c)) note(b->text());
        if (auto* l = qobject_cast<QLabel*>(c); l && l->buddy()) note(l->text());
        if (auto* g = qobject_cast<QGroupBox*>(c)) note(g->title());
        if (auto* bar = qobject_cast<QMenuBar*>(c))
            for (QAction* a : bar->actions())
                if (a->isVisible()) note(a->text());
    }
    QStringList clashes;
    for (const auto& [key, names] : holders)
        if (names.size() > 1) clashes << QString(key) + u'=' + names.join(u'/');
    return clashes;
}

class KeyboardWalk : public Journey {};

TEST_F(KeyboardWalk, EveryWindowIsWalkedWithTabAndClosedWithEsc) {
    struct Window {
        MenuCommand command;
        int book;
        QString caption;
        bool modal;
        // A window opened from this one by its button: walked, then both closed.
        QString button = {};
        QString inner = {};
        // Only chooses (the first name), for the window after it.
        bool pick = false;
    };
    const Window windows[] = {
        {MenuCommand::BookButton, 1, "Book 1", true},
        {MenuCommand::ViewEdit, 1, "Book 1", true},
        {MenuCommand::DeleteNames, 1, "Delete Names", true},
        {MenuCommand::AddNames, 1, "Book 1 Input", true},
        {MenuCommand::BookButton, 1, "Book 1", true, {}, {}, true},
        {MenuCommand::EntryA, 0, "Address Book 1", true},
        {MenuCommand::SearchBooks, 1, "Book 1 Search", true},
        {MenuCommand::ComPortSetup, 0, "Com Port Setup", true},
        {MenuCommand::ChangeSysTime, 0, "Set System Time", true},
        {MenuCommand::Options, 0, "Vokari Options", true},
        {MenuCommand::Options, 0, "Vokari Options", true, "Envelope Setup", "Envelope Setup"},
        {MenuCommand::Options, 0, "Vokari Options", true, "&World Clock Setup",
         "World Clock Setup"},
        {MenuCommand::ChangeColors, 0, "Vokari Colors", true},
        {MenuCommand::CopyBook, 0, "Copy Address Book", true},
        {MenuCommand::JobAdd, 0, "Job Code Data", true},
        {MenuCommand::About, 0, "About Vokari", true},
        {MenuCommand::Calendar, 0, "Vokari Appointment Book1", false},
        {MenuCommand::WorldClock, 0, "World Clock", false},
        {MenuCommand::HelpMore, 0, "Vokari Help System", false},
        {MenuCommand::Notes, 0, "Book1 Notes", false},
    };
    std::map<QString, QStringList> clashes;
    auto check = [&clashes](QWidget* window) {
        Walk(window);
        clashes[window->windowTitle()] = AccessKeyClashes(window);
        EscapeCloses(window);
    };
    WriteBook(1, {"Smith, Alice", "Jones, Bob", "Brown, Carol"});
    person.When(
        "the main window", [this] { return Idle(); },
        [this, &clashes] {
            Walk(&main());
            clashes[main().windowTitle()] = AccessKeyClashes(&main());
        });
    for (const Window& w : windows) {
        Choose(w.caption, w.command, w.book);
        if (w.pick) {
            person.Answers(w.caption, [](QWidget* window) {
                Person::Type(window, "Name", "Smith");
                Person::Key(window, Qt::Key_Return);
            });
        } else if (!w.inner.isEmpty()) {
            person.Answers(w.caption, [&w](QWidget* window) {
                Person::Click(window, w.button);
                EscapeCloses(window);
            });
            person.Answers(w.inner, check);
        } else if (w.modal) {
            person.Answers(w.caption, check);
        } else {
            person.When(
                w.caption, [c = w.caption] { return TopWindow(c) != nullptr; },
                [c = w.caption, &check] { check(TopWindow(c)); });
        }
    }
    CloseWhen("close", [this] { return Idle(); });
    ASSERT_EQ(Run(), StartResult::Running);
    // The one clash the window's own captions force: each of the four logs has
    // its "&Normal" / "&Extended" pair, and Alt+N / Alt+E go from one to the next.
    const std::map<QString, QStringList> forced = {
        {"Vokari Options",
         {"E=Extended/Extended/Extended/Extended", "N=Normal/Normal/Normal/Normal"}}};
    std::set<QString> captions;
    for (const Window& w : windows) captions.insert(w.inner.isEmpty() ? w.caption : w.inner);
    EXPECT_EQ(clashes.size(), captions.size() + 1) << "a window was never walked";
    for (const auto& [window, found] : clashes) {
        const auto known = forced.find(window);
        EXPECT_EQ(found, known == forced.end() ? QStringList() : known->second)
            << window.toStdString() << ": access keys used twice";
    }
}

}  // namespace
