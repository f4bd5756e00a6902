#include "books/selectnamemodel.h"

void SelectNameModel::Reset() {
    list_.Clear();
    listBook_ = 0;
    position_ = -1;
    text_.clear();
    typed_.clear();
    selectionStart_ = selectionLength_ = 0;
    result_ = Result::Cancelled;
    caption.clear();
    okCaption = QStringLiteral("&OK");
    newEnabled = false;
    browseOnly = false;
}

void SelectNameModel::Load(const QStringList& names, const QString& newCaption, int book) {
    Reset();
    list_.Assign(names);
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
    text_ = typed_ = text;
    selectionStart_ = static_cast<int>(text.size());
    selectionLength_ = 0;
    if (text.isEmpty()) {
        position_ = -1;
        return;
    }
    position_ = list_.FindPrefix(text);
    if (position_ >= 0) ShowInBox(position_);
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
    const int kept =
        name.startsWith(typed_, Qt::CaseInsensitive) ? static_cast<int>(typed_.size()) : 0;
    text_ = name;
    selectionStart_ = kept;
    selectionLength_ = static_cast<int>(name.size()) - kept;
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
