/*
 * Searches one book for entries that fit the typed patterns and passes the matches to the transfer
 * hook, which puts them in book 4. SearchBooks first settles what happens to book 4's present
 * data, then runs the form, walks the records and fills the name list and the shared name index
 * side by side. RecordMatcher does the matching on stored bytes, while BookSearch::Matches applies
 * the same rules to decoded values, so a change to one needs the same change in the other.
 * Patterns, places and values are tied together only by their position in the thirty-field order.
 */
#include "books/booksearch.h"

#include <algorithm>
#include <array>
#include <string_view>

#include "base/appcontext.h"
#include "base/bookfiles.h"
#include "base/constants.h"
#include "base/stopmessage.h"
#include "books/nameselection.h"
#include "books/selectedentry.h"
#include "platform/codec.h"
#include "platform/files.h"

namespace {

using Answer = Prompter::Answer;
using Buttons = Prompter::Buttons;
using Icon = Prompter::Icon;

// A field that was never written may hold zero bytes; it counts as empty.
bool IsThere(const QString& value) {
    // Trimming does not remove zero characters, so a field full of them is not empty by length;
    // the first character decides.
    return !value.isEmpty() && value.at(0) != QChar(0);
}

// Where each of the thirty values lies in the record, in ValuesOf order.
struct FieldPlace {
    int at, width;
};
// Built at compile time: 10 single fields, then 6 + 6 + 4 + 4 repeated ones make 30. An entry out
// of step with ValuesOf would test a pattern against the wrong field without any error.
constexpr std::array<FieldPlace, kSearchFieldCount> kPlaces = [] {
    using R = BookRecord;
    std::array<FieldPlace, kSearchFieldCount> p{};
    size_t i = 0;
    for (FieldPlace f : {FieldPlace{R::kNameAt, R::kNameWidth},
                         {R::kCompanyAt, R::kCompanyWidth},
                         {R::kAddr1At, R::kAddr1Width},
                         {R::kAddr2At, R::kAddr2Width},
                         {R::kCityAt, R::kCityWidth},
                         {R::kStateAt, R::kStateWidth},
                         {R::kZipAt, R::kZipWidth},
                         {R::kCountryAt, R::kCountryWidth},
                         {R::kSpecialAt, R::kSpecialWidth},
                         {R::kRemarksAt, R::kRemarksWidth}})
        p[i++] = f;
    for (int k = 0; k < 6; ++k)
        p[i++] = {R::kPhoneNumberAt + k * R::kPhoneNumberWidth, R::kPhoneNumberWidth};
    for (int k = 0; k < 6; ++k)
        p[i++] = {R::kPhoneLabelAt + k * R::kPhoneLabelWidth, R::kPhoneLabelWidth};
    for (int k = 0; k < 4; ++k)
        p[i++] = {R::kBbsUserIdAt + k * R::kBbsUserIdWidth, R::kBbsUserIdWidth};
    for (int k = 0; k < 4; ++k) p[i++] = {R::kBbsNameAt + k * R::kBbsNameWidth, R::kBbsNameWidth};
    return p;
}();

// The conversion to string_view gives access to find and copies no bytes, so the result must not
// outlive the record's buffer.
std::string_view Trimmed(QByteArrayView field) {
    const QByteArrayView value = BookRecord::Trimmed(field);
    return std::string_view(value.data(), static_cast<size_t>(value.size()));
}

}  // namespace

// An empty pattern adds no test and so puts no condition on its field; a matcher without tests
// accepts every record.
RecordMatcher::RecordMatcher(const SearchFields& patterns) {
    for (size_t i = 0; i < patterns.size(); ++i) {
        const QString& pattern = patterns[i];
        if (pattern.isEmpty()) continue;
        Test test;
        test.at = kPlaces[i].at;
        test.width = kPlaces[i].width;
        test.bytes = Ansi::Encode(pattern);
        // Every byte decodes to its own character, so the pattern occurs in
        // the value exactly when its bytes occur in the stored bytes, unless
        // it holds a character that no byte stands for (Encode made it "?").
        test.occurs = Ansi::Decode(test.bytes) == pattern;
        // Only the start of the pattern is checked, so "~*" followed by more text still accepts a
        // field that is there.
        if (pattern.startsWith(QLatin1String("~*")))
            test.otherwise = Otherwise::IfThere;
        else if (pattern.startsWith(QLatin1String("~=")))
            test.otherwise = Otherwise::IfNotThere;
        tests_.push_back(std::move(test));
    }
}

