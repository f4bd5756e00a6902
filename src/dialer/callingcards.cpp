/*
 * Keeps the calling cards in one section of the profile file and puts the chosen one into the call
 * state. LoadCards reads the rows and also sets the active card in the context; ticking the main
 * window's box opens the card window on those rows, with ChooseCard as the callback that saves
 * them and takes over the selected one. Rows count from 0 in memory and from 1 in the file.
 * Whether a card is active is stored by the check box handler, apart from the cards themselves.
 */
#include "dialer/callingcards.h"

#include <algorithm>

#include "base/appcontext.h"
#include "base/fieldlength.h"
#include "platform/codec.h"
#include "platform/numbers.h"

namespace {

const QString kSection = QStringLiteral("CallingCard");
const QString kWriteFailed = QStringLiteral("Unable to write CreditCard Data to file");

// The keys of card i (1-based), in the order they are written.
std::array<QString, 5> CardKeys(int i) {
    const QString n = QString::number(i);
    return {QStringLiteral("Name") + n, QStringLiteral("Order1(%1)").arg(n),
            QStringLiteral("Number1(%1)").arg(n), QStringLiteral("Order2(%1)").arg(n),
            QStringLiteral("Number2(%1)").arg(n)};
}

// Must keep the order of CardKeys, since SaveCards pairs keys and values by index alone.
std::array<QString, 5> CardValues(const CardEntry& row) {
    return {row.cardName, row.order1, row.number1, row.order2, row.number2};
}

// The name alone decides: a row with numbers but no name counts as empty.
bool IsEmptyRow(const CardEntry& row) {
    return row.cardName.trimmed().isEmpty();
}

// "nCards", the `count` cards and "Box" in one rewrite: a count that went
// out without its cards would make the next start read cards that are not
// there, or drop the active one.
void SaveCards(AppContext& ctx, const CardList& list, int count) {
    QList<std::pair<QString, QString>> keys;
    keys.append({QStringLiteral("nCards"), QString::number(count)});
    // Runs over all rows, not just the counted ones: going from three cards to two must still
    // reach "Name3". Keys past the count are touched only if the file has them.
    for (int i = 1; i <= kCardRows; ++i) {
        const std::array<QString, 5> names = CardKeys(i);
        const std::array<QString, 5> values = CardValues(list.rows[static_cast<size_t>(i - 1)]);
        for (size_t k = 0; k < names.size(); ++k) {
            if (i <= count) {
                keys.append({names[k], values[k]});
            } else if (ctx.ini.Lookup(kSection, names[k], kCardBufferSize)) {
                // A card no longer counted is never read again; its numbers
                // are not left behind in the file.
                keys.append({names[k], QString()});
            }
        }
    }
    keys.append({QStringLiteral("Box"), QString::number(list.selected + 1)});
    if (!ctx.ini.WriteKeys(kSection, keys)) {
        ctx.prompter.Inform(kWriteFailed);
        return;
    }
    // Reached only after a successful write; the check names the field and card of each value, so
    // the report can point to them.
    LostCharacters lost;
    for (int i = 1; i <= count; ++i) {
        const std::array<QString, 5> values = CardValues(list.rows[static_cast<size_t>(i - 1)]);
        for (size_t k = 0; k < values.size(); ++k)
            lost.Check(QString::fromLatin1(kCardFieldNames[k]) + u' ' + QString::number(i),
                       values[k]);
    }
    lost.Report(ctx.prompter);
}

}  // namespace

std::optional<QString> CheckCardText(const QString& text, Prompter& prompter) {
    return CheckFieldLength(text, kCardValueLength, false, prompter);
}

ActiveCard ActiveCardOf(const CardEntry& row, bool active) {
    return ActiveCard{active, LeadingInt(row.order1), row.number1, LeadingInt(row.order2),
                      row.number2};
}

