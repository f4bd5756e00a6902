/*
 * Builds the files the timings read from one seeded number sequence, so a repeated run gets the
 * same content. DataSets::Make draws the entries of the largest book once; the books and import
 * files take them from the start of that list, the logs pick from it at random, and the
 * appointment book reuses its names and numbers. The files lie in the temporary directory of a
 * single shared object, which Make publishes last and Get hands out, so Make has to come first.
 * WorkDir gives a test its own current directory, into which Place copies those files so that the
 * originals stay as written.
 */
#include "datasets.h"

#include <QDir>
#include <QFile>
#include <QStringList>
#include <cstdio>
#include <memory>

#include "appointments/appointmentbook.h"
#include "base/bookrecord.h"
#include "base/constants.h"
#include "dialer/loglines.h"
#include "platform/codec.h"

namespace {

// Holds null until Make has finished. Being static, the set lives to the end of the program, and
// its QTemporaryDir then removes the files.
std::unique_ptr<DataSets>& Instance() {
    static std::unique_ptr<DataSets> sets;
    return sets;
}

// A fixed sequence, so every run measures the same files.
struct Random {
    // The start value and the order of the draws together decide every file: one draw more or less
    // in MakeEntry shifts all the entries after it.
    quint64 state = 0x2545F4914F6CDD1DULL;
    int Next(int bound) {
        state = state * 6364136223846793005ULL + 1442695040888963407ULL;
        // The shift keeps the upper 31 bits, because the low bits of such a generator repeat after
        // few steps. The result is 0 to bound - 1, so 0 to 9 for a bound of 10; bound must be
        // above zero.
        return static_cast<int>((state >> 33) % static_cast<quint64>(bound));
    }
};

const char* kFirst[] = {"Anna",  "Bert",   "Carl",    "Dora",  "Emil",   "Frida",  "Gustav",
                        "Helga", "Ivan",   "Julia",   "Karl",  "Lena",   "Martin", "Nora",
                        "Oskar", "Paula",  "Quentin", "Rosa",  "Stefan", "Tanja",  "Ulrich",
                        "Vera",  "Walter", "Xenia",   "Yusuf", "Zoe",    "Aaron",  "Bianca",
                        "Chris", "Daniel", "Elena",   "Felix", "Greta",  "Hannes", "Ines",
                        "Jonas", "Katrin", "Lukas",   "Maria", "Nils",   "Zebulon"};
// "Miller" has to stay in this list and "Quimby" out of all of them, since kSearchPatterns counts
// on a name that occurs and one that does not.
const char* kLast[] = {
    "Smith",      "Johnson",   "Miller",    "Brown",    "Davis",    "Garcia",   "Wilson",
    "Anderson",   "Taylor",    "Thomas",    "Moore",    "Martin",   "Jackson",  "White",
    "Harris",     "Clark",     "Lewis",     "Robinson", "Walker",   "Young",    "King",
    "Wright",     "Scott",     "Green",     "Baker",    "Adams",    "Nelson",   "Hill",
    "Campbell",   "Mitchell",  "Roberts",   "Carter",   "Phillips", "Evans",    "Turner",
    "Torres",     "Parker",    "Collins",   "Edwards",  "Stewart",  "Morris",   "Murphy",
    "Cook",       "Rogers",    "Morgan",    "Peterson", "Cooper",   "Reed",     "Bailey",
    "Bell",       "Gomez",     "Kelly",     "Howard",   "Ward",     "Cox",      "Diaz",
    "Richardson", "Wood",      "Watson",    "Brooks",   "Bennett",  "Gray",     "James",
    "Reyes",      "Cruz",      "Hughes",    "Price",    "Myers",    "Long",     "Foster",
    "Sanders",    "Ross",      "Morales",   "Powell",   "Sullivan", "Russell",  "Ortiz",
    "Jenkins",    "Gutierrez", "Perry",     "Butler",   "Barnes",   "Fisher",   "Henderson",
    "Coleman",    "Simmons",   "Patterson", "Jordan",   "Reynolds", "Hamilton", "Graham",
    "Kim",        "González",  "Müller"};
// "Springfield" is the city kSearchPatterns looks for.
const char* kCities[] = {"Springfield", "Boston",   "Denver", "Portland",  "Austin",     "Madison",
                         "Greenville",  "Fairview", "Salem",  "Riverside", "Georgetown", "Clinton"};
const char* kStates[] = {"IL", "MA", "CO", "OR", "TX", "WI", "SC", "OH", "NY", "CA"};
const char* kStreets[] = {"Main St", "Oak Ave", "Maple Dr", "Cedar Ln", "Elm St", "Park Rd"};
const char* kCompanies[] = {"Acme Tools Inc.",  "Globex Corporation", "Initech", "Umbrella Ltd",
                            "Stark Industries", "Wayne Enterprises",  "Hooli",   "Vandelay Import"};
// Taken in order, not drawn: one label for each of the six phone numbers of an entry.
const char* kLabels[] = {"home", "work", "cell", "fax", "pager", "modem"};

// N comes from the array itself, so a list can grow without a count to keep in step. Each pick
// costs one draw, whatever the length.
template <size_t N>
QString Pick(Random& random, const char* (&words)[N]) {
    // UTF-8, because two of the last names have letters outside ASCII.
    return QString::fromUtf8(words[random.Next(static_cast<int>(N))]);
}

// Built digit by digit, so leading zeros stay and the text has exactly `count` characters, such as
// "042" for 3.
QString Digits(Random& random, int count) {
    QString s;
    for (int i = 0; i < count; ++i) s += QChar(u'0' + random.Next(10));
    return s;
}

// RecNo is left for Make to set, since it is a place in a book. The index i goes only into the BBS
// user ids, which makes them differ from entry to entry: "user0-0" up to "user32764-3".
BookRecord MakeEntry(Random& random, int i) {
    BookRecord r;
    // The form "Smith, Anna B." matters: ImportLine splits it again at the comma and the space.
    r.Name = Pick(random, kLast) + QStringLiteral(", ") + Pick(random, kFirst) +
             QStringLiteral(" ") + QChar(u'A' + random.Next(26)) + QStringLiteral(".");
    r.Company = Pick(random, kCompanies);
    r.Addr1 = QString::number(1 + random.Next(9999)) + QStringLiteral(" ") + Pick(random, kStreets);
    r.Addr2 = QStringLiteral("Suite ") + QString::number(100 + random.Next(900));
    r.City = Pick(random, kCities);
    r.State = Pick(random, kStates);
    r.Zip = Digits(random, 5) + QStringLiteral("-") + Digits(random, 4);
    r.Country = QStringLiteral("USA");
    r.Special = QStringLiteral("Customer since ") + QString::number(1980 + random.Next(40)) +
                QStringLiteral(", account ") + Digits(random, 8);
    r.Remarks = QStringLiteral("Call before noon, ask for extension ") + Digits(random, 3);
    for (int k = 0; k < 6; ++k) {
        r.PhoneNumber[k] =
            QStringLiteral("1-") + Digits(random, 3) + QStringLiteral("-555-") + Digits(random, 4);
        r.PhoneLabel[k] = QString::fromLatin1(kLabels[k]);
    }
    for (int k = 0; k < 4; ++k) {
        r.BbsUserId[k] =
            QStringLiteral("user") + QString::number(i) + QStringLiteral("-") + QString::number(k);
        r.BbsName[k] = QStringLiteral("Board ") + QString::number(k + 1);
    }
    r.LogCalls = 1;
    return r;
}

// Ends the whole program on failure, as timings over a missing or short file would mean nothing.
void WriteFile(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size()) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
        std::abort();
    }
}

