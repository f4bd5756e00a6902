#pragma once
// Joins start-up to the windows and to the other parts of the program.
#include <QString>
#include <memory>

#include "app/startup.h"

struct AppContext;
class BookController;
class ListingsController;
class LogController;
class Printer;
class BookUtilsController;
class HelpController;
class InstanceChannel;
class ExtrasController;
class SpeedDialController;
class JobCodeController;
class CalendarController;
class CallLog;
class WindowManualLogView;
class ClocksController;
class QtClipboard;
class DialerController;
class MainWindow;
class ModemLink;
class ProcessLauncher;
class ComPort;
class SecretStore;
class SipLine;
class SipPassword;
class SipPasswordWindow;
class MessageControl;
class MessageWindow;
class Password;
class PasswordWindow;
class SplashWindow;

class Program : public StartupView, public StartupHooks {
public:
    Program(AppContext& ctx, MainWindow& mainWindow);
    ~Program() override;

    void ShowSplash(const QString& version) override;
    void CloseSplash() override;
    void ShowMainWindow() override;
    void FocusNumber() override;

    void LoadColours() override;
    void LoadCards() override;
    void ResetCallState() override;
    bool CloseOpenWindows() override;

    // A telephone link given on the command line: put into the number box
    // once the program runs, or handed to the copy that runs already.
    void SetLink(const QString& link);
    void ListenForLaterCopies(const QString& dataDir) override;
    void StopListening() override;
    bool HandOverToRunningCopy(const QString& dataDir) override;
    void StartedUp() override;

private:
    void WireMainWindow();
    // Brings the main window up and puts the link's number into it.
    void OpenLink(const QString& link);

    AppContext& ctx_;
    MainWindow& main_;
    std::unique_ptr<SplashWindow> splash_;
    std::unique_ptr<MessageWindow> messageWindow_;
    std::unique_ptr<MessageControl> messages_;
    std::unique_ptr<PasswordWindow> passwordWindow_;
    std::unique_ptr<Password> password_;
    std::unique_ptr<ComPort> port_;
    std::unique_ptr<ModemLink> link_;
    std::unique_ptr<ProcessLauncher> launcher_;
    std::unique_ptr<HelpController> help_;  // before the windows that offer Help
    std::unique_ptr<DialerController> dialer_;
    std::unique_ptr<SecretStore> secrets_;
    std::unique_ptr<SipPasswordWindow> sipPasswordWindow_;
    std::unique_ptr<SipPassword> sipPassword_;
    std::unique_ptr<SipLine> sipLine_;  // after the dialer: it hangs up and ends baresip first
    std::unique_ptr<ClocksController> clocks_;
    std::unique_ptr<QtClipboard> clipboard_;
    std::unique_ptr<CalendarController> calendar_;
    std::unique_ptr<WindowManualLogView> manualLogView_;
    std::unique_ptr<CallLog> callLog_;
    std::unique_ptr<BookController> books_;
    std::unique_ptr<JobCodeController> jobCodes_;
    std::unique_ptr<BookUtilsController> bookUtils_;
    std::unique_ptr<Printer> printer_;
    std::unique_ptr<LogController> logs_;
    std::unique_ptr<ListingsController> listings_;
    std::unique_ptr<SpeedDialController> speed_;
    std::unique_ptr<ExtrasController> extras_;
    std::unique_ptr<InstanceChannel> channel_;
    QString givenLink_;    // from the command line
    QString pendingLink_;  // arrived before the main window was up
    bool startedUp_ = false;
};
