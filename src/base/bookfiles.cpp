#include "base/bookfiles.h"

#include <unistd.h>

#include "base/appcontext.h"
#include "platform/files.h"

namespace {

// Unbuffered: every read sees what the other handle wrote, and nothing that
// was written waits in a buffer.
constexpr QIODevice::OpenMode kBookMode = QIODevice::ReadWrite | QIODevice::Unbuffered;

constexpr int kLastBook = 5;

void SetError(QString* error, const QString& text) {
    if (error) *error = text;
}

QString LogFileNameOf(int book) {
    return QStringLiteral("Vokatel%1.txt").arg(book);
}

qint64 RecordOffset(int r) {
    return static_cast<qint64>(r - 1) * BookRecord::kSize;
}

// Opens (creating) a book file under the spelling it already has on disk.
std::unique_ptr<QFile> OpenRecordFile(const QString& name, QString* error) {
    auto file = std::make_unique<QFile>();
    if (!OpenDataFile(*file, name, kBookMode, error)) return nullptr;
    return file;
}

struct Failure {
    QString what;  // "read", "write", ...
    QString fileName;
    QString reason;
};

// Writes the records 1..last of `book` that are not marked for deletion into
// a fresh work file, renumbered from 1, and makes the work file durable
// before anything replaces the book with it.
std::optional<Failure> BuildWorkFile(QFile& book, const QString& bookName, int last) {
    const QString workName = QString::fromLatin1(kWorkFile);
    QString error;
    if (!RemoveFile(workName, &error)) return Failure{QStringLiteral("delete"), workName, error};
    QFile work;
    if (!OpenDataFile(work, workName, QIODevice::WriteOnly | QIODevice::Truncate, &error))
        return Failure{QStringLiteral("create"), workName, error};

    // The records are copied as they are stored, only RecNo renumbered.
    int k = 1;
    QByteArray out;
    constexpr qsizetype kChunk = 512 * BookRecord::kSize;
    out.reserve(kChunk + BookRecord::kSize);
    std::optional<Failure> failed;
    auto writeOut = [&] {
        if (!WriteAll(work, out)) {
            failed = Failure{QStringLiteral("write"), workName, work.errorString()};
            return false;
        }
        out.clear();
        return true;
    };
    const bool read = WalkRecords(
        book, 1, last,
        [&](int, QByteArrayView record) {
            if (BookRecord::IntAt(record, BookRecord::kRecNoAt) == -1) return true;
            const qsizetype at = out.size();
            out.append(record);
            BookRecord::SetIntAt(out.data() + at, BookRecord::kRecNoAt, static_cast<qint16>(k));
            ++k;
            return out.size() < kChunk || writeOut();
        },
        &error);
    if (failed) return failed;
    if (!read) return Failure{QStringLiteral("read"), bookName, error};
    if (!out.isEmpty() && !writeOut()) return failed;
    if (!SyncFile(work, &error)) return Failure{QStringLiteral("write"), workName, error};
    work.close();
    if (work.error() != QFileDevice::NoError)
        return Failure{QStringLiteral("write"), workName, work.errorString()};
    return std::nullopt;
}

}  // namespace

QString BookFileNameOf(int book) {
    return QStringLiteral("VokaLst%1.dat").arg(book);
}

int RecordCountForLength(qint64 length) {
    if (length <= 0) return 0;
    const qint64 count = (length + BookRecord::kSize / 2) / BookRecord::kSize;
    return static_cast<int>(std::min<qint64>(count, kMaxRecords));
}

namespace {

// Reads `size` bytes from record r on; how many came (fewer at the end).
qint64 ReadFromRecord(QFile& file, int r, char* data, qint64 size, QString* error) {
    if (r < 1) {
        SetError(error, QStringLiteral("there is no record %1").arg(r));
        return -1;
    }
    if (!file.seek(RecordOffset(r))) {
        SetError(error, file.errorString());
        return -1;
    }
    const qint64 got = file.read(data, size);
    if (got < 0) SetError(error, file.errorString());
    return got;
}

}  // namespace

bool ReadRecord(QFile& file, int r, BookRecord& record, QString* error) {
    char bytes[BookRecord::kSize];
    const qint64 got = ReadFromRecord(file, r, bytes, BookRecord::kSize, error);
    if (got < 0) return false;
    record = BookRecord::FromBytes(QByteArrayView(bytes, got));
    return true;
}

