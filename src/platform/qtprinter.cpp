/*
 * Prints a document either to a PDF file or to a CUPS queue. Begin picks the destination, checks
 * that it can take output and opens painter_; a non-null painter_ is what marks a document as
 * open. Lines then gather in lines_ until NewPage or End has DrawPage lay out the whole page,
 * since the pitch depends on how many there are, while PrintAt draws at once. A failed page change
 * sets failed_, which End reports together with the print system's answer. printer_ and target_
 * outlive the document, so Destination goes on naming where the last one went.
 */
#include "platform/qtprinter.h"

#include <cups/cups.h>

#include <QFile>
#include <QFileInfo>
#include <QFontDatabase>
#include <QFontInfo>
#include <QFontMetricsF>
#include <QMarginsF>
#include <QPainter>
#include <QPrinter>
#include <QPrinterInfo>
#include <algorithm>

#include "platform/files.h"
#include "platform/profilefile.h"

namespace {

constexpr int kPathBuffer = 1024;
constexpr double kTwipsPerInch = 1440.0;
// A page file is laid out for a fixed number of lines; a page a little too
// short for them at the font's own spacing gets them a little closer
// together rather than spilling its last lines onto a sheet of their own.
constexpr double kTightestSpacing = 0.85;
// What a laser printer cannot reach; a PDF page gets the same border.
constexpr double kPdfMarginPoints = 18.0;

// Why the print queue `name` cannot print a document now; empty when it can.
// QPrinter hands its pages to a stopped or rejecting queue and calls that a
// success, so the queue is asked first.
QString QueueRefusal(const QString& name) {
    const QByteArray full = name.toUtf8();
    // A CUPS instance is a saved set of options for one queue, so "laser/draft" is asked about as
    // "laser".
    const qsizetype slash = full.indexOf('/');  // "queue/instance"
    const QByteArray queue = slash < 0 ? full : full.left(slash);
    char uri[HTTP_MAX_URI];
    // The encoding flag escapes characters a URI cannot hold, such as a blank in the queue name.
    // The host here just forms the URI; the request itself travels over the default CUPS
    // connection.
    httpAssembleURIf(HTTP_URI_CODING_ALL, uri, sizeof(uri), "ipp", nullptr, "localhost", 0,
                     "/printers/%s", queue.constData());
    ipp_t* request = ippNewRequest(IPP_OP_GET_PRINTER_ATTRIBUTES);
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_URI, "printer-uri", nullptr, uri);
    static const char* const kWanted[] = {"printer-state", "printer-state-message",
                                          "printer-is-accepting-jobs"};
    ippAddStrings(request, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes",
                  std::size(kWanted), nullptr, kWanted);
    ipp_t* response = cupsDoRequest(CUPS_HTTP_DEFAULT, request, "/");
    // cupsDoRequest has freed the request by now, so the response alone is left to delete, and
    // ippDelete accepts null. Status codes above this one are errors; those up to it are forms of
    // success.
    if (!response || cupsLastError() > IPP_STATUS_OK_EVENTS_COMPLETE) {
        ippDelete(response);
        return QStringLiteral("The printer %1 cannot be reached (%2), so nothing was printed.")
            .arg(name, QString::fromUtf8(cupsLastErrorString()));
    }
    ipp_attribute_t* state = ippFindAttribute(response, "printer-state", IPP_TAG_ENUM);
    ipp_attribute_t* accepting =
        ippFindAttribute(response, "printer-is-accepting-jobs", IPP_TAG_BOOLEAN);
    ipp_attribute_t* message = ippFindAttribute(response, "printer-state-message", IPP_TAG_TEXT);
    // An attribute the server left out counts as no objection.
    const bool stopped = state && ippGetInteger(state, 0) == IPP_PSTATE_STOPPED;
    const bool rejecting = accepting && !ippGetBoolean(accepting, 0);
    const QString reason =
        message ? QString::fromUtf8(ippGetString(message, 0, nullptr)).trimmed() : QString();
    // reason is already a copy: the string from ippGetString belongs to the response and dies with
    // it.
    ippDelete(response);

