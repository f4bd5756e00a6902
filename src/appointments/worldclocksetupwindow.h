#pragma once
// The "World Clock Setup" window: five places with their offsets from
// Greenwich, the fixed Greenwich row, the offset of the user's own location,
// "&Set", "&Cancel", "&Help". Offsets show from -12 to 12; "&Set" keeps the
// values in memory only (whoever opened the window stores them).
#include <QDialog>
#include <array>

#include "appointments/worldclock.h"

class QLineEdit;
class QPushButton;
struct AppContext;

class WorldClockSetupWindow : public QDialog {
    Q_OBJECT
public:
    static constexpr int kOffsetXTwips = 520;
    static constexpr int kOffsetYTwips = 200;

    WorldClockSetupWindow(AppContext& ctx, QWidget* anchor);

    // Fills the boxes from the settings, places the window and gives the
    // focus to the name box of `row` (1..5; 0 stands for 1).
    void Prepare(int row);
    // Prepares and shows the window modally; true when "&Set" closed it.
    bool Open(int row);

    // Rows 1..5.
    QLineEdit* nameBox(int row) const { return names_.at(row - 1); }
    QLineEdit* offsetBox(int row) const { return offsets_.at(row - 1); }
    QLineEdit* localBox() const { return local_; }
    QLineEdit* greenwichNameBox() const { return greenwichName_; }
    QLineEdit* greenwichOffsetBox() const { return greenwichOffset_; }
    QPushButton* setButton() const { return set_; }
    QPushButton* cancelButton() const { return cancel_; }
    QPushButton* helpButton() const { return help_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Set();

    AppContext& ctx_;
    QWidget* anchor_;
    std::array<QLineEdit*, kWorldPlaces> names_{};
    std::array<QLineEdit*, kWorldPlaces> offsets_{};
    QLineEdit* local_ = nullptr;
    QLineEdit* greenwichName_ = nullptr;
    QLineEdit* greenwichOffset_ = nullptr;
    QPushButton* set_ = nullptr;
    QPushButton* cancel_ = nullptr;
    QPushButton* help_ = nullptr;
};
