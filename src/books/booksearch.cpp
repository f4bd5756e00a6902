#include "books/booksearch.h"

#include <algorithm>

#include "app/appcontext.h"
#include "app/constants.h"
#include "app/stopmessage.h"
#include "books/bookfiles.h"
#include "books/nameselection.h"
#include "books/selectedentry.h"
#include "platform/files.h"

namespace {

using Answer = Prompter::Answer;
using Buttons = Prompter::Buttons;
using Icon = Prompter::Icon;

// A field that was never written may hold zero bytes; it counts as empty.
bool IsThere(const QString& value) {
    return !value.isEmpty() && value.at(0) != QChar(0);
}

}  // namespace

BookSearch::BookSearch(AppContext& ctx, NameSelection& names, InputDataEditor& form)
    : ctx_(ctx), names_(names), form_(form) {}

SearchFields BookSearch::ValuesOf(const BookRecord& r) {
    SearchFields v;
    const QString* singles[] = {&r.Name,  &r.Company, &r.Addr1,   &r.Addr2,   &r.City,
                                &r.State, &r.Zip,     &r.Country, &r.Special, &r.Remarks};
    size_t i = 0;
    for (const QString* field : singles) v[i++] = field->trimmed();
    for (const QString& s : r.PhoneNumber) v[i++] = s.trimmed();
    for (const QString& s : r.PhoneLabel) v[i++] = s.trimmed();
    for (const QString& s : r.BbsUserId) v[i++] = s.trimmed();
    for (const QString& s : r.BbsName) v[i++] = s.trimmed();
    return v;
}

bool BookSearch::Matches(const SearchFields& patterns, const SearchFields& values) {
    for (size_t i = 0; i < patterns.size(); ++i) {
        const QString& pattern = patterns[i];
        if (pattern.isEmpty()) continue;
        const QString& value = values[i];
        if (value.contains(pattern)) continue;
        if (pattern.startsWith(QLatin1String("~*"))) {
            if (IsThere(value)) continue;
        } else if (pattern.startsWith(QLatin1String("~="))) {
            if (!IsThere(value)) continue;
        }
        return false;
    }
    return true;
}

bool BookSearch::MakeRoomInBook4(bool* saved) {
    *saved = false;
    const QString book4 = BookFileNameOf(kResultBook);
    if (!FileExists(book4)) return true;
    if (ctx_.prompter.Ask(QStringLiteral("Book4 already contains data.  Do you wish to add any "
                                         "names found to Book4?"),
                          Buttons::YesNo, Icon::Question, Answer::No) == Answer::Yes)
        return true;
    if (ctx_.prompter.Ask(QStringLiteral("OK to temporarily save Book4 data?"), Buttons::YesNo,
                          Icon::Question) != Answer::Yes)
        return false;
    BookFiles files(ctx_);
    if (ctx_.book.OpenBookNo == kResultBook) files.CloseBook();
    ClearSelection(ctx_);
    if (!transfers_.saveBook(kResultBook)) return false;
    files.CloseBook();
    QString why;
    if (!RemoveFile(book4, &why)) {
        ctx_.prompter.Refuse(QStringLiteral("Unable to delete ") + book4 + QStringLiteral(": ") +
                             why);
        files.RefreshBookCommands();
        return false;
    }
    files.RefreshBookCommands();
    *saved = true;
    return true;
}

void BookSearch::SearchBooks(int book) {
    if (CallInProgress(ctx_)) {
        StopMessage(ctx_.prompter);
        return;
    }
    if (!Available()) return;
    bool saved = false;
    if (!MakeRoomInBook4(&saved)) return;

    const std::optional<SearchFields> patterns = form_.RunSearchForm(book);
    if (!patterns) {
        if (saved) transfers_.restoreBook(kResultBook);
        return;
    }
    if (std::all_of(patterns->begin(), patterns->end(),
                    [](const QString& p) { return p.isEmpty(); }))
        return;

    ClearSelection(ctx_);
    BookFiles files(ctx_);
    if (!files.OpenBook(book)) return;
    SelectNamesModel& list = names_.selectNames();
    list.Reset();
    const int n = files.NameCount(book);
    const int first = BookFiles::FirstNameRecord(book);
    if (n < 1) {
        files.CloseBook();
        // Opening made the file; an empty book 2 to 4 has none.
        if (book >= 2 && book <= 4) {
            RemoveFile(BookFileNameOf(book));
            files.RefreshBookCommands();
        }
        ctx_.prompter.Inform(QStringLiteral("There are no records in Book") +
                             QString::number(book));
        return;
    }

    NameIndex& index = ctx_.book.nameIndex;
    index.Clear();
    QStringList matches;
    {
        BusyCursor busy(ctx_.prompter);
        BookRecord record;
        for (int r = first; r < first + n; ++r) {
            if (!files.Read(r, record)) return;
            if (!Matches(*patterns, ValuesOf(record))) continue;
            const QString name = record.Name.trimmed();
            matches.append(name);
            index.Add(name, record.RecNo);
        }
    }
    if (matches.isEmpty()) {
        files.CloseBook();
        ctx_.prompter.Inform(QStringLiteral("There are no matching records"));
        return;
    }
    list.Load(matches);
    list.SelectAll();
    if (ctx_.prompter.Ask(QString::number(matches.size()) +
                              QStringLiteral(" matching record(s) found.") + CR + CR +
                              QStringLiteral("They will be transferred to Book4."),
                          Buttons::OkCancel, Icon::Question) == Answer::Ok)
        transfers_.transferSelected(kResultBook, first, index.Count());
    files.CloseBook();
}
