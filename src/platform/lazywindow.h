#pragma once
// A window made on its first use, so that start-up does not build windows the
// user may never open. Once made it stays, a child of `parent`.
#include <QWidget>
#include <memory>

template <typename Window>
class LazyWindow {
public:
    explicit LazyWindow(QWidget* parent) : parent_(parent) {}

    Window& get() {
        if (!window_) window_ = std::make_unique<Window>(parent_);
        return *window_;
    }
    Window* operator->() { return &get(); }
    // The window if it was made, without making it.
    Window* IfMade() const { return window_.get(); }

private:
    QWidget* parent_;
    std::unique_ptr<Window> window_;
};
