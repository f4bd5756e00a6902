/*
 * Produces listings of one address book as text files, card files or printed pages, with the
 * fields picked in a bit mask and the records in name order. ListBook runs the steps: it asks for
 * fields and file name, has SortedRecords load the book's bytes and an order of record numbers,
 * then writes record by record. Two sets of code make the same lines, SelectedFields with
 * BlockLines and OneLine from decoded records, and StoredLines from raw bytes, so a change to a
 * layout goes into both. ListBook uses the second; PageLayout serves both through a sink.
 */
#include "books/listings.h"

#include <QFile>
#include <algorithm>
#include <array>
#include <bit>
#include <memory>

#include "base/appcontext.h"
#include "base/bookfiles.h"
#include "base/constants.h"
#include "base/printtextfile.h"
#include "base/programfiles.h"
#include "base/settingsrecords.h"
#include "base/taskchooser.h"
#include "books/bookbrowser.h"
#include "books/sortednamelist.h"
#include "books/vcardwriter.h"
#include "platform/codec.h"
#include "platform/files.h"
#include "platform/numbers.h"
#include "platform/textfilewriter.h"

namespace {

// StoredLines::kSeparatorBytes repeats this as bytes; the two lengths must agree.
const QString kSeparator = QString(44, u'_');
const QString kIndent = QString(8, u' ');
const QString kNotSaved = QStringLiteral("File NOT saved");
constexpr int kPageLines = 72;
constexpr int kTitleColumns = 80;

// The last argument makes it cut as well as pad: with width 5, "Ann" gets two blanks and "Johnson"
// becomes "Johns".
QString Padded(const QString& value, int width) {
    return value.leftJustified(width, u' ', true);
}

// One selected field of a record, in the order the layouts list them.
struct FieldText {
    QString block;  // as stored, padded
    QString line;   // trimmed, for the one-line layout
};

// One entry is made for each selected field, blank ones included, in the order fixed by the code
// below. FieldLines counts on this; leaving out blank fields is up to the caller.
std::vector<FieldText> SelectedFields(const BookRecord& r, quint32 mask) {
    using namespace ListField;
    std::vector<FieldText> fields;
    auto plain = [&](quint32 bit, const QString& value, int width) {
        if (mask & bit) fields.push_back({Padded(value, width), value.trimmed()});
    };
    if (mask & kName)
        fields.push_back({Padded(r.Name, BookRecord::kNameWidth), DisplayName(r.Name).trimmed()});
    plain(kCompany, r.Company, BookRecord::kCompanyWidth);
    plain(kAddr1, r.Addr1, BookRecord::kAddr1Width);
    plain(kAddr2, r.Addr2, BookRecord::kAddr2Width);
    if (mask & kCityLine) {
        // City and state are trimmed to stand together while the zip keeps its width: "Reno", "NV"
        // and "89501" start the line with "Reno NV 89501". With all three blank the line is blank
        // too, and BlockLines can drop it like any other empty field.
        const QString head = r.City.trimmed() + u' ' + r.State.trimmed() + u' ';
        fields.push_back(
            {head + Padded(r.Zip, BookRecord::kZipWidth), (head + r.Zip.trimmed()).trimmed()});
    }
    plain(kCountry, r.Country, BookRecord::kCountryWidth);
    for (int k = 0; k < 6; ++k) {
        // The six phone bits are taken as consecutive from kPhone0, so k = 2 tests kPhone0 << 2,
        // the third phone.
        if (!(mask & (kPhone0 << k))) continue;
        fields.push_back(
            {Padded(r.PhoneNumber[k], BookRecord::kPhoneNumberWidth) + u' ' +
                 Padded(r.PhoneLabel[k], BookRecord::kPhoneLabelWidth),
             (r.PhoneNumber[k].trimmed() + QStringLiteral("  ") + r.PhoneLabel[k].trimmed())
                 .trimmed()});
    }
    for (int k = 0; k < 4; ++k) {
        if (!(mask & (kBbs0 << k))) continue;
        fields.push_back(
            {Padded(r.BbsUserId[k], BookRecord::kBbsUserIdWidth) + u' ' +
                 Padded(r.BbsName[k], BookRecord::kBbsNameWidth),
             (r.BbsUserId[k].trimmed() + QStringLiteral("  ") + r.BbsName[k].trimmed()).trimmed()});
    }
    plain(kSpecial, r.Special, BookRecord::kSpecialWidth);
    plain(kRemarks, r.Remarks, BookRecord::kRemarksWidth);
    return fields;
}

template <typename Sink>
void AppendHeader(Sink& sink, int book) {
    const QString title = QStringLiteral("Address Book ") + QString::number(book);
    sink(QString());
    sink(QString());
    sink(QString());
    // Centres the title: "Address Book 3" has 14 characters, so (80 - 14) / 2 = 33 blanks go
    // before it.
    sink(QString((kTitleColumns - title.size()) / 2, u' ') + title);
    sink(QString());
    sink(QString());
}

// The page file's layout, a record at a time: the header, each record's
// lines indented, and a rule, a form feed and the header again after every
// page's worth of records.
template <typename Sink>
class PageLayout {
public:
    // The first header goes out here, so the sink must be ready by now. It is kept by reference
    // and has to outlive the layout.
    PageLayout(int fieldLines, int book, Sink& sink)
        : perPage_(RecordsPerPage(fieldLines)), book_(book), sink_(sink) {
        AppendHeader(sink_, book_);
    }
    // Before the lines of each record (which the caller writes, indented):
    // the page break when the page is full.
    void BeginRecord() {
        // Testing before a record, not after it, avoids a last page with no records: at 12 to a
        // page, 24 records break once, before the 13th.
        if (records_ > 0 && records_ % perPage_ == 0) {
            sink_(kIndent + kSeparator);
            sink_(QStringLiteral("\f"));
            AppendHeader(sink_, book_);
        }
        ++records_;
    }
    void End() { sink_(kIndent + kSeparator); }

private:
    int perPage_, book_;
    Sink& sink_;
    int records_ = 0;
};

// The listing's lines made from a record's stored bytes: byte for byte what
// Ansi::Encode makes of BlockLines and OneLine. Fields are stored in
// Windows-1252 at their full width, so a padded value is its stored bytes and
// only the trimmed ones are cut. One object serves a whole listing.
class StoredLines {
public:
    // Only the layout asked for is made: trimming the one-line values was a
    // large part of a block listing that never uses them.
    void Read(QByteArrayView record, quint32 mask, bool oneLine) {
        using R = BookRecord;
        using namespace ListField;
        // Starts over in the same buffer, so views given out for the record before are no longer
        // valid.
        size_ = 0;
        count_ = 0;
        auto raw = [&](int at, int width) { return record.sliced(at, width); };
        auto trimmed = [&](int at, int width) { return R::Trimmed(raw(at, width)); };
        // Each field is built in a fixed order: Begin, the block text, Line, the one-line text,
        // End. In a block listing the second part stays empty.
        auto plain = [&](quint32 bit, int at, int width) {
            if (!(mask & bit)) return;
            Begin();
            Put(raw(at, width));
            Line();
            if (oneLine) Put(trimmed(at, width));
            End();
        };
        auto pair = [&](int at, int width, int at2, int width2) {
            Begin();
            Put(raw(at, width));
            Put(" ");
            Put(raw(at2, width2));
            Line();
            if (oneLine) {
                Put(trimmed(at, width));
                Put("  ");
                Put(trimmed(at2, width2));
            }
            End();
        };
        if (mask & kName) {
            Begin();
            const QByteArrayView name = raw(R::kNameAt, R::kNameWidth);
            Put(name);
            Line();
            if (oneLine) {
                // "Smith, Anna" -> "Anna Smith", as DisplayName.
                const char* comma = std::find(name.begin(), name.end(), ',');
                if (comma == name.end()) {
                    Put(name);
                } else {
                    const qsizetype at = comma - name.begin();
                    Put(R::Trimmed(name.sliced(at + 1)));
                    Put(" ");
                    Put(R::Trimmed(name.first(at)));
                }
            }
            End();
        }
        plain(kCompany, R::kCompanyAt, R::kCompanyWidth);
        plain(kAddr1, R::kAddr1At, R::kAddr1Width);
        plain(kAddr2, R::kAddr2At, R::kAddr2Width);
        if (mask & kCityLine) {
            Begin();
            const qsizetype head = size_;
            Put(trimmed(R::kCityAt, R::kCityWidth));
            Put(" ");
            Put(trimmed(R::kStateAt, R::kStateWidth));
            Put(" ");
            const qsizetype headSize = size_ - head;
            Put(raw(R::kZipAt, R::kZipWidth));
            Line();
            if (oneLine) {
                // Copies from buffer_ into itself; the source ends before size_, so the ranges do
                // not overlap.
                Put(QByteArrayView(buffer_.data() + head, headSize));
                Put(trimmed(R::kZipAt, R::kZipWidth));
            }
            End();
        }
        plain(kCountry, R::kCountryAt, R::kCountryWidth);
        for (int k = 0; k < 6; ++k) {
            if (mask & (kPhone0 << k))
                pair(R::kPhoneNumberAt + k * R::kPhoneNumberWidth, R::kPhoneNumberWidth,
                     R::kPhoneLabelAt + k * R::kPhoneLabelWidth, R::kPhoneLabelWidth);
        }
        for (int k = 0; k < 4; ++k) {
            if (mask & (kBbs0 << k))
                pair(R::kBbsUserIdAt + k * R::kBbsUserIdWidth, R::kBbsUserIdWidth,
                     R::kBbsNameAt + k * R::kBbsNameWidth, R::kBbsNameWidth);
        }
        plain(kSpecial, R::kSpecialAt, R::kSpecialWidth);
        plain(kRemarks, R::kRemarksAt, R::kRemarksWidth);
    }

