#pragma once
// The "Book Selector" window: which of the four books holds the return
// address. "&OK" gives the checked book, "&Cancel" -1.
#include <QDialog>

#include "books/nameselection.h"

class QButtonGroup;
class QPushButton;
class QRadioButton;

class BookSelectorWindow : public QDialog, public BookSelectorView {
    Q_OBJECT
public:
    explicit BookSelectorWindow(QWidget* parent = nullptr);

    int Choose() override;
    // The book checked now.
    int CheckedBook() const;

    QRadioButton* bookOption(int book) const;
    QPushButton* okButton() const { return ok_; }
    QPushButton* cancelButton() const { return cancel_; }

private:
    QButtonGroup* books_;
    QPushButton* ok_;
    QPushButton* cancel_;
};
