#include "base/printtextfile.h"

#include "base/messagecontrol.h"
#include "platform/codec.h"
#include "platform/files.h"
#include "platform/prompter.h"

namespace {

const QString kFormFeed = QStringLiteral("\f");

}  // namespace

QStringList SplitTextLines(const QString& text) {
    QStringList lines = text.split(u'\n');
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
        QByteArray bytes;
        const PrintLayout layout = LayoutOf(kind);
        if (!ReadWholeFile(fileName, &bytes, &error)) {
            error = QStringLiteral("Unable to read %1: %2").arg(fileName, error);
        } else if (printer.Begin(layout.orientation, layout.font, &error)) {
            // The lines of SplitTextLines, decoded one at a time: a long page
            // file is not held again, twice its size, as text.
            for (qsizetype start = 0; start < bytes.size();) {
                qsizetype end = bytes.indexOf('\n', start);
                if (end < 0) end = bytes.size();
                QByteArrayView bytesOfLine = QByteArrayView(bytes).sliced(start, end - start);
                if (bytesOfLine.endsWith('\r')) bytesOfLine.chop(1);
                const QString line = Ansi::Decode(bytesOfLine);
                if (line == kFormFeed) {
                    printer.NewPage();
                } else {
                    printer.PrintLine(line);
                }
                start = end + 1;
            }
            printed = printer.End(&error);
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
