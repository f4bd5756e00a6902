/*
 * Reads and writes job codes as fixed-size records, with one pair of functions converting between
 * bytes and JobCodeRecord. JobCodeFile keeps a QFile open between Open and Close and writes single
 * records in place, syncing each one. ReplaceJobCodes works on the whole file by name, without a
 * JobCodeFile, so an open one is to be closed first and opened again to see the new contents.
 * Record numbers are 1-based throughout.
 */
#include "books/jobcodefile.h"

#include <unistd.h>

#include <QFile>
#include <QtEndian>
#include <algorithm>

#include "base/bookfiles.h"
#include "platform/codec.h"
#include "platform/files.h"

namespace {

constexpr int kCodeAt = 0;
constexpr int kRecNoAt = kCodeAt + JobCodeRecord::kCodeWidth;
static_assert(kRecNoAt + 2 == JobCodeRecord::kSize, "the fields fill the record exactly");

void SetError(QString* error, const QString& text) {
    if (error) *error = text;
}

// The cast comes before the product, so it is done in 64 bits. Record 3 starts at (3 - 1) * 14 =
// 28; r must be at least 1.
qint64 RecordOffset(int r) {
    return static_cast<qint64>(r - 1) * JobCodeRecord::kSize;
}

}  // namespace

JobCodeRecord JobCodeRecord::FromBytes(QByteArrayView bytes) {
    const qsizetype size = std::min<qsizetype>(bytes.size(), kSize);
    // Past the end this gives 0, so RecNo needs no length check of its own: bytes 2C 01 make 300,
    // and with the 01 cut off 44.
    auto byteAt = [&](qsizetype at) { return at < size ? static_cast<quint8>(bytes[at]) : 0; };

    JobCodeRecord r;
    const qsizetype have = std::clamp<qsizetype>(size - kCodeAt, 0, kCodeWidth);
    r.Code = have > 0 ? Ansi::Decode(bytes.sliced(kCodeAt, have)) : QString();
    if (have < kCodeWidth) r.Code.append(QString(kCodeWidth - have, u' '));
    r.RecNo = static_cast<qint16>(byteAt(kRecNoAt) | byteAt(kRecNoAt + 1) << 8);
    return r;
}

QByteArray JobCodeRecord::ToBytes() const {
    // Starting from blanks pads a short code without further work; RecNo then overwrites the last
    // two.
    QByteArray out(kSize, ' ');
    const QByteArray code = Ansi::Encode(Code);
    std::copy_n(code.constData(), std::min<qsizetype>(code.size(), kCodeWidth),
                out.data() + kCodeAt);
    qToLittleEndian<qint16>(RecNo, out.data() + kRecNoAt);
    return out;
}

qint64 JobCodeCountForLength(qint64 length) {
    if (length <= 0) return 0;
    // Adding half a record before the division does the rounding: 35 bytes give 42 / 14 = 3
    // records, 34 bytes give 41 / 14 = 2.
    return (length + JobCodeRecord::kSize / 2) / JobCodeRecord::kSize;
}

JobCodeFile::JobCodeFile() = default;
JobCodeFile::~JobCodeFile() = default;

bool JobCodeFile::Open(QString* error) {
    Close();
    const QString name = ResolveFile(QString::fromLatin1(kJobCodeFile));
    auto file = std::make_unique<QFile>();
    // Unbuffered: a write is on disk before the next code is typed.
    if (!OpenDataFile(*file, name, QIODevice::ReadWrite | QIODevice::Unbuffered, error))
        return false;
    // The members are set only after the file has opened; since Close ran first, a failed Open
    // leaves the object closed with a count of 0.
    name_ = name;
    count_ = JobCodeCountForLength(file->size());
    file_ = std::move(file);
    return true;
}

void JobCodeFile::Close() {
    if (file_) file_->close();
    file_.reset();
    count_ = 0;
}

QString JobCodeFile::fileName() const {
    return file_ ? name_ : QString::fromLatin1(kJobCodeFile);
}

