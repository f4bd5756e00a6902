/*
 * Sets up, runs and checks the file rewrites that the reliability tests disturb. PrepareRewrite
 * fills the current directory with starting files, PerformRewrite runs the real operation with
 * scripted views in place of windows and returns the messages shown, and LossInNewFiles compares a
 * snapshot taken before with one taken after. The table in AllRewrites ties these steps together:
 * it names the files an operation works on, the text of its failure notice and its name on the
 * command line. A test prepares, takes a snapshot with ReadDirState, performs, takes a second
 * snapshot and compares. The prepared content, the edits and the checks depend on each other's
 * values, so a change to one usually needs a change to the others.
 */
#include "rewrites.h"

#include <QDir>
#include <QFile>
#include <QLocale>
#include <deque>

#include "appointments/appointmentbook.h"
#include "base/appcontext.h"
#include "base/bookfiles.h"
#include "base/constants.h"
#include "base/inisettings.h"
#include "base/messagecontrol.h"
#include "base/settingsrecords.h"
#include "books/bookimport.h"
#include "books/booktransfer.h"
#include "books/importfile.h"
#include "books/jobcodefile.h"
#include "books/jobcodes.h"
#include "books/nameselection.h"
#include "dialer/calllog.h"
#include "dialer/loglines.h"
#include "extras/notes.h"
#include "fakeclock.h"
#include "memoryclipboard.h"
#include "platform/codec.h"
#include "recordinglauncher.h"
#include "scriptedmessageview.h"
#include "scriptedprompter.h"
#include "settingsrewrites.h"

