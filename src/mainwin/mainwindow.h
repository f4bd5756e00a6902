#pragma once
// The main window: it shows the core's MainWindowState and forwards the
// user's actions.
#include <functional>
#include <QMainWindow>

struct AppContext;
class QLabel;

class MainWindow : public QMainWindow {
    Q_OBJECT
public:
    explicit MainWindow(AppContext& ctx, QWidget* parent = nullptr);

    // Asked on every close request; false keeps the window open.
    void SetCloseHandler(std::function<bool()> handler) { closeHandler_ = std::move(handler); }
    // Shows the state held in the context.
    void Refresh();
    void FocusNumber();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    AppContext& ctx_;
    std::function<bool()> closeHandler_;
    QLabel* passwordLabel_ = nullptr;
    QLabel* callStatus_ = nullptr;
    QLabel* modemStatus_ = nullptr;
    QLabel* elapsed_ = nullptr;
};
