#pragma once
// What the "Select Names" window shows, as core state: a sorted list that
// allows extended choice, the caption of its "&OK" button, the
// "&Select All" / "Select None" toggle, and whether it was left with "&OK".
#include <QString>
#include <QStringList>
#include <vector>

#include "books/sortednamelist.h"

class SelectNamesModel {
public:
    static inline const QString kSelectAll = QStringLiteral("&Select All");
    static inline const QString kSelectNone = QStringLiteral("Select None");
    static inline const QString kSelectAllAgain = QStringLiteral("Select All");

    // Empties the window: no names, nothing selected, the default captions.
    void Reset();
    // The names to choose from (sorted here), nothing selected.
    void Load(NameTexts names);
    void Load(const QStringList& names) { Load(NameTexts(names)); }

    QString caption;
    QString okCaption = QStringLiteral("&OK");
    QString countText() const { return QString::number(list_.Count()); }
    const QString& selectAllCaption() const { return selectAllCaption_; }

    const SortedNameList& list() const { return list_; }
    bool IsSelected(int position) const { return selected_[static_cast<size_t>(position)] != 0; }
    void SetSelected(int position, bool on);
    // Replaces the whole selection (the window hands over its own).
    void SetSelection(const std::vector<int>& positions);
    void SelectAll();
    void SelectNone();
    // The first press selects every name, the next removes the selection.
    void ToggleSelectAll();

    int SelectedCount() const { return selectedCount_; }
    // The selected names in list order.
    QStringList SelectedTexts() const;

    void Ok() { accepted_ = true; }
    // "&Cancel" leaves nothing selected.
    void Cancel();
    bool accepted() const { return accepted_; }

private:
    SortedNameList list_;
    std::vector<char> selected_;
    int selectedCount_ = 0;
    bool allSelected_ = false;  // the state of the toggle
    QString selectAllCaption_ = kSelectAll;
    bool accepted_ = false;
};
