#pragma once
// The book files: "VokaLst1.dat".."VokaLst5.dat", plain sequences of 744-byte
// records without a header; record r starts at (r - 1) * 744. In book 1 the
// first two records are the settings records and names start at record 3.
// Failures are reported to the user where they happen and the call answers
// false.
#include <memory>
#include <optional>
#include <QFile>
#include <QString>

#include "books/bookrecord.h"

struct AppContext;

// A book file is an int16-counted sequence: it holds at most this many records.
inline constexpr int kMaxRecords = 32767;

QString BookFileNameOf(int book);           // "VokaLst2.dat"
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
    bool Write(int r, const BookRecord& record);

    // The slot for a new entry of the open book; nothing (after telling the
    // user) when the book already holds kMaxRecords records.
    std::optional<int> AppendSlot(int book);

    // Rebuilds the book without the records marked RecNo = -1. `n` is the name
    // count the caller listed. The book file is replaced in one atomic rename.
    bool CompactBook(int book, int n);

    void RefreshBookCommands();
    void EnableBookCommands(int book);

private:
    void ReportFailure(const QString& what, const QString& fileName, const QString& reason);

    AppContext& ctx_;
};
