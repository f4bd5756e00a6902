/*
 * Works out where a window goes from its frame size, title bar included, and the part of the
 * screen left free by panels. Without a screen, centring does nothing and placing skips the clamp.
 */
#include "platform/windowplacement.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

// Multiplies before dividing, so the fraction is cut only once: 1000 twips at 96 dpi give 96000 /
// 1440 = 66 pixels.
int TwipsToPixelsX(const QWidget* widget, int twips) {
    return twips * widget->logicalDpiX() / 1440;
}

int TwipsToPixelsY(const QWidget* widget, int twips) {
    return twips * widget->logicalDpiY() / 1440;
}

namespace {

QRect ScreenArea(const QWidget* window) {
    const QScreen* screen = window->screen() ? window->screen() : QGuiApplication::primaryScreen();
    return screen ? screen->availableGeometry() : QRect();
}

}  // namespace

void CentreWindow(QWidget* window) {
    if (window->isMinimized()) return;
    const QRect area = ScreenArea(window);
    if (area.isEmpty()) return;
    const QSize size = window->frameGeometry().size();
    window->move(area.x() + (area.width() - size.width()) / 2,
                 area.y() + (area.height() - size.height()) / 2);
}

void PlaceAtTwips(QWidget* window, const QWidget* anchor, int rightTwips, int downTwips) {
    if (!anchor) return;
    QPoint at = anchor->frameGeometry().topLeft() +
                QPoint(TwipsToPixelsX(anchor, rightTwips), TwipsToPixelsY(anchor, downTwips));
    const QRect area = ScreenArea(anchor);
    if (!area.isEmpty()) {
        const QSize size = window->frameGeometry().size();
        // A window wider than the area would put the upper bound below the lower, which std::clamp
        // does not allow. On an area from 0 to 1919, a width of 2000 gives -81; max makes that 0,
        // and the window sits at the left edge.
        at.setX(
            std::clamp(at.x(), area.left(), std::max(area.left(), area.right() - size.width())));
        at.setY(
            std::clamp(at.y(), area.top(), std::max(area.top(), area.bottom() - size.height())));
    }
    window->move(at);
}