    const QString because = reason.isEmpty() ? QString() : QStringLiteral(" (%1)").arg(reason);
    if (rejecting) {
        return QStringLiteral(
                   "The printer %1 does not accept documents now%2, so nothing was "
                   "printed.\r\rLet it accept them again (cupsaccept %1) and print "
                   "once more.")
            .arg(name, because);
    }
    if (stopped) {
        return QStringLiteral(
                   "The printer %1 is stopped%2, so nothing was printed.\r\rStart it "
                   "again (cupsenable %1) and print once more.")
            .arg(name, because);
    }
    return {};
}

QPageLayout::Orientation QtOrientation(PageOrientation o) {
    return o == PageOrientation::Portrait ? QPageLayout::Portrait : QPageLayout::Landscape;
}

QFont PlainFont(const PrintFont& f) {
    QFont font(f.family);
    font.setPointSizeF(f.pointSize);
    font.setBold(f.bold);
    font.setItalic(f.italic);
    return font;
}

}  // namespace

QtPrinter::QtPrinter(ProfileFile& ini) : ini_(ini) {}

QtPrinter::~QtPrinter() {
    // A document still open is finished and sent, not dropped; its failure has no one to go to.
    if (painter_) End(nullptr);
}

QFont QtPrinter::LineFont(const PrintFont& f) {
    QFont font = PlainFont(f);
    font.setStyleHint(QFont::TypeWriter);
    // QFontInfo describes the font Qt actually resolves, so a missing family shows up here as its
    // substitute. An installed proportional family fails the same test and is replaced too,
    // keeping size, bold and italic.
    if (QFontInfo(font).fixedPitch()) return font;
    QFont fixed = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    fixed.setPointSizeF(f.pointSize);
    fixed.setBold(f.bold);
    fixed.setItalic(f.italic);
    return fixed;
}

QtPrinter::Target QtPrinter::CurrentTarget() const {
    const QString pdf = ini_.Read(kSection, kPdfKey, kPathBuffer).trimmed();
    if (!pdf.isEmpty()) return {true, QFileInfo(ResolveFile(pdf)).absoluteFilePath()};
    QPrinterInfo info = QPrinterInfo::defaultPrinter();
    if (info.isNull()) {
        const QList<QPrinterInfo> all = QPrinterInfo::availablePrinters();
        if (!all.isEmpty()) info = all.front();
    }
    if (!info.isNull()) return {false, info.printerName()};
    return {true, QFileInfo(ResolveFile(kDefaultPdfFile)).absoluteFilePath()};
}

// Before the first Begin this is a forecast from the present settings; afterwards it stays with
// the target Begin chose, even if the settings change.
QString QtPrinter::Destination() const {
    return used_ ? target_.name : CurrentTarget().name;
}

bool QtPrinter::PrintsToFile() const {
    return used_ ? target_.toFile : CurrentTarget().toFile;
}

QString QtPrinter::FailureText() const {
    if (target_.toFile) return QStringLiteral("Unable to write the PDF file %1.").arg(target_.name);
    return QStringLiteral("Unable to print on the printer %1.").arg(target_.name);
}

bool QtPrinter::Begin(PageOrientation orientation, const PrintFont& font, QString* error) {
    if (painter_) End(nullptr);
    const Target target = CurrentTarget();
    // The same printer keeps its settings from one document to the next.
    if (!printer_ || target != target_) {
        if (target.toFile) {
            printer_ = std::make_unique<QPrinter>(QPrinter::HighResolution);
            printer_->setOutputFormat(QPrinter::PdfFormat);
            printer_->setOutputFileName(target.name);
            printer_->setPageMargins(
                QMarginsF(kPdfMarginPoints, kPdfMarginPoints, kPdfMarginPoints, kPdfMarginPoints),
                QPageLayout::Point);
        } else {
            printer_ = std::make_unique<QPrinter>(QPrinterInfo::printerInfo(target.name),
                                                  QPrinter::HighResolution);
        }
        printer_->setDocName(QStringLiteral("Vokari"));
    }
    // Set before the checks below, so that FailureText and Destination speak of this target even
    // when Begin refuses it.
    target_ = target;
    used_ = true;

    if (!target.toFile) {
        const QString refusal = QueueRefusal(target.name);
        if (!refusal.isEmpty()) {
            if (error) *error = refusal;
            return false;
        }
    } else {
        // QPrinter only says that it failed; the file says why.
        QFile probe(target.name);
        // Opening for writing creates the file or empties the one already there; probe closes it
        // on leaving the block, before the painter writes.
        if (!probe.open(QIODevice::WriteOnly)) {
            if (error)
                *error = QStringLiteral("Unable to write the PDF file %1: %2")
                             .arg(target.name, probe.errorString());
            return false;
        }
    }
    // End puts this back, since printer_ is kept for the next document and would otherwise stay
    // turned.
    previous_ = printer_->pageLayout().orientation();
    printer_->setPageOrientation(QtOrientation(orientation));
    painter_ = std::make_unique<QPainter>();
    if (!painter_->begin(printer_.get())) {
        painter_.reset();
        printer_->setPageOrientation(previous_);
        if (error) *error = FailureText();
        return false;
    }
    lineFont_ = LineFont(font);
    lines_.clear();
    failed_ = false;
    return true;
}

