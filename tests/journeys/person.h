#pragma once
// A person at the program: a list of steps, each waiting for what a person
// waits for (a window with a caption, a state of the main window) and then
// acting as a person acts (a click, a key, text typed). Steps are taken in
// order from the running event loop; an action that opens a modal window
// blocks inside it while the following steps go on, as a person's would.
// When the next step has not come for ten seconds the journey fails and every
// event loop is ended, so the test program goes on with the next journey.
#include <QElapsedTimer>
#include <QMessageBox>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QTimer>
#include <QWidget>
#include <deque>
#include <functional>
#include <vector>

class Person : public QObject {
public:
    Person();
    // Begins taking the steps; the event loop must be about to run.
    void Start();

    // The next modal window to open must carry `caption` (and, for a message
    // box, a text containing `text`); `act` answers it.
    void Answers(const QString& caption, std::function<void(QWidget*)> act,
                 const QString& text = QString());
    // Acts once `ready` holds.
    void When(const QString& what, std::function<bool()> ready, std::function<void()> act);

    bool Done() const { return steps_.empty() && running_ == 0; }
    QString NextStep() const;
    // Every modal window seen: its caption, and a message box's text after " | ".
    QStringList seen;

    // What a person does with a window.
    static void Click(QWidget* window, const QString& caption);
    static void Type(QWidget* window, const QString& accessibleName, const QString& text);
    static void Key(QWidget* window, int key, Qt::KeyboardModifiers mods = Qt::NoModifier);
    // The window's close box; refused, as by the window system, while a
    // modal window blocks it. True when the window closed.
    static bool CloseBox(QWidget* window);
    // Clicks one of a message box's buttons.
    static void Answer(QWidget* box, QMessageBox::StandardButton button);
    // What a window asks or tells: a message box's text, or the word-wrapped
    // label of one of the program's question windows.
    static QString TextOf(QWidget* modal);
    template <typename T>
    // A control that shows a value reads it in its accessible name; its
    // object name says what it is.
    static T* Find(QWidget* window, const QString& accessibleName) {
        for (T* w : window->findChildren<T*>())
            if (w->accessibleName() == accessibleName || w->objectName() == accessibleName)
                return w;
        return nullptr;
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct Step {
        QString what;
        QString caption;  // a modal step when set
        QString text;
        std::function<void(QWidget*)> actOnModal;
        std::function<bool()> ready;
        std::function<void()> act;
    };
    void Poll();
    void Run(const QString& what, std::function<void()> act);

    std::deque<Step> steps_;
    QTimer poll_;
    std::vector<int> levels_;  // the event-loop level each action under way began at
    QElapsedTimer clock_;
    qint64 lastProgressMs_ = 0;  // a step was taken or an action ended
    int running_ = 0;            // actions under way (some wait inside a modal window)
    int showings_ = 0;  // every window shown gets the next number: a window shown again is new
    QPointer<QWidget> strange_;  // a modal window no step expected
    qint64 strangeSinceMs_ = 0;
};
