#pragma once
// The "Select Name" window: a type-ahead text box over a sorted list of
// names, "&OK", "&Cancel" and "&New". It shows a SelectNameModel and hands
// every keystroke and click to it.
#include <QDialog>

#include "books/nameselection.h"

class QLabel;
class QLineEdit;
class QListView;
class NameListModel;
class QPushButton;

class SelectNameWindow : public QDialog, public SelectNameView {
    Q_OBJECT
public:
    explicit SelectNameWindow(QWidget* parent = nullptr);

    void Run(SelectNameModel& model) override;
    // Fills the window from the model without showing it.
    void Load(SelectNameModel& model);

    QLineEdit* textBox() const { return text_; }
    QListView* list() const { return list_; }
    QLabel* countLabel() const { return count_; }
    QPushButton* okButton() const { return ok_; }
    QPushButton* cancelButton() const { return cancel_; }
    QPushButton* newButton() const { return new_; }

public slots:
    void reject() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Accept();
    // Shows the model's position and text box.
    void Sync();

    SelectNameModel* model_ = nullptr;
    QLabel* prompt_;
    QLineEdit* text_;
    QListView* list_;
    NameListModel* names_;
    QLabel* count_;
    QPushButton* ok_;
    QPushButton* cancel_;
    QPushButton* new_;
    bool syncing_ = false;
};