CardList LoadCards(AppContext& ctx) {
    CardList list;
    const ProfileFile& ini = ctx.ini;
    const int stored = LeadingInt(ini.Read(kSection, u"nCards", kCardBufferSize));
    // Without a positive count the list comes back blank and the context stays as it was, the
    // active card included.
    if (stored <= 0) return list;
    // The stored count is capped, as a larger one would index past the rows.
    for (int i = 1; i <= std::min(stored, kCardRows); ++i) {
        const std::array<QString, 5> keys = CardKeys(i);
        std::array<QString, 5> v;
        for (size_t k = 0; k < keys.size(); ++k)
            v[k] = ini.Read(kSection, keys[k], kCardBufferSize).trimmed();
        list.rows[static_cast<size_t>(i - 1)] = {v[0], v[1], v[2], v[3], v[4]};
    }
    const bool active = LeadingInt(ini.Read(kSection, u"Active", kCardBufferSize)) != 0;
    const int box = LeadingInt(ini.Read(kSection, u"Box", kCardBufferSize));
    // A "Box" of 3 selects index 2; a value out of range falls back to the first row.
    list.selected = box >= 1 && box <= kCardRows ? box - 1 : 0;

    const CardEntry& chosen = list.rows[static_cast<size_t>(list.selected)];
    // An empty row is no card: nothing would be dialled and the box would
    // have no name, so it is not made active.
    if (active && !IsEmptyRow(chosen)) {
        ctx.call.activeCard = ActiveCardOf(chosen, true);
        ctx.main.cardBoxCaption = chosen.cardName;
    } else {
        // Only the flag is cleared; the card's numbers and the caption keep their values.
        ctx.call.activeCard.cardActive = false;
    }
    return list;
}

CallingCards::CallingCards(AppContext& ctx, CardWindowView& view, std::function<bool()> askPassword)
    : ctx_(ctx), view_(view), askPassword_(std::move(askPassword)) {}

bool CallingCards::ChooseCard(const CardList& list) {
    if (list.selected < 0 || list.selected >= kCardRows ||
        IsEmptyRow(list.rows[static_cast<size_t>(list.selected)])) {
        ctx_.prompter.Inform(QStringLiteral("You selected a blank entry"));
        return false;
    }
    // Counting stops at the first blank name: with rows 1, 2 and 4 named the count is 2.
    int count = 0;
    while (count < kCardRows && !IsEmptyRow(list.rows[static_cast<size_t>(count)])) ++count;

    if (count > 0) SaveCards(ctx_, list, count);

    const CardEntry& chosen = list.rows[static_cast<size_t>(list.selected)];
    ctx_.main.cardBoxCaption = chosen.cardName.trimmed();
    // The active flag is carried over unchanged, because CardCheckBoxClicked sets it once the
    // window has closed.
    ctx_.call.activeCard = ActiveCardOf(chosen, ctx_.call.activeCard.cardActive);
    ctx_.Refresh();
    return true;
}

void CallingCards::CardCheckBoxClicked(bool checked) {
    if (cardBoxLocked_) return;
    // Stays false when the box is unticked, when askPassword_ returns true, or when the window's
    // Exec gives false; these all take the same path to switching the card off.
    bool on = false;
    if (checked && !(askPassword_ && askPassword_())) {
        {
            // The inner block ends the busy cursor before Exec starts waiting for the user.
            BusyCursor busy(ctx_.prompter);
            view_.Fill(LoadCards(ctx_), [this](const CardList& list) { return ChooseCard(list); });
        }
        on = view_.Exec();
    }
    MainWindowState& m = ctx_.main;
    // Overrides the flag LoadCards may have set while filling the window, so the window's result
    // has the last word.
    m.cardBoxChecked = on;
    m.cardActiveVisible = on;
    ctx_.call.activeCard.cardActive = on;
    if (!on) m.cardBoxCaption = kBoxCaption;
    // LoadCards takes any nonzero number as active, so "-1" reads back as on.
    ctx_.ini.Write(kSection, u"Active", on ? QStringLiteral("-1") : QStringLiteral("0"));
    ctx_.Refresh();
    ctx_.FocusNumber();
}

void CallingCards::LoadCardsAtStart() {
    // While this is set, CardCheckBoxClicked returns at once, so a click reported during loading
    // neither opens the window nor rewrites "Active".
    cardBoxLocked_ = true;
    // The returned list is not needed here; the call is made for the active card and caption it
    // sets in the context.
    LoadCards(ctx_);
    if (ctx_.call.activeCard.cardActive) {
        ctx_.main.cardActiveVisible = true;
        ctx_.main.cardBoxChecked = true;
        ctx_.Refresh();
    }
    cardBoxLocked_ = false;
}
