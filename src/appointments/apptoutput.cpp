/*
 * Turns the stored text of a book into a readable listing and puts it in the work file.
 * WriteApptOutput sets the order: read the book, remove the old listing, build the new one, write
 * it. A step that cannot go on tells the user, and its result ends the run. BuildApptOutput works
 * on text alone, without files or messages.
 */
#include "appointments/apptoutput.h"

#include "appointments/appointmentbook.h"
#include "appointments/daynumber.h"
#include "platform/codec.h"
#include "platform/files.h"
#include "platform/prompter.h"

// Goes through the lines once, with `day` holding the day of the latest header, which decides for
// the lines below it. With a range of 100 to 102, a header for 101 lets its lines through until a
// header for 103 stops them.
std::optional<QString> BuildApptOutput(QStringView bookText, std::optional<DayRange> range) {
    QString out;
    // A quarter on top leaves room for the long dates and added line ends: 4,000 characters
    // reserve 5,000. A longer listing still grows.
    out.reserve(bookText.size() + bookText.size() / 4);
    const QLatin1StringView crlf("\r\n");
    std::optional<int> day;  // lines before the first header belong to no day
    bool anyInRange = false;
    bool anyDay = false;
    qsizetype pos = 0;
    while (pos < bookText.size()) {
        qsizetype lf = bookText.indexOf(u'\n', pos);
        const qsizetype next = lf >= 0 ? lf + 1 : bookText.size();
        // A last line without a line feed runs to the end of the text.
        if (lf < 0) lf = bookText.size();
        QStringView line = bookText.mid(pos, lf - pos);
        // Dropped here because CR LF is added on output, so both kinds of line end give the same
        // listing.
        if (line.endsWith(u'\r')) line.chop(1);
        pos = next;

        const bool header = line.startsWith(QLatin1StringView(":~"));
        if (header) day = ReadDayNumber(line.mid(2, 8));
        // Both ends of the range count. Lines before the first header are listed only when there
        // is no range.
        const bool inRange = !range || (day && *day >= range->first && *day <= range->last);
        if (!inRange) continue;
        anyInRange = true;
        if (header) {
            // Sets a blank line between days, but none before the first.
            if (anyDay) out += crlf;
            anyDay = true;
            out += QStringLiteral(">> ") + LongDate(*day) + QStringLiteral(" <<") + crlf + crlf;
        } else {
            out += line;
            out += crlf;
        }
    }
    if (!anyInRange) return std::nullopt;
    return out;
}

OutputResult ReadBookForOutput(int bookNumber, QString* text, Prompter& prompter) {
    const QString bookFile = AppointmentBook::FileNameOf(bookNumber);
    const QString noEntries =
        QStringLiteral("There are no entries in Book") + QString::number(bookNumber);
    QByteArray bytes;
    QString why;
    if (!FileExists(bookFile)) {
        prompter.Inform(noEntries);
        return OutputResult::NoEntries;
    }
    if (!ReadWholeFile(bookFile, &bytes, &why, AppointmentFileRead())) {
        prompter.Refuse(QStringLiteral("Unable to read %1: %2").arg(bookFile, why));
        return OutputResult::Failed;
    }
    if (bytes.isEmpty()) {
        prompter.Inform(noEntries);
        return OutputResult::NoEntries;
    }
    *text = Ansi::Decode(bytes);
    return OutputResult::Written;
}

OutputResult WriteApptOutput(int bookNumber, std::optional<DayRange> range, Prompter& prompter) {
    QString book;
    // Written means here only that there is text to list; any other result has already been told
    // to the user.
    if (const OutputResult read = ReadBookForOutput(bookNumber, &book, prompter);
        read != OutputResult::Written)
        return read;
    QString why;
    // A listing of an earlier output must not be taken for this one.
    if (!RemoveFile(kOutputFile, &why)) {
        prompter.Refuse(QStringLiteral("Unable to delete %1: %2").arg(kOutputFile, why));
        return OutputResult::Failed;
    }
    // Built after the old file is gone, so a range without entries leaves no listing behind.
    const std::optional<QString> listing = BuildApptOutput(book, range);
    if (!listing) {
        prompter.Inform(QStringLiteral("There are no entries in the selected range"));
        return OutputResult::NothingInRange;
    }
    if (!WriteFileAtomically(kOutputFile, Ansi::Encode(*listing), &why)) {
        prompter.Refuse(QStringLiteral("Unable to write %1: %2").arg(kOutputFile, why));
        return OutputResult::Failed;
    }
    return OutputResult::Written;
}
