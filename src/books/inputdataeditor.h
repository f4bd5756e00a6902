#pragma once
// The "Input Data" window as core logic: new entries added to a book one
// after the other ("&More", "&Done", "&Cancel") with the duplicate-name check,
// and the same window as the search form of "Search Books".
#include <QSet>
#include <QString>
#include <array>
#include <optional>

#include "books/entryform.h"
#include "books/entrylists.h"

struct AppContext;
class InputDataEditor;
class NameSelection;

struct InputDataView {
    virtual ~InputDataView() = default;
    // Shows the window modally over the editor; returns when it is closed.
    virtual void Run(InputDataEditor& editor) = 0;
    virtual void ShowFields() = 0;
    virtual void Focus(EntryControl control) = 0;
    virtual void Close() = 0;
};

// The thirty search patterns, each trimmed: 0 name, 1 company, 2 address 1,
// 3 address 2, 4 city, 5 state, 6 zip, 7 country, 8 special, 9 remarks, 10-15
// the phone numbers, 16-21 their identifiers, 22-25 the BBS user IDs, 26-29
// the BBS names.
inline constexpr int kSearchFieldCount = 30;
using SearchFields = std::array<QString, kSearchFieldCount>;

class InputDataEditor {
public:
    InputDataEditor(AppContext& ctx, NameSelection& names, EntryLists& lists,
                    EntryWindowState& state, InputDataView& view);

    // "&Add Names": adds entries to `book` until the window is left.
    void AddNames(int book);
    // The window as the search form for `book`; the patterns after "&Done",
    // nothing after "&Cancel".
    std::optional<SearchFields> RunSearchForm(int book);

    // The window's actions.
    std::optional<QString> Edit(EntryField field, const QString& text);
    void SetLogging(bool on) { form_.logging = on; }
    void SetJobCode(bool on) { form_.jobCode = on; }
    void Enter(EntryControl control);
    void OpenList(ListKind kind);
    void NameFocusLost();
    void More();
    void Done();
    void Cancel();
    void Help();

    // True when the name is not yet in the book; otherwise the user is told,
    // the name field emptied and focused.
    bool CheckDuplicateName();

    const EntryForm& form() const { return form_; }
    int book() const { return state_.InputBook; }
    bool searchMode() const { return state_.SearchMode; }
    QString caption() const;
    QString topLabel() const;
    bool HelpAvailable() const;

private:
    bool NameMissing();
    // Writes the window's entry at the next slot; false when it was not
    // stored.
    bool Store();
    void StartEntry();

    AppContext& ctx_;
    NameSelection& names_;
    EntryLists& lists_;
    EntryWindowState& state_;
    InputDataView& view_;
    EntryForm form_;
    QSet<QString> storedNames_;  // trimmed names of the book's name records
    int slot_ = 0;               // where the next entry goes
    bool cancelled_ = false;
};