bool ReadRecordBytes(QFile& file, int r, QByteArray& bytes, QString* error) {
    return ReadRecordBlock(file, r, 1, bytes, error);
}

bool ReadRecordBlock(QFile& file, int r, int count, QByteArray& block, QString* error) {
    block.resize(qsizetype(count) * BookRecord::kSize);
    const qint64 got = ReadFromRecord(file, r, block.data(), block.size(), error);
    if (got < 0) return false;
    block.truncate(got);
    return true;
}

BookImage::BookImage() = default;
BookImage::~BookImage() = default;
BookImage::BookImage(BookImage&&) noexcept = default;
BookImage& BookImage::operator=(BookImage&&) noexcept = default;

bool BookImage::Read(QFile& file, QString* error) {
    // Never more than a book can hold, whatever else the file has after it.
    const qint64 size = std::min<qint64>(file.size(), RecordOffset(kMaxRecords + 1));
    mapped_.reset();
    bytes_.clear();
    data_ = QByteArrayView();
    // A mapping of its own, read-only: it outlives the book's handle, and
    // nothing in the program shortens a book file while it is in use.
    if (size > 0) {
        // A duplicate of the book's own descriptor: the same file, whatever
        // has happened to its name since it was opened.
        auto own = std::make_unique<QFile>();
        const int fd = ::dup(file.handle());
        if (fd >= 0 && !own->open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle))
            ::close(fd);
        if (own->isOpen()) {
            if (const uchar* map = own->map(0, size)) {
                data_ = QByteArrayView(reinterpret_cast<const char*>(map), size);
                mapped_ = std::move(own);
                BlankZeroText();
                return true;
            }
        }
    }
    QByteArray bytes;
    const int records = static_cast<int>((size + BookRecord::kSize - 1) / BookRecord::kSize);
    if (!ReadRecordBlock(file, 1, records, bytes, error)) return false;
    bytes_ = std::move(bytes);
    data_ = QByteArrayView(bytes_);
    BlankZeroText();
    return true;
}

void BookImage::BlankZeroText() {
    // Books of older releases hold zero bytes in fields never written; what
    // is made from the image's bytes must show blanks there, as the decoded
    // record does. Other books stay mapped, without a copy.
    qint64 at = 0;
    auto rest = [&] { return std::min<qint64>(BookRecord::kSize, data_.size() - at); };
    while (at < data_.size() && !BookRecord::HasZeroInText(data_.sliced(at, rest())))
        at += BookRecord::kSize;
    if (at >= data_.size()) return;
    if (mapped_) {
        bytes_ = data_.toByteArray();
        mapped_.reset();
    }
    char* data = bytes_.data();
    for (; at < bytes_.size(); at += BookRecord::kSize)
        BookRecord::BlankAfterZeros(data + at,
                                    std::min<qint64>(BookRecord::kSize, bytes_.size() - at));
    data_ = QByteArrayView(bytes_);
}

QByteArrayView BookImage::Record(int r) const {
    const qint64 at = RecordOffset(r);
    if (at + BookRecord::kSize <= data_.size()) return data_.sliced(at, BookRecord::kSize);
    padded_ = BookRecord::Padded(data_.sliced(std::min<qint64>(at, data_.size())));
    return QByteArrayView(padded_);
}

void BookImage::Prefetch(int r) const {
    const qint64 at = RecordOffset(r);
    if (at < 0 || at + BookRecord::kSize > data_.size()) return;
    for (int line = 0; line < BookRecord::kSize; line += 64)
        __builtin_prefetch(data_.data() + at + line);
}

void BookImage::Put(int r, QByteArrayView record) {
    if (mapped_) {
        // Written to: from here on a copy of its own.
        bytes_ = data_.toByteArray();
        mapped_.reset();
    }
    const qint64 at = RecordOffset(r);
    const qint64 end = at + record.size();
    // A write past the end leaves a gap of zero bytes, as the file system does.
    if (end > bytes_.size()) bytes_.resize(end, '\0');
    std::copy_n(record.data(), record.size(), bytes_.data() + at);
    data_ = QByteArrayView(bytes_);
}

