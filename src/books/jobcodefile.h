#pragma once
// The job-code file "VokaJbCd.Dat", shared by all books: fixed 14-byte records
// without a header, record r at (r - 1) * 14. A record is a 12-character code
// and its own 1-based position as a 16-bit little-endian integer.
#include <QByteArray>
#include <QString>
#include <memory>
#include <vector>

class QFile;

inline constexpr char kJobCodeFile[] = "VokaJbCd.Dat";

struct JobCodeRecord {
    static constexpr int kCodeWidth = 12;
    static constexpr int kSize = 14;

    QString Code = QString(kCodeWidth, u' ');
    qint16 RecNo = 0;

    // Bytes missing at the end (a partial last record) read as blanks and zeros.
    static JobCodeRecord FromBytes(QByteArrayView bytes);
    // A longer code keeps its first 12 characters, a shorter one is blank padded.
    QByteArray ToBytes() const;
};

// RecNo is 16-bit, so a job-code file can hold at most this many records.
inline constexpr int kMaxJobCodes = 32767;

// File length / 14 rounded to the nearest whole number (a partial last record
// counts when at least half of it is there); not capped, so that a file too
// long for its record numbers can be recognised.
qint64 JobCodeCountForLength(qint64 length);

// The open job-code file. Failures answer false with the reason in `error`.
class JobCodeFile {
public:
    JobCodeFile();
    ~JobCodeFile();
    JobCodeFile(const JobCodeFile&) = delete;
    JobCodeFile& operator=(const JobCodeFile&) = delete;

    // Opens the file (creating it) under the spelling it has on disk and
    // counts its records.
    bool Open(QString* error);
    void Close();
    bool IsOpen() const { return file_ != nullptr; }
    // The count found at opening.
    qint64 count() const { return count_; }
    QString fileName() const;

    bool Read(int r, JobCodeRecord& record, QString* error);
    // Records 1..count() in file order.
    bool ReadAll(std::vector<JobCodeRecord>& records, QString* error);
    // Writes record r; r = count + 1 extends the file.
    bool Write(int r, const JobCodeRecord& record, QString* error);

private:
    std::unique_ptr<QFile> file_;
    QString name_;
    qint64 count_ = 0;
};

// Replaces the job-code file with `records`, renumbered from 1: they are
// written to "Voka.Tmp", made durable and renamed over the file in one step,
// so a failure keeps the old file. With no records left the file is deleted.
// `failedFile` names the file the failure concerns.
bool ReplaceJobCodes(const std::vector<JobCodeRecord>& records, QString* failedFile,
                     QString* error);
