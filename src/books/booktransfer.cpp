#include "books/booktransfer.h"

#include <QHash>
#include <algorithm>

#include "base/appcontext.h"
#include "base/bookfiles.h"
#include "base/constants.h"
#include "books/nameselection.h"
#include "books/selectedentry.h"
#include "platform/files.h"

namespace {

using Answer = Prompter::Answer;
using Buttons = Prompter::Buttons;
using Icon = Prompter::Icon;

constexpr int kSavedBook = 5;
constexpr int kBlockRecords = 512;

// The trimmed name of each record `from`..`count` of a book file and the first
// record that holds it: what a scan of the target from its first record would
// find for every name, read once per transfer.
bool ReadFirstRecordOfNames(QFile& file, int from, int count, QHash<QString, int>* first,
                            QString* error) {
    first->reserve(std::max(0, count - from + 1));
    if (from > count) return true;
    if (!file.seek(static_cast<qint64>(from - 1) * BookRecord::kSize)) {
        *error = file.errorString();
        return false;
    }
    int r = from;
    while (r <= count) {
        const int want = std::min(kBlockRecords, count - r + 1);
        const QByteArray block = file.read(static_cast<qint64>(want) * BookRecord::kSize);
        if (file.error() != QFileDevice::NoError) {
            *error = file.errorString();
            return false;
        }
        if (block.isEmpty()) break;
        for (qsizetype at = 0; at < block.size() && r <= count; at += BookRecord::kSize, ++r) {
            // Read as the name lists read it; a short last record is blank padded.
            QString name;
            qint16 recNo = 0;
            BookRecord::NameAndRecNo(QByteArrayView(block).sliced(at), &name, &recNo);
            name = name.trimmed();
            if (!first->contains(name)) first->insert(name, r);
        }
        if (block.size() < static_cast<qsizetype>(want) * BookRecord::kSize) break;
    }
    return true;
}

QString DuplicateQuestion(const QString& name, int target) {
    return QStringLiteral("'") + name + QStringLiteral("'") +
           QStringLiteral(" already exists in address book") + QString::number(target) +
           QStringLiteral(".") + kCr + kCr + QStringLiteral("O.K. to overwrite?");
}

}  // namespace

BookTransfer::BookTransfer(AppContext& ctx, NameSelection& names) : ctx_(ctx), names_(names) {}

std::vector<BookTransfer::Pick> BookTransfer::SelectedPicks() const {
    const SelectNamesModel& model = names_.selectNames();
    const SortedNameList& list = model.list();
    const NameIndex& index = ctx_.book.nameIndex;
    // The list was filled from the index in the same order, so each list item
    // knows its own index entry.
    const bool aligned = index.Count() == list.Count();
    std::vector<Pick> picks;
    picks.reserve(static_cast<size_t>(model.SelectedCount()));
    for (int p = 0; p < list.Count(); ++p) {
        if (!model.IsSelected(p)) continue;
        const QString name = list.Text(p).trimmed();
        const int entry = list.SourceIndex(p) + 1;
        if (aligned && index.At(entry).name.trimmed() == name) {
            picks.push_back({name, index.At(entry).recNo});
        } else if (const std::optional<qint16> recNo = index.Find(name)) {
            picks.push_back({name, *recNo});
        }
    }
    return picks;
}