// All tests must pass, and the first one that fails ends the check. The slices rely on a
// full-length record, since a test may reach as far as the last field.
bool RecordMatcher::Matches(QByteArrayView record) const {
    for (const Test& test : tests_) {
        const std::string_view value = Trimmed(record.sliced(test.at, test.width));
        // Without the check of occurs, a pattern of one character outside Windows-1252 would be
        // searched as "?" and wrongly find a value such as "Who?".
        if (test.occurs &&
            value.find(std::string_view(test.bytes.constData(), test.bytes.size())) !=
                std::string_view::npos)
            continue;
        // The same idea of an empty field as IsThere, applied to bytes: no content after trimming,
        // or a leading zero byte.
        const bool there = !value.empty() && value.front() != '\0';
        if (test.otherwise == Otherwise::IfThere && there) continue;
        if (test.otherwise == Otherwise::IfNotThere && !there) continue;
        return false;
    }
    return true;
}

BookSearch::BookSearch(AppContext& ctx, NameSelection& names, InputDataEditor& form)
    : ctx_(ctx), names_(names), form_(form) {}

// The values come out in the order of kPlaces and are trimmed, so the padding of the stored fields
// can't satisfy a pattern made of blanks.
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

// The plain text search comes first, so "~=" also accepts a value that really contains "~=".
// Otherwise "~*" and "~=" depend on whether the value is there: "Smi" fits "Smith", but "smi" does
// not.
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

// True with *saved false means book 4 has no file or is to be added to; true with *saved true
// means its data was put aside and its file removed. False ends the search.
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
    // The file is deleted only after the save has reported success, so a failed save leaves book 4
    // in place.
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
        // The form gave no patterns, so a book 4 that was put aside is brought back; if nothing
        // was saved there is nothing to restore.
        if (saved) transfers_.restoreBook(kResultBook);
        return;
    }
    // Needed because a matcher built from empty patterns would accept every record and offer the
    // whole book for transfer.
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

    // The index lives in the shared context and is cleared before the walk, so that no entry of an
    // earlier listing is counted among the matches.
    NameIndex& index = ctx_.book.nameIndex;
    index.Clear();
    NameTexts matches;
    {
        BusyCursor busy(ctx_.prompter);
        // Only the fields with a pattern are looked at, and only a match is decoded.
        const RecordMatcher matcher(*patterns);
        QString name;
        qint16 recNo = 0;
        // The last record is included, hence the - 1: with first at 5 and n at 3 the walk covers
        // records 5, 6 and 7. The callback returns true for matches and for misses, so a miss
        // doesn't end the walk.
        const bool read = files.Walk(first, first + n - 1, [&](int, QByteArrayView bytes) {
            if (!matcher.Matches(bytes)) return true;
            BookRecord::NameAndRecNo(bytes, &name, &recNo);
            // This view points into name, which the next match overwrites, so it holds only for
            // the two calls below. Both get the same text in the same order, which keeps list rows
            // and index entries in step.
            const QStringView trimmed = QStringView(name).trimmed();
            matches.Append(trimmed);
            index.Add(trimmed, recNo);
            return true;
        });
        if (!read) return;
    }
    if (matches.IsEmpty()) {
        files.CloseBook();
        ctx_.prompter.Inform(QStringLiteral("There are no matching records"));
        return;
    }
    // The count is taken before the matches are moved into the list, as they can't be relied on
    // afterwards.
    const int found = matches.Count();
    list.Load(std::move(matches));
    // The transfer copies the names selected in the list, so every match has to be selected before
    // the hook runs.
    list.SelectAll();
    if (ctx_.prompter.Ask(QString::number(found) + QStringLiteral(" matching record(s) found.") +
                              kCr + kCr + QStringLiteral("They will be transferred to Book4."),
                          Buttons::OkCancel, Icon::Question) == Answer::Ok)
        transfers_.transferSelected(kResultBook, first, index.Count());
    files.CloseBook();
}
