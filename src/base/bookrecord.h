#pragma once
// The 744-byte address-book record. Text fields hold their full stored width
// (blank padded, Windows-1252); readers trim before showing or comparing.
// Older releases left a field they never wrote as zero bytes: a zero byte ends
// a field's text and the rest of the field reads as blanks.
// Integers are 16-bit little-endian. Conversion to and from bytes goes field
// by field at fixed offsets.
#include <QByteArray>
#include <QString>
#include <array>

struct BookRecord {
    static constexpr int kSize = 744;
    static constexpr int kOldSize = 309;  // the record of releases before 3.2

    static constexpr int kNameWidth = 25, kSpare1Width = 20, kCompanyWidth = 35, kAddr1Width = 25,
                         kCityWidth = 20, kSpare2Width = 2, kZipWidth = 10, kSpare3Width = 12,
                         kCountryWidth = 20, kSpare4Width = 20, kSpecialWidth = 50,
                         kRemarksWidth = 40, kStateWidth = 20, kPhoneNumberWidth = 25,
                         kPhoneLabelWidth = 12, kBbsUserIdWidth = 35, kBbsNameWidth = 12,
                         kAddr2Width = 25;

    // Byte offsets of the fields, each following the one before without
    // padding; whole-book walks read single fields straight from the bytes.
    static constexpr int kNameAt = 0;
    static constexpr int kSpare1At = kNameAt + kNameWidth;
    static constexpr int kCompanyAt = kSpare1At + kSpare1Width;
    static constexpr int kAddr1At = kCompanyAt + kCompanyWidth;
    static constexpr int kCityAt = kAddr1At + kAddr1Width;
    static constexpr int kSpare2At = kCityAt + kCityWidth;
    static constexpr int kZipAt = kSpare2At + kSpare2Width;
    static constexpr int kSpare3At = kZipAt + kZipWidth;
    static constexpr int kCountryAt = kSpare3At + kSpare3Width;
    static constexpr int kSpare4At = kCountryAt + kCountryWidth;
    static constexpr int kSpecialAt = kSpare4At + kSpare4Width;
    static constexpr int kRemarksAt = kSpecialAt + kSpecialWidth;
    static constexpr int kStateAt = kRemarksAt + kRemarksWidth;
    static constexpr int kIntWidth = 2;
    static constexpr int kLogCallsAt = kStateAt + kStateWidth;
    static constexpr int kAskJobCodeAt = kLogCallsAt + kIntWidth;
    static constexpr int kRecNoAt = kAskJobCodeAt + kIntWidth;
    static constexpr int kSpare5At = kRecNoAt + kIntWidth;
    static constexpr int kSpare6At = kSpare5At + kIntWidth;
    static constexpr int kPhoneNumberAt = kSpare6At + kIntWidth;  // six of them
    static constexpr int kPhoneLabelAt = kPhoneNumberAt + 6 * kPhoneNumberWidth;
    static constexpr int kBbsUserIdAt = kPhoneLabelAt + 6 * kPhoneLabelWidth;  // four
    static constexpr int kBbsNameAt = kBbsUserIdAt + 4 * kBbsUserIdWidth;
    static constexpr int kAddr2At = kBbsNameAt + 4 * kBbsNameWidth;

    QString Name, Spare1, Company, Addr1, City, Spare2, Zip, Spare3, Country, Spare4, Special,
        Remarks, State;
    qint16 LogCalls = 0, AskJobCode = 0, RecNo = 0, Spare5 = 0, Spare6 = 0;
    std::array<QString, 6> PhoneNumber, PhoneLabel;
    std::array<QString, 4> BbsUserId, BbsName;
    QString Addr2;

    // Reads a record from `bytes`; bytes missing at the end (a partial last
    // record) read as blanks in text fields and zeros in integers.
    static BookRecord FromBytes(QByteArrayView bytes);
    // Reads the old 309-byte record: its eighteen fields at the same offsets;
    // the fields it lacks are blank.
    static BookRecord FromOldBytes(QByteArrayView bytes);
    // The Name and RecNo of a record as FromBytes reads them, without the
    // other fields: a name list of a full book needs only these.
    static void NameAndRecNo(QByteArrayView bytes, QString* name, qint16* recNo);
    // The 744 stored bytes of `bytes`: a short record gets blanks in its text
    // fields and zeros in its integers.
    static QByteArray Padded(QByteArrayView bytes);
    // Makes the `size` bytes at `record` (a record, or the start of one) what
    // ToBytes() writes of the record FromBytes reads from them: each text
    // field is blank from its first zero byte on. False when nothing changed.
    static bool BlankAfterZeros(char* record, qsizetype size);
    // Whether BlankAfterZeros would change these bytes.
    static bool HasZeroInText(QByteArrayView record);
    // A field's stored bytes as its decoded text reads when trimmed: up to its
    // first zero byte, without what QString::trimmed() removes at both ends.
    static QByteArrayView Trimmed(QByteArrayView bytes);
    // A 16-bit field of a full record's bytes, and writing one.
    static qint16 IntAt(QByteArrayView record, int at);
    static void SetIntAt(char* record, int at, qint16 value);
    // The 744 bytes; longer values keep their first `width` characters, and
    // a zero character ends a value as a zero byte ends it when read.
    QByteArray ToBytes() const;
    // The first 309 bytes of ToBytes(): the old record.
    QByteArray ToOldBytes() const;
};

// Trimmed name comparison used by every look-up by name.
inline QString TrimmedName(const BookRecord& r) {
    return r.Name.trimmed();
}
