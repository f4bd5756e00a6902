#pragma once
// The "Input Data" window: the fields of a new entry with "&More", "&Done",
// "&Cancel" and "&Help"; also the search form of "Search Books". Every action
// goes to the InputDataEditor it shows.
#include <QDialog>

#include "books/inputdataeditor.h"

class EntryFieldsPanel;
class QPushButton;

class InputDataWindow : public QDialog, public InputDataView {
    Q_OBJECT
public:
    explicit InputDataWindow(QWidget* parent = nullptr);

    void Run(InputDataEditor& editor) override;
    void ShowFields() override;
    void Focus(EntryControl control) override;
    void Close() override;
    // Fills the window from the editor without showing it.
    void Load(InputDataEditor& editor);

    EntryFieldsPanel* fields() const { return fields_; }
    QPushButton* moreButton() const { return more_; }
    QPushButton* doneButton() const { return done_; }
    QPushButton* cancelButton() const { return cancel_; }
    QPushButton* helpButton() const { return help_; }

public slots:
    void reject() override;

private:
    InputDataEditor* editor_ = nullptr;
    EntryFieldsPanel* fields_;
    QPushButton* more_;
    QPushButton* done_;
    QPushButton* cancel_;
    QPushButton* help_;
};
