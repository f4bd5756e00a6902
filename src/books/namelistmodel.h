#pragma once
// A sorted name list as the rows of a list view: a row's text is made only
// when the view asks for it, which it does for the rows it shows.
#include <QAbstractListModel>

#include "books/sortednamelist.h"

class NameListModel : public QAbstractListModel {
public:
    explicit NameListModel(QObject* parent = nullptr) : QAbstractListModel(parent) {}

    // Shows `list` (nullptr: nothing), which must outlive the showing.
    void Show(const SortedNameList* list) {
        beginResetModel();
        list_ = list;
        endResetModel();
    }

    int rowCount(const QModelIndex& parent = QModelIndex()) const override {
        return parent.isValid() || !list_ ? 0 : list_->Count();
    }
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override {
        if (!list_ || !index.isValid() || index.row() >= list_->Count()) return {};
        if (role == Qt::DisplayRole || role == Qt::AccessibleTextRole)
            return list_->Text(index.row());
        return {};
    }

private:
    const SortedNameList* list_ = nullptr;
};
