#include "books/selectnamemodel.h"

#include <algorithm>

namespace {

// True when `now` is `before` with one run of characters cut out of it.
bool IsCut(const QString& now, const QString& before) {
    if (now.size() >= before.size()) return false;
    qsizetype head = 0;
    while (head < now.size() && now[head] == before[head]) ++head;
    qsizetype tail = 0;
    while (head + tail < now.size() &&
           now[now.size() - 1 - tail] == before[before.size() - 1 - tail])
        ++tail;
    return head + tail == now.size();
}

}  // namespace

void SelectNameModel::Reset() {
    list_.Clear();
    listBook_ = 0;
    position_ = -1;
    text_.clear();
    typed_.clear();
    selectionStart_ = selectionLength_ = 0;
    completed_ = false;
    result_ = Result::Cancelled;
    caption.clear();
    okCaption = QStringLiteral("&OK");
    newEnabled = false;
    browseOnly = false;
}

void SelectNameModel::Load(NameTexts names, const QString& newCaption, int book) {
    Reset();
    list_.Assign(std::move(names));
    caption = newCaption;
    listBook_ = book;
}

void SelectNameModel::SetPosition(int position) {
    position_ = position >= 0 && position < list_.Count() ? position : -1;
}

QString SelectNameModel::CurrentText() const {
    return position_ >= 0 ? list_.Text(position_) : QString();
}

void SelectNameModel::TextEdited(const QString& text) {
    if (filling_) return;
    // Typing replaces the selected part, so text was added when the box
    // holds more than it kept of its old text, or anything but that text
    // with a piece cut out.
    const bool added = text.size() > text_.size() - selectionLength_ || !IsCut(text, text_);
    text_ = typed_ = text;
    selectionStart_ = static_cast<int>(text.size());
    selectionLength_ = 0;
    completed_ = false;
    if (text.isEmpty()) {
        position_ = -1;
        return;
    }
    position_ = list_.FindPrefix(text);
    if (position_ >= 0 && added) ShowInBox(position_);
}

bool SelectNameModel::EraseBack() {
    if (!completed_) return false;
    // What the user typed, in the case it was typed in; the completion shows
    // it in the name's.
    QString typed = selectionStart_ == typed_.size() ? typed_ : text_.left(selectionStart_);
    const qsizetype n = typed.size();
    typed.chop(n >= 2 && typed[n - 1].isLowSurrogate() && typed[n - 2].isHighSurrogate() ? 2 : 1);
    text_ = typed_ = typed;
    selectionStart_ = static_cast<int>(typed.size());
    selectionLength_ = 0;
    completed_ = false;
    position_ = typed.isEmpty() ? -1 : list_.FindPrefix(typed);
    return true;
}

void SelectNameModel::BoxSelectionChanged(int start, int length) {
    if (filling_ || (start == selectionStart_ && length == selectionLength_)) return;
    selectionStart_ = start;
    selectionLength_ = length;
    completed_ = false;
}

void SelectNameModel::ItemClicked(int position) {
    SetPosition(position);
    if (position_ >= 0) ShowInBox(position_);
}

void SelectNameModel::ShowInBox(int position) {
    filling_ = true;
    const QString name = list_.Text(position).trimmed();
    // Only a completion of what was typed keeps the typed part; any other
    // name is selected whole.
    const int kept = list_.collator().StartsWith(name, typed_)
                         ? static_cast<int>(std::min(typed_.size(), name.size()))
                         : 0;
    text_ = name;
    selectionStart_ = kept;
    selectionLength_ = static_cast<int>(name.size()) - kept;
    completed_ = selectionLength_ > 0;
    filling_ = false;
}

bool SelectNameModel::Accept() {
    if (browseOnly || position_ < 0) return false;
    result_ = Result::Chosen;
    return true;
}

void SelectNameModel::Cancel() {
    position_ = -1;
    result_ = Result::Cancelled;
}

void SelectNameModel::New() {
    position_ = -1;
    result_ = Result::New;
}
