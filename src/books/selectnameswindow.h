#pragma once
// The "Select Names" window: a sorted list with extended choice (Shift +
// click for a range, Ctrl + click for single names), "&Select All" as a
// toggle, and "&OK" under the caption the caller gives.
#include <QDialog>

#include "books/nameselection.h"

class QLabel;
class QListView;
class NameListModel;
class QPushButton;

class SelectNamesWindow : public QDialog, public SelectNamesView {
    Q_OBJECT
public:
    explicit SelectNamesWindow(QWidget* parent = nullptr);

    void Run(SelectNamesModel& model) override;
    // Fills the window from the model without showing it.
    void Load(SelectNamesModel& model);

    QListView* list() const { return list_; }
    QLabel* countLabel() const { return count_; }
    QPushButton* selectAllButton() const { return selectAll_; }
    QPushButton* okButton() const { return ok_; }
    QPushButton* cancelButton() const { return cancel_; }

public slots:
    void reject() override;

private:
    // The model's selection onto the list, and the list's back into the model.
    void ShowSelection();
    void TakeSelection();

    SelectNamesModel* model_ = nullptr;
    QListView* list_;
    NameListModel* names_;
    QLabel* count_;
    QPushButton* selectAll_;
    QPushButton* ok_;
    QPushButton* cancel_;
};
