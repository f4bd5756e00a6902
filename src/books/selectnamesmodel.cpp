/*
 * Keeps the choice in a sorted list as one flag per position with a running count beside it, so
 * that the number selected needs no scan. Load sizes the flags to the list, and whatever changes a
 * flag must keep the count in step. Load leaves the captions and the toggle alone; Reset puts
 * those back.
 */
#include "books/selectnamesmodel.h"

#include <algorithm>

void SelectNamesModel::Reset() {
    list_.Clear();
    selected_.clear();
    selectedCount_ = 0;
    allSelected_ = false;
    selectAllCaption_ = kSelectAll;
    accepted_ = false;
    caption.clear();
    okCaption = QStringLiteral("&OK");
}

void SelectNamesModel::Load(NameTexts names) {
    list_.Assign(std::move(names));
    selected_.assign(static_cast<size_t>(list_.Count()), 0);
    selectedCount_ = 0;
    accepted_ = false;
}

void SelectNamesModel::SetSelected(int position, bool on) {
    if (position < 0 || position >= list_.Count()) return;
    char& slot = selected_[static_cast<size_t>(position)];
    // An unchanged flag must not touch the count: positions 2 and 2 again count as one.
    if ((slot != 0) == on) return;
    slot = on ? 1 : 0;
    selectedCount_ += on ? 1 : -1;
}

void SelectNamesModel::SetSelection(const std::vector<int>& positions) {
    std::fill(selected_.begin(), selected_.end(), 0);
    selectedCount_ = 0;
    for (int p : positions) SetSelected(p, true);
}

void SelectNamesModel::SelectAll() {
    std::fill(selected_.begin(), selected_.end(), 1);
    selectedCount_ = list_.Count();
}

void SelectNamesModel::SelectNone() {
    std::fill(selected_.begin(), selected_.end(), 0);
    selectedCount_ = 0;
}

void SelectNamesModel::ToggleSelectAll() {
    // The toggle follows its own state, not the flags: names picked by hand don't alter what the
    // next press does.
    allSelected_ = !allSelected_;
    if (allSelected_) {
        SelectAll();
        selectAllCaption_ = kSelectNone;
    } else {
        SelectNone();
        selectAllCaption_ = kSelectAllAgain;
    }
}

QStringList SelectNamesModel::SelectedTexts() const {
    QStringList texts;
    texts.reserve(selectedCount_);
    for (int p = 0; p < list_.Count(); ++p)
        if (selected_[static_cast<size_t>(p)]) texts.append(list_.Text(p));
    return texts;
}

void SelectNamesModel::Cancel() {
    SelectNone();
    accepted_ = false;
}
