#pragma once
// The "Address Book" window: one entry's fields, "Prev Rec" / "Next Rec",
// "More", "&Env", "&Done" and "&Help". Every action goes to the
// AddressBookEditor it shows.
#include <QDialog>

#include "books/addressbookeditor.h"

class EntryFieldsPanel;
class QPushButton;
class SpinButton;

class AddressBookWindow : public QDialog, public AddressBookView {
    Q_OBJECT
public:
    explicit AddressBookWindow(QWidget* parent = nullptr);

    void Run(AddressBookEditor& editor) override;
    void ShowFields() override;
    void Focus(EntryControl control) override;
    void Close() override;
    // Fills the window from the editor without showing it.
    void Load(AddressBookEditor& editor);

    EntryFieldsPanel* fields() const { return fields_; }
    SpinButton* prevNext() const { return prevNext_; }
    QPushButton* moreButton() const { return more_; }
    QPushButton* envButton() const { return env_; }
    QPushButton* doneButton() const { return done_; }
    QPushButton* helpButton() const { return help_; }

public slots:
    void reject() override;

private:
    AddressBookEditor* editor_ = nullptr;
    EntryFieldsPanel* fields_;
    SpinButton* prevNext_;
    QPushButton* more_;
    QPushButton* env_;
    QPushButton* done_;
    QPushButton* help_;
};