    // visit(line) for each line of the block layout, the separator first.
    template <typename Visit>
    void Block(bool everyField, Visit visit) const {
        // everyField is true for printed pages, where each record must take exactly FieldLines
        // lines because the page breaks are worked out from that number, and false for files,
        // where blank fields are left out.
        visit(QByteArrayView(kSeparatorBytes));
        for (int i = 0; i < count_; ++i) {
            const QByteArrayView block = View(fields_[i].block);
            if (everyField || !BookRecord::Trimmed(block).isEmpty()) visit(block);
        }
    }
    // The one-line layout: the trimmed values between tabs.
    void OneLine(QByteArray& out) const {
        // A blank value still gets its tab, so a field keeps its column in every row. The text is
        // appended; emptying out beforehand is up to the caller.
        for (int i = 0; i < count_; ++i) {
            if (i > 0) out += '\t';
            out += View(fields_[i].line);
        }
    }

private:
    struct Span {
        qsizetype at = 0, size = 0;
    };
    struct Field {
        Span block, line;
    };
    static inline const QByteArray kSeparatorBytes = QByteArray(44, '_');

    void Begin() { fields_[count_].block.at = size_; }
    void Line() {
        Field& f = fields_[count_];
        f.block.size = size_ - f.block.at;
        f.line.at = size_;
    }
    // The line is trimmed as a whole, as the layouts trim it.
    void End() {
        Field& f = fields_[count_];
        const QByteArrayView line(buffer_.data() + f.line.at, size_ - f.line.at);
        const QByteArrayView kept = BookRecord::Trimmed(line);
        // The distance between the two views is the number of leading blanks cut: a line at 60
        // holding "  Reno " ends up at 62 with size 4.
        f.line = {f.line.at + (kept.data() - line.data()), kept.size()};
        ++count_;
    }
    void Put(QByteArrayView bytes) {
        Q_ASSERT(size_ + bytes.size() <= qsizetype(buffer_.size()));
        std::copy_n(bytes.data(), bytes.size(), buffer_.data() + size_);
        size_ += bytes.size();
    }
    QByteArrayView View(Span s) const { return QByteArrayView(buffer_.data() + s.at, s.size); }

