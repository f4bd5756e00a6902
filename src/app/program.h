#pragma once
// Joins start-up to the windows and to the other parts of the program.
#include <memory>

#include "app/startup.h"

struct AppContext;
class MainWindow;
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

private:
    void WireMainWindow();

    AppContext& ctx_;
    MainWindow& main_;
    std::unique_ptr<SplashWindow> splash_;
    std::unique_ptr<MessageWindow> messageWindow_;
    std::unique_ptr<MessageControl> messages_;
    std::unique_ptr<PasswordWindow> passwordWindow_;
    std::unique_ptr<Password> password_;
};
