#pragma once
// Printing one envelope: the delivery address of the shown entry and, when
// asked for, a return address, each at its place and in its font from
// [Envelope]. The return address is an entry of a book, remembered in
// settings record 1 of book 1 as record x 8 + book.
#include <QString>
#include <QStringList>
#include <optional>

#include "base/bookrecord.h"

struct AppContext;
struct EnvelopeFont;
class MessageControl;
class NameSelection;
class Printer;

// The lines of an address: the display name, the company if any, Addr1,
// Addr2 if any, city, state and zip, the country if any.
QStringList EnvelopeLines(const BookRecord& record);
// The distance from one printed line to the next, in twips.
int LineStepTwips(double pointSize);

// The stored reference for record `record` of `book`; nothing when the
// record number is too large for the 16-bit field.
std::optional<qint16> ReturnAddressReference(int book, int record);

class EnvelopePrinting {
public:
    EnvelopePrinting(AppContext& ctx, MessageControl& messages, Printer& printer,
                     NameSelection& names);

    // "&Env" of the Address Book window, for `entry` of `book`.
    void PrintEnvelope(int book, const BookRecord& entry);

private:
    // The stored return address; an empty record when there is none.
    BookRecord StoredReturnAddress();
    // Lets the user pick the return address; false when cancelled.
    bool ChooseReturnAddress(BookRecord& address, int& book);
    void StoreReturnAddress(int book, const BookRecord& address);

    AppContext& ctx_;
    MessageControl& messages_;
    Printer& printer_;
    NameSelection& names_;
};
