/*
 * Prints one envelope as a single job: the stored layout is loaded, the user is asked to prepare
 * the printer, the return address is settled, and the address blocks go out between the printer's
 * Begin and End. Finding a return address may open another book, and the open book is state shared
 * through ctx_.book, so the addressee's book is opened again before printing and also when the
 * user backs out. A newly picked return address is kept as one number that packs book and record
 * together, and it is stored only after the print attempt.
 */
#include "books/envelope.h"

#include <cmath>

#include "base/appcontext.h"
#include "base/bookfiles.h"
#include "base/constants.h"
#include "base/messagecontrol.h"
#include "base/settingsrecords.h"
#include "books/envelopesettings.h"
#include "books/listings.h"
#include "books/nameselection.h"
#include "platform/files.h"
#include "platform/printer.h"

namespace {

// A printed line is about 1.15 times the font's size high (20 twips a point).
constexpr double kLineSpacing = 1.15;
constexpr int kLastReferencedRecord = 4095;  // 4095 x 8 + 4 still fits 16 bits

PrintFont FontOf(const EnvelopeFont& f) {
    return {f.name, f.size, f.bold, f.italic};
}

// Positions come as fractional twips and are rounded to whole ones here. The step is rounded once
// and then added as an integer, so the lines stay evenly spaced: 14 points from y 5760 gives 5760,
// 6082, 6404.
void PrintBlock(Printer& printer, const QStringList& lines, double x, double y,
                const EnvelopeFont& font) {
    const PrintFont printFont = FontOf(font);
    const int step = LineStepTwips(font.size);
    int at = static_cast<int>(std::lround(y));
    for (const QString& line : lines) {
        printer.PrintAt(static_cast<int>(std::lround(x)), at, line, printFont);
        at += step;
    }
}

}  // namespace

// Name, Addr1 and the city line are added even when blank, so there are at least three lines; the
// other parts are left out when blank and leave no gap.
QStringList EnvelopeLines(const BookRecord& r) {
    QStringList lines{DisplayName(r.Name).trimmed()};
    if (!r.Company.trimmed().isEmpty()) lines << r.Company.trimmed();
    lines << r.Addr1.trimmed();
    if (!r.Addr2.trimmed().isEmpty()) lines << r.Addr2.trimmed();
    // An empty state keeps the blank after the city.
    lines << r.City.trimmed() + u' ' + r.State.trimmed() + QStringLiteral("  ") + r.Zip.trimmed();
    if (!r.Country.trimmed().isEmpty()) lines << r.Country.trimmed();
    return lines;
}

// 12 points are 240 twips, times 1.15 gives 276.
int LineStepTwips(double pointSize) {
    return static_cast<int>(std::lround(pointSize * 20 * kLineSpacing));
}

// The book, 1 to 4, sits in the low three bits and the record above them: record 10 of book 3
// gives 83, and 83 / 8 = 10 with 3 left over. Record 4096 would already give 32768, one more than
// a qint16 holds.
std::optional<qint16> ReturnAddressReference(int book, int record) {
    if (book < 1 || book > 4 || record < 1 || record > kLastReferencedRecord) return std::nullopt;
    return static_cast<qint16>(record * 8 + book);
}

EnvelopePrinting::EnvelopePrinting(AppContext& ctx, MessageControl& messages, Printer& printer,
                                   NameSelection& names)
    : ctx_(ctx), messages_(messages), printer_(printer), names_(names) {}

// Each failure gives the same empty record, which the caller recognises by its blank name. The
// remembered book may be left open in place of the addressee's, so the caller has to switch back.
BookRecord EnvelopePrinting::StoredReturnAddress() {
    const int book = ctx_.settings.ReturnAddrBook;
    const int record = ctx_.settings.ReturnAddrRecord;
    BookRecord address;
    // The book number is checked first because it is used to find the file and, further down, to
    // index RecordCount.
    if (book < 1 || book > 4 || record < BookFiles::FirstNameRecord(book) ||
        !FileExists(BookFileNameOf(book)))
        return address;
    BookFiles files(ctx_);
    if (ctx_.book.OpenBookNo != book && !files.OpenBook(book)) return address;
    // The count is compared only once the book is open; a reference beyond the last record leaves
    // the address empty.
    if (record <= ctx_.book.RecordCount[book]) files.Read(record, address);
    return address;
}

