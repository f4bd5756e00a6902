#include "books/listings.h"

#include <bit>

#include "app/appcontext.h"
#include "app/constants.h"
#include "app/programfiles.h"
#include "app/settingsrecords.h"
#include "books/bookbrowser.h"
#include "books/bookfiles.h"
#include "books/sortednamelist.h"
#include "extras/printtextfile.h"
#include "extras/taskchooser.h"
#include "platform/codec.h"
#include "platform/files.h"
#include "platform/numbers.h"

namespace {

const QString kSeparator = QString(44, u'_');
const QString kIndent = QString(8, u' ');
const QString kNotSaved = QStringLiteral("File NOT saved");
constexpr int kPageLines = 72;
constexpr int kTitleColumns = 80;

QString Padded(const QString& value, int width) {
    return value.leftJustified(width, u' ', true);
}

// One selected field of a record, in the order the layouts list them.
struct FieldText {
    QString block;  // as stored, padded
    QString line;   // trimmed, for the one-line layout
};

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
        const QString head = r.City.trimmed() + u' ' + r.State.trimmed() + u' ';
        fields.push_back(
            {head + Padded(r.Zip, BookRecord::kZipWidth), (head + r.Zip.trimmed()).trimmed()});
    }
    plain(kCountry, r.Country, BookRecord::kCountryWidth);
    for (int k = 0; k < 6; ++k) {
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

void AppendHeader(QStringList& lines, int book) {
    const QString title = QStringLiteral("Address Book ") + QString::number(book);
    lines << QString() << QString() << QString();
    lines << QString((kTitleColumns - title.size()) / 2, u' ') + title;
    lines << QString() << QString();
}

QByteArray TextFileBytes(const QStringList& lines) {
    QString text;
    for (const QString& line : lines) text += line + CRLF;
    return Ansi::Encode(text);
}

// A typed name stays a bare name in the data directory.
bool IsBareFileName(const QString& name) {
    return !name.contains(u'/') && !name.contains(u'\\') && !name.startsWith(u'.') &&
           !name.startsWith(u'-');
}

bool IsWorkFile(const QString& name) {
    return name.compare(Listings::kWorkFile, Qt::CaseInsensitive) == 0 ||
           name.compare(Listings::kPageFile, Qt::CaseInsensitive) == 0;
}

}  // namespace

QString DisplayName(const QString& name) {
    const qsizetype comma = name.indexOf(u',');
    if (comma < 0) return name;
    // Only a blank after the comma is dropped: "Smith,Anna" keeps its A.
    return name.mid(comma + 1).trimmed() + u' ' + name.left(comma).trimmed();
}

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
    return values.join(TAB);
}

int FieldLines(quint32 mask) {
    return 1 + std::popcount(mask & ListField::kAll);
}

int RecordsPerPage(int fieldLines) {
    const int n = fieldLines + 1;
    const int whole = kPageLines / n;
    const int twiceRest = 2 * (kPageLines % n);
    if (twiceRest > n || (twiceRest == n && whole % 2 == 1)) return whole + 1;
    return std::max(1, whole);
}

QStringList PageFileLines(const QStringList& blockLines, int fieldLines, int book) {
    const int perPage = RecordsPerPage(fieldLines);
    const int records = static_cast<int>(blockLines.size()) / fieldLines;
    QStringList lines;
    lines.reserve(blockLines.size() + records / perPage * 8 + 8);
    AppendHeader(lines, book);
    for (int r = 0; r < records; ++r) {
        if (r > 0 && r % perPage == 0) {
            lines << kIndent + kSeparator << QStringLiteral("\f");
            AppendHeader(lines, book);
        }
        for (int i = 0; i < fieldLines; ++i) lines << kIndent + blockLines[r * fieldLines + i];
    }
    lines << kIndent + kSeparator;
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
        ctx_.prompter.Refuse(QStringLiteral("The name ") + name +
                             QStringLiteral(" must not hold \"/\" or \"\\\", nor start with "
                                            "\".\" or \"-\": the file goes into the data "
                                            "directory.\r\r") +
                             kNotSaved);
        return std::nullopt;
    }
    if (IsProgramFile(name) || IsWorkFile(name)) {
        ctx_.prompter.Refuse(name +
                             QStringLiteral(" is one of Vokari's own files; choose another "
                                            "name.\r\r") +
                             kNotSaved);
        return std::nullopt;
    }
    if (FileExists(name) &&
        ctx_.prompter.Ask(QStringLiteral("File ") + name + QStringLiteral(" already exists.") + CR +
                              CR + QStringLiteral("OK to delete?"),
                          Prompter::Buttons::YesNo, Prompter::Icon::Question,
                          Prompter::Answer::No) != Prompter::Answer::Yes)
        return std::nullopt;
    return name;
}

