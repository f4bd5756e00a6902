#pragma once
// "&Import to Book": an empty book filled from a text file of quoted,
// comma-separated fields, or from a vCard file (one that begins with
// BEGIN:VCARD). Books 2 to 4 get the whole import or nothing: the
// records go to a work file that replaces the book in one rename once every
// line was read. Book 1 keeps the records imported before a faulty line.
#include <QByteArrayView>
#include <QIODevice>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

#include "books/selectionlist.h"
#include "platform/codec.h"

struct AppContext;
struct BookRecord;

class BookImport {
public:
    BookImport(AppContext& ctx, SelectionListView& fieldsView);

    // Menu "&Import to Book" -> Book n.
    void ImportBook(int book);

    // What the "Selection List" window shows for an import.
    SelectionListRequest FieldsRequest();

private:
    struct Failure {
        QString text;
        bool refusal = false;  // a file error rather than a faulty line
        // Nothing of the import may stay, in Book 1 either: the file could
        // not be read to its end, or holds more entries than the book.
        bool undo = false;
    };
    // Writes whole records, the first of them at `slot`, in the order of the slots.
    using Writer = std::function<bool(int slot, QByteArrayView records, QString* error)>;
    // Makes the import's records from record `slot` on and hands them to the
    // writer; the failure, if any.
    using Producer = std::function<std::optional<Failure>(int slot, const Writer& write)>;

    // The entries of the lines of `file` written into `book` from record
    // `slot` on, a block at a time; the failure, if any.
    std::optional<Failure> ImportLines(QIODevice& file, quint32 mask, int book, int slot,
                                       const QString& fileName, const Writer& write);
    std::optional<Failure> ImportIntoWorkFile(int book, const Producer& produce);
    std::optional<Failure> ImportIntoBook1(const Producer& produce);
    // The import of a vCard file, whose bytes were read.
    void ImportCards(int book, const QByteArray& bytes, quint32 mask, const QString& fileName);
    // The book is left as an import that did not happen leaves it.
    void Abandon(int book);

    AppContext& ctx_;
    SelectionListView& fieldsView_;
    quint32 lastMask_ = 0;  // offered again by the next import of the run
    // The fields of this import that lost characters, and the first line
    // where one did.
    LostCharacters lost_;
    qsizetype lostLine_ = 0;
};
