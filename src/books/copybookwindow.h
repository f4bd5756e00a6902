#pragma once
// The "Copy Address Book" window: the book to copy from and the book to copy
// to, each one of four option buttons. "&OK" asks the caller whether the pair
// will do and stays open when it will not.
#include <QDialog>

#include "books/bookutils.h"

class QButtonGroup;
class QPushButton;
class QRadioButton;

class CopyBookWindow : public QDialog, public CopyBookView {
    Q_OBJECT
public:
    explicit CopyBookWindow(QWidget* parent = nullptr);

    std::optional<CopyChoice> Choose(const std::array<bool, 5>& sources,
                                     const std::function<bool(CopyChoice)>& accept) override;
    // The books checked now.
    CopyChoice Checked() const;

    QRadioButton* fromOption(int book) const;
    QRadioButton* toOption(int book) const;
    QPushButton* okButton() const { return ok_; }
    QPushButton* cancelButton() const { return cancel_; }

private:
    QButtonGroup* from_;
    QButtonGroup* to_;
    QPushButton* ok_;
    QPushButton* cancel_;
    std::function<bool(CopyChoice)> accept_;
};