std::optional<std::vector<BookRecord>> Listings::SortedRecords(int book) {
    BookFiles files(ctx_);
    // Listing a book must not make a file for it.
    const bool exists = FileExists(BookFileNameOf(book));
    if (exists && ctx_.book.OpenBookNo != book && !files.OpenBook(book)) return std::nullopt;
    const int n = exists ? files.NameCount(book) : 0;
    if (n < 1) {
        if (exists) files.CloseBook();
        ctx_.prompter.Inform(QStringLiteral("There are no records in this file.") + CR + CR +
                             QStringLiteral("Select 'File' and 'Addr Book Utils' from menu."));
        return std::nullopt;
    }
    // One read of the whole range: a full book lists in a fraction of a second.
    QFile& file = *ctx_.book.handle;
    const int first = BookFiles::FirstNameRecord(book);
    QByteArray bytes;
    if (file.seek(qint64(first - 1) * BookRecord::kSize))
        bytes = file.read(qint64(n) * BookRecord::kSize);
    files.CloseBook();
    if (bytes.size() < qint64(n - 1) * BookRecord::kSize + 1) {
        ctx_.prompter.Refuse(QStringLiteral("Unable to read ") + BookFileNameOf(book));
        return std::nullopt;
    }
    std::vector<BookRecord> records;
    records.reserve(n);
    QStringList names;
    names.reserve(n);
    for (int i = 0; i < n; ++i) {
        const qsizetype at = qsizetype(i) * BookRecord::kSize;
        records.push_back(BookRecord::FromBytes(QByteArrayView(bytes).sliced(
            at, std::min<qsizetype>(BookRecord::kSize, bytes.size() - at))));
        names << records.back().Name.trimmed();
    }
    SortedNameList list;
    list.Assign(names);
    std::vector<BookRecord> sorted;
    sorted.reserve(n);
    for (int p = 0; p < list.Count(); ++p)
        sorted.push_back(std::move(records[list.SourceIndex(p)]));
    return sorted;
}

void Listings::ListBook(int book, ListOutput output, bool oneLine) {
    const quint32 mask = ChooseFields();
    if (mask == 0) return;
    std::optional<QString> fileName;
    if (output == ListOutput::File) {
        fileName = AskFileName(book);
        if (!fileName) return;
    }
    std::optional<std::vector<BookRecord>> records = SortedRecords(book);
    if (!records) return;

    const int fieldLines = FieldLines(mask);
    QStringList lines;
    QString error;
    {
        BusyCursor busy(ctx_.prompter);
        lines.reserve(static_cast<qsizetype>(records->size()) * (oneLine ? 1 : fieldLines));
        for (const BookRecord& record : *records) {
            if (oneLine)
                lines << OneLine(record, mask);
            else
                lines << BlockLines(record, mask, output == ListOutput::Printer);
        }
        if (output == ListOutput::File) {
            // The old file goes only when the whole new one is there.
            if (!WriteFileAtomically(*fileName, TextFileBytes(lines), &error))
                ctx_.prompter.Refuse(QStringLiteral("Unable to write ") + *fileName +
                                     QStringLiteral(": ") + error + CR + CR + kNotSaved);
            return;
        }
        RemoveFile(kWorkFile);
        if (!WriteFileAtomically(kPageFile, TextFileBytes(PageFileLines(lines, fieldLines, book)),
                                 &error)) {
            ctx_.prompter.Refuse(QStringLiteral("Unable to write ") + kPageFile +
                                 QStringLiteral(": ") + error);
            return;
        }
    }
    PrintTextFile(ctx_.prompter, messages_, printer_, PrintKind::Plain, kPageFile);
}

void Listings::ViewOrPrintBooks(TaskChooserView& view, BookBrowser& browser) {
    const std::optional<TaskChoice> choice = ChooseTask(
        ctx_.ini, ctx_.prompter, view, QStringLiteral("View/Print Addr Books"),
        QStringLiteral("ViewOptions"), QStringLiteral("Unable to write View Options to file"));
    if (!choice) return;
    if (choice->task == 1) {
        // Refuses during a call itself.
        browser.ViewEditBook(choice->book);
    } else {
        ListBook(choice->book, ListOutput::Printer, false);
    }
}