namespace {

// Large enough that each rewrite takes some milliseconds, so that kills land
// inside it; the small sizes fit a tiny file system.
constexpr int kCompactNames = 2500, kCompactNamesSmall = 400;
// Neither size may drop below 1999, because kDeletedCodes names JOB01999 and a code that is not in
// the list cannot be picked.
constexpr int kJobCodes = 4000, kJobCodesSmall = 2000;
constexpr int kArchiveKeys = 120, kArchiveKeysSmall = 120;
constexpr int kNoteLines = 4000, kNoteLinesSmall = 600;
// RunTransfer queues kTransferNames answers for both sizes, so the small count must not be the
// larger one.
constexpr int kTransferNames = 1000, kTransferNamesSmall = 150;
constexpr int kImportLines = 1200, kImportLinesSmall = 300;
constexpr int kLogLines = 4000, kLogLinesSmall = 600;
// Appointment books are limited to some 31 000 characters whatever the disk.
constexpr int kApptDays = 300;
// ApptText puts entries on every second day from here: 46000, 46002 and so on up to 46598. The day
// the test edits is 46000 + 2 * 150 = 46300, which is one of them, with untouched days on both
// sides.
constexpr int kApptFirstDay = 46000;
constexpr int kApptShownDay = kApptFirstDay + 2 * 150;

// A relative name, so it is found in whatever directory is current when the import is prepared and
// run.
const QString kImportFile = QStringLiteral("Import.txt");
const QLocale kLogLocale(QLocale::English, QLocale::UnitedStates);

// Truncates a file that exists. A failure ends the process, since a test on half-prepared files
// would prove nothing. The file stays open for the caller and is closed when the caller's QFile
// goes out of scope.
void Create(QFile& file) {
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        qFatal("cannot create %s", qPrintable(file.fileName()));
}

// Five digits with leading zeros make the text order equal to the number order: NameOf(7) is "Name
// 00007, Person" and sorts before NameOf(10).
QString NameOf(int i) {
    return QStringLiteral("Name %1, Person").arg(i, 5, 10, QLatin1Char('0'));
}

// RecNo is not filled in here; the callers set it, as the compact case needs a mark there instead
// of a number.
BookRecord Entry(const QString& name, int i) {
    BookRecord r;
    r.Name = name;
    r.Company = QStringLiteral("Company %1").arg(i);
    r.City = QStringLiteral("Springfield");
    r.State = QStringLiteral("IL");
    r.PhoneNumber[0] = QStringLiteral("217-555-%1").arg(i % 10000, 4, 10, QLatin1Char('0'));
    r.LogCalls = 1;
    return r;
}

// Writes the records from position 1 on, in the order given. The position comes from the index
// while RecNo is stored as the caller set it, so the two may differ.
void WriteRecords(int book, const std::vector<BookRecord>& records) {
    QFile file(BookFileNameOf(book));
    Create(file);
    for (size_t i = 0; i < records.size(); ++i) {
        QString error;
        if (!WriteRecord(file, static_cast<int>(i) + 1, records[i], &error))
            qFatal("cannot write the book: %s", qPrintable(error));
    }
}

// Every seventh name is marked as a deletion leaves it for CompactBook.
void PrepareCompact(bool small) {
    std::vector<BookRecord> records;
    const int n = small ? kCompactNamesSmall : kCompactNames;
    for (int i = 1; i <= n; ++i) {
        BookRecord r = Entry(NameOf(i), i);
        // Records 3, 10, 17 and so on get -1. Of the 400 small ones 57 are marked, the last at
        // 395, and 343 must survive. The others keep their old position, so a correct run has to
        // renumber them: name 4 moves from 4 to 3.
        r.RecNo = static_cast<qint16>(i % 7 == 3 ? -1 : i);
        records.push_back(r);
    }
    WriteRecords(2, records);
}

void PrepareJobCodes(bool small) {
    QFile file(QString::fromLatin1(kJobCodeFile));
    Create(file);
    const int n = small ? kJobCodesSmall : kJobCodes;
    for (int i = 1; i <= n; ++i) {
        JobCodeRecord r;
        // "JOB00001" has 8 characters and is padded with 4 spaces to 12. Code that compares job
        // codes therefore trims them first.
        r.Code = QStringLiteral("JOB%1").arg(i, 5, 10, QLatin1Char('0')).leftJustified(12);
        r.RecNo = static_cast<qint16>(i);
        file.write(r.ToBytes());
    }
}

// Each day gets a header and two lines, and the number in the first line differs from day to day,
// so a day that ends up with another day's text is noticed.
QString ApptText() {
    QString text;
    for (int d = 0; d < kApptDays; ++d) {
        text += DayHeader(kApptFirstDay + 2 * d);
        text += QStringLiteral("09:00 Meeting %1 with the planning group\r\n").arg(d);
        text += QStringLiteral("14:30 Call back\r\n");
    }
    return text;
}

void PrepareAppt() {
    QFile file(AppointmentBook::FileNameOf(1));
    Create(file);
    file.write(Ansi::Encode(ApptText()));
}

// The file is written by the program's own SaveIniSettings, so that a later load and save gives
// the same lines except for the number that RunProfile changes.
void PrepareProfile(bool small) {
    ScriptedPrompter prompter;
    FakeClock clock;
    AppContext ctx(prompter, clock);
    for (int k = 0; k < 24; ++k) {
        ctx.speed[static_cast<size_t>(k)].name = QStringLiteral("Speed %1").arg(k + 1);
        // The numbers run from 555-0110 to 555-0133. The 555-0199 that RunProfile enters is not
        // among them, so the edited line always differs from the old one.
        ctx.speed[static_cast<size_t>(k)].number = QStringLiteral("555-01%1").arg(k + 10);
        ctx.speed[static_cast<size_t>(k)].logBook = QStringLiteral("2");
    }
    ctx.alarm.PlayPath = QString::fromLatin1(kDefaultPlayPath);
    ctx.alarm.AlarmMsg = QString::fromLatin1(kDefaultAlarmMsg);
    if (!SaveIniSettings(ctx)) qFatal("cannot write Vokari.ini");
    // Other sections the save must carry over untouched.
    QList<std::pair<QString, QString>> keys;
    const int n = small ? kArchiveKeysSmall : kArchiveKeys;
    for (int i = 1; i <= n; ++i)
        keys.append({QStringLiteral("Entry%1").arg(i), QStringLiteral("value number %1").arg(i)});
    // This comes after the settings save, so the file already has its normal sections when the
    // long extra one is added. It makes up much of what the rewrite must copy.
    if (!ctx.ini.WriteKeys(u"Archive", keys)) qFatal("cannot write Vokari.ini");
}

void PrepareNotes(bool small) {
    QString text;
    const int n = small ? kNoteLinesSmall : kNoteLines;
    for (int i = 1; i <= n; ++i)
        text += QStringLiteral("Note %1: call the supplier about order %1\r\n").arg(i);
    QFile file(NotesFileOfBook(2));
    Create(file);
    file.write(Ansi::Encode(text));
}

// Book 2 holds names 1..n, book 3 names n/2+1..3n/2: half of them are in both.
void PrepareTransfer(bool small) {
    const int n = small ? kTransferNamesSmall : kTransferNames;
    for (int book : {2, 3}) {
        std::vector<BookRecord> records;
        // With n = 150 book 2 holds names 1 to 150 and book 3 names 76 to 225, so 76 to 150 are in
        // both: 75 names.
        const int from = book == 2 ? 1 : n / 2 + 1;
        for (int i = from; i < from + n; ++i) {
            BookRecord r = Entry(NameOf(i), i);
            // The city tells the two versions of a shared name apart.
            if (book == 3) r.City = QStringLiteral("Shelbyville");
            // The size before the push plus one is the record's position, so numbering starts at 1
            // in both books whatever the name's number is.
            r.RecNo = static_cast<qint16>(records.size() + 1);
            records.push_back(r);
        }
        WriteRecords(book, records);
    }
}

// Makes the text file alone. Book 2 is in this operation's file list, so PrepareOtherFiles does
// not create it either, and the import starts without a book 2 file.
void PrepareImport(bool small) {
    QString text;
    const int n = small ? kImportLinesSmall : kImportLines;
    for (int i = 1; i <= n; ++i)
        text +=
            QStringLiteral(
                "\"Last%1\",\"First\",\"Company %1\",\"Springfield\",\"217-555-%2\",\"home\"\r\n")
                .arg(i)
                .arg(i % 10000, 4, 10, QLatin1Char('0'));
    QFile file(kImportFile);
    Create(file);
    file.write(Ansi::Encode(text));
}

void PrepareCallLog(bool small) {
    // The header carries the same title that RunCallLog puts in the settings for book 2.
    QStringList lines = LogHeaderLines(kLogTitleBase + QStringLiteral("2"), false);
    const int n = small ? kLogLinesSmall : kLogLines;
    for (int i = 1; i <= n; ++i) {
        CallLineFields fields;
        // Twenty calls share a date, apart from the first date, which gets 19 because i starts at
        // 1.
        fields.date = QDate(2026, 1, 1).addDays(i / 20);
        // QTime wraps at midnight, so the later lines of the large log start again from early
        // hours; the time stays valid.
        fields.callStart = QTime(9, 0).addSecs(i * 17);
        fields.name = NameOf(i);
        fields.number = QStringLiteral("555-%1").arg(i, 4, 10, QLatin1Char('0'));
        fields.elapsed = i % 600;
        lines << NormalLogLine(CallLineColumns(fields, kLogLocale));
    }
    // The log ends a few bytes short of a 4 KB page, so that a full disk
    // takes only the first part of the next line.
    auto room = [&] {
        // Counts the encoded bytes, line ends included, since the disk is filled in bytes and not
        // in characters. The outer remainder turns a full 4096 into 0: a size of 8150 gives 42,
        // and 8192 gives 0.
        const qsizetype size = Ansi::Encode(lines.join(kCrLf) + kCrLf).size();
        return (4096 - size % 4096) % 4096;
    };
    // Adds copies of one of the last 50 lines until 1 to 60 bytes are left in the page. Zero does
    // not end the loop, because then the next line would need a new page from its first byte and
    // nothing of it could be written on a full disk.
    for (int i = n + 1; room() == 0 || room() > 60; ++i) lines << lines[lines.size() - i % 50 - 1];
    QFile file(LogFileNameOf(2));
    Create(file);
    file.write(Ansi::Encode(lines.join(kCrLf) + kCrLf));
}

// The default branch passes the remaining operations to the settings code, so a new rewrite
// without a case here is taken for a settings rewrite.
void PrepareOwnFiles(Rewrite op, bool small) {
    switch (op) {
        case Rewrite::Compact:
            return PrepareCompact(small);
        case Rewrite::JobCodes:
            return PrepareJobCodes(small);
        case Rewrite::Appt:
            return PrepareAppt();
        case Rewrite::Profile:
            return PrepareProfile(small);
        case Rewrite::Notes:
            return PrepareNotes(small);
        case Rewrite::Transfer:
            return PrepareTransfer(small);
        case Rewrite::Import:
            return PrepareImport(small);
        case Rewrite::CallLog:
            return PrepareCallLog(small);
        default:
            return PrepareSettingsRewrite(op, small);
    }
}

// The rest of a data directory, a little in each file: the files that the
// operation does not work on, which it may not touch.
void PrepareOtherFiles(Rewrite op) {
    // A file that belongs to the operation counts as not missing even when it does not exist. Its
    // absence is then part of the starting state, and filling it in would change what is tested.
    auto missing = [op](const QString& name) {
        return !SpecOf(op).files.contains(name) && !QFile::exists(name);
    };
    if (missing(BookFileNameOf(1))) {
        ScriptedPrompter prompter;
        FakeClock clock;
        AppContext ctx(prompter, clock);
        BookFiles files(ctx);
        // Book 1 holds settings records rather than names, so the program's own code creates it.
        // The book has to be open before the records can be made.
        if (!files.OpenBook(1) || !CreateSettingsRecords(ctx))
            qFatal("cannot create the settings records");
        files.CloseBook();
    }
    for (int book = 2; book <= 4; ++book) {
        if (!missing(BookFileNameOf(book))) continue;
        std::vector<BookRecord> records;
        for (int i = 1; i <= 5; ++i) {
            // These names share nothing with those from NameOf, so a record that strays between
            // files can be recognised.
            BookRecord r = Entry(QStringLiteral("Other %1, Entry %2").arg(book).arg(i), i);
            r.RecNo = static_cast<qint16>(i);
            records.push_back(r);
        }
        WriteRecords(book, records);
    }
    if (missing(QString::fromLatin1(kJobCodeFile))) {
        QFile file(QString::fromLatin1(kJobCodeFile));
        Create(file);
        for (int i = 1; i <= 5; ++i) {
            JobCodeRecord r;
            r.Code = QStringLiteral("OTHER%1").arg(i).leftJustified(12);
            r.RecNo = static_cast<qint16>(i);
            file.write(r.ToBytes());
        }
    }
    // Leaves existing files alone, which is why PrepareRewrite must create the operation's own
    // files before this runs.
    auto text = [&missing](const QString& name, const QString& content) {
        if (!missing(name)) return;
        QFile file(name);
        Create(file);
        file.write(Ansi::Encode(content));
    };
    for (int b = 1; b <= 3; ++b)
        text(AppointmentBook::FileNameOf(b),
             DayHeader(kApptFirstDay + b) + QStringLiteral("Another book's day\r\n"));
    for (int b = 1; b <= 4; ++b) {
        text(LogFileNameOf(b),
             LogHeaderLines(kLogTitleBase + QString::number(b), false).join(kCrLf) + kCrLf);
        text(NotesFileOfBook(b), QStringLiteral("Notes of book %1\r\n").arg(b));
    }
    text(NotesFileOfBook(0), QStringLiteral("General notes\r\n"));
    text(QStringLiteral("Vokari.ini"),
         QStringLiteral("[VokaColor]\r\nFormBackColor=12632256\r\n[MsgOptions]\r\nMS4=0\r\n"));
}

// The windows the operations ask for, answered as a user would.
class PickingSelectName : public SelectNameView {
public:
    // RunJobCodes fills this with codes; one entry is used up for each window shown, whether it is
    // found or not.
    std::deque<QString> picks;  // chosen in turn; then Cancel
    void Run(SelectNameModel& model) override {
        if (picks.empty()) {
            model.Cancel();
            return;
        }
        const QString want = picks.front();
        picks.pop_front();
        for (int p = 0; p < model.list().Count(); ++p) {
            // The list text may be padded to a fixed width, so it is trimmed before the
            // comparison. A pick that is not listed falls through to Cancel, and the operation
            // goes on as if the user had backed out.
            if (model.list().Text(p).trimmed() == want) {
                model.ItemClicked(p);
                model.Accept();
                return;
            }
        }
        model.Cancel();
    }
};
class AllNames : public SelectNamesView {
public:
    void Run(SelectNamesModel& model) override {
        model.SelectAll();
        model.Ok();
    }
};
class NoBook : public BookSelectorView {
public:
    int Choose() override { return -1; }
};
class NoJobCodeData : public JobCodeDataView {
public:
    void Run(JobCodeEntry& entry) override { entry.Cancel(); }
};
class ImportFields : public SelectionListView {
public:
    // The mask leaves out the sixth column, "home". ImportLoss calls this function too, so the
    // expected names are read with the same choice of fields as the import itself.
    quint32 ChooseFields(const SelectionListRequest&) override {
        using namespace ImportFile;
        return Bit(kLast) | Bit(kFirst) | Bit(kCompany) | Bit(kCity) | Bit(kPhone1);
    }
};
// Stands in for the edit box: Notes puts the text in through ShowText, and RunNotes then appends
// to the public member as typing would.
class TextNotes : public NotesView {
public:
    void ShowText(const QString& t) override { text = t; }
    QString Text() const override { return text; }
    void FocusText() override {}
    QString text;
};
class NoManualLog : public ManualLogView {
public:
    std::optional<ManualLogChoice> Run(
        const ManualLogSetup&, const std::function<bool(const ManualLogChoice&)>&) override {
        return std::nullopt;
    }
};

// The members are built in the order written here. The prompter and the clock must come before
// ctx, and ctx and the three views before names, because each later one is given references to the
// earlier ones.
struct Session {
    ScriptedPrompter prompter;
    FakeClock clock;
    AppContext ctx{prompter, clock};
    PickingSelectName selectName;
    AllNames selectNames;
    NoBook bookSelector;
    NameSelection names{ctx, selectName, selectNames, bookSelector};
    std::function<void()> begin;
    // Each Run function calls this after its setup and just before the rewrite, so the driver's
    // timer and kill cover the rewrite alone. When a setup step fails the function returns without
    // calling it, and the driver reports that the operation never began.
    void Begin() const {
        if (begin) begin();
    }
};

void RunCompact(Session& s) {
    BookFiles files(s.ctx);
    if (!files.OpenBook(2)) return;
    // Counted before Begin, so that reading the book is not part of the time measured.
    const int n = files.NameCount(2);
    s.Begin();
    files.CompactBook(2, n);
    files.CloseBook();
}

// RunJobCodes deletes these and JobCodesLoss leaves them out of what it expects. They lie near the
// start, further in and near the end of the small file, so whole stretches of records have to
// move.
const QStringList kDeletedCodes = {QStringLiteral("JOB00002"), QStringLiteral("JOB00500"),
                                   QStringLiteral("JOB01999")};

void RunJobCodes(Session& s) {
    NoJobCodeData dataView;
    JobCodes codes(s.ctx, s.names, dataView);
    // Three windows get a code each; the next one finds the list empty and cancels, which ends the
    // deleting.
    s.selectName.picks = {kDeletedCodes.begin(), kDeletedCodes.end()};
    s.Begin();
    codes.DeleteJobCodes();
}

void RunAppt(Session& s) {
    AppointmentBook book;
    MemoryClipboard clipboard;
    if (!book.OpenApptBook(1, kApptShownDay, s.prompter)) return;
    // The box shows day 46300, and the new line goes after its existing ones. ApptLoss looks for
    // this exact line at the end of that day.
    book.SetBoxText(book.BoxText() + QStringLiteral("16:00 Dentist\r\n"));
    s.Begin();
    book.SaveApptBook(s.prompter, clipboard);
}

void RunProfile(Session& s) {
    // The settings must be loaded first, or the save would write the empty values of a new context
    // over those in the file. Index 4 is the entry written as Num5, which ProfileLoss expects.
    LoadIniSettings(s.ctx);
    s.ctx.speed[4].number = QStringLiteral("555-0199");
    s.Begin();
    SaveIniSettings(s.ctx);
}

void RunNotes(Session& s) {
    ScriptedMessageView messageView;
    MessageControl messages(s.ctx.ini, s.prompter, messageView);
    RecordingLauncher launcher;
    TextNotes view;
    Notes notes(s.ctx, messages, launcher, view);
    s.ctx.main.nameText = QStringLiteral("Smith, Al");
    if (!notes.OpenBook(2)) return;
    view.text += QStringLiteral("Asked for the new price list.\r\n");
    // Edited tells Notes that the text has changed, so it follows the change and comes before
    // Save.
    notes.Edited();
    s.Begin();
    notes.Save();
}

void RunTransfer(Session& s) {
    // Every other name already in book 2 is overwritten, the rest kept.
    for (int i = 0; i < kTransferNames; ++i)
        s.prompter.Next(i % 2 == 0 ? Prompter::Answer::Yes : Prompter::Answer::No);
    BookTransfer transfer(s.ctx, s.names);
    s.Begin();
    transfer.TransferBook(3, 2);
}

void RunImport(Session& s) {
    ImportFields fields;
    BookImport import(s.ctx, fields);
    // The file name is queued as typed input before the import asks for it.
    s.prompter.Type(kImportFile);
    s.Begin();
    import.ImportBook(2);
}

// Builds the state of a call under way from book 2, with logging on and 125 seconds elapsed.
// Pressing the key then stops the call, and that is what writes the line to the log. If Dialing
// were not set there would be no call to end.
void RunCallLog(Session& s) {
    for (int b = 1; b <= 4; ++b)
        s.ctx.settings.LogTitle[b - 1] = kLogTitleBase + QString::number(b);
    NoManualLog manual;
    CallLog log(s.ctx, manual, kLogLocale);
    BookRecord& r = s.ctx.selection.DialRecord;
    r.Name = NameOf(7).leftJustified(BookRecord::kNameWidth);
    s.ctx.selection.ChosenBook = s.ctx.selection.SelectedBook = 2;
    s.ctx.main.nameText = NameOf(7);
    s.ctx.main.numberText = QStringLiteral("555-0007");
    s.ctx.main.EntryShown = true;
    s.ctx.call.LogThisCall = true;
    s.ctx.call.Dialing = true;
    s.ctx.call.CallStart = s.clock.Now();
    s.ctx.call.Elapsed = 125;
    s.ctx.main.startStopCaption = QStringLiteral("&Stop");
    s.Begin();
    log.StartStopKey();
}

// Cuts the bytes into whole records. A tail shorter than one record is not returned, and empty
// input gives an empty list.
std::vector<BookRecord> RecordsOf(const QByteArray& bytes) {
    std::vector<BookRecord> records;
    for (qsizetype at = 0; at + BookRecord::kSize <= bytes.size(); at += BookRecord::kSize)
        records.push_back(
            BookRecord::FromBytes(QByteArrayView(bytes).sliced(at, BookRecord::kSize)));
    return records;
}

QStringList NamesOf(const QByteArray& bytes) {
    QStringList names;
    for (const BookRecord& r : RecordsOf(bytes)) names << r.Name.trimmed();
    return names;
}

// Text that ends in a line break yields one more, empty, piece: "a\r\n" gives "a" and "". The
// callers count on this.
QStringList LinesOf(const QByteArray& bytes) {
    return Ansi::Decode(bytes).split(kCrLf);
}

// Checks two things: the unmarked names are all there in their old order, and the new records are
// numbered from 1 without gaps. Records numbered 1, 2, -1, 4 must become 1, 2, 3, with the fourth
// name third.
QString CompactLoss(const QByteArray& before, const QByteArray& after) {
    QStringList kept;
    for (const BookRecord& r : RecordsOf(before))
        if (r.RecNo != -1) kept << r.Name.trimmed();
    if (NamesOf(after) != kept) return QStringLiteral("the names kept are not the unmarked ones");
    const std::vector<BookRecord> records = RecordsOf(after);
    for (size_t i = 0; i < records.size(); ++i)
        if (records[i].RecNo != static_cast<qint16>(i + 1))
            return QStringLiteral("record %1 is not numbered so").arg(i + 1);
    return {};
}

// Compares the lists in order, so a code that is lost, doubled or moved counts as a loss. From
// 2000 codes 1997 must be left.
QString JobCodesLoss(const QByteArray& before, const QByteArray& after) {
    QStringList codes;
    for (qsizetype at = 0; at + JobCodeRecord::kSize <= before.size(); at += JobCodeRecord::kSize) {
        const QString code =
            JobCodeRecord::FromBytes(QByteArrayView(before).sliced(at, JobCodeRecord::kSize))
                .Code.trimmed();
        if (!kDeletedCodes.contains(code)) codes << code;
    }
    QStringList left;
    for (qsizetype at = 0; at + JobCodeRecord::kSize <= after.size(); at += JobCodeRecord::kSize)
        left << JobCodeRecord::FromBytes(QByteArrayView(after).sliced(at, JobCodeRecord::kSize))
                    .Code.trimmed();
    return left == codes ? QString() : QStringLiteral("the codes left are not the others");
}

// Pairs the days by position, which is why the number of days is compared first. The offsets of
// each entry refer to the decoded text, so they are applied to that and not to the raw bytes.
QString ApptLoss(const QByteArray& before, const QByteArray& after) {
    const QString was = Ansi::Decode(before);
    const QString is = Ansi::Decode(after);
    const std::vector<DayEntry> old = ParseDayEntries(was);
    const std::vector<DayEntry> now = ParseDayEntries(is);
    if (old.size() != now.size())
        return QStringLiteral("%1 days, not %2").arg(now.size()).arg(old.size());
    for (size_t i = 0; i < old.size(); ++i) {
        const QStringView oldText = QStringView(was).mid(old[i].start, old[i].end - old[i].start);
        const QStringView newText = QStringView(is).mid(now[i].start, now[i].end - now[i].start);
        const bool shown = old[i].dayNumber == kApptShownDay;
        // The edited day must begin with all of its old text and end with the new line; a day that
        // was not edited must be the same to the character.
        if (shown ? !newText.startsWith(oldText) || !newText.endsWith(u"16:00 Dentist\r\n")
                  : newText != oldText)
            return QStringLiteral("day %1 is not as it should be").arg(old[i].dayNumber);
    }
    return {};
}

QString ProfileLoss(const QByteArray& before, const QByteArray& after) {
    const QStringList was = LinesOf(before);
    const QStringList is = LinesOf(after);
    // Equal line counts keep the index in range for both lists below.
    if (was.size() != is.size()) return QStringLiteral("lines were lost or added");
    for (qsizetype i = 0; i < was.size(); ++i) {
        const bool changed = was[i] != is[i];
        // Works in both directions: a line that differs must now read Num5=555-0199, and a line
        // that reads so must have differed. "Num5=555-0114" turning into "Num5=555-0199" passes,
        // while a change to an Archive line is reported.
        if (changed != (is[i] == QLatin1String("Num5=555-0199")))
            return QStringLiteral("line %1 changed: %2").arg(i + 1).arg(is[i]);
    }
    return {};
}

// Looks at names alone and in whatever order they stand, since a transfer may place the added ones
// anywhere. A shared name has to be there whichever of its versions was kept.
QString TransferLoss(const QByteArray& target, const QByteArray& source, const QByteArray& after) {
    const QStringList names = NamesOf(after);
    for (const QString& name : NamesOf(target) + NamesOf(source))
        if (!names.contains(name)) return name + QStringLiteral(" is missing");
    return {};
}

QString ImportLoss(const QByteArray& importFile, const QByteArray& after) {
    QStringList expected;
    // The empty piece after the last line break is skipped, as it stands for no entry. The names
    // must then match line for line and in order.
    for (const QString& line : LinesOf(importFile))
        if (!line.isEmpty())
            expected << ImportFile::ReadEntry(ImportFile::NormaliseLine(line),
                                              ImportFields().ChooseFields({}))
                            .record.Name.trimmed();
    return NamesOf(after) == expected ? QString()
                                      : QStringLiteral("the book does not hold every line");
}

}  // namespace

