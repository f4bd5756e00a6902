#pragma once
// Start-up, work-file clean-up and the close request of the main window.
#include <QString>
#include <memory>

struct AppContext;
class InstanceLock;

// What start-up needs of the windows.
class StartupView {
public:
    virtual ~StartupView() = default;
    virtual void ShowSplash(const QString& version) = 0;  // shown and painted
    virtual void CloseSplash() = 0;
    // Shows the main window as ctx.main says (minimized or normal, wide or narrow).
    virtual void ShowMainWindow() = 0;
    virtual void FocusNumber() = 0;
};

// The steps of start-up that belong to other parts of the program.
class StartupHooks {
public:
    virtual ~StartupHooks() = default;
    virtual void LoadColours() = 0;
    virtual void LoadCards() = 0;
    virtual void ResetCallState() = 0;
    // At the close request, once it is accepted: windows that keep data of
    // their own (the calendar) save it. False keeps the program running.
    virtual bool CloseOpenWindows() { return true; }
    // The holder of the data directory's lock takes what later copies hand
    // over (a telephone link), and stops before it lets the lock go.
    virtual void ListenForLaterCopies(const QString& dataDir) {}
    virtual void StopListening() {}
    // A later copy: true once the copy that runs has taken its link; false
    // when it has none to hand over or the running copy cannot be reached.
    virtual bool HandOverToRunningCopy(const QString& dataDir) { return false; }
    // The last step of a start-up that leaves the program running.
    virtual void StartedUp() {}
};

// HandedOver: a later copy gave its link to the copy that runs, and ends.
enum class StartResult { Running, SecondCopy, HandedOver, Ended, Failed };

// True when a long-time format shows the time without an AM/PM marker.
bool Is24HourFormat(const QString& longTimeFormat);

class Startup {
public:
    Startup(AppContext& ctx, StartupView& view, StartupHooks& hooks);
    ~Startup();

    // The whole start-up in order; `dataDir` is where the single-instance lock lives.
    StartResult StartProgram(const QString& dataDir);
    // The main window's close request: false when refused.
    bool RequestClose();
    // Shows the splash window without its pause, for timing the start-up.
    void SkipSplashPause() { splashPause_ = 0; }

private:
    AppContext& ctx_;
    StartupView& view_;
    StartupHooks& hooks_;
    std::unique_ptr<InstanceLock> lock_;
    int splashPause_ = 2500;  // milliseconds
};

// Offers to delete a saved book that was never restored, then deletes the work
// files "Voka.Tmp", "Voka1.Tmp", "temp.txt" and "Vokatemp.tmp".
void CleanUpWorkFiles(AppContext& ctx);
