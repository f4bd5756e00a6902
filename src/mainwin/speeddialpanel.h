#pragma once
// One speed-dial panel: twelve buttons captioned with the trimmed names of
// their entries, and the panel's own keys below them.
#include <QGroupBox>
#include <array>

class QPushButton;

class SpeedDialPanel : public QGroupBox {
    Q_OBJECT
public:
    // `first` is the table index of the panel's first button (0 or 12).
    SpeedDialPanel(const QString& title, int first, QWidget* parent = nullptr);

    QPushButton* Button(int i) const { return buttons_[static_cast<size_t>(i)]; }
    void AddKey(QPushButton* key);
    void SetCaption(int i, const QString& caption);

signals:
    void Clicked(int index);

protected:
    // The arrow keys move between the buttons as they stand: up and down
    // within a column, left and right across.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    std::array<QPushButton*, 12> buttons_{};
    class QHBoxLayout* keys_ = nullptr;
};