bool WriteRecordBytes(QFile& file, int r, QByteArrayView records, QString* error) {
    const qsizetype count = records.size() / BookRecord::kSize;
    if (r < 1 || r + count - 1 > kMaxRecords) {
        SetError(error, QStringLiteral("record %1 is outside a book, which holds records 1 to %2")
                            .arg(r < 1 ? r : r + count - 1)
                            .arg(kMaxRecords));
        return false;
    }
    if (!file.seek(RecordOffset(r))) {
        SetError(error, file.errorString());
        return false;
    }
    const qint64 before = file.size();
    if (!WriteAll(file, records) || !file.flush()) {
        SetError(error, file.errorString());
        if (file.size() > before) file.resize(before);  // no record cut short at the end
        return false;
    }
    return true;
}

bool WriteRecord(QFile& file, int r, const BookRecord& record, QString* error) {
    return WriteRecordBytes(file, r, record.ToBytes(), error);
}

BookFiles::BookFiles(AppContext& ctx) : ctx_(ctx) {}

bool BookFiles::OpenBook(int book) {
    Q_ASSERT(book >= 1 && book <= kLastBook);
    if (book < 1 || book > kLastBook) return false;
    if (ctx_.book.OpenBookNo != 0 || ctx_.book.handle) CloseBook();

    const QString name = BookFileNameOf(book);
    QString error;
    std::unique_ptr<QFile> file = OpenRecordFile(name, &error);
    if (!file) {
        ReportFailure(QStringLiteral("open"), name, error);
        return false;
    }
    ctx_.book.RecordCount[book] = static_cast<qint16>(RecordCountForLength(file->size()));
    ctx_.book.BookFileName = ResolveFile(name);
    ctx_.book.OpenBookNo = static_cast<qint16>(book);
    ctx_.book.handle = std::move(file);
    EnableBookCommands(book);
    return true;
}

void BookFiles::CloseBook() {
    if (ctx_.book.handle) ctx_.book.handle->close();
    ctx_.book.handle.reset();
    ctx_.book.OpenBookNo = 0;
}

std::optional<BookFileHandle> BookFiles::OpenBookFile(int book) {
    Q_ASSERT(book >= 1 && book <= kLastBook);
    const QString name = BookFileNameOf(book);
    QString error;
    std::unique_ptr<QFile> file = OpenRecordFile(name, &error);
    if (!file) {
        ReportFailure(QStringLiteral("open"), name, error);
        return std::nullopt;
    }
    BookFileHandle opened;
    opened.count = RecordCountForLength(file->size());
    opened.file = std::move(file);
    return opened;
}

int BookFiles::NameCount(int book) const {
    const int count = ctx_.book.RecordCount[book];
    return std::max(0, book == 1 ? count - 2 : count);
}

bool BookFiles::Read(int r, BookRecord& record) {
    QString error = QStringLiteral("no book is open");
    if (ctx_.book.handle && ReadRecord(*ctx_.book.handle, r, record, &error)) return true;
    ReportFailure(QStringLiteral("read"), ctx_.book.BookFileName, error);
    return false;
}

bool BookFiles::ReadBytes(int r, QByteArray& bytes) {
    QString error = QStringLiteral("no book is open");
    if (ctx_.book.handle && ReadRecordBytes(*ctx_.book.handle, r, bytes, &error)) return true;
    ReportFailure(QStringLiteral("read"), ctx_.book.BookFileName, error);
    return false;
}

bool BookFiles::ReadImage(BookImage& image) {
    QString error = QStringLiteral("no book is open");
    if (ctx_.book.handle && image.Read(*ctx_.book.handle, &error)) return true;
    ReportReadFailure(error);
    return false;
}

QFile* BookFiles::Handle() const {
    return ctx_.book.handle.get();
}

void BookFiles::ReportReadFailure(const QString& reason) {
    ReportFailure(QStringLiteral("read"), ctx_.book.BookFileName, reason);
}

