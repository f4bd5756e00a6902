#pragma once
// The fields of the two entry editors ("Address Book" and "Input Data"), in
// their Tab and Enter order, with the record field and the length limit of
// each, and the texts the editor holds for them.
#include <QString>
#include <array>
#include <optional>

#include "base/bookrecord.h"

class LostCharacters;
class Prompter;

enum class EntryField { Name, Company, Addr1, Addr2, City, State, Zip, Country, Special, Remarks };
inline constexpr int kEntryFieldCount = 10;

// Every control of an editor that takes the focus, in Tab and Enter order.
enum class EntryControl {
    Name,
    PhoneButton,
    Company,
    Addr1,
    Addr2,
    City,
    State,
    Zip,
    Country,
    BbsButton,
    Special,
    Remarks,
    Logging,
    JobCode,
    Buttons
};

int FieldWidth(EntryField field);
// The field's label in the editors: "Addr 1".
QString FieldLabel(EntryField field);
// Notes each text field of a name record, under the label the editors and
// their list windows give it ("Phone Number 2", "BBS Name 1"), that
// Windows-1252 cannot hold whole.
void CheckRecordText(const BookRecord& record, LostCharacters& lost);
QString& FieldOf(BookRecord& record, EntryField field);
const QString& FieldOf(const BookRecord& record, EntryField field);
EntryControl ControlOf(EntryField field);
// The control after `control` in the Enter order.
EntryControl NextControl(EntryControl control);

class EntryForm {
public:
    const QString& Text(EntryField field) const { return text_[static_cast<size_t>(field)]; }
    void SetText(EntryField field, const QString& text) {
        text_[static_cast<size_t>(field)] = text;
    }

    // A change typed by the user: the length check runs (unless the window
    // is being filled) and cuts a text that is too long. Gives the text to
    // show instead when it was cut.
    std::optional<QString> Edit(EntryField field, const QString& text, bool filling,
                                Prompter& prompter);

    bool logging = false;
    bool jobCode = false;

    // Empty texts with "Logging" checked and "Job Code" clear.
    void Clear();
    // Every text trimmed from the record; the boxes checked for 1.
    void Fill(const BookRecord& record);
    // The texts into the record as they stand, cut to the field widths; the
    // boxes as 1 or 0.
    void CopyTo(BookRecord& record) const;

private:
    std::array<QString, kEntryFieldCount> text_;
};
