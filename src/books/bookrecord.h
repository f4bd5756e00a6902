#pragma once
// The 744-byte address-book record. Text fields hold their full stored width
// (blank padded, Windows-1252); readers trim before showing or comparing.
// Integers are 16-bit little-endian. Conversion to and from bytes goes field
// by field at fixed offsets.
#include <array>
#include <QByteArray>
#include <QString>

struct BookRecord {
    static constexpr int kSize = 744;
    static constexpr int kOldSize = 309;  // the record of releases before 3.2

    static constexpr int kNameWidth = 25, kSpare1Width = 20, kCompanyWidth = 35,
                         kAddr1Width = 25, kCityWidth = 20, kSpare2Width = 2, kZipWidth = 10,
                         kSpare3Width = 12, kCountryWidth = 20, kSpare4Width = 20,
                         kSpecialWidth = 50, kRemarksWidth = 40, kStateWidth = 20,
                         kPhoneNumberWidth = 25, kPhoneLabelWidth = 12, kBbsUserIdWidth = 35,
                         kBbsNameWidth = 12, kAddr2Width = 25;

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
    // The 744 bytes; longer values keep their first `width` characters.
    QByteArray ToBytes() const;
    // The first 309 bytes of ToBytes(): the old record.
    QByteArray ToOldBytes() const;
};

// Trimmed name comparison used by every look-up by name.
inline QString TrimmedName(const BookRecord& r) { return r.Name.trimmed(); }
