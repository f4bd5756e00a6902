/*
 * Lets the user list, choose, add and delete job codes, with the file open only while one of these
 * runs. ChooseJobCode is the common step: it loads the codes, shows them in the borrowed Select
 * Name list and leaves the result in current_, while typed codes reach current_ through the
 * reference held by JobCodeEntry. Deletions change codes_ in memory and reach the disk in one
 * replacement at the end. Callers of ChooseJobCode hold a LentSelectName around it and close the
 * file afterwards, since it returns with the file open after a choice or a cancel.
 */
#include "books/jobcodes.h"

#include "base/appcontext.h"
#include "base/constants.h"
#include "books/nameselection.h"
#include "platform/codec.h"
#include "platform/files.h"

namespace {

QString CodeFileName() {
    return QString::fromLatin1(kJobCodeFile);
}

QString BlankCode() {
    return QString(JobCodeRecord::kCodeWidth, u' ');
}

QString FullMessage() {
    return QStringLiteral("The Job Code file is full: it holds at most %1 codes.")
        .arg(kMaxJobCodes);
}

// The Select Name list belongs to the address books (Prev/Next walk it); the
// job codes borrow the window and give the book's list back as it was.
class LentSelectName {
public:
    // The list is copied here and put back by the destructor, so an early return inside the
    // borrowing scope restores it too.
    explicit LentSelectName(NameSelection& names) : names_(names), saved_(names.selectName()) {}
    ~LentSelectName() { names_.selectName() = saved_; }
    LentSelectName(const LentSelectName&) = delete;
    LentSelectName& operator=(const LentSelectName&) = delete;

private:
    NameSelection& names_;
    SelectNameModel saved_;
};

}  // namespace

JobCodeEntry::JobCodeEntry(Prompter& prompter, JobCodeFile& file, JobCodeRecord& current,
                           int firstRecNo)
    : prompter_(prompter), file_(file), current_(current), next_(firstRecNo) {}

// Nothing changes in current_, next_ or stored_ until the record is written, so after false the
// user can correct the text and try the same record number again.
bool JobCodeEntry::Store(const QString& text) {
    // A code of blanks alone could never be chosen from the list.
    const QString code = text.trimmed().left(JobCodeRecord::kCodeWidth);
    if (code.isEmpty()) {
        prompter_.Inform(QStringLiteral("No Job Code entered"));
        return false;
    }
    if (next_ > kMaxJobCodes) {
        prompter_.Refuse(FullMessage());
        return false;
    }
    JobCodeRecord record;
    record.Code = code.leftJustified(JobCodeRecord::kCodeWidth, u' ');
    // The check above keeps next_ at 32767 or less, so the cast loses nothing. More can leave
    // next_ at 32768, which the int holds and the next Store refuses.
    record.RecNo = static_cast<qint16>(next_);
    QString error;
    if (!file_.Write(next_, record, &error)) {
        prompter_.Refuse(QStringLiteral("Unable to write %1: %2").arg(file_.fileName(), error));
        return false;
    }
    current_ = record;
    ++stored_;
    // The check for lost characters only reports: the code is already stored by then, so the
    // answer stays true.
    LostCharacters lost;
    lost.Check(QStringLiteral("Job Code"), code);
    lost.Report(prompter_);
    return true;
}

bool JobCodeEntry::More(const QString& text) {
    if (!Store(text)) return false;
    ++next_;
    return true;
}

bool JobCodeEntry::Done(const QString& text) {
    if (!Store(text)) return false;
    file_.Close();
    return true;
}

// Codes stored earlier with More stay in the file, and current_ still holds the last of them.
void JobCodeEntry::Cancel() {
    file_.Close();
}

JobCodes::JobCodes(AppContext& ctx, NameSelection& names, JobCodeDataView& dataView)
    : ctx_(ctx), names_(names), dataView_(dataView) {}

void JobCodes::Report(const QString& what, const QString& fileName, const QString& reason) {
    ctx_.prompter.Refuse(QStringLiteral("Unable to %1 %2: %3").arg(what, fileName, reason));
}

bool JobCodes::OpenJobFile() {
    QString error;
    if (!file_.Open(&error)) {
        Report(QStringLiteral("open"), CodeFileName(), error);
        return false;
    }
    if (file_.count() > kMaxJobCodes) {
        const qint64 count = file_.count();
        // The name is fetched before Close, since fileName() falls back to the plain constant once
        // the file is closed.
        const QString name = file_.fileName();
        file_.Close();
        ctx_.prompter.Refuse(QStringLiteral("The Job Code file %1 cannot be used: it holds %2 "
                                            "records, and its record numbers go up to %3 only.")
                                 .arg(name)
                                 .arg(count)
                                 .arg(kMaxJobCodes));
        return false;
    }
    return true;
}

void JobCodes::CloseJobFile() {
    file_.Close();
}

