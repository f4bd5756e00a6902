#pragma once
// The "Selection List" window: the caller's caption line over its rows of
// check boxes, "&OK" (the mask of the checked boxes), "&Cancel" (0) and
// "&Help" (the caller's help). Placed centred across the main window, 400
// twips below its top.
#include <QDialog>
#include <vector>

#include "books/selectionlist.h"

class QCheckBox;
class QGridLayout;
class QLabel;
class QPushButton;

class SelectionListWindow : public QDialog, public SelectionListView {
    Q_OBJECT
public:
    explicit SelectionListWindow(QWidget* parent = nullptr);

    quint32 ChooseFields(const SelectionListRequest& request) override;
    // Fills the window from the request without showing it.
    void Load(const SelectionListRequest& request);
    // The mask of the boxes checked now.
    quint32 CheckedMask() const;

    QLabel* promptLabel() const { return prompt_; }
    // The box of mask bit `bit`; nullptr past the last one.
    QCheckBox* box(int bit) const;
    int boxCount() const { return static_cast<int>(boxes_.size()); }
    QPushButton* okButton() const { return ok_; }
    QPushButton* cancelButton() const { return cancel_; }
    QPushButton* helpButton() const { return help_; }

private:
    void Place();

    QLabel* prompt_;
    QGridLayout* grid_;
    std::vector<QCheckBox*> boxes_;
    QPushButton* ok_;
    QPushButton* cancel_;
    QPushButton* help_;
    std::function<void()> helpAction_;
};