// Quotes are needed because Special and Remarks contain commas. Nothing is escaped, so the word
// lists above must not contain a quote.
QString Quoted(const QString& s) {
    return QStringLiteral("\"") + s + QStringLiteral("\"");
}

// The import line of an entry, every field of the mask present.
QString ImportLine(const BookRecord& r) {
    // "Smith, Anna B." gives "Smith" and "Anna B.", and the second part gives "Anna" and "B.".
    // value() yields an empty string for a part that is absent, so the number of fields stays the
    // same.
    const QStringList name = r.Name.split(QStringLiteral(", "));
    const QStringList firstMiddle = name.value(1).split(u' ');
    QStringList fields = {name.value(0),
                          firstMiddle.value(0),
                          firstMiddle.value(1),
                          r.Company,
                          r.Addr1,
                          r.Addr2,
                          r.City,
                          r.State,
                          r.Zip,
                          r.Country};
    // The order is fixed: 10 fields above, 12 for the phones, 8 for the BBSs and 2 at the end, 32
    // in all.
    for (int k = 0; k < 6; ++k) fields << r.PhoneNumber[k] << r.PhoneLabel[k];
    for (int k = 0; k < 4; ++k) fields << r.BbsUserId[k] << r.BbsName[k];
    fields << r.Special << r.Remarks;
    QStringList quoted;
    for (const QString& f : fields) quoted << Quoted(f);
    return quoted.join(u',');
}

}  // namespace