    // Every field at most twice, with a few blanks: well within this.
    std::array<char, 4 * BookRecord::kSize> buffer_{};
    qsizetype size_ = 0;
    // Room for every field at once: name, company, two address lines, city line and country make
    // 6, then come 6 phones, 4 BBS entries, special and remarks. A new field needs a larger array.
    std::array<Field, 18> fields_{};
    int count_ = 0;
};

}  // namespace

QString DisplayName(const QString& name) {
    const qsizetype comma = name.indexOf(u',');
    // The first comma counts: "Smith, Anna, Dr" becomes "Anna, Dr Smith". A name without one comes
    // back untouched, padding included.
    if (comma < 0) return name;
    // Only a blank after the comma is dropped: "Smith,Anna" keeps its A.
    return name.mid(comma + 1).trimmed() + u' ' + name.left(comma).trimmed();
}

// With everyField the result has FieldLines(mask) lines, the form PageFileLines needs for each
// record.
QStringList BlockLines(const BookRecord& record, quint32 mask, bool everyField) {
    QStringList lines{kSeparator};
    for (const FieldText& field : SelectedFields(record, mask)) {
        if (everyField || !field.block.trimmed().isEmpty()) lines << field.block;
    }
    return lines;
}

QString OneLine(const BookRecord& record, quint32 mask) {
    QStringList values;
    for (const FieldText& field : SelectedFields(record, mask)) values << field.line;
    return values.join(kTab);
}

