/*
 * Remembers a search between calls: the string, where to go on in the book text, and which
 * occurrence within its day was hit. NextDay sets that occurrence and SelectIn turns it into a
 * position in the shown text, so SelectIn must follow the NextDay it belongs to.
 */
#include "appointments/apptsearch.h"

#include "appointments/appointmentbook.h"
#include "platform/prompter.h"

bool ApptSearch::AskString(Prompter& prompter) {
    bookPos_ = 0;
    occurrence_ = -1;
    const std::optional<QString> typed =
        prompter.AskText(QStringLiteral("Enter search string"), needle_);
    // Cancelling keeps the old string, but the position is already reset, so the next search
    // starts at the beginning.
    if (!typed) return false;
    needle_ = *typed;
    return true;
}

std::optional<int> ApptSearch::NextDay(AppointmentBook& book, Prompter& prompter,
                                       Clipboard& clipboard) {
    if (needle_.isEmpty()) return std::nullopt;
    // "&Again" in another book starts at that book's beginning.
    if (book.BookNumber() != searchedBook_) bookPos_ = 0;
    searchedBook_ = book.BookNumber();
    std::optional<AppointmentBook::Hit> hit;
    {
        BusyCursor busy(prompter);
        // Storing can change the book text, so it must come before the search that yields a
        // position in it.
        book.StoreDay(book.ShownDay(), prompter, clipboard);
        hit = book.FindText(needle_, bookPos_);
    }
    if (!hit) {
        prompter.Inform(QStringLiteral("Nothing found matching: '") + Excerpt(needle_) +
                        QStringLiteral("' in book") + QString::number(book.BookNumber()));
        return std::nullopt;
    }
    // One past the hit, so the same one is not found again: after a hit at 40 the search goes on
    // from 41.
    bookPos_ = hit->position + 1;
    // Which occurrence in its day the hit is, so that the same one is
    // selected however the shown text breaks its lines.
    occurrence_ = -1;
    for (const DayEntry& e : ParseDayEntries(book.Text())) {
        if (hit->position < e.start || hit->position >= e.end) continue;
        // A hit before textStart lies in the header and leaves occurrence_ at -1.
        if (hit->position >= e.textStart) {
            const QStringView dayText =
                QStringView(book.Text()).sliced(e.textStart, hit->position - e.textStart);
            occurrence_ = static_cast<int>(dayText.count(needle_, Qt::CaseSensitive));
        }
        break;
    }
    return hit->day;
}

std::optional<qsizetype> ApptSearch::SelectIn(const QString& shownText) {
    if (needle_.isEmpty() || occurrence_ < 0) return std::nullopt;
    qsizetype at = -1;
    // The first pass searches from 0. With occurrence_ 2, two matches are passed and the third is
    // returned.
    for (int k = 0; k <= occurrence_; ++k) {
        at = shownText.indexOf(needle_, at + 1, Qt::CaseSensitive);
        if (at < 0) return std::nullopt;
    }
    return at;
}
