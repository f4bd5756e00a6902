#pragma once
// A pair of arrow buttons that only reports presses. It keeps no value and has
// no range, so it can never stop at an end: the windows that use it count for
// themselves (record position, hours, clock shift).
#include <QWidget>

class QToolButton;

class SpinButton : public QWidget {
    Q_OBJECT
public:
    // Vertical: up arrow above down arrow. Horizontal: left arrow (down)
    // beside right arrow (up).
    explicit SpinButton(QWidget* parent = nullptr, Qt::Orientation orientation = Qt::Vertical);

    Qt::Orientation orientation() const { return orientation_; }
    QToolButton* upButton() const { return up_; }
    QToolButton* downButton() const { return down_; }

signals:
    // Exactly one of the two per press of an arrow or of an arrow key.
    void SpinUp();
    void SpinDown();

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    Qt::Orientation orientation_;
    QToolButton* up_;
    QToolButton* down_;
};