// One for the separator and one for each selected field: name, company and one phone give 4. Bits
// outside kAll do not count.
int FieldLines(quint32 mask) {
    return 1 + std::popcount(mask & ListField::kAll);
}

// Divides kPageLines by fieldLines + 1 and rounds to the nearest whole number, a tie going to the
// even one. 4 lines: 72 / 5 is 14 rest 2, and 4 < 5, so 14. 19 lines: 72 / 20 is 3 rest 12, and 24
// > 20, so 4. 15 lines: 72 / 16 is 4 rest 8, a tie, and 4 is even, so it stays 4. The result is at
// least 1, as BeginRecord divides by it.
int RecordsPerPage(int fieldLines) {
    const int n = fieldLines + 1;
    const int whole = kPageLines / n;
    const int twiceRest = 2 * (kPageLines % n);
    if (twiceRest > n || (twiceRest == n && whole % 2 == 1)) return whole + 1;
    return std::max(1, whole);
}

QStringList PageFileLines(const QStringList& blockLines, int fieldLines, int book) {
    // blockLines must hold fieldLines lines for each record; an incomplete group at the end is
    // ignored by the integer division.
    const int records = static_cast<int>(blockLines.size()) / fieldLines;
    QStringList lines;
    // A page break adds 8 lines: rule, form feed and the 6 of the header. The last 8 cover the
    // first header and the closing rule.
    lines.reserve(blockLines.size() + records / RecordsPerPage(fieldLines) * 8 + 8);
    auto sink = [&lines](const QString& line) { lines << line; };
    PageLayout layout(fieldLines, book, sink);
    for (int r = 0; r < records; ++r) {
        layout.BeginRecord();
        for (int i = 0; i < fieldLines; ++i) sink(kIndent + blockLines[r * fieldLines + i]);
    }
    layout.End();
    return lines;
}

Listings::Listings(AppContext& ctx, MessageControl& messages, Printer& printer,
                   SelectionListView& fieldsView)
    : ctx_(ctx), messages_(messages), printer_(printer), fieldsView_(fieldsView) {}

SelectionListRequest Listings::FieldsRequest() const {
    SelectionListRequest request;
    request.prompt = QStringLiteral("Select items to be printed:");
    request.rows = {SelectionBoxRow({"Name"}),
                    SelectionBoxRow({"Ph1", "2", "3", "4", "5", "6"}, QStringLiteral("Phone")),
                    SelectionBoxRow({"Company", "Addr1", "Addr2", "City, State, Zip", "Country"}),
                    SelectionBoxRow({"BBS1", "2", "3", "4"}, QStringLiteral("BBS")),
                    SelectionBoxRow({"Special", "Remarks"})};
    // ListMask is stored as text. A negative number is raised to 0 first, because converting it to
    // an unsigned type is undefined, and bits outside kAll are dropped.
    request.mask = static_cast<quint32>(std::max(0.0, LeadingNumber(ctx_.settings.ListMask))) &
                   ListField::kAll;
    Prompter& prompter = ctx_.prompter;
    request.help = [&prompter] {
        prompter.Inform(
            QStringLiteral("If you only wish to output certain names, copy them to an "
                           "empty book first using the 'Copy Book' feature."));
    };
    return request;
}

quint32 Listings::ChooseFields() {
    const quint32 mask = fieldsView_.ChooseFields(FieldsRequest()) & ListField::kAll;
    if (mask == 0) return 0;
    const QString text = QString::number(mask);
    ctx_.settings.ListMask = text;
    // A record that cannot be written was reported; the listing goes on.
    UpdateSettingsRecord(ctx_, 2, [&text](BookRecord& r) { r.State = text; });
    return mask;
}

