/*
 * Fills an empty address book from a file the user names, either lines of fields or vCards.
 * ImportBook asks for the fields and the file, looks at its first bytes and picks the way.
 * ImportLines converts a line at a time and writes in blocks, while ImportCards gathers the
 * records in memory first. Both deliver through a Producer, to ImportIntoBook1, which writes into
 * the open book behind its settings, or to ImportIntoWorkFile, which builds a work file and
 * renames it to the book. An empty optional Failure means success.
 */
#include "books/bookimport.h"

#include <QFile>
#include <QFileInfo>
#include <algorithm>

#include "base/appcontext.h"
#include "base/bookfiles.h"
#include "base/constants.h"
#include "books/bookutils.h"
#include "books/entryform.h"
#include "books/importfile.h"
#include "books/selectedentry.h"
#include "books/vcardreader.h"
#include "platform/files.h"

namespace {

using ImportFile::LineError;

QString LineMessage(LineError error, const QString& line, qsizetype lineNumber,
                    const QString& fileName) {
    QString text;
    switch (error) {
        case LineError::Problem:
            text = QStringLiteral("There is a problem in this record.");
            break;
        case LineError::NotEnoughFields:
            text = QStringLiteral("There are not enough fields in this record.");
            break;
        case LineError::TooManyFields:
            text = QStringLiteral("There are more than %1 fields in this record.")
                       .arg(ImportFile::kMaxFields);
            break;
        // Leaves the first line of the message empty. ImportLines builds a message only after a
        // failed Read, so this case just completes the switch.
        case LineError::None:
            break;
    }
    // The line number finds the line in a long file, and names a line of
    // blanks that the text itself would not show.
    return text + kCr + Excerpt(line) + kCr +
           QStringLiteral("(line %1 of %2)").arg(lineNumber).arg(Excerpt(fileName));
}

bool IsAscii(QByteArrayView bytes) {
    // The cast matters where char is signed: byte 0xE9 would be -23 there and pass as less than
    // 0x80.
    return std::all_of(bytes.begin(), bytes.end(),
                       [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

QString FieldsWere(int n) {
    return n == 1 ? QStringLiteral("1 field was") : QStringLiteral("%1 fields were").arg(n);
}

// "cards 3, 7 and 12"; past the first few, how many more.
QString CardList(const QList<int>& first, int count) {
    QStringList numbers;
    for (int n : first) numbers << QString::number(n);
    QString text = (count == 1 ? QStringLiteral("card ") : QStringLiteral("cards "));
    // The list holds only the first few numbers while count is the total: with 10 numbers listed
    // and a count of 12 the text ends in " and 2 more".
    if (count > first.size())
        return text + numbers.join(QStringLiteral(", ")) +
               QStringLiteral(" and %1 more").arg(count - first.size());
    // From here on the list is complete. It must not be empty, for first() and last() need an
    // element; Report calls this only when at least one card was nameless.
    if (numbers.size() == 1) return text + numbers.first();
    return text + numbers.first(numbers.size() - 1).join(QStringLiteral(", ")) +
           QStringLiteral(" and ") + numbers.last();
}

// What a vCard import did, one line for each thing worth saying.
struct CardsRead {
    int cards = 0;
    // Cards with a name, counted on past the room of the book so that the refusal can give the
    // full number.
    int kept = 0;
    // cut and dropped count fields, not cards, and only those of cards that have a name.
    int cut = 0;
    int dropped = 0;
    int unended = 0;
    int nameless = 0;
    QList<int> firstNameless;  // the numbers of the first few, counted from 1
    LostCharacters lost;

    static constexpr qsizetype kListed = 10;

    QString Report(const QString& fileName) const {
        QStringList lines;
        // This line is given even for 0 cards; the others appear only when there is something to
        // tell.
        lines << (cards == 1 ? QStringLiteral("1 card was")
                             : QString::number(cards) + QStringLiteral(" cards were")) +
                     QStringLiteral(" read from ") + Excerpt(fileName) + u'.';
        if (cut > 0) lines << FieldsWere(cut) + QStringLiteral(" cut to fit the book.");
        if (dropped > 0)
            lines << FieldsWere(dropped) +
                         QStringLiteral(" dropped: the book has no room for them.");
        if (nameless > 0)
            lines << QStringLiteral("Left out for having no name: ") +
                         CardList(firstNameless, nameless) + u'.';
        if (unended > 0)
            lines << (unended == 1 ? QStringLiteral("1 card had")
                                   : QStringLiteral("%1 cards had").arg(unended)) +
                         QStringLiteral(
                             " no END:VCARD and ended at the next card or the end "
                             "of the file.");
        if (lost.Any()) lines << lost.Message();
        return lines.join(kCr);
    }
};

}  // namespace

BookImport::BookImport(AppContext& ctx, SelectionListView& fieldsView)
    : ctx_(ctx), fieldsView_(fieldsView) {}

SelectionListRequest BookImport::FieldsRequest() {
    SelectionListRequest request;
    request.prompt = QStringLiteral("Mark items contained in import file");
    request.rows = {SelectionBoxRow({"Last", "First", "Middle"}),
                    SelectionBoxRow({"Ph1", "2", "3", "4", "5", "6"}, QStringLiteral("Phone")),
                    SelectionBoxRow({"Company", "Addr1", "Addr2"}),
                    SelectionBoxRow({"City", "State", "Zip", "Country"}),
                    SelectionBoxRow({"BBS1", "2", "3", "4"}, QStringLiteral("BBS")),
                    SelectionBoxRow({"Special", "Remarks"})};
    // The marks of the last import come up again, so a second try after a failure need not start
    // from nothing.
    request.mask = lastMask_;
    // The lambda holds this object's pointer, so the request must not outlive the BookImport.
    request.help = [this] {
        ctx_.prompter.Inform(
            QStringLiteral("Select the items contained in your import file.") + kCr + kCr +
            QStringLiteral("See the sample import file (SmplImpt.txt).") + kCr + kCr +
            QStringLiteral("Be very careful here, or data will end up in the wrong fields."));
    };
    return request;
}

// Also the normal end of an import into book 1, whose file is still open then. Closing comes
// first, so that RemoveEmptyBook does not meet a file held by the shared handle.
void BookImport::Abandon(int book) {
    BookFiles(ctx_).CloseBook();
    RemoveEmptyBook(ctx_, book);
}

void BookImport::ImportBook(int book) {
    ClearSelection(ctx_);
    const quint32 mask = fieldsView_.ChooseFields(FieldsRequest());
    // No field marked ends the import before any book is opened, and lastMask_ keeps its earlier
    // marks.
    if (mask == 0) return;
    lastMask_ = mask;

    // Books 2 to 4 are not made by looking: their file comes with the import.
    BookFiles files(ctx_);
    int names = 0;
    // OpenBook would create a missing file, so it is not called for one of the other books that
    // has none; names then stays 0 and the import goes on.
    if (book == 1 || FileExists(BookFileNameOf(book))) {
        if (!files.OpenBook(book)) return;
        names = files.NameCount(book);
    }
    // Only a book without names is filled: book 1 is written from its first name record on and the
    // others are replaced whole, so existing names would be lost.
    if (names > 0) {
        ctx_.prompter.Inform(
            QStringLiteral("Addr Book ") + QString::number(book) +
            QStringLiteral(" already contains ") + QString::number(names) +
            QStringLiteral(" records.") + kCr + kCr +
            QStringLiteral("Select 'Import' from the main help menu for more info."));
        files.CloseBook();
        return;
    }

    const std::optional<QString> fileName = ctx_.prompter.AskText(
        QStringLiteral("Enter Import File Name"), QStringLiteral("Import.txt"));
    if (!fileName) {
        Abandon(book);
        return;
    }
    // Only the file named: a wildcard in the answer is part of the name.
    const QString path = ResolveFile(*fileName);
    if (fileName->isEmpty() || !QFileInfo(path).isFile()) {
        ctx_.prompter.Inform(QStringLiteral("Unable to find file ") + Excerpt(*fileName));
        Abandon(book);
        return;
    }
    // The user's own file, wherever it is; a link to it is fine. It is read
    // a piece at a time, so its size has no limit.
    QFile file;
    QString why;
    QByteArray head;
    // From here why is the only sign of failure: opening, reading and going back to the start all
    // report through it.
    if (OpenFileToRead(file, path, true, &why)) {
        head.resize(64);
        const qint64 got = file.read(head.data(), head.size());
        // Cuts the buffer to what was read: a 20-byte file leaves 20 bytes, and the -1 of a read
        // error leaves none.
        head.resize(std::max<qint64>(got, 0));
        // Going back to the first byte is needed because ImportLines reads on from this same open
        // file.
        if (got < 0 || !file.seek(0)) why = file.errorString();
    }
    if (!why.isEmpty()) {
        ctx_.prompter.Refuse(QStringLiteral("Unable to read ") + Excerpt(*fileName) +
                             QStringLiteral(": ") + why);
        Abandon(book);
        return;
    }
    if (VCard::LooksLikeVCard(head)) {
        file.close();
        // Cards are read whole. The largest full book, written out as cards,
        // stays well below this.
        QByteArray bytes;
        WholeRead rules;
        rules.followLink = true;
        // 64 shifted left by 20 bits is 67,108,864 bytes, or 64 MiB.
        rules.maxBytes = qint64(64) << 20;
        if (!ReadWholeFile(path, &bytes, &why, rules)) {
            ctx_.prompter.Refuse(QStringLiteral("Unable to read ") + Excerpt(*fileName) +
                                 QStringLiteral(": ") + why);
            Abandon(book);
            return;
        }
        ImportCards(book, bytes, mask, *fileName);
        return;
    }

    std::optional<Failure> failure;
    // Both are members that ImportLines adds to, so without this reset a second import would
    // report the losses of the first.
    lost_ = LostCharacters();
    lostLine_ = 0;
    {
        BusyCursor busy(ctx_.prompter);
        // The producer knows the source and the target knows the place: ImportIntoBook1 calls it
        // with slot 3, ImportIntoWorkFile with slot 1, each with its own way to write.
        const Producer produce = [&](int slot, const Writer& write) {
            return ImportLines(file, mask, book, slot, *fileName, write);
        };
        failure = book == 1 ? ImportIntoBook1(produce) : ImportIntoWorkFile(book, produce);
    }
    // A failure without text shows no message but still counts as a failure below.
    if (failure && !failure->text.isEmpty()) {
        if (failure->refusal)
            ctx_.prompter.Refuse(failure->text);
        else
            ctx_.prompter.Inform(failure->text);
    }
    // Book 1 keeps what came before a faulty line; the other books keep nothing.
    if (lost_.Any() && (!failure || (book == 1 && !failure->undo))) {
        ctx_.prompter.Inform(
            lost_.Message() + kCr +
            QStringLiteral("(first in line %1 of %2)").arg(lostLine_).arg(Excerpt(*fileName)));
    }
    if (book == 1 || failure) {
        Abandon(book);
        return;
    }
    // Counts the new book and enables its commands; a file without a single
    // entry made no book.
    if (FileExists(BookFileNameOf(book)) && files.OpenBook(book)) files.CloseBook();
    RemoveEmptyBook(ctx_, book);
}

std::optional<BookImport::Failure> BookImport::ImportLines(QIODevice& file, quint32 mask, int book,
                                                           int slot, const QString& fileName,
                                                           const Writer& write) {
    using ImportFile::Coding;
    // Both ends count: book 1 starts at slot 3 and has room for 32767 - 3 + 1 = 32765 entries, the
    // other books for 32767.
    const int room = kMaxRecords - slot + 1;
    ImportFile::LineSource source(file);
    ImportFile::RecordReader reader;
    // ASCII reads the same either way; the first other byte decides.
    Coding coding = Coding::Ansi;
    bool decided = false;

    // 512 records of 744 bytes, 380,928 bytes in all, go out in one write.
    constexpr qsizetype kBlock = 512 * BookRecord::kSize;
    QByteArray block;
    block.reserve(kBlock);
    int blockSlot = slot;
    QString error;
    // An empty block counts as written, so callers need not test for it. blockSlot moves on by the
    // records in the block: after 512 records from slot 3 the next block starts at slot 515.
    // resize(0) keeps the reserved memory for the next round.
    auto flush = [&] {
        if (block.isEmpty()) return true;
        const bool written = write(blockSlot, block, &error);
        blockSlot += static_cast<int>(block.size() / BookRecord::kSize);
        block.resize(0);
        return written;
    };

    std::optional<Failure> failure;
    qsizetype entries = 0;
    QByteArrayView line;
    while (source.Next(&line)) {
        // An empty line holds no entry (files often end with one).
        if (line.isEmpty()) continue;
        // Past a failure, or past the room of the book, the entries are only
        // counted: the count decides the message.
        if (++entries > room || failure) continue;
        // Decided once, at the first line that needs it. A UTF-8 mark settles it at once;
        // otherwise the rest of the file is examined, which can itself fail to read, hence the
        // error test that follows.
        if (!decided && (source.utf8Mark() || !IsAscii(line))) {
            decided = true;
            coding = source.utf8Mark() || source.RestIsUtf8() ? Coding::Utf8 : Coding::Ansi;
            if (!source.error().isEmpty()) break;
        }
        const qsizetype at = block.size();
        // The record is built in place at the end of the block. If the line is faulty, the block
        // is cut back to the old length and no half-filled record is written.
        block.resize(at + BookRecord::kSize);
        const LineError lineError = reader.Read(line, mask, coding, block.data() + at);
        if (lineError != LineError::None) {
            block.resize(at);
            failure = Failure{
                LineMessage(lineError, reader.Text(coding), source.number(), fileName), false};
            // What came before the line is written, for Book 1 keeps it.
            if (!flush()) failure = Failure{error, true};
            continue;
        }
        // No record is stored after a failure, so the count of non-empty lines gives the slot
        // without gaps: the first entry of book 1 gets 3 + 1 - 1 = 3. The room test above keeps
        // the number within 32767, so it fits qint16.
        BookRecord::SetIntAt(block.data() + at, BookRecord::kRecNoAt,
                             static_cast<qint16>(slot + entries - 1));
        if (reader.lost()) {
            // Rare: which fields lost characters is told as the editors name them.
            const bool lostBefore = lost_.Any();
            // The line is read a second time, more slowly, just to name the fields. lostLine_
            // keeps the first line where this found a loss.
            CheckRecordText(ImportFile::ReadEntry(reader.Text(coding), mask).record, lost_);
            if (!lostBefore && lost_.Any()) lostLine_ = source.number();
        }
        if (block.size() >= kBlock && !flush()) failure = Failure{error, true};
    }
    // Comes before the room test because a file not read to its end gives no full count. Both
    // returns override an earlier faulty line and set undo, since blocks may already be in the
    // book.
    if (!source.error().isEmpty())
        return Failure{QStringLiteral("Unable to read ") + Excerpt(fileName) +
                           QStringLiteral(": ") + source.error(),
                       true, true};
    if (entries > room)
        return Failure{QStringLiteral("%1 holds %2 entries, but Addr Book %3 has room for "
                                      "%4: a book holds at most %5 records.")
                           .arg(Excerpt(fileName))
                           .arg(entries)
                           .arg(book)
                           .arg(room)
                           .arg(kMaxRecords),
                       true, true};
    // Writes the last, partly filled block. After a faulty line this has been done already.
    if (!failure && !flush()) failure = Failure{error, true};
    return failure;
}

std::optional<BookImport::Failure> BookImport::ImportIntoBook1(const Producer& produce) {
    // The caller must have book 1 open on the shared handle; ImportBook does this before asking
    // for the file.
    QFile& book = *ctx_.book.handle;
    const QString bookName = ctx_.book.BookFileName;
    // Taken before the first write, as the length to cut back to: two settings records alone make
    // 1,488 bytes.
    const qint64 size = book.size();
    std::optional<Failure> failure = produce(
        BookFiles::FirstNameRecord(1), [&](int slot, QByteArrayView records, QString* error) {
            if (WriteRecordBytes(book, slot, records, error)) return true;
            *error = QStringLiteral("Unable to write ") + bookName + QStringLiteral(": ") + *error;
            return false;
        });
    QString why;
    // The book as it was: its settings, nothing imported.
    if (failure && failure->undo && book.size() > size && book.resize(size)) SyncFile(book);
    // The import counts as done only once SyncFile succeeds; its failure replaces the success.
    if (!failure && !SyncFile(book, &why))
        failure = Failure{
            QStringLiteral("Unable to write ") + bookName + QStringLiteral(": ") + why, true};
    return failure;
}

std::optional<BookImport::Failure> BookImport::ImportIntoWorkFile(int book,
                                                                  const Producer& produce) {
    const QString workName = QString::fromLatin1(kWorkFile);
    const QString bookName = BookFileNameOf(book);
    // The rename at the end replaces this book's file, so the shared handle must not be holding
    // it.
    BookFiles(ctx_).CloseBook();
    auto fileError = [&](const QString& what, const QString& name, const QString& reason) {
        return Failure{
            QStringLiteral("Unable to ") + what + u' ' + name + QStringLiteral(": ") + reason,
            true};
    };
    QString why;
    if (!RemoveFile(workName, &why)) return fileError(QStringLiteral("delete"), workName, why);
    QFile work;
    if (!OpenDataFile(work, workName, QIODevice::WriteOnly | QIODevice::Truncate, &why))
        return fileError(QStringLiteral("create"), workName, why);

    // Counts records, not bytes. If it is still 0 at the end, the rename is skipped and no book is
    // made.
    int written = 0;
    // Records go out in order, so the k-th record written is record k; they
    // are written a block at a time.
    constexpr qsizetype kBlock = 512 * BookRecord::kSize;
    QByteArray block;
    block.reserve(kBlock);
    auto writeBlock = [&](QString* error) {
        if (block.isEmpty()) return true;
        // WriteAll: a write cut short by a full disk then gives the reason.
        if (WriteAll(work, block)) {
            written += static_cast<int>(block.size() / BookRecord::kSize);
            block.resize(0);
            return true;
        }
        *error = QStringLiteral("Unable to write ") + workName + QStringLiteral(": ") +
                 work.errorString();
        return false;
    };
    // The slot is ignored because records are only appended. Small pieces gather until a block is
    // full; a larger piece, such as all the cards at once, goes out in a single write.
    std::optional<Failure> failure = produce(1, [&](int, QByteArrayView records, QString* error) {
        block += records;
        return block.size() < kBlock || writeBlock(error);
    });
    // What is left in the buffer is less than a full block and has not been written yet.
    if (!failure) {
        QString error;
        if (!writeBlock(&error)) failure = Failure{error, true};
    }
    if (!failure && written > 0) {
        if (!SyncFile(work, &why)) failure = fileError(QStringLiteral("write"), workName, why);
    }
    // The error is looked at after closing, so a failure during close also stops the rename.
    work.close();
    if (!failure && work.error() != QFileDevice::NoError)
        failure = fileError(QStringLiteral("write"), workName, work.errorString());
    // The book appears whole in one rename, or not at all.
    if (!failure && written > 0 && !ReplaceFile(workName, bookName, &why))
        failure = fileError(QStringLiteral("replace"), bookName, why);
    // Clears away what a failed or empty import left; after a successful rename nothing remains
    // under this name.
    RemoveFile(workName);
    return failure;
}

void BookImport::ImportCards(int book, const QByteArray& bytes, quint32 mask,
                             const QString& fileName) {
    const int first = BookFiles::FirstNameRecord(book);
    const int room = kMaxRecords - first + 1;
    CardsRead read;
    // The records as the book stores them, for as many cards as it can hold:
    // a file of countless tiny cards is refused without filling the memory.
    QByteArray records;
    {
        BusyCursor busy(ctx_.prompter);
        VCard::Reader reader(bytes);
        while (std::optional<VCard::Card> card = reader.Next()) {
            ++read.cards;
            if (!card->ended) ++read.unended;
            // The losses of all cards gather in read.lost, for a single line in the report.
            VCard::Entry entry = VCard::ReadEntry(*card, mask, read.lost);
            if (!entry.named) {
                if (read.firstNameless.size() < CardsRead::kListed)
                    read.firstNameless << read.cards;
                ++read.nameless;
                continue;
            }
            read.cut += entry.cut;
            read.dropped += entry.dropped;
            // Cards past the room are counted but not stored, so the records never exceed 32767 *
            // 744 = 24,378,648 bytes.
            if (read.kept < room) {
                // kept is raised only afterwards, and nameless cards do not raise it, so numbers
                // run without gaps: the first named card of book 1 gets 3 even if cards before it
                // were left out.
                entry.record.RecNo = static_cast<qint16>(first + read.kept);
                records += entry.record.ToBytes();
            }
            ++read.kept;
        }
    }
    // Tested before anything is written, so a file with too many cards leaves nothing to undo.
    if (read.kept > room) {
        ctx_.prompter.Refuse(QStringLiteral("%1 holds %2 cards with a name, but Addr Book %3 has "
                                            "room for %4: a book holds at most %5 records.")
                                 .arg(Excerpt(fileName))
                                 .arg(read.kept)
                                 .arg(book)
                                 .arg(room)
                                 .arg(kMaxRecords));
        Abandon(book);
        return;
    }

    std::optional<Failure> failure;
    // With no named card nothing is written, yet the report still appears and tells why.
    if (read.kept > 0) {
        BusyCursor busy(ctx_.prompter);
        const Producer produce = [&records](int slot, const Writer& write) {
            QString error;
            std::optional<Failure> failure;
            // All the records go to the target in one call, so there is no later piece to stop
            // when it fails.
            if (!write(slot, records, &error)) failure = Failure{error, true};
            return failure;
        };
        failure = book == 1 ? ImportIntoBook1(produce) : ImportIntoWorkFile(book, produce);
    }
    if (failure) {
        ctx_.prompter.Refuse(failure->text);
        Abandon(book);
        return;
    }
    ctx_.prompter.Inform(read.Report(fileName));
    if (book == 1) {
        Abandon(book);
        return;
    }
    // Counts the new book and enables its commands; no card with a name
    // made no book.
    BookFiles files(ctx_);
    if (FileExists(BookFileNameOf(book)) && files.OpenBook(book)) files.CloseBook();
    RemoveEmptyBook(ctx_, book);
}