// An empty result means nothing was lost; otherwise it says what is wrong. A file absent from a
// snapshot reads as empty bytes, so it fails the checks as an emptied file would.
QString LossInNewFiles(Rewrite op, const DirState& before, const DirState& after) {
    // The first file in the table entry is taken as the one being rewritten, so the order of the
    // files there matters. Others are fetched by name where a check needs them.
    const QString file = SpecOf(op).files.front();
    const QByteArray was = before.value(file);
    const QByteArray is = after.value(file);
    switch (op) {
        case Rewrite::Compact:
            return CompactLoss(was, is);
        case Rewrite::JobCodes:
            return JobCodesLoss(was, is);
        case Rewrite::Appt:
            return ApptLoss(was, is);
        case Rewrite::Profile:
            return ProfileLoss(was, is);
        case Rewrite::Notes:
            // The old notes end in a line break, so searching with a break in front finds the
            // added text only where it starts a line of its own.
            return is.startsWith(was) && is.contains("\r\nAsked for the new price list.\r\n")
                       ? QString()
                       : QStringLiteral("the notes do not hold the old ones and the new line");
        case Rewrite::Transfer:
            return TransferLoss(was, before.value(BookFileNameOf(3)), is);
        // Book 2 did not exist before, so the expected names come from the import file instead of
        // from its old content.
        case Rewrite::Import:
            return ImportLoss(before.value(kImportFile), is);
        case Rewrite::CallLog:
            // The old log must be there unchanged as the beginning. What follows splits into two
            // pieces when it is one line with its line break: the line and the empty rest.
            return is.startsWith(was) && LinesOf(is.mid(was.size())).size() == 2
                       ? QString()
                       : QStringLiteral("the log is not the old one and one line");
        default:
            return SettingsRewriteLoss(op, before, after);
    }
}

