// The book files on arbitrary bytes and lengths: a book file made of the
// input (cut or extended to a length of the input's choosing) is opened and
// counted, and every record is read one at a time, by blocks, as names, and
// through a whole-book image; all of them must agree, and a record read
// writes back as the bytes it came from, but for the text after a zero byte
// in a field, which reads and writes back as blanks.
#include <QFile>

#include "base/appcontext.h"
#include "base/bookfiles.h"
#include "base/bookrecord.h"
#include "fuzzsupport.h"

namespace {

void CheckRecord(const QByteArray& stored, const BookRecord& record) {
    FUZZ_CHECK(stored.size() <= BookRecord::kSize);
    const QByteArray padded = BookRecord::Padded(stored);
    FUZZ_CHECK(padded.size() == BookRecord::kSize);
    FUZZ_CHECK(padded.startsWith(stored));
    // Every other byte survives: the record writes back as it was read, with
    // the missing tail as blanks and zeros.
    QByteArray read = padded;
    FUZZ_CHECK(BookRecord::BlankAfterZeros(read.data(), read.size()) ==
               BookRecord::HasZeroInText(padded));
    FUZZ_CHECK(!BookRecord::HasZeroInText(read));
    FUZZ_CHECK(read.size() == padded.size());
    for (qsizetype i = 0; i < read.size(); ++i)
        FUZZ_CHECK(read[i] == padded[i] || (read[i] == ' ' && padded[i] != ' '));
    FUZZ_CHECK(record.ToBytes() == read);
    FUZZ_CHECK(BookRecord::FromBytes(padded).ToBytes() == read);
    FUZZ_CHECK(BookRecord::FromBytes(read).ToBytes() == read);
    QString name;
    qint16 recNo = 0;
    BookRecord::NameAndRecNo(stored, &name, &recNo);
    FUZZ_CHECK(name == record.Name && recNo == record.RecNo);
    FUZZ_CHECK(BookRecord::IntAt(padded, BookRecord::kRecNoAt) == record.RecNo);
    FUZZ_CHECK(BookRecord::IntAt(padded, BookRecord::kLogCallsAt) == record.LogCalls);
    // The old record is the first 309 bytes.
    const BookRecord old = BookRecord::FromOldBytes(stored);
    FUZZ_CHECK(old.ToOldBytes() == read.first(BookRecord::kOldSize));
    FUZZ_CHECK(old.Addr2.trimmed().isEmpty() && old.PhoneNumber[0].trimmed().isEmpty());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::DataDir();
    fuzz::ClearDataDir();
    fuzz::Bytes in(data, size);
    const int book = 1 + in.Byte() % 5;
    const uint8_t lengthMode = in.Byte();
    const uint16_t lengthArg = in.Word();
    QByteArray bytes = in.Rest();
    // The length: as given, cut, or run on with zeros (a file with a gap).
    qint64 length = bytes.size();
    if (lengthMode % 4 == 1) length = std::min<qint64>(length, lengthArg % (length + 1));
    if (lengthMode % 4 == 2) length += lengthArg % (8 * BookRecord::kSize);
    if (lengthMode % 4 == 3) length = qint64(lengthArg % 12) * BookRecord::kSize + lengthMode / 4;
    bytes.resize(length, '\0');
    {
        QFile file(BookFileNameOf(book));
        if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
            fuzz::Fail("writing the book file", __FILE__, __LINE__);
    }

    fuzz::QuietPrompter prompter;
    fuzz::StillClock clock;
    AppContext ctx(prompter, clock);
    BookFiles files(ctx);
    FUZZ_CHECK(files.OpenBook(book));
    const int count = ctx.book.RecordCount[book];
    FUZZ_CHECK(count == RecordCountForLength(length));
    FUZZ_CHECK(files.NameCount(book) == std::max(0, count - (book == 1 ? 2 : 0)));
    FUZZ_CHECK(prompter.shown == 0);

    BookImage image;
    FUZZ_CHECK(files.ReadImage(image));
    // Records up to one past the count: a partial last record, and the
    // record past the end that a new entry would take.
    const int last = count + 1;
    std::vector<QByteArray> stored(static_cast<size_t>(last) + 1);
    for (int r = 1; r <= last; ++r) {
        QByteArray& s = stored[static_cast<size_t>(r)];
        FUZZ_CHECK(files.ReadBytes(r, s));
        const qint64 at = qint64(r - 1) * BookRecord::kSize;
        FUZZ_CHECK(s == bytes.mid(at, BookRecord::kSize));
        BookRecord record;
        FUZZ_CHECK(files.Read(r, record));
        CheckRecord(s, record);
        FUZZ_CHECK(image.Record(r) == record.ToBytes());
    }
    int visited = 0;
    FUZZ_CHECK(files.Walk(1, last, [&](int r, QByteArrayView record) {
        FUZZ_CHECK(r == visited + 1);
        ++visited;
        FUZZ_CHECK(record == BookRecord::Padded(stored[static_cast<size_t>(r)]));
        return true;
    }));
    FUZZ_CHECK(visited == last);
    // Record 0 does not exist and says so.
    BookRecord none;
    FUZZ_CHECK(!files.Read(0, none));
    FUZZ_CHECK(prompter.shown == 1);

    // The slot a new entry gets: after the last record, unless that one
    // holds no entry (RecNo 0), or the book is full.
    const std::optional<int> slot = files.AppendSlot(book);
    if (count >= kMaxRecords) {
        FUZZ_CHECK(!slot || *slot == count);
    } else if (count == 0) {
        FUZZ_CHECK(slot == 1);
    } else {
        const qint16 lastRecNo = BookRecord::IntAt(
            BookRecord::Padded(stored[static_cast<size_t>(count)]), BookRecord::kRecNoAt);
        FUZZ_CHECK(slot == (lastRecNo != 0 ? count + 1 : count));
    }
    files.CloseBook();
    return 0;
}
