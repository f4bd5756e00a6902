// The call log (sorted, printed), the appointment book at its size limit and
// the help window over a large help file.
#include <QCoreApplication>
#include <QFile>
#include <QListWidget>
#include <memory>

#include "appointments/appointmentbook.h"
#include "base/appcontext.h"
#include "base/messagecontrol.h"
#include "bench.h"
#include "datasets.h"
#include "dialer/loglines.h"
#include "dialer/logutils.h"
#include "extras/helpviewer.h"
#include "extras/helpwindow.h"
#include "fakeclock.h"
#include "memoryclipboard.h"
#include "platform/qtprinter.h"
#include "recordinglauncher.h"
#include "scriptedprompter.h"

namespace {

// Answers every message at once with a default result, so no timed run waits for a person.
struct MessageWindow : MessageView {
    MessageResult Show(const QString&, bool) override { return {}; }
};

// An unreadable file gives empty bytes, the same as an empty one.
QByteArray Bytes(const QString& name) {
    QFile f(name);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The dialer's log commands over a data directory holding log 2.
struct Logs {
    // Members are built in this order and destroyed in reverse: ctx takes prompter and clock,
    // messages takes ctx.ini and window, and utils takes ctx, launcher, messages and printer, so
    // each must stay below what it uses.
    WorkDir work;
    ScriptedPrompter prompter;
    FakeClock clock;
    AppContext ctx{prompter, clock};
    MessageWindow window;
    MessageControl messages{ctx.ini, prompter, window};
    RecordingLauncher launcher;
    QtPrinter printer{ctx.ini};
    LogUtils utils{ctx, launcher, messages, printer};
    explicit Logs(int calls) {
        work.Place(DataSets::Get().LogFile(calls), LogFileNameOf(2));
        // The PDF name is fixed here because the print row checks for print.pdf and removes it.
        ctx.ini.Write(QtPrinter::kSection, QtPrinter::kPdfKey, QStringLiteral("print.pdf"));
    }
};

Row NewRow(const std::string& operation, const std::string& size, const QString& dir,
           double inputBytes) {
    Row row;
    row.operation = operation;
    row.size = size;
    row.dir = dir;
    row.inputBytes = inputBytes;
    row.op.name = operation;
    return row;
}

// The floor of an operation that reads `inputs` and writes what `outputs`
// held after its first run.
void RewriteFloor(Row& row, const QStringList& inputs, const QStringList& outputs, Sync sync) {
    // The floor and learn share this buffer. It is empty until learn fills it after the warm-up,
    // so the floor must not be timed before that.
    auto written = std::make_shared<QByteArray>();
    row.floor = {FloorName(sync),
                 {},
                 [inputs, written, sync](Measure&) {
                     return ReadFloor(inputs) && WriteFloor(*written, sync);
                 },
                 RemoveFloorFiles};
    // dir is copied because the row is moved into rows afterwards. Outputs are joined: a page file
    // of 30,000 bytes and a PDF of 50,000 make the floor write a single file of 80,000.
    row.learn = [written, outputs, dir = row.dir] {
        written->clear();
        for (const QString& o : outputs) *written += Bytes(dir + QStringLiteral("/") + o);
    };
}

// Nothing is written, so there is nothing to learn or remove.
void ReadFloorOf(Row& row, const QStringList& files) {
    row.floor = {"read", {}, [files](Measure&) { return ReadFloor(files); }, {}};
}

void AddLogRows(Rows& rows, long calls) {
    const QString logFile = DataSets::Get().LogFile(static_cast<int>(calls));
    const double logBytes = static_cast<double>(QFile(logFile).size());
    const std::string size = std::to_string(calls);
    {  // "Sort Logs by Name" on: the sorted copy the viewer is given.
        // The row's functions hold the Logs, so its work directory and settings live as long as
        // they do. The print row has its own, which the setting below does not reach.
        auto l = std::make_shared<Logs>(static_cast<int>(calls));
        l->ctx.settings.SortLogsByName = true;
        Row row = NewRow("SortLogByName", size, l->work.Path(), logBytes);
        row.op.run = [l](Measure&) {
            // path goes in as log 2 and must come back as the sorted file; a true result with the
            // old path counts as a failure.
            QString path = LogFileNameOf(2);
            return l->utils.SortLogByName(path) && path == LogUtils::kSortedFile;
        };
        row.op.after = [] { QFile::remove(LogUtils::kSortedFile); };
        RewriteFloor(row, {logFile}, {LogUtils::kSortedFile}, Sync::Directory);
        row.commands.push_back(CommandStep("LC_ALL=C sort -f", [logFile] {
            return QStringList{QStringLiteral("env"),
                               QStringLiteral("LC_ALL=C"),
                               QStringLiteral("sort"),
                               QStringLiteral("-f"),
                               QStringLiteral("-o"),
                               QStringLiteral("{out}"),
                               logFile};
        }));
        rows.push_back(std::move(row));
    }
    {  // "&Print" of a log: its page file written, read back and printed.
        auto l = std::make_shared<Logs>(static_cast<int>(calls));
        Row row = NewRow("PrintLog to PDF", size, l->work.Path(), logBytes);
        // What earlier runs left in the prompter is cleared, untimed, so it does not pile up over
        // the rounds.
        row.op.before = [l] {
            l->prompter.replies.clear();
            l->prompter.shown.clear();
        };
        row.op.run = [l](Measure&) {
            // Success is judged by a PDF that is not empty, which tells something only because
            // after() removes the last one.
            l->utils.PrintLog(2);
            return QFile(QStringLiteral("print.pdf")).size() > 0;
        };
        row.op.after = [] {
            QFile::remove(QStringLiteral("print.pdf"));
            QFile::remove(LogUtils::kPageFile);
        };
        RewriteFloor(row, {logFile}, {LogUtils::kPageFile, QStringLiteral("print.pdf")},
                     Sync::Directory);
        row.commands.push_back(CommandStep("cp", [logFile] {
            return QStringList{QStringLiteral("cp"), logFile, QStringLiteral("{out}")};
        }));
        rows.push_back(std::move(row));
    }
}

struct Appointments {
    WorkDir work;
    ScriptedPrompter prompter;
    MemoryClipboard clipboard;
    AppointmentBook book;
    std::vector<int> days;
    // NextDay steps 97 places and wraps round. With 1,000 days it takes places 97, 194 and so on
    // to 970, then 67; as 97 is prime, no place repeats until all have been used, unless the count
    // is a multiple of 97. days must not be empty.
    size_t next = 0;
    Appointments() {
        work.Place(DataSets::Get().ApptFile(), AppointmentBook::FileNameOf(1));
        book.OpenApptBook(1, 46000, prompter);
        days = book.EntryDays();
    }
    // Days spread over the book, as the calendar is clicked.
    int NextDay() { return days[(next += 97) % days.size()]; }
};

void AddAppointmentRows(Rows& rows) {
    const QString apptFile = DataSets::Get().ApptFile();
    const double bytes = static_cast<double>(QFile(apptFile).size());
    // Without the cast to long, to_string would print decimals.
    const std::string size = std::to_string(static_cast<long>(bytes)) + " B";
    // One open book serves all three rows, so they also share the position NextDay has reached.
    auto a = std::make_shared<Appointments>();
    const QString needle = QString::fromLatin1(DataSets::kApptNeedle);
    Row split = NewRow("SplitAtDay", size, a->work.Path(), bytes);
    split.op.run = [a](Measure&) { return a->book.SplitAtDay(a->NextDay(), a->prompter); };
    Row store = NewRow("StoreDay", size, a->work.Path(), bytes);
    store.op.before = [a] { a->book.SetBoxText(a->book.BoxText()); };
    store.op.run = [a](Measure&) {
        return a->book.StoreDay(a->NextDay(), a->prompter, a->clipboard);
    };
    Row find = NewRow("FindText", size, a->work.Path(), bytes);
    find.op.run = [a, needle](Measure&) { return a->book.FindText(needle, 0).has_value(); };
    for (Row* row : {&split, &store, &find}) {
        ReadFloorOf(*row, {apptFile});
        // Too small for a page of growth to mean anything.
        row->memory = false;
        // The rows are moved out here, so split, store and find must not be used after the loop.
        rows.push_back(std::move(*row));
    }
}

// The help window opened on the file: read, split into topics, listed, shown.
void AddHelpRow(Rows& rows) {
    const QString helpFile = DataSets::Get().HelpFile();
    struct Help {
        WorkDir work;
        ScriptedPrompter prompter;
        FakeClock clock;
        AppContext ctx{prompter, clock};
        MessageWindow window;
        MessageControl messages{ctx.ini, prompter, window};
        RecordingLauncher launcher;
    };
    auto h = std::make_shared<Help>();
    Row row = NewRow("Help window topic list", "2000 topics", h->work.Path(),
                     static_cast<double>(QFile(helpFile).size()));
    // Viewer and window are made anew each run and destroyed before it returns, so their teardown
    // is timed too.
    row.op.run = [h, helpFile](Measure&) {
        HelpViewer viewer(h->prompter, h->messages, h->launcher);
        if (!viewer.Load(helpFile, QStringLiteral("Vokari Help System"))) return false;
        HelpWindow window(viewer);
        window.show();
        QCoreApplication::processEvents();
        // The count must match the topics in the help file; a list cut short fails the run.
        return window.topicList()->count() == 2000;
    };
    ReadFloorOf(row, {helpFile});
    row.commands.push_back(CommandStep("grep -c", [helpFile] {
        return QStringList{QStringLiteral("grep"), QStringLiteral("-c"), QStringLiteral(".TOPIC:"),
                           helpFile};
    }));
    rows.push_back(std::move(row));
}

}  // namespace

// Without allSizes only the last entry of kLogSizes is used.
void AddTextRows(Rows& rows, const Options& options) {
    for (long calls : kLogSizes)
        if (options.allSizes || calls == kLogSizes.back()) AddLogRows(rows, calls);
    AddAppointmentRows(rows);
    AddHelpRow(rows);
}
