/*
 * Builds sample data files byte by byte, spoils the bytes of one, and judges what a program run
 * made of it. The tests write the healthy set first, read one file back, pass its bytes through
 * the damage step and write the result over the original. That spoiled copy, not the healthy one,
 * is the `before` for the final check. The damage and the check work on byte arrays alone; only
 * the healthy set touches the disk.
 */
#include "damagedfiles.h"

#include <QDate>
#include <QFile>
#include <QRandomGenerator>
#include <QStringList>

#include "base/bookrecord.h"
#include "base/constants.h"
#include "base/settingsrecords.h"
#include "dialer/loglines.h"
#include "platform/codec.h"
#include "tempdatadir.h"

namespace {

BookRecord Name(const char* name, const char* number, int recNo) {
    BookRecord r;
    r.Name = QString::fromLatin1(name);
    r.PhoneNumber[0] = QString::fromLatin1(number);
    r.LogCalls = 1;
    r.RecNo = recNo;
    return r;
}

// Packs a fixed 14-byte record: the code padded with blanks to 12, then the number low byte first,
// so 3 becomes 03 00. Padding never shortens, so a code over 12 characters would shift every later
// record.
QByteArray JobCode(const char* code, int recNo) {
    QByteArray r = QByteArray(code).leftJustified(12, ' ');
    r.append(static_cast<char>(recNo & 0xFF));
    r.append(static_cast<char>((recNo >> 8) & 0xFF));
    return r;
}

QByteArray Lines(const QStringList& lines) {
    return Ansi::Encode(lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n"));
}

// Columns are 10, 10, 24, 18 and 8 wide. A value wider than its column is not cut and pushes the
// rest to the right.
QString CallLine(const char* date, const char* name, const char* number, const char* minutes) {
    return (QString::fromLatin1(date).leftJustified(10) +
            QStringLiteral("14:05").leftJustified(10) +
            QString::fromLatin1(name).leftJustified(24) +
            QString::fromLatin1(number).rightJustified(18) +
            QString::fromLatin1(minutes).rightJustified(8))
        .trimmed();
}

// Counts days with 30 December 1899 as day 0, so 21 December 2026 gives 46377.
int Day(int y, int m, int d) {
    return static_cast<int>(QDate(1899, 12, 30).daysTo(QDate(y, m, d)));
}

}  // namespace

const char* DamageName(Damage damage) {
    switch (damage) {
        case Damage::Empty:
            return "empty";
        case Damage::Truncated:
            return "truncated";
        case Damage::Random:
            return "random bytes";
    }
    return "?";
}

void WriteHealthyDataDir(const QString& shippedDataDir) {
    const BookRecord modem = DefaultModemRecord();
    // The two settings records come first, so the names are numbered from 3; book 2 has none and
    // starts at 1.
    TempDataDir::Write("VokaLst1.dat", modem.ToBytes() + DefaultOptionsRecord(modem).ToBytes() +
                                           Name("Jones, Bo", "555-0101", 3).ToBytes() +
                                           Name("Smith, Al", "555-0123", 4).ToBytes() +
                                           Name("Young, Ed", "555-0140", 5).ToBytes() +
                                           Name("Baker, Flo", "555-0150", 6).ToBytes());
    TempDataDir::Write("VokaLst2.dat", Name("Brown, Cy", "555-0202", 1).ToBytes() +
                                           Name("Adams, Di", "555-0203", 2).ToBytes());
    for (int n = 1; n <= 3; ++n) {
        const QString text = QStringLiteral(
                                 ":~%1\r\nDentist 9:00 (book %2)\r\n:~%3\r\nCall Bo\r\n"
                                 "about the invoice\r\n")
                                 .arg(Day(2026, 12, 21))
                                 .arg(n)
                                 .arg(Day(2026, 12, 28));
        TempDataDir::Write(QStringLiteral("ApptDat%1.dat").arg(n), Ansi::Encode(text));
    }
    TempDataDir::Write("VokaJbCd.Dat",
                       JobCode("ACME-01", 1) + JobCode("BETA", 2) + JobCode("ZULU 7", 3));
    for (int book = 1; book <= 4; ++book) {
        QStringList log = LogHeaderLines(kLogTitleBase + QString::number(book), false);
        log << CallLine("12/20/26", "Smith, Al", "555-0123", "3")
            << CallLine("12/21/26", "Jones, Bo", "555-0101", "12")
            << CallLine("12/21/26", "Adams, Di", "555-0203", "1");
        TempDataDir::Write(QStringLiteral("Vokatel%1.txt").arg(book), Lines(log));
    }
    // The editor that views a log is a program that ends at once.
    TempDataDir::Write("Vokari.ini", Lines({"[Programs]", "Editor=true", "WordProcessor=true",
                                            "[Printer]", "PdfFile=printout.pdf", "[SpeedData]",
                                            "Name1=Smith, Al", "Number1=555-0123"}));
    for (const char* help : {"VokaHelp.hlp", "VokaRead.hlp"}) {
        // A help file that cannot be opened is simply left out of the directory.
        QFile shipped(shippedDataDir + u'/' + QString::fromLatin1(help));
        if (shipped.open(QIODevice::ReadOnly))
            TempDataDir::Write(QString::fromLatin1(help), shipped.readAll());
    }
}

QByteArray Damaged(const QByteArray& good, Damage damage, quint32 seed) {
    switch (damage) {
        case Damage::Empty:
            return QByteArray();
        case Damage::Truncated: {
            // Book 1 holds six records, so three fifths ends inside the fourth and leaves both
            // settings records whole. The 42 bytes of job codes are cut at 25, inside the second.
            qsizetype cut = good.size() * 3 / 5;
            // In the middle of a line, not just after its end.
            while (cut > 1 && cut < good.size() && (good[cut - 1] == '\n' || good[cut - 1] == '\r'))
                cut += 2;
            return good.left(cut);
        }
        case Damage::Random: {
            // The same seed and size give the same bytes, so a failing case can be repeated.
            QRandomGenerator random(seed);
            QByteArray bytes(qMax<qsizetype>(good.size(), 2000), Qt::Uninitialized);
            for (char& c : bytes) c = static_cast<char>(random.bounded(256));
            return bytes;
        }
    }
    return good;
}

bool AcceptableAfterUse(const QString& file, const QByteArray& before, const QByteArray& after) {
    if (after == before) return true;
    // An empty book 1 is a new one: the program writes its two settings records.
    if (file == u"VokaLst1.dat") return before.isEmpty() && after.size() == 2 * BookRecord::kSize;
    // The settings file gets the keys the program writes; every line of
    // readable text it held is still there.
    if (file == u"Vokari.ini") {
        const QString text = Ansi::Decode(after);
        // Lines with a character outside printable ASCII are skipped, so random bytes demand
        // little. The others may move, since each is looked for anywhere in the new text.
        const QStringList lines = Ansi::Decode(before).split(QStringLiteral("\r\n"));
        for (const QString& line : lines) {
            bool readable = !line.isEmpty();
            for (const QChar c : line)
                readable = readable && c.unicode() >= 0x20 && c.unicode() < 0x7F;
            if (readable && !text.contains(line)) return false;
        }
        return true;
    }
    // Every other file must stay byte for byte as it was, even when empty.
    return false;
}
