#pragma once
// The import file: one entry per line, every field in double quotes, fields
// separated by commas. Which fields a line holds is given by a mask of 22
// bits chosen by the user; the fields come in a fixed order, and a field the
// mask leaves out is absent from the line.
#include <QByteArray>
#include <QByteArrayView>
#include <QIODevice>
#include <QString>
#include <QStringDecoder>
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

// The whole-text forms below (DecodeText, SplitLines, ReadEntry) define what
// an import reads; the import itself goes through LineSource and
// RecordReader, which give the same records without holding the file or
// making a string per line or field.

// How the bytes of an import file read as text (see DecodeText).
enum class Coding { Ansi, Utf8 };

// The lines of an import file, read a piece at a time and split as
// SplitLines splits the text. Only the line being read is held, so a line
// longer than kMaxLineBytes ends the reading as an error.
class LineSource {
public:
    static constexpr qsizetype kMaxLineBytes = qsizetype(64) << 20;

    explicit LineSource(QIODevice& file) : file_(file) {}
    // The next line (without its line end), valid until the next call; false
    // at the end of the text or when reading failed (error() says why).
    bool Next(QByteArrayView* line);
    // The number of the line Next() gave, counted from 1.
    qsizetype number() const { return number_; }
    // Whether the file starts with a UTF-8 byte-order mark (not part of line 1).
    bool utf8Mark() const { return mark_; }
    // Whether the bytes from the start of the last line to the end of the
    // file are valid UTF-8. Reads on to the end and comes back.
    bool RestIsUtf8();
    const QString& error() const { return error_; }

private:
    // Reads more after the bytes not yet used, moving them to the front;
    // false at the end of the file or on an error.
    bool Fill();

    QIODevice& file_;
    QByteArray buffer_;
    qsizetype pos_ = 0, end_ = 0, lineStart_ = 0;
    qsizetype number_ = 0;
    bool started_ = false, mark_ = false, eof_ = false, ended_ = false;
    QString error_;
};

// The stored record of one import line, made from the line's bytes: what
// ReadEntry gives, written out as BookRecord::ToBytes writes it.
class RecordReader {
public:
    // Writes the BookRecord::kSize bytes at `record` (RecNo 0) from the line;
    // on an error the bytes are unspecified.
    LineError Read(QByteArrayView line, quint32 mask, Coding coding, char* record);
    // Whether a field of the record read holds a character Windows-1252
    // lacks (stored as "?").
    bool lost() const { return lost_; }
    // The last line read, normalised, as text: for a message.
    QString Text(Coding coding) const;

private:
    // The field's text when its bytes are not stored as they stand.
    QStringView Decoded(QByteArrayView field, QString& buffer);
    void PutField(char* out, int width, QByteArrayView field, Coding coding);
    void PutText(char* out, int width, QStringView text);
    void PutName(char* record, const std::array<QByteArrayView, kMaxFields>& fields, Coding coding);

    QByteArray line_;  // the normalised line
    std::array<QString, 4> parts_;
    QString name_;
    QStringDecoder utf8_{QStringDecoder::Utf8, QStringDecoder::Flag::Stateless};
    bool lost_ = false;
};

// The text of an import file: Windows-1252 byte for byte, unless the file
// starts with a UTF-8 byte-order mark, or is valid UTF-8 and holds non-ASCII
// text (what today's address programs write).
QString DecodeText(const QByteArray& bytes);
// The lines of the text, split at CR LF, LF or a lone CR. A line end at the
// end of the text starts no further line; a Ctrl+Z ends the text, as it does
// in files from DOS programs.
QStringList SplitLines(const QString& text);

}  // namespace ImportFile
