#pragma once
// Address-book records written as vCard 4.0, one card per record, for phones
// and contacts programs. The properties written are those a listing's field
// mask selects; what the record holds beyond vCard's own properties goes into
// X-VOKATEL- properties, so that reading the cards back gives the records.
#include <QByteArray>
#include <QString>

struct BookRecord;

namespace VCard {

// True for a file name that asks for vCard output: it ends in ".vcf", in any
// letter case.
bool IsVCardFileName(const QString& name);

// Appends the card of `record` under the mask of ListField bits: UTF-8, each
// line ending in CR LF and folded at 75 octets.
void AppendCard(const BookRecord& record, quint32 listMask, QByteArray& out);

// A text value with backslash, comma, semicolon and line breaks escaped;
// other control characters become blanks.
QString EscapeText(QStringView text);
// Appends one content line (UTF-8, without its line end) folded into lines
// of at most 75 octets, never inside a character, each ending in CR LF.
void AppendFolded(QByteArrayView line, QByteArray& out);

}  // namespace VCard
