/*
 * Decides whether an interrupted rewrite left the data files sound. Judge compares each file the
 * rewrite works on with its bytes before and after an uninterrupted run, allowing part-way states
 * only for the book of a transfer and for the call log. LeftoversAfterStartup then runs the
 * start-up clean-up and looks at the remaining files. Both describe what is wrong as text, and
 * empty text means no fault.
 */
#include "statecheck.h"

#include <QDir>
#include <optional>

#include "app/startup.h"
#include "base/appcontext.h"
#include "base/bookfiles.h"
#include "base/bookrecord.h"
#include "fakeclock.h"
#include "platform/files.h"
#include "scriptedprompter.h"

namespace {

// A missing file gives nullopt and not empty bytes, so a file that vanished is told apart from one
// cut to nothing.
std::optional<QByteArray> FileIn(const DirState& state, const QString& name) {
    const auto it = state.find(name);
    if (it == state.end()) return std::nullopt;
    return it.value();
}

QString Describe(const std::optional<QByteArray>& bytes) {
    return bytes ? QStringLiteral("%1 bytes").arg(bytes->size()) : QStringLiteral("no file");
}

// The first line of `is` unlike `other`'s, as "line <n> (<text>)".
QString FirstLineUnlike(const QByteArray& is, const QByteArray& other) {
    const QList<QByteArray> lines = is.split('\n');
    const QList<QByteArray> others = other.split('\n');
    // Lines are counted from one in the message. If every line of `is` matches, `is` can only be
    // shorter than `other`, and the difference is its end.
    for (qsizetype i = 0; i < lines.size(); ++i)
        if (i >= others.size() || lines[i] != others[i])
            return QStringLiteral("line %1 (%2)")
                .arg(i + 1)
                .arg(QString::fromLatin1(lines[i].trimmed().left(60)));
    return QStringLiteral("its end");
}

// Where a text file that is neither the old nor the new one parts from each.
QString TextMix(const QByteArray& was, const QByteArray& will, const QByteArray& is) {
    // Content with a zero byte or without any \r\n is not treated as text and adds nothing to the
    // message.
    if (is.contains('\0') || !is.contains("\r\n")) return {};
    return QStringLiteral("; unlike the old from ") + FirstLineUnlike(is, was) +
           QStringLiteral(", unlike the new from ") + FirstLineUnlike(is, will);
}

// Counts records from zero, so the messages below add one.
QByteArrayView RecordAt(const QByteArray& bytes, qsizetype r) {
    return QByteArrayView(bytes).sliced(r * BookRecord::kSize, BookRecord::kSize);
}

// The book a transfer writes into, record by record.
QString RecordsBetween(const QByteArray& before, const QByteArray& after, const QByteArray& now) {
    const qsizetype oldCount = before.size() / BookRecord::kSize;
    const qsizetype newCount = after.size() / BookRecord::kSize;
    const qsizetype count = now.size() / BookRecord::kSize;
    // A kill can stop the write of a record added at the end part way (at a
    // page boundary); that part must be the start of the record meant.
    const qsizetype tail = now.size() % BookRecord::kSize;
    // Only a record being added may be incomplete. With 10 old and 13 new records, 11 whole ones
    // and 100 bytes pass if those bytes begin the twelfth record of `after`. The count tests come
    // first and keep the slice of `after` in range.
    if (tail != 0 && (count < oldCount || count >= newCount ||
                      QByteArrayView(now).sliced(count * BookRecord::kSize) !=
                          QByteArrayView(after).sliced(count * BookRecord::kSize, tail)))
        return QStringLiteral("a record was cut short and is not the one added: %1 bytes")
            .arg(now.size());
    if (count < oldCount || count > newCount)
        return QStringLiteral("%1 records, not between %2 and %3")
            .arg(count)
            .arg(oldCount)
            .arg(newCount);
    for (qsizetype r = 0; r < count; ++r) {
        const QByteArrayView record = RecordAt(now, r);
        // Each record is judged by itself, so old and new ones may be mixed. Past the old count
        // there is no old record to compare with, and only the new one will do.
        const bool isOld = r < oldCount && record == RecordAt(before, r);
        if (!isOld && record != RecordAt(after, r))
            return QStringLiteral("record %1 is neither the old nor the new one").arg(r + 1);
    }
    return {};
}

}  // namespace

