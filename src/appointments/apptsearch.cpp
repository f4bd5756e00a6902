#include "appointments/apptsearch.h"

#include "appointments/appointmentbook.h"
#include "platform/prompter.h"

bool ApptSearch::AskString(Prompter& prompter) {
    bookPos_ = 0;
    textPos_ = 0;
    const std::optional<QString> typed =
        prompter.AskText(QStringLiteral("Enter search string"), needle_);
    if (!typed) return false;
    needle_ = *typed;
    return true;
}

std::optional<int> ApptSearch::NextDay(AppointmentBook& book, Prompter& prompter,
                                       Clipboard& clipboard) {
    if (needle_.isEmpty()) return std::nullopt;
    std::optional<AppointmentBook::Hit> hit;
    {
        BusyCursor busy(prompter);
        book.StoreDay(book.ShownDay(), prompter, clipboard);
        hit = book.FindText(needle_, bookPos_);
    }
    if (!hit) {
        prompter.Inform(QStringLiteral("Nothing found matching: '") + needle_ +
                        QStringLiteral("' in book") + QString::number(book.BookNumber()));
        return std::nullopt;
    }
    bookPos_ = hit->position + 1;
    return hit->day;
}

std::optional<qsizetype> ApptSearch::SelectIn(const QString& shownText) {
    qsizetype at = shownText.indexOf(needle_, textPos_, Qt::CaseSensitive);
    if (at < 0) at = shownText.indexOf(needle_, 0, Qt::CaseSensitive);
    if (at < 0 || needle_.isEmpty()) return std::nullopt;
    textPos_ = at + 1;
    return at;
}