std::optional<QString> Listings::AskFileName(int book) {
    const std::optional<QString> answer = ctx_.prompter.AskText(
        QStringLiteral("Enter filename with ext"),
        QStringLiteral("AddrBk") + QString::number(book) + QStringLiteral(".txt"));
    const QString name = answer.value_or(QString()).trimmed();
    if (name.isEmpty()) {
        ctx_.prompter.Inform(kNotSaved);
        return std::nullopt;
    }
    if (!IsBareFileName(name)) {
        ctx_.prompter.Refuse(NotBareFileNameText(name, QStringLiteral("file")) + kCr + kCr +
                             kNotSaved);
        return std::nullopt;
    }
    // Tested before the question below, so the user is never asked to delete one of these.
    if (IsProgramFile(name) || IsWorkFile(name)) {
        ctx_.prompter.Refuse(name +
                             QStringLiteral(" is one of Vokari's own files; choose another "
                                            "name.\r\r") +
                             kNotSaved);
        return std::nullopt;
    }
    // This only asks; the old file is not touched here, and it stays when SortedRecords then finds
    // nothing to list.
    if (FileExists(name) && ctx_.prompter.Ask(QStringLiteral("File ") + Excerpt(name) +
                                                  QStringLiteral(" already exists.") + kCr + kCr +
                                                  QStringLiteral("OK to delete?"),
                                              Prompter::Buttons::YesNo, Prompter::Icon::Question,
                                              Prompter::Answer::No) != Prompter::Answer::Yes)
        return std::nullopt;
    return name;
}

std::optional<Listings::SortedBook> Listings::SortedRecords(int book) {
    BookFiles files(ctx_);
    // Listing a book must not make a file for it.
    const bool exists = FileExists(BookFileNameOf(book));
    // A book that is already open is used without opening it again, but it is closed all the same
    // after the read.
    if (exists && ctx_.book.OpenBookNo != book && !files.OpenBook(book)) return std::nullopt;
    const int n = exists ? files.NameCount(book) : 0;
    if (n < 1) {
        if (exists) files.CloseBook();
        ctx_.prompter.Inform(QStringLiteral("There are no records in this file.") + kCr + kCr +
                             QStringLiteral("Select 'File' and 'Addr Book Utils' from menu."));
        return std::nullopt;
    }
    // One read of the whole book; the records stay as stored bytes and only
    // their names are decoded to sort them.
    const int first = BookFiles::FirstNameRecord(book);
    SortedBook sorted;
    // The size is asked before the book is closed; CloseBook then comes ahead of the test, so
    // success and failure both leave the book closed.
    const qint64 size = ctx_.book.handle->size();
    const bool read = sorted.image.Read(*ctx_.book.handle);
    files.CloseBook();
    // Everything before the last name record must be there in full, and at least one byte of that
    // record. With first = 3 and n = 10 the last is record 12, so 11 whole records and a byte are
    // needed.
    if (!read || size < qint64(n + first - 2) * BookRecord::kSize + 1) {
        ctx_.prompter.Refuse(QStringLiteral("Unable to read ") + BookFileNameOf(book));
        return std::nullopt;
    }
    NameTexts names;
    names.Reserve(n, qsizetype(n) * BookRecord::kNameWidth);
    QString name;
    qint16 recNo = 0;
    for (int r = first; r < first + n; ++r) {
        BookRecord::NameAndRecNo(sorted.image.Record(r), &name, &recNo);
        names.Append(QStringView(name).trimmed());
    }
    SortedNameList list;
    list.Assign(std::move(names));
    sorted.order.reserve(static_cast<size_t>(n));
    // The names went in from record first on, so input index 4 with first = 3 is record 7.
    for (int p = 0; p < list.Count(); ++p) sorted.order.push_back(first + list.SourceIndex(p));
    return sorted;
}