void DataSets::Make() {
    auto sets = std::make_unique<DataSets>();
    Random random;
    std::vector<BookRecord> entries;
    // The last size must be the largest, because the smaller books and the log picks index into
    // this list.
    for (int i = 0; i < kBookSizes.back(); ++i) entries.push_back(MakeEntry(random, i));

    for (long n : kBookSizes) {
        QByteArray book, import;
        for (int i = 0; i < n; ++i) {
            BookRecord r = entries[static_cast<size_t>(i)];
            // Record numbers start at 1. The full book ends at 32765, which still fits the 16 bits
            // of a qint16.
            r.RecNo = static_cast<qint16>(i + 1);
            book += r.ToBytes();
            import += Ansi::Encode(ImportLine(r)) + "\r\n";
        }
        WriteFile(sets->BookFile(static_cast<int>(n)), book);
        WriteFile(sets->ImportFile(static_cast<int>(n)), import);
    }

    for (long calls : kLogSizes) {
        QStringList log = LogHeaderLines(kLogTitleBase + QStringLiteral("2"), false);
        for (int i = 0; i < calls; ++i) {
            const BookRecord& r = entries[static_cast<size_t>(random.Next(kBookSizes.back()))];
            // The month climbs with the call, while the day is random: of 1000 calls, number 83
            // gives 1 + 996/1000 = 1, number 84 gives 1 + 1008/1000 = 2 and number 999 gives 12.
            // Days stop at 28 so that each month has them.
            const QString date = QStringLiteral("%1/%2/26")
                                     .arg(1 + i * 12 / calls, 2, 10, QLatin1Char('0'))
                                     .arg(1 + random.Next(28), 2, 10, QLatin1Char('0'));
            const QString time = QStringLiteral("%1:%2")
                                     .arg(random.Next(24), 2, 10, QLatin1Char('0'))
                                     .arg(random.Next(60), 2, 10, QLatin1Char('0'));
            // Columns of 10, 10, 24, 18 and 8 characters, 70 in all. The longest name the lists
            // can form has 22 characters, so left(24) cuts none.
            log << (date.leftJustified(10) + time.leftJustified(10) +
                    r.Name.left(24).leftJustified(24) + r.PhoneNumber[0].rightJustified(18) +
                    QString::number(1 + random.Next(90)).rightJustified(8))
                       .trimmed();
        }
        // join() puts line ends only between lines; the last line needs its own.
        WriteFile(sets->LogFile(static_cast<int>(calls)),
                  Ansi::Encode(log.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n")));
    }

    // Day entries until the next one would pass the store limit.
    QString appt;
    for (int day = 46000;; ++day) {
        // 32765 is the number of entries, so the remainder is a valid index: day 46000 uses entry
        // 13235.
        QString entry = DayHeader(day) + QStringLiteral("09:00 Meeting with ") +
                        entries[static_cast<size_t>(day % 32765)].Name.trimmed() +
                        QStringLiteral("\r\n14:30 Call ") +
                        entries[static_cast<size_t>(day % 32765)].PhoneNumber[1] +
                        QStringLiteral("\r\n");
        // The 40 characters held back are for the closing entry below, whose text and line end
        // take 18 of them. Characters count as bytes here because the file is written as Latin-1.
        if (appt.size() + entry.size() > kStoreLimit - 40) break;
        appt += entry;
    }
    // One entry was added per day, so the count of parsed entries gives the first free day. The
    // text kApptNeedle looks for stands only in this last entry, so a search from the start has to
    // pass all the others.
    const int lastDay = 46000 + static_cast<int>(ParseDayEntries(appt).size());
    appt += DayHeader(lastDay) + QStringLiteral("Quarterly review\r\n");
    WriteFile(sets->ApptFile(), appt.toLatin1());

    // 2 000 topics of about 500 bytes: 1 MB.
    QByteArray help;
    for (int t = 0; t < 2000; ++t) {
        help += ".TOPIC:\r\n";
        // Numbers 0, 5, 10 and so on get the plain title, the four between them the one with a
        // leading space: 400 and 1600 topics.
        help += (t % 5 ? " Sub topic " : "Topic ") + QByteArray::number(t) + ":\r\n";
        // The target is a total, not a length per topic, so an overshoot does not add up. Topic 0
        // has 19 bytes of heading and 8 lines of 66, ending at 547 instead of 524; topic 1 then
        // needs that much less filling.
        while (help.size() < (t + 1) * 524)
            help += "The quick brown fox jumps over the lazy dog near the river bank.\r\n";
    }
    WriteFile(sets->HelpFile(), help);
    Instance() = std::move(sets);
}

// Valid only after Make; before it there is no object to refer to.
const DataSets& DataSets::Get() {
    return *Instance();
}

// Only builds the path. The file exists just for the counts in kBookSizes, and a log's for those
// in kLogSizes.
QString DataSets::BookFile(int names) const {
    return Path(QStringLiteral("book-%1.dat").arg(names));
}
QString DataSets::ImportFile(int lines) const {
    return Path(QStringLiteral("import-%1.txt").arg(lines));
}
QString DataSets::LogFile(int calls) const {
    return Path(QStringLiteral("log-%1.txt").arg(calls));
}
QString DataSets::ApptFile() const {
    return Path(QStringLiteral("ApptDat1.dat"));
}
QString DataSets::HelpFile() const {
    return Path(QStringLiteral("VokaHelp.hlp"));
}

// The current directory belongs to the whole process, so with several of these alive the latest
// one made sets it. Destroying them in reverse order leads back to the first directory.
WorkDir::WorkDir() : previous_(QDir::currentPath()) {
    QDir::setCurrent(dir_.path());
}
WorkDir::~WorkDir() {
    // Runs before dir_ is destroyed, so the directory is no longer the current one when it is
    // removed.
    QDir::setCurrent(previous_);
}

void WorkDir::Place(const QString& from, const QString& name) const {
    const QString to = dir_.filePath(name);
    // QFile::copy does not overwrite, so a file left by an earlier round has to go first. There
    // may be none, hence no check.
    QFile::remove(to);
    if (!QFile::copy(from, to)) {
        std::fprintf(stderr, "cannot copy %s\n", qPrintable(from));
        std::abort();
    }
}
