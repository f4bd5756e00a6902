#pragma once
// The speed-dial buttons of the main window and its "&More" key, which shows
// or hides the second dialer.
#include <functional>

struct AppContext;

class SpeedDial {
public:
    // `dialKey` presses the main window's "&Dial"; `applyWidth` sets the main
    // window to the width ctx.main.wide asks for and re-centres it.
    SpeedDial(AppContext& ctx, std::function<void()> dialKey, std::function<void()> applyWidth);

    // Button 0..23: its entry goes into the name and number boxes and is
    // dialled exactly as the "&Dial" key would; a blank button only returns
    // the focus to the number box.
    void SpeedButtonClicked(int index);
    // "&More": the first press shows both dialers, the next only the first,
    // and so on, whatever width the window started with.
    void ToggleSecondDialer();

private:
    AppContext& ctx_;
    std::function<void()> dialKey_;
    std::function<void()> applyWidth_;
    bool secondShown_ = false;  // the last choice of "&More"
};
