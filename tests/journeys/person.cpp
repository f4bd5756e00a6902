#include "person.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QCloseEvent>
#include <QDateTime>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QMessageBox>
#include <QThread>
#include <QWindow>
#include <QtTest/QTest>
#include <cstdio>

namespace {

const char kHandled[] = "journeyHandled";  // the showing a step has answered
const char kShowing[] = "journeyShowing";

// A modal window no step asks for is a failure; it is closed after a while so
// that the journey ends instead of hanging.
constexpr qint64 kStrangeWindowMs = 3000;
// A step that does not come for this long never will (a window that did not
// open, a state never reached): the journey fails and the program is ended,
// well before the watchdog would end the whole test program.
constexpr qint64 kStalledMs = 10000;

}  // namespace

Person::Person() {
    clock_.start();
    poll_.setInterval(10);
    QObject::connect(&poll_, &QTimer::timeout, this, [this] { Poll(); });
}

void Person::Start() {
    QCoreApplication::instance()->installEventFilter(this);
    lastProgressMs_ = clock_.elapsed();
    poll_.start();
}

bool Person::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::Show && watched->isWidgetType() &&
        static_cast<QWidget*>(watched)->isWindow())
        watched->setProperty(kShowing, ++showings_);
    return false;
}

void Person::Answers(const QString& caption, std::function<void(QWidget*)> act,
                     const QString& text) {
    steps_.push_back({caption, caption, text, std::move(act), {}, {}});
}

void Person::When(const QString& what, std::function<bool()> ready, std::function<void()> act) {
    steps_.push_back({what, QString(), QString(), {}, std::move(ready), std::move(act)});
}

QString Person::NextStep() const {
    if (!steps_.empty()) return steps_.front().what;
    return running_ > 0 ? QStringLiteral("(an action under way)") : QStringLiteral("(none)");
}

QString Person::TextOf(QWidget* modal) {
    if (auto* box = qobject_cast<QMessageBox*>(modal)) return box->text();
    // The program's own question windows (the input box, the messages a
    // user can turn off) carry their text in a word-wrapped label.
    QStringList texts;
    for (QLabel* label : modal->findChildren<QLabel*>())
        if (label->wordWrap() && label->isVisibleTo(modal)) texts << label->text();
    return texts.join(u' ');
}

void Person::Run(const QString& what, std::function<void()> act) {
    ++running_;
    lastProgressMs_ = clock_.elapsed();
    // A fresh timer, so that an action blocking in a modal window leaves the
    // poll running.
    QTimer::singleShot(0, this, [this, act, what] {
        const bool trace = qEnvironmentVariableIsSet("JOURNEY_TRACE");
        if (trace) std::fprintf(stderr, "%6lld ms step: %s\n", clock_.elapsed(), qPrintable(what));
        levels_.push_back(QThread::currentThread()->loopLevel());
        act();
        levels_.pop_back();
        if (trace) std::fprintf(stderr, "%6lld ms done: %s\n", clock_.elapsed(), qPrintable(what));
        --running_;
        lastProgressMs_ = clock_.elapsed();
    });
}

