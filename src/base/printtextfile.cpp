/*
 * Sends a text file to the printer line by line and, apart from that, splits a text into its
 * lines. PrintTextFile asks the user first, then passes lines from the reader to the printer
 * between Begin and End. Whichever step fails leaves its text in one error string, which is shown
 * after the block with the busy cursor has ended.
 */
#include "base/printtextfile.h"

#include "base/linereader.h"
#include "base/messagecontrol.h"
#include "platform/codec.h"
#include "platform/files.h"
#include "platform/prompter.h"

namespace {

const QString kFormFeed = QStringLiteral("\f");

}  // namespace

QStringList SplitTextLines(const QString& text) {
    QStringList lines = text.split(u'\n');
    // A final line end leaves one empty piece, and just that one is dropped: "a\r\n\r\n" gives "a"
    // and "", and an empty text gives no lines.
    if (!lines.isEmpty() && lines.back().isEmpty()) lines.removeLast();
    for (QString& line : lines) {
        if (line.endsWith(u'\r')) line.chop(1);
    }
    return lines;
}

bool PrintTextFile(Prompter& prompter, MessageControl& messages, Printer& printer, PrintKind kind,
                   const QString& fileName) {
    const QString ready =
        QStringLiteral("Ready ") +
        (kind == PrintKind::Plain ? QStringLiteral("Windows") : QStringLiteral("Laser")) +
        QStringLiteral(" Printer");
    if (messages.ShowMessage(ready, MessageNo::kPrinterReady)) return false;

    QString error;
    bool printed = false;
    {
        BusyCursor busy(prompter);
        const PrintLayout layout = LayoutOf(kind);
        TextLineReader reader;
        if (!reader.Open(fileName, &error)) {
            // The two-argument arg fills both places in one pass, so a % in the file name is not
            // taken for a place marker.
            error = QStringLiteral("Unable to read %1: %2").arg(fileName, error);
        } else if (printer.Begin(layout.orientation, layout.font, &error)) {
            // Read a block at a time, so that a long page file is never held
            // whole, and decoded one line at a time.
            QByteArrayView bytesOfLine;
            while (reader.Next(&bytesOfLine)) {
                const QString line = Ansi::Decode(bytesOfLine);
                if (line == kFormFeed) {
                    printer.NewPage();
                } else {
                    printer.PrintLine(line);
                }
            }
            printed = printer.End(&error);
            // The loop ends on a read error too, so this is asked once End has finished the job; a
            // read error then replaces whatever End reported.
            if (reader.Failed()) {
                printed = false;
                error = QStringLiteral("Unable to read %1: %2").arg(fileName, reader.Error());
            }
        }
    }
    if (!printed) {
        prompter.Refuse(error);
        return false;
    }
    if (printer.PrintsToFile())
        prompter.Inform(QStringLiteral("The pages were written to the PDF file\r") +
                        printer.Destination());
    return true;
}