// Both outputs are set only after book and name were chosen, so a cancelled choice leaves the
// caller's values alone. The picked entry is taken from the shared ctx_.book.Buffer.
bool EnvelopePrinting::ChooseReturnAddress(BookRecord& address, int& book) {
    const int chosen = names_.ChooseBook();
    if (chosen < 1 || chosen > 4) return false;
    if (!names_.SelectName(chosen, SelectMode::View,
                           QStringLiteral("Book ") + QString::number(chosen)))
        return false;
    address = ctx_.book.Buffer;
    book = chosen;
    return true;
}

void EnvelopePrinting::StoreReturnAddress(int book, const BookRecord& address) {
    const std::optional<qint16> reference = ReturnAddressReference(book, address.RecNo);
    if (!reference) {
        ctx_.prompter.Inform(
            QStringLiteral("The return address is record %1 of Book %2; only the first %3 records "
                           "of a book can be remembered, so it will be asked for again next time.")
                .arg(address.RecNo)
                .arg(book)
                .arg(kLastReferencedRecord));
        return;
    }
    // The settings in memory follow only when the record was updated, so the two do not drift
    // apart.
    if (UpdateSettingsRecord(ctx_, 1, [&reference](BookRecord& r) { r.Spare5 = *reference; })) {
        ctx_.settings.ReturnAddrBook = book;
        ctx_.settings.ReturnAddrRecord = address.RecNo;
    }
}

// `entry` must not refer to ctx_.book.Buffer: a newly picked return address arrives in that
// buffer, and `entry` is read only afterwards.
void EnvelopePrinting::PrintEnvelope(int book, const BookRecord& entry) {
    const std::optional<EnvelopeSettings> settings = LoadEnvelopeSettings(ctx_.ini, ctx_.prompter);
    if (!settings) return;
    // A true result means the user backed out. No other book has been opened yet, so there is
    // nothing to restore.
    if (messages_.ShowMessage(QStringLiteral("1.  Turn on LaserJet printer") + kCr +
                                  QStringLiteral("2.  Insert envelope in center of tray") + kCr +
                                  QStringLiteral("3.  Configure for face up printing"),
                              MessageNo::kEnvelopeTray))
        return;

    BookRecord returnAddress;
    int chosenBook = 0;  // set when a new return address was picked
    if (settings->rtnPrint) {
        returnAddress = StoredReturnAddress();
        const QString name = DisplayName(returnAddress.Name).trimmed();
        const bool declined =
            messages_.ShowMessage(QStringLiteral("Return Address Name is:") + kCr + kCr + name +
                                      kCr + kCr + QStringLiteral("Is this OK?"),
                                  MessageNo::kReturnAddress, MessageButtons::YesNo);
        // A blank name forces a choice even when the user answered Yes, since there is no stored
        // address to accept. Cancelling that choice ends the whole print.
        if ((declined || name.isEmpty()) && !ChooseReturnAddress(returnAddress, chosenBook)) {
            if (ctx_.book.OpenBookNo != book) BookFiles(ctx_).OpenBook(book);
            return;
        }
    }
    // The addressee's book is the open one again, as the window expects.
    if (ctx_.book.OpenBookNo != book) BookFiles(ctx_).OpenBook(book);

    QString error;
    bool printed = false;
    {
        // The inner block ends the busy cursor before the messages below can appear.
        BusyCursor busy(ctx_.prompter);
        if (printer_.Begin(PageOrientation::Landscape, FontOf(settings->addrFont), &error)) {
            if (settings->rtnPrint)
                PrintBlock(printer_, EnvelopeLines(returnAddress), settings->rtnX, settings->rtnY,
                           settings->rtnFont);
            PrintBlock(printer_, EnvelopeLines(entry), settings->addrX, settings->addrY,
                       settings->addrFont);
            // Only the result of End counts as success; when Begin fails, `printed` stays false
            // and `error` is shown below.
            printed = printer_.End(&error);
        }
    }
    // This comes before the check of `printed`, so the user's choice is remembered even when
    // printing failed.
    if (chosenBook != 0) StoreReturnAddress(chosenBook, returnAddress);
    if (!printed) {
        ctx_.prompter.Refuse(error);
        return;
    }
    if (printer_.PrintsToFile())
        ctx_.prompter.Inform(QStringLiteral("The pages were written to the PDF file\r") +
                             printer_.Destination());
}
