#include "base/bookrecord.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/codec.h"

namespace {

using R = BookRecord;

// The stored layout, written out independently of the code under test.
struct TextField {
    std::string label;
    int offset;
    int width;
    QString& (*field)(BookRecord&);
};

struct IntField {
    std::string label;
    int offset;
    qint16 value;
    qint16& (*field)(BookRecord&);
};

template <int I>
QString& PhoneNumber(BookRecord& r) {
    return r.PhoneNumber[I];
}
template <int I>
QString& PhoneLabel(BookRecord& r) {
    return r.PhoneLabel[I];
}
template <int I>
QString& BbsUserId(BookRecord& r) {
    return r.BbsUserId[I];
}
template <int I>
QString& BbsName(BookRecord& r) {
    return r.BbsName[I];
}

const std::vector<TextField>& TextFields() {
    static const std::vector<TextField> fields = {
        {"Name", 0, 25, [](BookRecord& r) -> QString& { return r.Name; }},
        {"Spare1", 25, 20, [](BookRecord& r) -> QString& { return r.Spare1; }},
        {"Company", 45, 35, [](BookRecord& r) -> QString& { return r.Company; }},
        {"Addr1", 80, 25, [](BookRecord& r) -> QString& { return r.Addr1; }},
        {"City", 105, 20, [](BookRecord& r) -> QString& { return r.City; }},
        {"Spare2", 125, 2, [](BookRecord& r) -> QString& { return r.Spare2; }},
        {"Zip", 127, 10, [](BookRecord& r) -> QString& { return r.Zip; }},
        {"Spare3", 137, 12, [](BookRecord& r) -> QString& { return r.Spare3; }},
        {"Country", 149, 20, [](BookRecord& r) -> QString& { return r.Country; }},
        {"Spare4", 169, 20, [](BookRecord& r) -> QString& { return r.Spare4; }},
        {"Special", 189, 50, [](BookRecord& r) -> QString& { return r.Special; }},
        {"Remarks", 239, 40, [](BookRecord& r) -> QString& { return r.Remarks; }},
        {"State", 279, 20, [](BookRecord& r) -> QString& { return r.State; }},
        {"PhoneNumber[0]", 309, 25, PhoneNumber<0>},
        {"PhoneNumber[1]", 334, 25, PhoneNumber<1>},
        {"PhoneNumber[2]", 359, 25, PhoneNumber<2>},
        {"PhoneNumber[3]", 384, 25, PhoneNumber<3>},
        {"PhoneNumber[4]", 409, 25, PhoneNumber<4>},
        {"PhoneNumber[5]", 434, 25, PhoneNumber<5>},
        {"PhoneLabel[0]", 459, 12, PhoneLabel<0>},
        {"PhoneLabel[1]", 471, 12, PhoneLabel<1>},
        {"PhoneLabel[2]", 483, 12, PhoneLabel<2>},
        {"PhoneLabel[3]", 495, 12, PhoneLabel<3>},
        {"PhoneLabel[4]", 507, 12, PhoneLabel<4>},
        {"PhoneLabel[5]", 519, 12, PhoneLabel<5>},
        {"BbsUserId[0]", 531, 35, BbsUserId<0>},
        {"BbsUserId[1]", 566, 35, BbsUserId<1>},
        {"BbsUserId[2]", 601, 35, BbsUserId<2>},
        {"BbsUserId[3]", 636, 35, BbsUserId<3>},
        {"BbsName[0]", 671, 12, BbsName<0>},
        {"BbsName[1]", 683, 12, BbsName<1>},
        {"BbsName[2]", 695, 12, BbsName<2>},
        {"BbsName[3]", 707, 12, BbsName<3>},
        {"Addr2", 719, 25, [](BookRecord& r) -> QString& { return r.Addr2; }},
    };
    return fields;
}

// Values whose two bytes differ, so a swapped byte order shows.
const std::vector<IntField>& IntFields() {
    static const std::vector<IntField> fields = {
        {"LogCalls", 299, 0x0102, [](BookRecord& r) -> qint16& { return r.LogCalls; }},
        {"AskJobCode", 301, -2, [](BookRecord& r) -> qint16& { return r.AskJobCode; }},
        {"RecNo", 303, 303, [](BookRecord& r) -> qint16& { return r.RecNo; }},
        {"Spare5", 305, 0x7FFE, [](BookRecord& r) -> qint16& { return r.Spare5; }},
        {"Spare6", 307, -32768, [](BookRecord& r) -> qint16& { return r.Spare6; }},
    };
    return fields;
}

// A distinct letter for each text field, filling its whole width.
char LetterOf(size_t i) {
    return static_cast<char>(i < 26 ? 'A' + i : 'a' + (i - 26));
}

BookRecord FullRecord() {
    BookRecord r;
    for (size_t i = 0; i < TextFields().size(); ++i) {
        const TextField& f = TextFields()[i];
        f.field(r) = QString(f.width, QLatin1Char(LetterOf(i)));
    }
    for (const IntField& f : IntFields()) f.field(r) = f.value;
    return r;
}

// The bytes FullRecord() must give, built from the layout table alone.
QByteArray FullRecordBytes() {
    QByteArray bytes(744, '\xAA');
    for (size_t i = 0; i < TextFields().size(); ++i) {
        const TextField& f = TextFields()[i];
        for (int b = 0; b < f.width; ++b) bytes[f.offset + b] = LetterOf(i);
    }
    for (const IntField& f : IntFields()) {
        const auto v = static_cast<quint16>(f.value);
        bytes[f.offset] = static_cast<char>(v & 0xFF);
        bytes[f.offset + 1] = static_cast<char>(v >> 8);
    }
    return bytes;
}

TEST(BookRecordLayout, EveryFieldAtItsOffset) {
    const QByteArray expected = FullRecordBytes();
    ASSERT_FALSE(expected.contains('\xAA')) << "the layout table leaves a gap";

    const QByteArray bytes = FullRecord().ToBytes();
    ASSERT_EQ(bytes.size(), 744);
    for (const TextField& f : TextFields())
        EXPECT_EQ(bytes.mid(f.offset, f.width), expected.mid(f.offset, f.width)) << f.label;
    for (const IntField& f : IntFields())
        EXPECT_EQ(bytes.mid(f.offset, 2), expected.mid(f.offset, 2)) << f.label;
    EXPECT_EQ(bytes, expected);

    BookRecord read = BookRecord::FromBytes(expected);
    for (size_t i = 0; i < TextFields().size(); ++i) {
        const TextField& f = TextFields()[i];
        EXPECT_EQ(f.field(read), QString(f.width, QLatin1Char(LetterOf(i)))) << f.label;
    }
    for (const IntField& f : IntFields()) EXPECT_EQ(f.field(read), f.value) << f.label;
}

// `bytes` as a reader sees them: in each text field a zero byte ends the
// text and blanks follow; the integers keep their zero bytes.
QByteArray AsRead(QByteArray bytes) {
    for (const TextField& f : TextFields()) {
        const int end = std::min<int>(f.offset + f.width, static_cast<int>(bytes.size()));
        bool ended = false;
        for (int b = f.offset; b < end; ++b) {
            ended = ended || bytes[b] == '\0';
            if (ended) bytes[b] = ' ';
        }
    }
    return bytes;
}

TEST(BookRecordLayout, EveryByteValueSurvivesARoundTrip) {
    QByteArray bytes(744, '\0');
    for (int i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<char>((i * 7 + 3) & 0xFF);
    // Zero bytes fall in Special, PhoneLabel[1] and Addr2, and nowhere else.
    const QByteArray read = AsRead(bytes);
    ASSERT_EQ(read.count('\0'), 0);
    EXPECT_EQ(BookRecord::FromBytes(bytes).ToBytes(), read);
    // Without a zero byte every byte comes back as it was.
    EXPECT_EQ(BookRecord::FromBytes(read).ToBytes(), read);
}

TEST(BookRecordLayout, StoredTextIsCutOrBlankPadded) {
    struct Case {
        QString value;
        QByteArray stored;
    } cases[] = {
        {QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcd"), "ABCDEFGHIJKLMNOPQRSTUVWXY"},
        {QStringLiteral("Abe"), "Abe" + QByteArray(22, ' ')},
        {QStringLiteral("  Abe"), "  Abe" + QByteArray(20, ' ')},
        {QString(), QByteArray(25, ' ')},
        {QStringLiteral("M\u00FCller \u20AC"), "M\xFCller \x80" + QByteArray(17, ' ')},
        // One byte per character, "?" for one no byte stands for, a pair of
        // surrogates being one character; the cut counts characters so.
        {QStringLiteral("\u03A9mega"), "?mega" + QByteArray(20, ' ')},
        {QString::fromUcs4(U"a\U0001F600b"), "a?b" + QByteArray(22, ' ')},
        {QString(QChar(0xD83D)) + QStringLiteral("x"), "?x" + QByteArray(23, ' ')},
        {QString(24, u'x') + QString::fromUcs4(U"\U0001F600") + QStringLiteral("z"),
         QByteArray(24, 'x') + "?"},
        {QString(24, u'x') + QStringLiteral("\u00E9\u00E9"), QByteArray(24, 'x') + "\xE9"},
    };
    for (const Case& c : cases) {
        BookRecord r;
        r.Name = c.value;
        r.Company = QStringLiteral("next field");
        const QByteArray bytes = r.ToBytes();
        EXPECT_EQ(bytes.left(25), c.stored) << c.value.toStdString();
        EXPECT_EQ(bytes.mid(45, 10), "next field");
        // Readers get the full stored width back; trimming is theirs.
        EXPECT_EQ(BookRecord::FromBytes(bytes).Name.size(), 25);
    }
}

// Older releases left fields they never wrote as zero bytes. Such a record
// reads as the blank-padded one, in every way a field is read.
TEST(BookRecordLayout, ZeroBytesEndAFieldsTextAndReadAsBlanks) {
    struct Case {
        const char* what;
        QByteArray stored;  // the 25 bytes of Name
        QString text;       // as read, before trimming
        QByteArray trimmed;
    } cases[] = {
        {"never written", QByteArray(25, '\0'), QString(25, u' '), ""},
        {"zero padded", QByteArray("Anna") + QByteArray(21, '\0'),
         QStringLiteral("Anna").leftJustified(25), "Anna"},
        {"zero first, text after it", QByteArray(1, '\0') + QByteArray(24, 'x'), QString(25, u' '),
         ""},
        {"blanks, a zero, text", QByteArray("  ") + '\0' + QByteArray(22, 'x'), QString(25, u' '),
         ""},
        {"text, a zero, text", QByteArray("Al") + '\0' + QByteArray(22, 'x'),
         QStringLiteral("Al").leftJustified(25), "Al"},
        {"a zero in the last byte", QByteArray(24, 'y') + '\0', QString(24, u'y') + u' ',
         QByteArray(24, 'y')},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_EQ(c.stored.size(), 25);
        QByteArray bytes = BookRecord().ToBytes();
        bytes.replace(0, 25, c.stored);
        const BookRecord r = BookRecord::FromBytes(bytes);
        EXPECT_EQ(r.Name, c.text);
        QString name;
        qint16 recNo = -1;
        BookRecord::NameAndRecNo(bytes, &name, &recNo);
        EXPECT_EQ(name, c.text);
        EXPECT_EQ(BookRecord::Trimmed(c.stored), c.trimmed);
        // Written back blank padded, as the record that was blank padded.
        const QByteArray written = r.ToBytes();
        EXPECT_EQ(written.left(25), Ansi::Encode(c.text));
        EXPECT_EQ(written, AsRead(bytes));
    }

    // A record of zero bytes only: blank text, zero integers.
    const QByteArray zeros(744, '\0');
    const BookRecord r = BookRecord::FromBytes(zeros);
    EXPECT_EQ(r.Name, QString(25, u' '));
    EXPECT_EQ(r.Addr2, QString(25, u' '));
    EXPECT_EQ(r.RecNo, 0);
    EXPECT_EQ(r.ToBytes(), BookRecord().ToBytes());
    EXPECT_TRUE(BookRecord::HasZeroInText(zeros));

    // Making the bytes what a reader sees: text blanked from the first zero,
    // integers left alone, a record cut short only where it has bytes.
    QByteArray full = FullRecordBytes();
    full[R::kCityAt + 3] = '\0';
    full[R::kRecNoAt + 1] = '\0';   // an integer's zero byte is no text
    full[R::kAddr2At + 24] = '\0';  // the record's last byte
    EXPECT_TRUE(BookRecord::HasZeroInText(full));
    for (qsizetype size : {qsizetype(744), qsizetype(R::kCityAt + 10), qsizetype(R::kCityAt + 3)}) {
        SCOPED_TRACE(size);
        QByteArray bytes = full.first(size);
        EXPECT_EQ(BookRecord::BlankAfterZeros(bytes.data(), bytes.size()), size > R::kCityAt + 3);
        EXPECT_EQ(bytes, AsRead(full.first(size)));
        EXPECT_FALSE(BookRecord::HasZeroInText(bytes));
        EXPECT_EQ(BookRecord::FromBytes(bytes).ToBytes(), BookRecord::Padded(bytes));
    }
    QByteArray integersOnly = FullRecordBytes();
    integersOnly[R::kRecNoAt] = '\0';
    EXPECT_FALSE(BookRecord::HasZeroInText(integersOnly));
    EXPECT_FALSE(BookRecord::BlankAfterZeros(integersOnly.data(), integersOnly.size()));

    // A zero character in a value ends it when written, too.
    BookRecord withZero;
    withZero.Name = QStringLiteral("Bo") + QChar(0) + QStringLiteral("hidden");
    EXPECT_EQ(withZero.ToBytes().left(25), QByteArray("Bo").leftJustified(25, ' '));
}

TEST(BookRecordLayout, MissingTailReadsAsBlanksAndZeros) {
    const QByteArray full = FullRecordBytes();
    for (int length : {0, 1, 300, 309, 400, 743}) {
        SCOPED_TRACE(length);
        BookRecord r = BookRecord::FromBytes(QByteArrayView(full).first(length));
        for (size_t i = 0; i < TextFields().size(); ++i) {
            const TextField& f = TextFields()[i];
            QString expected;
            for (int b = f.offset; b < f.offset + f.width; ++b)
                expected += b < length ? QLatin1Char(LetterOf(i)) : QLatin1Char(' ');
            EXPECT_EQ(f.field(r), expected) << f.label;
        }
        for (const IntField& f : IntFields()) {
            const auto low = f.offset < length ? static_cast<quint8>(full[f.offset]) : 0;
            const auto high = f.offset + 1 < length ? static_cast<quint8>(full[f.offset + 1]) : 0;
            EXPECT_EQ(f.field(r), static_cast<qint16>(low | high << 8)) << f.label;
        }
    }
}

TEST(BookRecordOld, ReadsTheFirstEighteenFieldsOnly) {
    const QByteArray full = FullRecordBytes();
    // Given a whole new record, the old reader still stops after Spare6.
    for (const QByteArray& input : {full.left(309), full}) {
        BookRecord r = BookRecord::FromOldBytes(input);
        for (size_t i = 0; i < TextFields().size(); ++i) {
            const TextField& f = TextFields()[i];
            const QChar fill = f.offset < 309 ? QLatin1Char(LetterOf(i)) : QLatin1Char(' ');
            EXPECT_EQ(f.field(r), QString(f.width, fill)) << f.label;
        }
        for (const IntField& f : IntFields()) EXPECT_EQ(f.field(r), f.value) << f.label;
        EXPECT_EQ(r.ToOldBytes(), full.left(309));
    }
}

TEST(BookRecordOld, RoundTripAndPrefixOfTheNewRecord) {
    QByteArray old(309, '\0');
    for (int i = 0; i < old.size(); ++i) old[i] = static_cast<char>((i * 13 + 5) & 0xFF);
    const BookRecord r = BookRecord::FromOldBytes(old);
    // Zero bytes fall in Spare1 and State, which then read blank from there.
    const QByteArray read = AsRead(old);
    ASSERT_NE(read, old);
    EXPECT_EQ(r.ToOldBytes(), read);
    EXPECT_EQ(r.ToBytes().left(309), read);
    EXPECT_EQ(r.ToBytes().mid(309), QByteArray(744 - 309, ' '));
}

// The name lists read only these two fields; they must read as the whole
// record does, down to a partial last record.
TEST(BookRecordLayout, NameAndRecNoReadAsTheWholeRecord) {
    BookRecord r;
    r.Name = QStringLiteral("M\u00fcller, Anna");
    r.RecNo = 4321;
    const QByteArray full = r.ToBytes();
    for (qsizetype size :
         {qsizetype(744), qsizetype(400), qsizetype(304), qsizetype(10), qsizetype(0)}) {
        SCOPED_TRACE(size);
        const QByteArrayView bytes = QByteArrayView(full).first(size);
        const BookRecord whole = BookRecord::FromBytes(bytes);
        QString name;
        qint16 recNo = -1;
        BookRecord::NameAndRecNo(bytes, &name, &recNo);
        EXPECT_EQ(name, whole.Name);
        EXPECT_EQ(recNo, whole.RecNo);
    }
}

}  // namespace
