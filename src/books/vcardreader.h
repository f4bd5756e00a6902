#pragma once
// vCard files as phones, mail programs and contacts programs write them
// (versions 2.1, 3.0 and 4.0), read a card at a time, and the book record an
// import makes of a card. The reader is lenient: what it cannot make sense of
// (an unknown property, a line that is no property, a card without its END)
// is passed over, never fatal.
#include <QByteArray>
#include <QByteArrayList>
#include <QByteArrayView>
#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

#include "base/bookrecord.h"

class LostCharacters;

namespace VCard {

// True when the bytes start with BEGIN:VCARD, after a byte-order mark if
// there is one.
bool LooksLikeVCard(QByteArrayView bytes);

struct Param {
    QByteArray name;  // upper case; a bare 2.1 value ("HOME") is a TYPE
    QByteArrayList values;
};

struct Property {
    QByteArray group;  // "ITEM1" of "item1.TEL", upper case; empty without one
    QByteArray name;   // upper case
    std::vector<Param> params;
    QByteArray value;  // as written after the colon, unfolded

    // The first value of a parameter; empty when it is not there.
    QByteArray ParamValue(QByteArrayView upperName) const;
    // Every TYPE value, lower case.
    QStringList Types() const;
    // The value as text: quoted-printable and the character set undone,
    // escapes kept. Binary (base64) values give an empty text.
    QString Text() const;
};

enum class Version { V21, V30, V40 };

struct Card {
    Version version = Version::V30;  // until a VERSION line says otherwise
    std::vector<Property> properties;
    bool ended = false;  // closed by END:VCARD
};

class Reader {
public:
    // `bytes` must outlive the reader.
    explicit Reader(QByteArrayView bytes);

    // The next card of the file; nothing once there is none. Text before the
    // first card and between cards is skipped. A card without END ends where
    // the next one begins, or with the file.
    std::optional<Card> Next();

private:
    std::optional<QByteArrayView> PeekPhysical();
    std::optional<QByteArrayView> TakePhysical();
    std::optional<QByteArray> LogicalLine(Version version);

    QByteArray converted_;  // a UTF-16 file, as UTF-8
    QByteArrayView text_;
    qsizetype at_ = 0;
    std::optional<QByteArrayView> peeked_;
    qsizetype nextAt_ = 0;       // where the line after the peeked one starts
    bool beginPending_ = false;  // the BEGIN that ended the card before
};

// Text values: "\n" and "\N" are a line break, "\\", "\,", "\;" and "\:"
// the character; any other backslash stays.
QString Unescape(QStringView text);
// The parts of a structured value, split at the separators that are not
// escaped; each part still escaped.
QStringList SplitUnescaped(QStringView text, QChar separator = u';');

// The name the book gets from the parts of N: "Surname, Given Middle",
// "Surname" alone, or "Given Middle" without a surname.
QString NameFromParts(const QString& surname, const QString& given, const QString& middle);
// A phone's identifier from its TYPE values: "home", "work fax", "cell";
// "voice" only when nothing else says more; "pref" and x- values never.
QString LabelOfTypes(const QStringList& types);

// The record one card makes under the import's field mask (the bits of
// ImportFile::MaskBit).
struct Entry {
    BookRecord record;  // RecNo is left to the writer
    bool named = false;
    int cut = 0;      // values longer than their field, cut to it
    int dropped = 0;  // values of checked fields with no place left
};
// Fields whose text Windows-1252 cannot hold are noted in `lost`; the record
// holds them with "?" in those places.
Entry ReadEntry(const Card& card, quint32 mask, LostCharacters& lost);

// The parameter that keeps a phone's or BBS entry's row when rows before it
// are empty: "X-VOKATEL-SLOT=3" is the third.
inline constexpr char kSlotParam[] = "X-VOKATEL-SLOT";

}  // namespace VCard
