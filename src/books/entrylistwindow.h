#pragma once
// The "Phone Numbers" window (six numbers with their identifiers) and the
// "BBS List" window (four user IDs with their boards), over the rows held by
// EntryLists. "&OK" and "&Cancel" only hide a window.
#include <QDialog>
#include <memory>
#include <vector>

#include "books/entrylists.h"

class QLineEdit;
class QPushButton;

class EntryListWindow : public QDialog {
    Q_OBJECT
public:
    EntryListWindow(ListKind kind, QWidget* parent = nullptr);

    // Shows the rows modally; true after "&OK".
    bool Run(EntryLists& lists);
    // Fills the rows without showing the window.
    void Load(EntryLists& lists);

    ListKind kind() const { return kind_; }
    QLineEdit* cell(int row, int column) const;
    QPushButton* okButton() const { return ok_; }
    QPushButton* cancelButton() const { return cancel_; }
    QPushButton* helpButton() const { return help_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    ListKind kind_;
    EntryLists* lists_ = nullptr;
    std::vector<QLineEdit*> cells_;  // row by row, two per row
    QPushButton* ok_;
    QPushButton* cancel_;
    QPushButton* help_;
};

// Both list windows, as the view of EntryLists; each is made when first used.
class EntryListWindows : public EntryListView {
public:
    explicit EntryListWindows(QWidget* parent);
    ~EntryListWindows() override;
    bool Run(ListKind kind, EntryLists& lists) override;
    EntryListWindow& window(ListKind kind);

private:
    QWidget* parent_;
    std::unique_ptr<EntryListWindow> phone_;
    std::unique_ptr<EntryListWindow> bbs_;
};