void Person::Poll() {
    if (!steps_.empty() && clock_.elapsed() - lastProgressMs_ > kStalledMs) {
        QStringList shown;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->isVisible()) shown << w->windowTitle();
        ADD_FAILURE() << "the journey stalled for " << kStalledMs / 1000
                      << " s; next step: " << NextStep().toStdString()
                      << "; windows shown: " << shown.join(", ").toStdString();
        steps_.clear();
        // Every event loop returns at once, the modal windows' included.
        QCoreApplication::exit(1);
        return;
    }
    // A person waits while the program works: the next step comes once the
    // action under way waits in an event loop of the program's (a modal
    // window, the redial delay), not while it merely lets events through.
    if (!levels_.empty() && QThread::currentThread()->loopLevel() <= levels_.back()) return;
    QWidget* modal = QApplication::activeModalWidget();
    const bool newModal = modal && modal->isVisible() &&
                          modal->property(kHandled).toInt() != modal->property(kShowing).toInt();
    if (newModal && !steps_.empty() && !steps_.front().caption.isEmpty()) {
        Step step = steps_.front();
        const QString text = TextOf(modal);
        seen << (text.isEmpty() ? modal->windowTitle() : modal->windowTitle() + " | " + text);
        modal->setProperty(kHandled, modal->property(kShowing));
        steps_.pop_front();
        EXPECT_EQ(modal->windowTitle(), step.caption) << "text: " << text.toStdString();
        if (!step.text.isEmpty()) EXPECT_TRUE(text.contains(step.text)) << text.toStdString();
        QPointer<QWidget> target(modal);
        Run(step.what, [target, step] {
            // Keys and access keys reach the active window only. A window that
            // has closed itself meanwhile (a busy line) is answered as it was.
            if (target && target->isVisible()) {
                target->activateWindow();
                QTest::qWaitFor(
                    [&] { return !target || !target->isVisible() || target->isActiveWindow(); },
                    1000);
            }
            if (target) step.actOnModal(target);
        });
        strange_ = nullptr;
        return;
    }
    if (newModal) {
        if (strange_ != modal) {
            strange_ = modal;
            strangeSinceMs_ = QDateTime::currentMSecsSinceEpoch();
        } else if (QDateTime::currentMSecsSinceEpoch() - strangeSinceMs_ > kStrangeWindowMs) {
            ADD_FAILURE() << "a window no step expected: \"" << modal->windowTitle().toStdString()
                          << "\" " << TextOf(modal).toStdString()
                          << " (next step: " << NextStep().toStdString() << ")";
            modal->setProperty(kHandled, modal->property(kShowing));
            modal->close();
            strange_ = nullptr;
        }
    }
    if (!steps_.empty() && steps_.front().caption.isEmpty() && steps_.front().ready()) {
        Step step = steps_.front();
        steps_.pop_front();
        Run(step.what, step.act);
    }
}

void Person::Click(QWidget* window, const QString& caption) {
    for (QAbstractButton* b : window->findChildren<QAbstractButton*>()) {
        if ((b->text() == caption || b->accessibleName() == caption ||
             b->objectName() == caption) &&
            b->isVisible()) {
            EXPECT_TRUE(b->isEnabled()) << caption.toStdString() << " is disabled";
            QTest::mouseClick(b, Qt::LeftButton);
            return;
        }
    }
    // The menu bar's own items (the book buttons are there).
    if (auto* bar = window->findChild<QMenuBar*>()) {
        for (QAction* a : bar->actions()) {
            if (a->text() == caption && a->isVisible()) {
                EXPECT_TRUE(a->isEnabled()) << caption.toStdString() << " is disabled";
                QTest::mouseClick(bar, Qt::LeftButton, Qt::NoModifier,
                                  bar->actionGeometry(a).center());
                return;
            }
        }
    }
    ADD_FAILURE() << "no button \"" << caption.toStdString() << "\" in \""
                  << window->windowTitle().toStdString() << "\"";
}

void Person::Type(QWidget* window, const QString& accessibleName, const QString& text) {
    auto* edit = Find<QLineEdit>(window, accessibleName);
    if (!edit) {
        ADD_FAILURE() << "no text box \"" << accessibleName.toStdString() << "\"";
        return;
    }
    edit->setFocus();
    QTest::keyClicks(edit, text);
}

void Person::Key(QWidget* window, int key, Qt::KeyboardModifiers mods) {
    QWidget* focus = QApplication::focusWidget();
    QWidget* target = focus && focus->window() == window->window() ? focus : window;
    QTest::keyClick(target, static_cast<Qt::Key>(key), mods);
}

void Person::Answer(QWidget* box, QMessageBox::StandardButton button) {
    auto* message = qobject_cast<QMessageBox*>(box);
    QAbstractButton* b = message ? message->button(button) : nullptr;
    if (!b) {
        ADD_FAILURE() << "no such button in \"" << box->windowTitle().toStdString() << "\" "
                      << TextOf(box).toStdString();
        return;
    }
    QTest::mouseClick(b, Qt::LeftButton);
}

bool Person::CloseBox(QWidget* window) {
    QWidget* modal = QApplication::activeModalWidget();
    if (modal && modal != window) return false;
    QCloseEvent close;
    QCoreApplication::sendEvent(window->windowHandle(), &close);
    return close.isAccepted();
}