const std::vector<RewriteSpec>& AllRewrites() {
    // Built on the first call and shared from then on, so references to its entries stay valid.
    // The short names serve as the driver's argument and as part of the test names, so they must
    // be unique and made of letters and digits.
    static const std::vector<RewriteSpec> specs = {
        {Rewrite::Compact, "compact", {BookFileNameOf(2)}, QStringLiteral("Unable to ")},
        {Rewrite::JobCodes,
         "jobcodes",
         {QString::fromLatin1(kJobCodeFile)},
         QStringLiteral("No Job Code was deleted.")},
        {Rewrite::Appt,
         "appt",
         {AppointmentBook::FileNameOf(1)},
         QStringLiteral("The file still holds the appointments as last saved.")},
        {Rewrite::Profile,
         "profile",
         {QStringLiteral("Vokari.ini")},
         QStringLiteral("Unable to write Speed Data to file")},
        {Rewrite::Notes, "notes", {NotesFileOfBook(2)}, QStringLiteral("Unable to save ")},
        {Rewrite::Transfer,
         "transfer",
         {BookFileNameOf(2), BookFileNameOf(3)},
         QStringLiteral("Unable to ")},
        {Rewrite::Import, "import", {BookFileNameOf(2), kImportFile}, QStringLiteral("Unable to ")},
        {Rewrite::CallLog,
         "calllog",
         {LogFileNameOf(2)},
         QStringLiteral("The call was not logged.")},
        {Rewrite::Setup, "setup", {BookFileNameOf(1)}, QStringLiteral("Unable to "), true},
        {Rewrite::Options,
         "options",
         {BookFileNameOf(1), QStringLiteral("Vokari.ini")},
         QStringLiteral("Unable to ")},
        {Rewrite::SpeedEditor,
         "speededitor",
         {QStringLiteral("Vokari.ini")},
         QStringLiteral("Unable to write Speed Data to file")},
        {Rewrite::Cards,
         "cards",
         {QStringLiteral("Vokari.ini")},
         QStringLiteral("Unable to write CreditCard Data to file")},
        {Rewrite::Calendar,
         "calendar",
         {BookFileNameOf(1), AppointmentBook::FileNameOf(1)},
         QStringLiteral("The file still holds the appointments as last saved.")},
    };
    return specs;
}