Verdict Judge(const RewriteSpec& spec, const DirState& before, const DirState& after,
              const DirState& now) {
    bool allOld = true;
    bool allNew = true;
    for (const QString& name : spec.files) {
        const std::optional<QByteArray> was = FileIn(before, name);
        const std::optional<QByteArray> will = FileIn(after, name);
        const std::optional<QByteArray> is = FileIn(now, name);
        // Two missing files compare equal, so a file that the rewrite creates counts as old while
        // it does not exist yet.
        const bool isOld = is == was;
        const bool isNew = is == will;
        if (!isOld && !isNew) {
            const bool recordWise = spec.op == Rewrite::Transfer && name == BookFileNameOf(2);
            // A kill inside the write of a line can leave its first part; the
            // next line appended ends it (see LogAfterNextCall).
            const bool tornLine = spec.op == Rewrite::CallLog && is && was && will &&
                                  is->startsWith(*was) && will->startsWith(*is);
            QString why = QStringLiteral("it is neither the old content nor the new one");
            if (is && was && will) {
                if (recordWise)
                    why = RecordsBetween(*was, *will, *is);
                else
                    why += TextMix(*was, *will, *is);
            }
            // An empty `why` accepts the part-way state. The file still counts as neither old nor
            // new, so the verdict becomes Between with an empty fault.
            if (tornLine) why.clear();
            if (!why.isEmpty())
                return {Outcome::Between, name + QStringLiteral(" (") + Describe(is) +
                                              QStringLiteral("; old ") + Describe(was) +
                                              QStringLiteral(", new ") + Describe(will) +
                                              QStringLiteral("): ") + why};
        }
        allOld = allOld && isOld;
        allNew = allNew && isNew;
    }
    // Old is tested first, so a rewrite that changes nothing counts as Old. Files that are each
    // whole but not all on the same side give Between, also without a fault.
    return {allOld ? Outcome::Old : allNew ? Outcome::New : Outcome::Between, QString()};
}

QString LeftoversAfterStartup(const RewriteSpec& spec, const QString& dir, const DirState& before) {
    const QString previous = QDir::currentPath();
    // The clean-up works on the current directory, so this is switched for the call and put back
    // afterwards. The inner block ends the context's life before that.
    QDir::setCurrent(dir);
    ScriptedPrompter prompter;
    FakeClock clock;
    {
        AppContext ctx(prompter, clock);
        CleanUpWorkFiles(ctx);
    }
    QDir::setCurrent(previous);
    QString fault;
    if (!prompter.shown.empty())
        fault = QStringLiteral("the start-up clean-up said: ") + prompter.Texts().join(u'|');
    const DirState now = ReadDirState(dir);
    for (auto it = now.begin(); it != now.end(); ++it) {
        const QString& name = it.key();
        // Files the rewrite works on are left to Judge.
        if (spec.files.contains(name)) continue;
        if (before.contains(name)) {
            if (it.value() != before[name])
                fault +=
                    QStringLiteral(" %1 changed, which the rewrite does not work on").arg(name);
            continue;
        }
        // The atomic writer's temporaries of a save cut short go at the start too.
        fault += QStringLiteral(" %1 survives the start-up clean-up").arg(name);
    }
    // The loop above walks the files that exist now, so one that disappeared can only be found
    // from the `before` side.
    for (const QString& name : before.keys())
        if (!spec.files.contains(name) && !now.contains(name))
            fault += QStringLiteral(" %1 is gone, which the rewrite does not work on").arg(name);
    return fault;
}