bool JobCodeFile::Read(int r, JobCodeRecord& record, QString* error) {
    if (!file_) {
        SetError(error, QStringLiteral("the file is not open"));
        return false;
    }
    if (r < 1 || !file_->seek(RecordOffset(r))) {
        SetError(error,
                 r < 1 ? QStringLiteral("there is no record %1").arg(r) : file_->errorString());
        return false;
    }
    char bytes[JobCodeRecord::kSize];
    // A short read is no failure: FromBytes fills in what is missing, and a read at the end of the
    // file gives a blank code with number 0.
    const qint64 got = file_->read(bytes, JobCodeRecord::kSize);
    if (got < 0) {
        SetError(error, file_->errorString());
        return false;
    }
    record = JobCodeRecord::FromBytes(QByteArrayView(bytes, got));
    return true;
}

bool JobCodeFile::ReadAll(std::vector<JobCodeRecord>& records, QString* error) {
    records.clear();
    if (!file_ || !file_->seek(0)) {
        SetError(error, file_ ? file_->errorString() : QStringLiteral("the file is not open"));
        return false;
    }
    const QByteArray bytes = file_->readAll();
    if (file_->error() != QFileDevice::NoError) {
        SetError(error, file_->errorString());
        return false;
    }
    const QByteArrayView view(bytes);
    records.reserve(static_cast<size_t>(count_));
    // The rounded count decides, not the bytes read: with 34 bytes the 6 after record 2 are passed
    // over, with 35 the last 7 become record 3.
    for (qint64 r = 0; r < count_; ++r) {
        const qsizetype at = static_cast<qsizetype>(r) * JobCodeRecord::kSize;
        const qsizetype have = std::clamp<qsizetype>(view.size() - at, 0, JobCodeRecord::kSize);
        records.push_back(JobCodeRecord::FromBytes(view.sliced(std::min(at, view.size()), have)));
    }
    return true;
}

bool JobCodeFile::Write(int r, const JobCodeRecord& record, QString* error) {
    if (!file_) {
        SetError(error, QStringLiteral("the file is not open"));
        return false;
    }
    if (r < 1 || r > kMaxJobCodes) {
        SetError(error, QStringLiteral("record %1 is outside the file, which holds records 1 to %2")
                            .arg(r)
                            .arg(kMaxJobCodes));
        return false;
    }
    // count_ is left as it was, so a caller adding several records keeps its own next number, as
    // JobCodeEntry does.
    if (!file_->seek(RecordOffset(r)) || file_->write(record.ToBytes()) != JobCodeRecord::kSize ||
        !file_->flush()) {
        SetError(error, file_->errorString());
        return false;
    }
    return SyncFile(*file_, error);
}

bool ReplaceJobCodes(const std::vector<JobCodeRecord>& records, QString* failedFile,
                     QString* error) {
    const QString codesName = QString::fromLatin1(kJobCodeFile);
    const QString workName = QString::fromLatin1(kWorkFile);
    auto fail = [&](const QString& name, const QString& reason) {
        if (failedFile) *failedFile = name;
        SetError(error, reason);
        return false;
    };
    QString reason;
    if (!RemoveFile(workName, &reason)) return fail(workName, reason);
    if (records.empty()) {
        if (!RemoveFile(codesName, &reason)) return fail(codesName, reason);
        return true;
    }

    QByteArray bytes;
    bytes.reserve(static_cast<qsizetype>(records.size()) * JobCodeRecord::kSize);
    // The loop renumbers copies, so the caller's records keep their numbers. The 16-bit counter
    // relies on the list having at most kMaxJobCodes entries.
    qint16 k = 1;
    for (JobCodeRecord record : records) {
        record.RecNo = k++;
        bytes += record.ToBytes();
    }
    QFile work;
    if (!OpenDataFile(work, workName,
                      QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Unbuffered, &reason))
        return fail(workName, reason);
    bool written = WriteAll(work, bytes);
    // The reason is fetched before close(), which resets a QIODevice's error string.
    if (!written)
        reason = work.errorString();
    else
        written = SyncFile(work, &reason);
    work.close();
    if (!written) {
        RemoveFile(workName);
        return fail(workName, reason);
    }
    if (!ReplaceFile(workName, codesName, &reason)) {
        RemoveFile(workName);
        return fail(codesName, reason);
    }
    return true;
}
