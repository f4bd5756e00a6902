#pragma once
// Joins the calendar window to the main window: "Ca&lendar" (Ctrl+D) and the
// date panel open it without blocking the main window, once; asking again
// brings the open one to the front.
#include <QObject>
#include <QPointer>
#include <functional>

struct AppContext;
class CalendarWindow;
class Clipboard;
class Launcher;
class MainWindow;
class MessageControl;
class QWidget;

class CalendarController : public QObject {
    Q_OBJECT
public:
    CalendarController(AppContext& ctx, MainWindow& mainWindow, MessageControl& messages,
                       Clipboard& clipboard, Launcher& launcher);
    // Closes (and so saves) a calendar that is still open.
    ~CalendarController() override;

    void OpenCalendar();
    // For shutdown: closes the window, which saves the book. False when the
    // book could not be saved and the window stayed open.
    bool CloseCalendar();
    // The open window, or null.
    CalendarWindow* Window() const { return window_; }
    // Colours each calendar window and its range windows as they open.
    void SetColourHook(std::function<void(QWidget*)> colour) { colour_ = std::move(colour); }

private:
    AppContext& ctx_;
    MainWindow& main_;
    MessageControl& messages_;
    Clipboard& clipboard_;
    Launcher& launcher_;
    std::function<void(QWidget*)> colour_;
    QPointer<CalendarWindow> window_;
};
