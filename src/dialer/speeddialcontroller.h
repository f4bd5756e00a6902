#pragma once
// Wires the speed dialers and the calling cards into the main window: the 24
// speed-dial buttons, "&Edit 1", "Edi&t 2", "&More" and the "Calling Card" box.
#include <functional>
#include <memory>

struct AppContext;
class CallingCards;
class DialerController;
class MainWindow;
class SpeedDial;
class WindowCardView;
class WindowSpeedEditorView;

class SpeedDialController {
public:
    // `askPassword` asks for the password when one is set and answers true
    // when the user cancelled or gave a wrong one. Must be destroyed before
    // `mainWindow` and `dialer`.
    SpeedDialController(AppContext& ctx, MainWindow& mainWindow, DialerController& dialer,
                        std::function<bool()> askPassword);
    ~SpeedDialController();
    SpeedDialController(const SpeedDialController&) = delete;
    SpeedDialController& operator=(const SpeedDialController&) = delete;

    // The start-up step: with the calling-card feature on, loads the cards and
    // ticks the box when one is stored as active.
    void LoadCardsAtStart();

    SpeedDial& speedDial() { return *speedDial_; }
    CallingCards& cards() { return *cards_; }

private:
    AppContext& ctx_;
    MainWindow& main_;
    std::unique_ptr<WindowSpeedEditorView> editorView_;
    std::unique_ptr<WindowCardView> cardView_;
    std::unique_ptr<SpeedDial> speedDial_;
    std::unique_ptr<CallingCards> cards_;
};