bool BookFiles::Write(int r, const BookRecord& record, Sync sync) {
    QString error = QStringLiteral("no book is open");
    // Each edit reaches the disk before it counts as done: a power loss must
    // not tear a record.
    if (ctx_.book.handle && WriteRecord(*ctx_.book.handle, r, record, &error) &&
        (sync == Sync::Later || SyncFile(*ctx_.book.handle, &error)))
        return true;
    ReportFailure(QStringLiteral("write"), ctx_.book.BookFileName, error);
    return false;
}

std::optional<int> BookFiles::AppendSlot(int book) {
    if (ctx_.book.OpenBookNo != book && !OpenBook(book)) return std::nullopt;
    const int count = ctx_.book.RecordCount[book];
    int slot = 1;
    if (count > 0) {
        // A last record with RecNo 0 holds no entry and is taken again.
        BookRecord last;
        if (!Read(count, last)) return std::nullopt;
        slot = last.RecNo != 0 ? count + 1 : count;
    }
    if (slot > kMaxRecords) {
        ctx_.prompter.Refuse(QStringLiteral("Book %1 is full: a book holds at most %2 records.")
                                 .arg(book)
                                 .arg(kMaxRecords));
        return std::nullopt;
    }
    return slot;
}

bool BookFiles::CompactBook(int book, int n) {
    BusyCursor busy(ctx_.prompter);
    if (ctx_.book.OpenBookNo != book && !OpenBook(book)) return false;
    const QString bookName = ctx_.book.BookFileName;
    const QString workName = QString::fromLatin1(kWorkFile);

    // Never past the end of the file: a stale count must not add blank records.
    const int last =
        std::min(n + FirstNameRecord(book) - 1, RecordCountForLength(ctx_.book.handle->size()));
    if (const std::optional<Failure> failed = BuildWorkFile(*ctx_.book.handle, bookName, last)) {
        RemoveFile(workName);
        ReportFailure(failed->what, failed->fileName, failed->reason);
        return false;
    }

    // The book is replaced in one rename: a crash leaves the old book or the
    // new one, never neither.
    CloseBook();
    QString error;
    if (!ReplaceFile(workName, bookName, &error)) {
        RemoveFile(workName);
        ReportFailure(QStringLiteral("replace"), bookName, error);
        return false;
    }

    // Record numbers have moved, so the envelope return address no longer
    // points at its entry.
    if (ctx_.settings.ReturnAddrBook == book) {
        ctx_.settings.ReturnAddrRecord = 0;
        if (OpenBook(1)) {
            BookRecord modem;
            if (ctx_.book.RecordCount[1] >= 1 && Read(1, modem)) {
                modem.Spare5 = 0;
                Write(1, modem);
            }
            CloseBook();
        }
    }

    if (book != 1 && OpenBook(book)) {
        const int count = ctx_.book.RecordCount[book];
        CloseBook();
        if (count == 0) {
            if (!RemoveFile(BookFileNameOf(book), &error))
                ReportFailure(QStringLiteral("delete"), BookFileNameOf(book), error);
            RefreshBookCommands();
        }
    }
    return true;
}

void BookFiles::RefreshBookCommands() {
    CommandState& commands = ctx_.commands;
    for (int i = 1; i <= 4; ++i) {
        if (!FileExists(BookFileNameOf(i))) {
            for (BookCommand c : CommandState::kBookFileCommands) commands.SetEnabled(c, i, false);
        }
        if (!FileExists(LogFileNameOf(i))) {
            for (BookCommand c : CommandState::kLogFileCommands) commands.SetEnabled(c, i, false);
        }
    }
    if (!FileExists(BookFileNameOf(5))) {
        for (int i = 1; i <= 4; ++i) commands.SetEnabled(BookCommand::Restore, i, false);
    }
    ctx_.Refresh();
}

void BookFiles::EnableBookCommands(int book) {
    CommandState& commands = ctx_.commands;
    if (book == 5) {
        for (int i = 1; i <= 4; ++i) commands.SetEnabled(BookCommand::Restore, i, true);
    } else if (book >= 1 && book <= 4) {
        for (BookCommand c : CommandState::kBookFileCommands) commands.SetEnabled(c, book, true);
    }
    ctx_.Refresh();
}

void BookFiles::ReportFailure(const QString& what, const QString& fileName, const QString& reason) {
    ctx_.prompter.Refuse(QStringLiteral("Unable to %1 %2: %3").arg(what, fileName, reason));
}
