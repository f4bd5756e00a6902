#pragma once
// The "Select desired card" window: five rows of card name, order, number,
// order, number with an option button each, three samples, "Clear All",
// "Help", "&Cancel" and "&OK".
#include <QDialog>
#include <array>
#include <functional>
#include <memory>
#include <vector>

#include "dialer/callingcards.h"

struct AppContext;
class QButtonGroup;
class QLineEdit;
class QPushButton;
class QRadioButton;

class CardWindow : public QDialog {
    Q_OBJECT
public:
    static inline const QString kExplanation = QStringLiteral(
        "'order' determines the dial order from left to right.  In sample 1 order1 is dialed, "
        "next order2, then the phone book number.  In sample 2 order1 is dialed, then the phone "
        "book number, then order3.  In sample 3 the phone book number is dialed, then order2.  "
        "Each comma represents a 2-second delay.");

    CardWindow(AppContext& ctx, QWidget* anchor);

    void Fill(const CardList& list);
    CardList List() const;
    // Asked by "&OK"; false keeps the window open.
    void SetChooseHandler(std::function<bool(const CardList&)> choose) {
        choose_ = std::move(choose);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Ok();
    void ClearAll();

    AppContext& ctx_;
    QWidget* anchor_;
    std::function<bool(const CardList&)> choose_;
    // Per row: name, order, number, order, number, which is also the Enter order.
    std::array<std::array<QLineEdit*, 5>, kCardRows> fields_{};
    std::array<QRadioButton*, kCardRows> select_{};
    QButtonGroup* selection_ = nullptr;
    std::vector<QWidget*> enterOrder_;
    QPushButton* ok_ = nullptr;
};

// The card logic's view: a fresh window over `anchor` for each opening.
class WindowCardView : public CardWindowView {
public:
    WindowCardView(AppContext& ctx, QWidget* anchor);
    ~WindowCardView() override;
    void Fill(const CardList& list, std::function<bool(const CardList&)> choose) override;
    bool Exec() override;

private:
    AppContext& ctx_;
    QWidget* anchor_;
    std::unique_ptr<CardWindow> window_;
};
