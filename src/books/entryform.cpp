/*
 * Ties each entry field to its width, label, control and record member, and carries texts between
 * a record and the form. Fill trims the record's texts into the form, Edit stores what the user
 * types, and CopyTo writes the form back. The tables are indexed by the number of the EntryField
 * value and the loops cast an index back to it, so the enum has to run from zero without gaps and
 * in the order of the tables.
 */
#include "books/entryform.h"

#include "base/fieldlength.h"
#include "platform/codec.h"

namespace {

using R = BookRecord;

// In EntryField order. A row left out at the end would still compile and read as width 0, and
// CopyTo would then store an empty text for that field.
constexpr std::array<int, kEntryFieldCount> kWidths = {
    R::kNameWidth,  R::kCompanyWidth, R::kAddr1Width,   R::kAddr2Width,   R::kCityWidth,
    R::kStateWidth, R::kZipWidth,     R::kCountryWidth, R::kSpecialWidth, R::kRemarksWidth};

constexpr std::array<const char*, kEntryFieldCount> kLabels = {
    "Name", "Company", "Addr 1", "Addr 2", "City", "State", "Zip", "Country", "Special", "Remarks"};

// A cast from EntryField would not do, because the two list buttons sit between the text boxes:
// Company is field 1 but control 2, Special is field 8 but control 10.
constexpr std::array<EntryControl, kEntryFieldCount> kControls = {
    EntryControl::Name,    EntryControl::Company, EntryControl::Addr1, EntryControl::Addr2,
    EntryControl::City,    EntryControl::State,   EntryControl::Zip,   EntryControl::Country,
    EntryControl::Special, EntryControl::Remarks};

// A template so that both FieldOf overloads share one switch; a const record gives back a const
// reference.
template <typename Record>
auto& FieldRef(Record& r, EntryField field) {
    switch (field) {
        case EntryField::Name:
            return r.Name;
        case EntryField::Company:
            return r.Company;
        case EntryField::Addr1:
            return r.Addr1;
        case EntryField::Addr2:
            return r.Addr2;
        case EntryField::City:
            return r.City;
        case EntryField::State:
            return r.State;
        case EntryField::Zip:
            return r.Zip;
        case EntryField::Country:
            return r.Country;
        case EntryField::Special:
            return r.Special;
        // Leaves the switch for the return below it, so the function ends in a return whatever
        // value comes in.
        case EntryField::Remarks:
            break;
    }
    return r.Remarks;
}

}  // namespace

int FieldWidth(EntryField field) {
    return kWidths[static_cast<size_t>(field)];
}

QString FieldLabel(EntryField field) {
    return QString::fromLatin1(kLabels[static_cast<size_t>(field)]);
}

void CheckRecordText(const BookRecord& r, LostCharacters& lost) {
    // The label is made only for a field that lost characters: an import
    // checks every field of every line.
    auto check = [&lost](const QString& text, auto&& label) {
        if (!Ansi::Holds(text)) lost.Check(label(), text);
    };
    for (int f = 0; f < kEntryFieldCount; ++f) {
        const auto field = static_cast<EntryField>(f);
        check(FieldOf(r, field), [field] { return FieldLabel(field); });
    }
    // The number array sets the count and the same index reads the identifiers, so both arrays
    // need the same length. Labels count from 1: index 1 is reported as "Phone Number 2".
    for (size_t i = 0; i < r.PhoneNumber.size(); ++i) {
        check(r.PhoneNumber[i], [i] { return QStringLiteral("Phone Number %1").arg(i + 1); });
        check(r.PhoneLabel[i], [i] { return QStringLiteral("Identifier %1").arg(i + 1); });
    }
    for (size_t i = 0; i < r.BbsUserId.size(); ++i) {
        check(r.BbsUserId[i], [i] { return QStringLiteral("BBS User ID %1").arg(i + 1); });
        check(r.BbsName[i], [i] { return QStringLiteral("BBS Name %1").arg(i + 1); });
    }
}

QString& FieldOf(BookRecord& record, EntryField field) {
    return FieldRef(record, field);
}

const QString& FieldOf(const BookRecord& record, EntryField field) {
    return FieldRef(record, field);
}

EntryControl ControlOf(EntryField field) {
    return kControls[static_cast<size_t>(field)];
}

EntryControl NextControl(EntryControl control) {
    // The last control wraps round to the first. The others step by one in enum order, so moving
    // an EntryControl value changes where Enter goes.
    if (control == EntryControl::Buttons) return EntryControl::Name;
    return static_cast<EntryControl>(static_cast<int>(control) + 1);
}

std::optional<QString> EntryForm::Edit(EntryField field, const QString& text, bool filling,
                                       Prompter& prompter) {
    std::optional<QString> cut = CheckFieldLength(text, FieldWidth(field), filling, prompter);
    // The form keeps the cut text, the same one the caller is given to show, so box and form
    // agree.
    SetText(field, cut ? *cut : text);
    return cut;
}

void EntryForm::Clear() {
    for (QString& t : text_) t.clear();
    // Differs from a newly constructed form, whose logging starts false.
    logging = true;
    jobCode = false;
}

void EntryForm::Fill(const BookRecord& record) {
    for (int i = 0; i < kEntryFieldCount; ++i) {
        const auto field = static_cast<EntryField>(i);
        SetText(field, FieldOf(record, field).trimmed());
    }
    // Any value but 1 shows as unchecked, and CopyTo then writes 0: a 2 in the record becomes 0
    // after Fill and CopyTo.
    logging = record.LogCalls == 1;
    jobCode = record.AskJobCode == 1;
}

void EntryForm::CopyTo(BookRecord& record) const {
    for (int i = 0; i < kEntryFieldCount; ++i) {
        const auto field = static_cast<EntryField>(i);
        // Cut again here because SetText, which Fill uses, stores a text without a length check.
        FieldOf(record, field) = Text(field).left(FieldWidth(field));
    }
    record.LogCalls = logging ? 1 : 0;
    record.AskJobCode = jobCode ? 1 : 0;
}
