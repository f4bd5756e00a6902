#pragma once
// Test doubles for the windows of the address books: each plays a script of
// actions against the model or editor it is shown, and records what it saw.
// A window whose script has run dry is left the way "&Cancel" leaves it.
#include <QStringList>
#include <deque>
#include <functional>
#include <vector>

#include "books/addressbookeditor.h"
#include "books/entrylists.h"
#include "books/inputdataeditor.h"
#include "books/nameselection.h"

template <typename Target, typename Result = void>
struct Script {
    std::deque<std::function<Result(Target&)>> steps;
    void Then(std::function<Result(Target&)> step) { steps.push_back(std::move(step)); }
    bool Empty() const { return steps.empty(); }
    std::function<Result(Target&)> Next() {
        auto step = std::move(steps.front());
        steps.pop_front();
        return step;
    }
};

struct ScriptedSelectName : SelectNameView {
    void Run(SelectNameModel& model) override {
        captions << model.caption;
        lists.push_back(model.list().Texts());
        if (script.Empty()) {
            model.Cancel();
            return;
        }
        script.Next()(model);
    }
    // Clicks the first list item with this text and presses "&OK".
    static std::function<void(SelectNameModel&)> Pick(const QString& text, int occurrence = 0) {
        return [text, occurrence](SelectNameModel& m) {
            int seen = 0;
            for (int p = 0; p < m.list().Count(); ++p) {
                if (m.list().Text(p) == text && seen++ == occurrence) {
                    m.ItemClicked(p);
                    break;
                }
            }
            m.Accept();
        };
    }
    Script<SelectNameModel> script;
    QStringList captions;
    std::vector<QStringList> lists;
};

struct ScriptedSelectNames : SelectNamesView {
    void Run(SelectNamesModel& model) override {
        ++runs;
        if (script.Empty()) {
            model.Cancel();
            return;
        }
        script.Next()(model);
    }
    Script<SelectNamesModel> script;
    int runs = 0;
};

struct ScriptedBookSelector : BookSelectorView {
    int Choose() override {
        if (answers.empty()) return -1;
        const int book = answers.front();
        answers.pop_front();
        return book;
    }
    std::deque<int> answers;
};

struct ScriptedLists : EntryListView {
    bool Run(ListKind kind, EntryLists& lists) override {
        opened.push_back(kind);
        if (script.Empty()) return false;
        return script.Next()(lists);
    }
    Script<EntryLists, bool> script;
    std::vector<ListKind> opened;
};

// One double for both editors' windows.
template <typename Editor, typename View>
struct ScriptedEditorWindow : View {
    void Run(Editor& editor) override {
        captions << editor.caption();
        closed = false;
        if (!script.Empty()) script.Next()(editor);
    }
    void ShowFields() override { ++shows; }
    void Focus(EntryControl control) override { focus.push_back(control); }
    void Close() override { closed = true; }

    Script<Editor> script;
    QStringList captions;
    std::vector<EntryControl> focus;
    int shows = 0;
    bool closed = false;
};
using ScriptedAddressBook = ScriptedEditorWindow<AddressBookEditor, AddressBookView>;
using ScriptedInputData = ScriptedEditorWindow<InputDataEditor, InputDataView>;