JobCodes::Choice JobCodes::ChooseJobCode(const QString& title, int deletedSoFar) {
    // A blank code means nothing chosen. ChooseForCall looks at this field and not at the returned
    // Choice, because a code added through New or Yes comes back as Choice::None.
    current_.Code = BlankCode();
    // Later rounds of a deletion list codes_ as it stands in memory; reading the file again would
    // bring the deleted codes back.
    if (deletedSoFar == 0) {
        codes_.clear();
        if (!OpenJobFile()) return Choice::None;
        QString error;
        if (!file_.ReadAll(codes_, &error)) {
            Report(QStringLiteral("read"), file_.fileName(), error);
            CloseJobFile();
            return Choice::None;
        }
    }

    if (codes_.empty()) {
        const Prompter::Answer answer =
            ctx_.prompter.Ask(QStringLiteral("There are no records in the Job Code file.") + kCr +
                                  kCr + QStringLiteral("Select 'Yes' to create it."),
                              Prompter::Buttons::YesNo, Prompter::Icon::Question);
        // AddJobCodes opens the file itself and RemoveFile deletes it, so it is closed before
        // either.
        CloseJobFile();
        if (answer == Prompter::Answer::Yes) {
            AddJobCodes();
            return Choice::None;
        }
        // Opening made the file; an empty one is not kept.
        QString error;
        if (!RemoveFile(CodeFileName(), &error))
            Report(QStringLiteral("delete"), CodeFileName(), error);
        return Choice::None;
    }

    SelectNameModel& list = names_.selectName();
    QStringList texts;
    texts.reserve(static_cast<qsizetype>(codes_.size()));
    for (const JobCodeRecord& code : codes_) texts << code.Code.trimmed();
    list.Load(texts, title, 0);
    list.newEnabled = true;
    // The title picks the mode: "Delete" and "View" switch New off, and "Job Codes", which holds
    // neither word, leaves it on.
    if (title.contains(QLatin1String("Delete"))) {
        list.okCaption = QStringLiteral("Delete");
        list.newEnabled = false;
    } else if (title.contains(QLatin1String("View"))) {
        list.browseOnly = true;
        list.newEnabled = false;
    }
    names_.RunSelectName();

    if (list.result() == SelectNameModel::Result::New) {
        CloseJobFile();
        AddJobCodes();
        return Choice::None;
    }
    const QString chosen = list.result() == SelectNameModel::Result::Chosen
                               ? list.CurrentText().left(JobCodeRecord::kCodeWidth)
                               : QString();
    if (chosen.isEmpty()) return Choice::None;
    // Equal codes: the first in file order is the one meant.
    for (size_t i = 0; i < codes_.size(); ++i) {
        if (codes_[i].Code.trimmed().left(JobCodeRecord::kCodeWidth) == chosen) {
            current_ = codes_[i];
            chosenIndex_ = i;
            return Choice::Chosen;
        }
    }
    return Choice::None;
}

void JobCodes::AddJobCodes() {
    current_ = JobCodeRecord();
    if (!OpenJobFile()) return;
    const int count = static_cast<int>(file_.count());
    int next = 1;
    if (count > 0) {
        // A last record numbered 0 holds no code and is taken again.
        JobCodeRecord last;
        QString error;
        if (!file_.Read(count, last, &error)) {
            Report(QStringLiteral("read"), file_.fileName(), error);
            CloseJobFile();
            return;
        }
        // With 5 records, a last one numbered 0 makes next 5 and is overwritten; otherwise next is
        // 6.
        next = last.RecNo != 0 ? count + 1 : count;
    }
    if (next > kMaxJobCodes) {
        CloseJobFile();
        ctx_.prompter.Refuse(FullMessage());
        return;
    }
    current_.RecNo = static_cast<qint16>(next);
    JobCodeEntry entry(ctx_.prompter, file_, current_, next);
    dataView_.Run(entry);
    CloseJobFile();
}

void JobCodes::DeleteJobCodes() {
    LentSelectName lent(names_);
    int deleted = 0;
    // Cancel ends the loop but does not undo the deletions already made; they are written below.
    while (ChooseJobCode(QStringLiteral("Delete Job Codes"), deleted) == Choice::Chosen) {
        // The later codes move down one place; the file itself is rewritten
        // only once, at the end, so it is never left half shifted.
        codes_.erase(codes_.begin() + static_cast<std::ptrdiff_t>(chosenIndex_));
        // Erasing index 1 of four codes leaves the former numbers 3 and 4 at indexes 1 and 2,
        // where they become 2 and 3.
        for (size_t i = chosenIndex_; i < codes_.size(); ++i)
            codes_[i].RecNo = static_cast<qint16>(i + 1);
        ++deleted;
        // An empty list would make ChooseJobCode offer to create the file.
        if (codes_.empty()) break;
    }
    // Closed first, because ReplaceJobCodes renames over the file or deletes it.
    CloseJobFile();
    if (deleted == 0) return;
    BusyCursor busy(ctx_.prompter);
    QString failedFile;
    QString error;
    if (!ReplaceJobCodes(codes_, &failedFile, &error)) {
        ctx_.prompter.Refuse(QStringLiteral("Unable to write %1: %2").arg(failedFile, error) + kCr +
                             QStringLiteral("No Job Code was deleted."));
    }
}

void JobCodes::ViewJobCodes() {
    LentSelectName lent(names_);
    ChooseJobCode(QStringLiteral("View Job Codes"), 0);
    CloseJobFile();
}

std::optional<QString> JobCodes::ChooseForCall() {
    {
        LentSelectName lent(names_);
        ChooseJobCode(QStringLiteral("Job Codes"), 0);
        CloseJobFile();
    }
    if (current_.Code.trimmed().isEmpty()) return std::nullopt;
    return current_.Code.leftJustified(JobCodeRecord::kCodeWidth, u' ')
        .left(JobCodeRecord::kCodeWidth);
}