const RewriteSpec& SpecOf(Rewrite op) {
    for (const RewriteSpec& s : AllRewrites())
        if (s.op == op) return s;
    // Reached when an operation has no table entry. qFatal does not return, so no value is needed
    // here.
    qFatal("unknown rewrite");
}

// The match is exact, including case. The driver answers an unknown name with its usage line.
std::optional<Rewrite> RewriteNamed(const QString& name) {
    for (const RewriteSpec& s : AllRewrites())
        if (name == QLatin1String(s.name)) return s.op;
    return std::nullopt;
}

// Works in the current directory, so the caller has to enter the data directory first. The order
// of the two steps matters: the second fills in what the first did not create.
void PrepareRewrite(Rewrite op, bool small) {
    PrepareOwnFiles(op, small);
    PrepareOtherFiles(op);
}

// Each call starts from a new Session, so no settings, selection or queued answers carry over from
// an earlier run. An empty begin is allowed; the tests that need no timing pass none.
RewriteOutcome PerformRewrite(Rewrite op, const std::function<void()>& begin) {
    Session s;
    s.begin = begin;
    switch (op) {
        case Rewrite::Compact:
            RunCompact(s);
            break;
        case Rewrite::JobCodes:
            RunJobCodes(s);
            break;
        case Rewrite::Appt:
            RunAppt(s);
            break;
        case Rewrite::Profile:
            RunProfile(s);
            break;
        case Rewrite::Notes:
            RunNotes(s);
            break;
        case Rewrite::Transfer:
            RunTransfer(s);
            break;
        case Rewrite::Import:
            RunImport(s);
            break;
        case Rewrite::CallLog:
            RunCallLog(s);
            break;
        default:
            // These operations get the callback itself and not the Session, so they must check for
            // an empty one on their own.
            RunSettingsRewrite(op, s.ctx, s.begin);
            break;
    }
    // The messages go into the result because the prompter ends with the Session on return.
    return {s.prompter.shown};
}

DirState ReadDirState(const QString& dir) {
    DirState state;
    const QDir d(dir);
    // Hidden and system entries are included so that a temporary file left behind shows up in the
    // comparison. Subdirectories are not read. The keys are bare names, so snapshots of two
    // different directories can be compared.
    for (const QString& name : d.entryList(QDir::Files | QDir::Hidden | QDir::System)) {
        QFile file(d.filePath(name));
        // The marker keeps a file that cannot be opened distinct from an empty one and from one
        // that is gone.
        state[name] = file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unreadable>");
    }
    return state;
}

// Makes the directory match the snapshot: files it does not name are removed first, then those it
// names are written in full, including ones that have not changed.
void WriteDirState(const QString& dir, const DirState& state) {
    const QDir d(dir);
    for (const QString& name : d.entryList(QDir::Files | QDir::Hidden | QDir::System))
        if (!state.contains(name)) QFile::remove(d.filePath(name));
    for (auto it = state.begin(); it != state.end(); ++it) {
        QFile file(d.filePath(it.key()));
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
            file.write(it.value()) != it.value().size())
            qFatal("cannot write %s", qPrintable(file.fileName()));
    }
}