// The questions come before SortedRecords, so a cancel costs no read of the book.
void Listings::ListBook(int book, ListOutput output, bool oneLine) {
    const quint32 mask = ChooseFields();
    if (mask == 0) return;
    std::optional<QString> fileName;
    if (output == ListOutput::File) {
        fileName = AskFileName(book);
        if (!fileName) return;
    }
    std::optional<SortedBook> sorted = SortedRecords(book);
    if (!sorted) return;

    // Written as it is made, a record at a time: a full book's listing never
    // sits in memory whole.
    QString error;
    // Cards are made only when one-line output was asked for and the file name calls for them; in
    // block layout the same name gets plain text.
    if (output == ListOutput::File && oneLine && VCard::IsVCardFileName(*fileName)) {
        BusyCursor busy(ctx_.prompter);
        if (!WriteCards(*fileName, *sorted, mask, &error))
            ctx_.prompter.Refuse(QStringLiteral("Unable to write ") + Excerpt(*fileName) +
                                 QStringLiteral(": ") + error + kCr + kCr + kNotSaved);
        return;
    }
    {
        // The inner block ends the busy cursor and the writer before printing starts.
        BusyCursor busy(ctx_.prompter);
        StoredLines record;
        auto eachRecord = [&](auto use) {
            const std::vector<int>& order = sorted->order;
            constexpr size_t kAhead = 6;
            for (size_t i = 0; i < order.size(); ++i) {
                // Name order jumps about in the image, so a record's memory is requested six steps
                // before its turn; the test keeps the index inside order.
                if (i + kAhead < order.size()) sorted->image.Prefetch(order[i + kAhead]);
                record.Read(sorted->image.Record(order[i]), mask, oneLine);
                use();
            }
        };
        if (output == ListOutput::File) {
            TextFileWriter out(*fileName);
            QByteArray line;
            eachRecord([&] {
                if (oneLine) {
                    // resize(0) keeps the allocated memory for the next record, where clear()
                    // would give it up.
                    line.resize(0);
                    record.OneLine(line);
                    out.Line(line);
                    return;
                }
                record.Block(false, [&](QByteArrayView l) { out.Line(l); });
            });
            if (!out.Commit(&error))
                ctx_.prompter.Refuse(QStringLiteral("Unable to write ") + Excerpt(*fileName) +
                                     QStringLiteral(": ") + error + kCr + kCr + kNotSaved);
            return;
        }
        RemoveFile(kWorkFile);
        TextFileWriter out(kPageFile, TextFileWriter::Kind::Work);
        PageLayout layout(FieldLines(mask), book, out);
        const QByteArray indent = Ansi::Encode(kIndent);
        eachRecord([&] {
            layout.BeginRecord();
            record.Block(true, [&](QByteArrayView l) { out.Line(l, indent); });
        });
        layout.End();
        if (!out.Commit(&error)) {
            ctx_.prompter.Refuse(QStringLiteral("Unable to write ") + kPageFile +
                                 QStringLiteral(": ") + error);
            return;
        }
    }
    sorted.reset();  // the book's bytes are not needed while the pages print
    PrintTextFile(ctx_.prompter, messages_, printer_, PrintKind::Plain, kPageFile);
}

bool Listings::WriteCards(const QString& fileName, const SortedBook& sorted, quint32 mask,
                          QString* error) {
    AtomicFile file;
    if (!file.Open(fileName, error)) return false;
    constexpr qsizetype kChunk = 256 * 1024;
    QByteArray chunk;
    // The extra 4096 bytes leave room for the card that takes the chunk past its limit, so one of
    // up to that size needs no reallocation.
    chunk.reserve(kChunk + 4096);
    for (int r : sorted.order) {
        VCard::AppendCard(BookRecord::FromBytes(sorted.image.Record(r)), mask, chunk);
        if (chunk.size() < kChunk) continue;
        if (!file.Write(chunk, error)) return false;
        chunk.resize(0);
    }
    // Writes what is left over, less than a full chunk, and commits only if that worked too; the
    // earlier returns leave the file uncommitted.
    return file.Write(chunk, error) && file.Commit(error);
}

void Listings::ViewOrPrintBooks(TaskChooserView& view, BookBrowser& browser) {
    const std::optional<TaskChoice> choice = ChooseTask(
        ctx_.ini, ctx_.prompter, view, QStringLiteral("View/Print Addr Books"),
        QStringLiteral("ViewOptions"), QStringLiteral("Unable to write View Options to file"));
    if (!choice) return;
    // Task 1 opens the book for viewing and editing; any other task prints it in block layout.
    if (choice->task == 1) {
        // Refuses during a call itself.
        browser.ViewEditBook(choice->book);
    } else {
        ListBook(choice->book, ListOutput::Printer, false);
    }
}
