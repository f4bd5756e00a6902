#pragma once
// Address-book listings: a whole book printed or saved in the block layout,
// or saved one line per name for label and mail-merge programs. The fields
// come from the "Selection List" window; the choice is kept in settings
// record 2 of book 1.
#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

#include "base/bookfiles.h"
#include "books/selectionlist.h"
#include "platform/printer.h"

struct AppContext;
struct BookRecord;
struct TaskChooserView;
class BookBrowser;
class MessageControl;

// Bits of the field mask, in the order of the window's boxes.
namespace ListField {
inline constexpr quint32 kName = 1u << 0;
inline constexpr quint32 kPhone0 = 1u << 1;  // phone k: kPhone0 << k, k = 0..5
inline constexpr quint32 kCompany = 1u << 7;
inline constexpr quint32 kAddr1 = 1u << 8;
inline constexpr quint32 kAddr2 = 1u << 9;
inline constexpr quint32 kCityLine = 1u << 10;
inline constexpr quint32 kCountry = 1u << 11;
inline constexpr quint32 kBbs0 = 1u << 12;  // BBS entry k: kBbs0 << k, k = 0..3
inline constexpr quint32 kSpecial = 1u << 16;
inline constexpr quint32 kRemarks = 1u << 17;
inline constexpr quint32 kAll = (1u << 18) - 1;
}  // namespace ListField

enum class ListOutput { Printer, File };

// "Smith, Anna" -> "Anna Smith"; a name without a comma stays as it is.
QString DisplayName(const QString& name);

// The lines of one record in the block layout: the separator, then one line
// per selected field. With `everyField` (paper) empty fields keep their line.
QStringList BlockLines(const BookRecord& record, quint32 mask, bool everyField);
// The record as one line of tab-separated trimmed values.
QString OneLine(const BookRecord& record, quint32 mask);
// 1 + the number of selected fields: the lines a record takes on paper.
int FieldLines(quint32 mask);
// 72 / (fieldLines + 1) rounded to the nearest whole number, a half to even.
int RecordsPerPage(int fieldLines);
// The page file of a printed listing made from the records' block lines
// (each record exactly `fieldLines` lines).
QStringList PageFileLines(const QStringList& blockLines, int fieldLines, int book);

class Listings {
public:
    Listings(AppContext& ctx, MessageControl& messages, Printer& printer,
             SelectionListView& fieldsView);

    // "&Print Book" (Printer, block), "&Save to File" (File, block) and
    // "&Label/Export File" (File, one line; vCards for a name ending in ".vcf").
    void ListBook(int book, ListOutput output, bool oneLine);
    // "&Vw": view an entry of a book, or print the book.
    void ViewOrPrintBooks(TaskChooserView& view, BookBrowser& browser);

    // The window's request over the stored mask.
    SelectionListRequest FieldsRequest() const;
    // Shows the window; the mask chosen (stored in record 2), 0 on Cancel.
    quint32 ChooseFields();

    static inline const QString kWorkFile = QStringLiteral("Voka.Tmp");
    static inline const QString kPageFile = QStringLiteral("Voka1.Tmp");

private:
    // The file name typed for a file listing; nothing when it was not taken.
    std::optional<QString> AskFileName(int book);
    // The book's stored records and its name records' numbers in list order;
    // nothing when there are none or the book could not be read (after
    // telling the user).
    struct SortedBook {
        BookImage image;
        std::vector<int> order;
    };
    std::optional<SortedBook> SortedRecords(int book);
    // The records as vCards, in list order, into a file of the user's.
    bool WriteCards(const QString& fileName, const SortedBook& sorted, quint32 mask,
                    QString* error);

    AppContext& ctx_;
    MessageControl& messages_;
    Printer& printer_;
    SelectionListView& fieldsView_;
};
