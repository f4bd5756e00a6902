#pragma once
// Calling cards: the five rows of the "Select desired card" window, kept in
// [CallingCard] of Vokari.ini, and the main window's "Calling Card" box that
// makes one of them the active card of every modem dial.
#include <QString>
#include <array>
#include <functional>
#include <optional>

struct ActiveCard;
struct AppContext;
class Prompter;

// One card, one row of the card window; a row with a blank name is empty.
struct CardEntry {
    QString cardName;
    QString order1;  // "1": number1 before the called number, "2": after it
    QString number1;
    QString order2;  // "2": number2 after number1, before the called number; "3": after it
    QString number2;
};

inline constexpr int kCardRows = 5;
// Card values longer than this less one come back cut.
inline constexpr int kCardBufferSize = 64;
inline constexpr int kCardValueLength = kCardBufferSize - 1;
// What each field of a row is, as the card window names it.
inline constexpr const char* kCardFieldNames[5] = {"Card Name", "First order", "First number",
                                                   "Second order", "Second number"};

// The length check of a field of the card window: a text longer than the
// settings file reads back is cut, with the field-length message. Gives the
// text to put back when it was cut.
std::optional<QString> CheckCardText(const QString& text, Prompter& prompter);

struct CardList {
    std::array<CardEntry, kCardRows> rows;
    int selected = 0;  // the row whose option button is set, 0..4; -1 none
};

// What the card logic needs of the card window.
class CardWindowView {
public:
    virtual ~CardWindowView() = default;
    // Builds the window with `list`; its "&OK" asks `choose`, which answers
    // false to keep the window open.
    virtual void Fill(const CardList& list, std::function<bool(const CardList&)> choose) = 0;
    // Shows it modally; false when it was cancelled.
    virtual bool Exec() = 0;
};

// The dialling part of a row: its orders as numbers (0 when not numeric).
ActiveCard ActiveCardOf(const CardEntry& row, bool active);

// Reads [CallingCard]: the stored cards into the rows and the selected row
// ("Box"; row 1 when missing or outside 1..5). When "Active" is set, the
// selected card becomes the active card and names the main window's box.
// Without cards nothing else is read and the rows stay empty.
CardList LoadCards(AppContext& ctx);

class CallingCards {
public:
    static inline const QString kHelpTopic = QStringLiteral("Calling Card");
    static inline const QString kBoxCaption = QStringLiteral("Calling Card");

    // `askPassword` asks for the password when one is set; true when the
    // user cancelled or gave a wrong one.
    CallingCards(AppContext& ctx, CardWindowView& view, std::function<bool()> askPassword);

    // The "Calling Card" box was clicked into the state `checked`.
    void CardCheckBoxClicked(bool checked);
    // Start-up: loads the cards and ticks the box, without opening the card
    // window, when a card is stored as active.
    void LoadCardsAtStart();
    // The card window's "&OK": saves the cards before the first empty row and
    // the selected row, and makes the selected card the one dialled. False
    // (the window stays open) when the selected row is empty.
    bool ChooseCard(const CardList& list);

private:
    AppContext& ctx_;
    CardWindowView& view_;
    std::function<bool()> askPassword_;
    bool cardBoxLocked_ = false;  // start-up is setting the box itself
};
