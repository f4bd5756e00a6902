#pragma once
// The import file: one entry per line, every field in double quotes, fields
// separated by commas. Which fields a line holds is given by a mask of 22
// bits chosen by the user; the fields come in a fixed order, and a field the
// mask leaves out is absent from the line.
#include <QString>
#include <QStringList>
#include <QStringView>
#include <array>
#include <optional>

#include "base/bookrecord.h"

namespace ImportFile {

// Mask bits, one per check box of the "Selection List" window.
enum MaskBit : int {
    kLast = 0,
    kFirst = 1,
    kMiddle = 2,
    kPhone1 = 3,  // phones 1..6: bits 3..8
    kCompany = 9,
    kAddr1 = 10,
    kAddr2 = 11,
    kCity = 12,
    kState = 13,
    kZip = 14,
    kCountry = 15,
    kBbs1 = 16,  // BBS entries 1..4: bits 16..19
    kSpecial = 20,
    kRemarks = 21,
};
inline constexpr int kMaskBits = 22;
// Every field of the mask: 10 single fields, 6 phones and 4 BBS entries of two
// fields each, special and remarks.
inline constexpr int kMaxFields = 32;

inline constexpr quint32 Bit(int bit) {
    return quint32(1) << bit;
}

// The mask bit of each field position of a line, in file order: names,
// company, addresses, city, state, zip, country, each phone's number and
// identifier, each BBS's user ID and board name, special, remarks.
// clang-format off
inline constexpr std::array<int, kMaxFields> kPositionBits = {
    kLast, kFirst, kMiddle, kCompany, kAddr1, kAddr2, kCity, kState, kZip, kCountry,
    3, 3, 4, 4, 5, 5, 6, 6, 7, 7, 8, 8,
    16, 16, 17, 17, 18, 18, 19, 19,
    kSpecial, kRemarks};
// clang-format on

enum class LineError { None, Problem, NotEnoughFields, TooManyFields };

// An empty field may be written as nothing between two commas, or as nothing
// before a leading comma; both become "". One pass, so a line of commas costs
// no more than its length.
QString NormaliseLine(QStringView line);

// Reads the fields of one normalised line, one call per field position.
// Blanks may stand round the commas; any other text outside the quotes makes
// the line faulty (Problem), and so does a comma with no field after it
// (NotEnoughFields), unless the 32nd field, the last a line holds, was read.
class FieldReader {
public:
    FieldReader(QStringView line, quint32 mask) : rest_(line), mask_(mask) {}

    // The field at the next position, whose mask bit is `bit`: empty when the
    // line is used up or the mask leaves the field out; nothing when the line
    // is faulty (error() says how).
    std::optional<QString> Next(int bit);
    // Next() as a view into the line, which must outlive it.
    std::optional<QStringView> NextView(int bit);
    LineError error() const { return error_; }

private:
    QStringView rest_;
    quint32 mask_;
    int position_ = 0;
    LineError error_ = LineError::None;
};

struct Entry {
    BookRecord record;  // RecNo is left to the writer
    LineError error = LineError::None;
};
// The entry of one normalised line.
Entry ReadEntry(QStringView normalisedLine, quint32 mask);

// The text of an import file: Windows-1252 byte for byte, unless the file
// starts with a UTF-8 byte-order mark, or is valid UTF-8 and holds non-ASCII
// text (what today's address programs write).
QString DecodeText(const QByteArray& bytes);
// The lines of the text, split at CR LF, LF or a lone CR. A line end at the
// end of the text starts no further line; a Ctrl+Z ends the text, as it does
// in files from DOS programs.
QStringList SplitLines(const QString& text);

}  // namespace ImportFile