TransferResult BookTransfer::TransferSelected(int target) {
    BookFiles files(ctx_);
    const QString targetName = BookFileNameOf(target);
    const bool existed = FileExists(targetName);
    std::optional<BookFileHandle> opened = files.OpenBookFile(target);
    if (!opened) return TransferResult::Failed;
    QFile& out = *opened->file;
    const int count = opened->count;
    files.EnableBookCommands(target);

    // A failure before anything was written leaves no new file behind.
    bool wrote = false;
    auto fail = [&](const QString& message) {
        out.close();
        if (!message.isEmpty()) ctx_.prompter.Refuse(message);
        if (!existed && !wrote) {
            RemoveFile(targetName);
            files.RefreshBookCommands();
        }
        return TransferResult::Failed;
    };

    std::optional<BusyCursor> busy(std::in_place, ctx_.prompter);
    // The settings records of book 1 are no names: never offered for
    // overwriting, never overwritten.
    const int firstName = BookFiles::FirstNameRecord(target);
    QHash<QString, int> existing;
    QString error;
    if (!ReadFirstRecordOfNames(out, firstName, count, &existing, &error)) {
        busy.reset();
        return fail(QStringLiteral("Unable to read ") + targetName + QStringLiteral(": ") + error);
    }
    int slot = std::max(count + 1, firstName);

    const std::vector<Pick> picks = SelectedPicks();
    const int added = static_cast<int>(std::count_if(
        picks.begin(), picks.end(), [&](const Pick& p) { return !existing.contains(p.name); }));
    if (slot - 1 + added > kMaxRecords) {
        busy.reset();
        return fail(QStringLiteral("Book %1 has room for %2 more names, not for the %3 to be "
                                   "added: a book holds at most %4 records.")
                        .arg(target)
                        .arg(std::max(0, kMaxRecords - slot + 1))
                        .arg(added)
                        .arg(kMaxRecords));
    }

    // The source is read once; records go across as the image holds them,
    // only RecNo set. New records are written a block at a time, and always
    // before a question, so that what was processed is in the file when it
    // stops.
    BookImage source;
    if (!picks.empty() && !files.ReadImage(source)) {
        busy.reset();
        return fail(QString());
    }
    // Onto itself the source must show what has been written so far.
    const bool sameFile = ctx_.book.OpenBookNo == target;
    constexpr qsizetype kBlock = kBlockRecords * BookRecord::kSize;
    QByteArray pending;  // new records from record pendingFrom on
    int pendingFrom = slot;
    auto writePending = [&] {
        if (pending.isEmpty()) return true;
        if (!WriteRecordBytes(out, pendingFrom, pending, &error)) return false;
        pendingFrom += static_cast<int>(pending.size() / BookRecord::kSize);
        pending.clear();
        wrote = true;
        return true;
    };
    auto writeFailed = [&] {
        busy.reset();
        return fail(QStringLiteral("Unable to write ") + targetName + QStringLiteral(": ") + error);
    };

    int handled = 0;
    QByteArray record;
    for (const Pick& pick : picks) {
        if (pick.recNo < 1) {
            files.ReportReadFailure(QStringLiteral("there is no record %1").arg(pick.recNo));
            busy.reset();
            return fail(QString());
        }
        int at = 0;
        const auto found = existing.constFind(pick.name);
        if (found != existing.constEnd()) {
            if (!writePending()) return writeFailed();
            busy.reset();
            const Answer answer =
                ctx_.prompter.Ask(DuplicateQuestion(pick.name, target), Buttons::YesNoCancel,
                                  Icon::Exclamation, Answer::No);
            if (answer == Answer::Cancel) {
                // What was processed stays, and on the disk.
                SyncFile(out);
                out.close();
                if (handled > 0)
                    ctx_.prompter.Inform(QString::number(handled) +
                                         QStringLiteral(" records have already been processed.  "
                                                        "You may have to modify them."));
                return TransferResult::Cancelled;
            }
            busy.emplace(ctx_.prompter);
            if (answer != Answer::Yes) {
                ++handled;
                continue;
            }
            at = found.value();
        } else {
            at = slot++;
        }
        record = source.Record(pick.recNo).toByteArray();
        BookRecord::SetIntAt(record.data(), BookRecord::kRecNoAt, static_cast<qint16>(at));
        if (sameFile) source.Put(at, record);
        if (at >= pendingFrom) {
            pending.append(record);
            if (pending.size() >= kBlock && !writePending()) return writeFailed();
        } else {
            if (!WriteRecordBytes(out, at, record, &error)) return writeFailed();
            wrote = true;
        }
        ++handled;
    }
    if (!writePending()) return writeFailed();
    // Once for the whole transfer, after the last block: a power loss
    // afterwards loses none of it.
    if (wrote && !SyncFile(out, &error)) return writeFailed();
    busy.reset();
    out.close();
    return TransferResult::Done;
}

TransferResult BookTransfer::TransferBook(int source, int target) {
    BookFiles files(ctx_);
    SelectNamesModel& list = names_.selectNames();
    const std::optional<NameRange> range = names_.ListNamesForChoice(source);
    if (!range || range->n < 1) {
        files.CloseBook();
        list.Reset();
        // The listing took the name index from the main window's entry.
        names_.RefreshSelection();
        return TransferResult::NotRun;
    }
    if (source == kSavedBook || target == kSavedBook) {
        list.SelectAll();
    } else if (!names_.ChooseNames(
                   QStringLiteral("Copy Book %1 to Book %2").arg(source).arg(target),
                   QStringLiteral("&OK"))) {
        files.CloseBook();
        list.Reset();
        names_.RefreshSelection();
        return TransferResult::NotRun;
    }
    const TransferResult result = TransferSelected(target);
    files.CloseBook();
    list.Reset();
    if (ctx_.selection.SelectedBook == target)
        ClearSelection(ctx_);
    else
        names_.RefreshSelection();
    return result;
}
