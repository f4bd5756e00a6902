#pragma once
// A telephone link as a browser or mail program hands it over ("tel:" of
// RFC 3966, or "callto:"), turned into what the number box may hold. The link
// comes from outside: anything but a plain number is refused.
#include <QString>

// The longest number a link puts into the number box: what a book entry's
// number field holds, so the number can be kept in an entry as it stands.
inline constexpr qsizetype kLinkNumberLength = 25;

struct PhoneLink {
    QString number;  // for the number box; empty when refused
    QString error;   // the refusal for the user; empty when the link is good
};

// True for an argument that is a telephone link ("tel:" or "callto:", any case).
bool IsPhoneLink(const QString& argument);

// Visual separators are dropped, letters (phone words) kept in capitals, an
// extension (";ext=N") follows the number after a pause (",N").
PhoneLink ParsePhoneLink(const QString& link);