void QtPrinter::PrintLine(const QString& text) {
    if (painter_) lines_ << text;
}

// Spreads the gathered lines over as many sheets as they need. With a height of 6000 and a spacing
// of 100, 66 lines are squeezed to a pitch of 90.9 and fit one sheet; 80 would need 75, are held
// at 85, and so go 70 to the first sheet and 10 to the next.
void QtPrinter::DrawPage() {
    if (lines_.isEmpty()) return;
    const double height = printer_->pageLayout().paintRectPixels(printer_->resolution()).height();
    const QFontMetricsF metrics(lineFont_, printer_.get());
    double pitch = metrics.lineSpacing();
    if (pitch * lines_.size() > height)
        pitch = std::max(height / lines_.size(), pitch * kTightestSpacing);
    // The small addition keeps rounding from turning 66 fitting lines into 65. At least one line a
    // sheet also keeps the remainder below from dividing by zero.
    const qsizetype perSheet =
        std::max<qsizetype>(1, static_cast<qsizetype>(height / pitch + 1e-6));
    painter_->setFont(lineFont_);
    for (qsizetype i = 0; i < lines_.size(); ++i) {
        if (i > 0 && i % perSheet == 0 && !printer_->newPage()) failed_ = true;
        painter_->drawText(QPointF(0, (i % perSheet) * pitch + metrics.ascent()), lines_[i]);
    }
    lines_.clear();
}

// The page's lines must be drawn before the printer moves on. With none gathered, the sheet is
// still ejected, as PrintAt may have filled it.
void QtPrinter::NewPage() {
    if (!painter_) return;
    DrawPage();
    if (!printer_->newPage()) failed_ = true;
}

void QtPrinter::PrintAt(int xTwips, int yTwips, const QString& text, const PrintFont& font) {
    if (!painter_) return;
    // Envelope fonts are the user's choice; the system's substitute for a
    // missing one is better than a fixed-pitch font.
    const QFont f = PlainFont(font);
    const double dotsPerTwip = printer_->resolution() / kTwipsPerInch;
    painter_->setFont(f);
    // drawText takes the baseline, so the ascent is added to make yTwips the top of the text. At
    // 600 dots an inch, 720 twips become 300 dots.
    painter_->drawText(QPointF(xTwips * dotsPerTwip,
                               yTwips * dotsPerTwip + QFontMetricsF(f, printer_.get()).ascent()),
                       text);
}

bool QtPrinter::End(QString* error) {
    if (!painter_) {
        if (error) *error = QStringLiteral("Nothing was printed: no document was started.");
        return false;
    }
    DrawPage();
    // Ending the painter is what completes the output, so the printer's state is read after it.
    const bool ended = painter_->end();
    painter_.reset();
    const QPrinter::PrinterState state = printer_->printerState();
    bool ok = ended && !failed_ && state != QPrinter::Error && state != QPrinter::Aborted;
    QString why = FailureText();
    // The pages go to the print system as the painter ends, and QPrinter
    // does not look at the answer; a queue that stopped taking documents
    // since Begin refused them. The answer is the thread's last request's.
    if (ok && !target_.toFile && cupsLastError() > IPP_STATUS_OK_EVENTS_COMPLETE) {
        ok = false;
        why = QStringLiteral("The printer %1 refused the document (%2), so nothing was printed.")
                  .arg(target_.name, QString::fromLocal8Bit(cupsLastErrorString()));
    }
    printer_->setPageOrientation(previous_);
    if (!ok && error) *error = why;
    return ok;
}
