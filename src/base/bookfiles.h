#pragma once
// The book files: "VokaLst1.dat".."VokaLst5.dat", plain sequences of 744-byte
// records without a header; record r starts at (r - 1) * 744. In book 1 the
// first two records are the settings records and names start at record 3.
// Failures are reported to the user where they happen and the call answers
// false.
#include <QFile>
#include <QString>
#include <algorithm>
#include <memory>
#include <optional>

#include "base/bookrecord.h"

struct AppContext;

// A book file is an int16-counted sequence: it holds at most this many records.
inline constexpr int kMaxRecords = 32767;

QString BookFileNameOf(int book);  // "VokaLst2.dat"
inline constexpr char kWorkFile[] = "Voka.Tmp";

// File length / 744 rounded to the nearest whole number (a partial last record
// counts when at least half of it is there), capped at kMaxRecords.
int RecordCountForLength(qint64 length);

// Reads record r (1-based) of an open book file; bytes past the end read as
// blanks and zeros. False (with the reason) on a read error.
bool ReadRecord(QFile& file, int r, BookRecord& record, QString* error = nullptr);
// The stored bytes of record r (fewer for a partial last record).
bool ReadRecordBytes(QFile& file, int r, QByteArray& bytes, QString* error = nullptr);
// Writes record r; r = count + 1 extends the file. Refuses r > kMaxRecords.
bool WriteRecord(QFile& file, int r, const BookRecord& record, QString* error = nullptr);

// Writes whole records (a multiple of 744 bytes) from record r on. Refuses
// records past kMaxRecords.
bool WriteRecordBytes(QFile& file, int r, QByteArrayView records, QString* error = nullptr);
// Reads `count` records from record r on into `block` (fewer bytes at the end
// of the file). False (with the reason) on a read error.
bool ReadRecordBlock(QFile& file, int r, int count, QByteArray& block, QString* error = nullptr);

// Walks records first..last of a book file a block at a time: visit(r, bytes)
// gets each record's 744 stored bytes (a short or missing record padded) and
// answers false to stop. False on a read error.
template <typename Visit>
bool WalkRecords(QFile& file, int first, int last, Visit visit, QString* error = nullptr) {
    constexpr int kBlockRecords = 512;  // 372 KB: stays in the cache while it is used
    QByteArray block;
    for (int r = first; r <= last; r += kBlockRecords) {
        const int count = std::min(kBlockRecords, last - r + 1);
        if (!ReadRecordBlock(file, r, count, block, error)) return false;
        for (int i = 0; i < count; ++i) {
            const qsizetype at = qsizetype(i) * BookRecord::kSize;
            bool more = true;
            if (at + BookRecord::kSize <= block.size()) {
                more = visit(r + i, QByteArrayView(block).sliced(at, BookRecord::kSize));
            } else {
                const QByteArray padded =
                    BookRecord::Padded(QByteArrayView(block).sliced(std::min(at, block.size())));
                more = visit(r + i, QByteArrayView(padded));
            }
            if (!more) return true;
        }
    }
    return true;
}

// A whole book file in memory for operations that visit its records out of
// file order: the file mapped read-only where it can be (no copy), or read
// into memory at once. It holds the records as ReadRecord reads them: a book
// with zero bytes in its text fields is copied and blanked there.
class BookImage {
public:
    BookImage();
    ~BookImage();
    BookImage(BookImage&&) noexcept;
    BookImage& operator=(BookImage&&) noexcept;

    bool Read(QFile& file, QString* error = nullptr);
    // Record r (1-based) as ReadRecord would read it now.
    QByteArrayView Record(int r) const;
    // Asks the processor to fetch record r ahead of its use: records taken
    // in sorted order are scattered over the file.
    void Prefetch(int r) const;
    // Keeps the image equal to the file after `record` was written at r.
    void Put(int r, QByteArrayView record);

private:
    void BlankZeroText();

    std::unique_ptr<QFile> mapped_;  // open while the mapping lives
    QByteArrayView data_;            // the mapping, or bytes_
    QByteArray bytes_;
    mutable QByteArray padded_;
};

// A second book opened beside the shared one (for transfers). The caller owns it.
struct BookFileHandle {
    std::unique_ptr<QFile> file;
    int count = 0;
};

class BookFiles {
public:
    explicit BookFiles(AppContext& ctx);

    // Closes the open book, opens `book` (creating its file), counts it and
    // enables its commands. False when the file cannot be opened.
    bool OpenBook(int book);
    void CloseBook();
    std::optional<BookFileHandle> OpenBookFile(int book);

    static int FirstNameRecord(int book) { return book == 1 ? 3 : 1; }
    int NameCount(int book) const;

    // Record I/O on the shared handle of the open book, with the failure
    // reported to the user.
    bool Read(int r, BookRecord& record);
    bool ReadBytes(int r, QByteArray& bytes);
    // An edit is on the disk before Write returns. Marks that a compaction
    // replaces at once may wait for it (Sync::Later): a book of marks
    // synced one by one would take minutes.
    enum class Sync { Now, Later };
    bool Write(int r, const BookRecord& record, Sync sync = Sync::Now);
    // Records first..last of the open book through WalkRecords, and the whole
    // open book into an image; a failure is reported.
    template <typename Visit>
    bool Walk(int first, int last, Visit visit) {
        QString error = QStringLiteral("no book is open");
        QFile* file = Handle();
        if (file && WalkRecords(*file, first, last, visit, &error)) return true;
        ReportReadFailure(error);
        return false;
    }
    bool ReadImage(BookImage& image);
    // The report of a record that could not be read: "Unable to read ...".
    void ReportReadFailure(const QString& reason);

    // The slot for a new entry of the open book; nothing (after telling the
    // user) when the book already holds kMaxRecords records.
    std::optional<int> AppendSlot(int book);

    // Rebuilds the book without the records marked RecNo = -1. `n` is the name
    // count the caller listed. The book file is replaced in one atomic rename.
    bool CompactBook(int book, int n);

    void RefreshBookCommands();
    void EnableBookCommands(int book);

private:
    QFile* Handle() const;  // of the open book; null when none is open
    void ReportFailure(const QString& what, const QString& fileName, const QString& reason);

    AppContext& ctx_;
};
