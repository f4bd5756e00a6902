/*
 * Carries data of older releases over in two independent jobs. Appointment files only change their
 * name. Address books pass record by record through ConvertRecord into work files, which
 * ConvertBooksTo32 puts in place of the books in a second pass. IsOldRelease judges the version
 * text that tells whether books need this.
 */
#include "app/migration.h"

#include <QFile>
#include <cmath>

#include "base/appcontext.h"
#include "base/bookfiles.h"
#include "base/constants.h"
#include "base/settingsrecords.h"
#include "platform/files.h"
#include "platform/numbers.h"

namespace {

QString OldApptName(int k) {
    return QStringLiteral("VokaDat%1.dat").arg(k);
}
QString NewApptName(int k) {
    return QStringLiteral("ApptDat%1.dat").arg(k);
}
QString WorkName(int k) {
    return QStringLiteral("templst%1.dat").arg(k);
}

// Maps one old record to the new layout; r counts from 1. Phone number, fax number and identifier
// move from spare fields to the new arrays, and fields not set here keep what a fresh BookRecord
// holds. Records 1 and 2 of book 1 get extra treatment after these general moves.
BookRecord ConvertRecord(const BookRecord& old, int book, int r, double oldVersion,
                         const QString& commandLine) {
    BookRecord n;
    n.Name = old.Name;
    n.Company = old.Company;
    n.Addr1 = old.Addr1;
    n.City = old.City;
    n.Spare2 = old.Spare2;
    n.Zip = old.Zip;
    n.Spare3 = old.Spare3;
    n.Country = old.Country;
    n.Spare4 = old.Spare4;
    n.Special = old.Special;
    n.Remarks = old.Remarks;
    n.LogCalls = old.LogCalls;
    n.AskJobCode = old.AskJobCode;
    n.RecNo = old.RecNo;
    n.Spare5 = old.Spare5;
    n.Spare6 = old.Spare6;
    n.PhoneNumber[0] = old.Spare1;  // the old phone number field
    // Before 2.0 the state stood in Spare2: version 1.9 takes it from there, 2.0 from State.
    n.State = oldVersion < 2.0 ? old.Spare2 : old.State;
    // A blank field leaves the array slots untouched. The fax number is moved, clearing Spare4,
    // while the identifier below is copied and stays in Spare3 too.
    if (!n.Spare4.trimmed().isEmpty()) {  // a fax number
        n.PhoneNumber[1] = n.Spare4;
        n.PhoneLabel[1] = QStringLiteral("fax");
        n.Spare4.clear();
    }
    if (!n.Spare3.trimmed().isEmpty()) {  // a CompuServe identifier
        n.BbsUserId[0] = n.Spare3;
        n.BbsName[0] = QStringLiteral("Cserve");
    }
    if (book == 1 && r == 1) {
        const int v = old.Spare5;
        // Keeps the two low bits and moves the higher ones up one place, which leaves the bit of
        // value 4 clear: 13 gives 3 * 8 + 1 = 25.
        n.Spare5 = static_cast<qint16>((v / 4) * 8 + (v % 4));
    }
    // Must stay after the general moves: it overwrites slots they may have filled, such as
    // PhoneNumber[1], PhoneLabel[1] and BbsUserId[0].
    if (book == 1 && r == 2) {
        const Settings defaults;
        n.Spare2 = QStringLiteral("1");
        n.Zip = QStringLiteral("1");
        n.Special = LeadingNumber(commandLine) == -1 ? QStringLiteral("-1") : QStringLiteral("0");
        n.Spare4 =
            commandLine.contains(QLatin1String("MAX")) ? QStringLiteral("-1") : QStringLiteral("0");
        n.BbsName[0] = QStringLiteral("-1");
        const int v = old.Spare5;
        // Two and a half times v, halves going to the even number in the default rounding mode: 5
        // gives 10 + 2 = 12, 7 gives 14 + 4 = 18.
        n.Spare5 = static_cast<qint16>(2 * v + static_cast<int>(std::nearbyint(v / 2.0)));
        n.Spare6 = 0;
        n.State = QStringLiteral("1287");
        n.PhoneNumber[1] = kLogTitleBase + u'3';
        n.PhoneNumber[2] = kLogTitleBase + u'4';
        n.BbsUserId[0] = defaults.WorldOffsets;
        n.Spare1 = QStringLiteral("0");
        n.PhoneLabel[0] = defaults.WorldHome;
        for (int i = 0; i < 5; ++i) n.PhoneLabel[i + 1] = defaults.WorldCity[i];
    }
    return n;
}

// Converts one old book file into the work file of book k; false with the reason.
bool ConvertBook(int k, const QString& oldName, double oldVersion, const QString& commandLine,
                 QString* why) {
    QByteArray old;
    if (!ReadWholeFile(oldName, &old, why)) return false;
    // Counts whole records: 1000 bytes give 3 records of 309, and the last 73 bytes are not
    // carried over. An empty file gives an empty work file.
    const qint64 n = old.size() / BookRecord::kOldSize;
    QByteArray converted;
    converted.reserve(static_cast<int>(n * BookRecord::kSize));
    for (qint64 r = 1; r <= n; ++r) {
        const BookRecord rec = BookRecord::FromOldBytes(
            QByteArrayView(old).sliced((r - 1) * BookRecord::kOldSize, BookRecord::kOldSize));
        converted += ConvertRecord(rec, k, static_cast<int>(r), oldVersion, commandLine).ToBytes();
    }
    return WriteFileAtomically(WorkName(k), converted, why);
}

}  // namespace

void RenameAppointmentFiles(AppContext& ctx) {
    if (FileExists(QStringLiteral("ApptDat*.dat"))) return;
    bool renamed = false;
    // A file that cannot be renamed is reported and the loop goes on; the notice below appears
    // once if at least one rename succeeded.
    for (int k = 1; k <= 3; ++k) {
        if (!FileExists(OldApptName(k))) continue;
        QString why;
        if (RenameFile(OldApptName(k), NewApptName(k), &why)) {
            renamed = true;
        } else {
            ctx.prompter.Inform(QStringLiteral("Unable to rename ") + OldApptName(k) +
                                QStringLiteral(" to ") + NewApptName(k) + QStringLiteral(": ") +
                                why);
        }
    }
    if (renamed) {
        ctx.prompter.Inform(QStringLiteral(
            "Your appointment book files were renamed from VokaDatx.dat to ApptDatx.dat "
            "(where x=1,2,or3) to make them compatible with the program 'TunePod' also written "
            "by this author.  To use any of your backups, you must rename them first.  You may "
            "now keep Vokari and TunePod in the same directory."));
    }
}

// The digit test comes before the comparison: "3.1" is old, while an empty text or "v3.1" is not,
// whatever LeadingNumber makes of it.
bool IsOldRelease(const QString& versionText) {
    const QString t = versionText.trimmed();
    return !t.isEmpty() && t[0].isDigit() && LeadingNumber(t) < 3.2;
}

// Asks, converts, then replaces. Cancelled comes back before a book is touched; Failed comes back
// after the user has been told the reason.
ConversionResult ConvertBooksTo32(AppContext& ctx, double oldVersion) {
    using Answer = Prompter::Answer;
    using Buttons = Prompter::Buttons;
    using Icon = Prompter::Icon;
    if (ctx.prompter.Ask(
            QStringLiteral("The program is about to modify your Vokari files to work with "
                           "version 3.2 of Vokari and above.") +
                kCr + kCr +
                QStringLiteral("You should select 'Cancel' if you have not saved all the files in "
                               "the Vokari directory.  You will not be able to return to the "
                               "previous version once you select 'OK'."),
            Buttons::OkCancel, Icon::Exclamation, Answer::Cancel) != Answer::Ok) {
        return ConversionResult::Cancelled;
    }
    if (FileExists(QStringLiteral("VokaDos.exe")) &&
        ctx.prompter.Ask(
            QStringLiteral("Your Vokari directory contains the DOS version of Vokari.") + kCr +
                QStringLiteral("You will not be able to use the DOS version for the time being.  "
                               "Please request an updated version from the author.  To use the "
                               "present version, move it to another directory.  Select 'Cancel' "
                               "to exit."),
            Buttons::OkCancel, Icon::Exclamation, Answer::Cancel) != Answer::Ok) {
        return ConversionResult::Cancelled;
    }

    // From here the books are read and replaced as whole files, so the open book is closed first.
    BookFiles(ctx).CloseBook();
    QList<int> books;
    // Missing books are left out; with none at all both loops do nothing and the result is
    // Converted.
    for (int k = 1; k <= 4; ++k) {
        if (FileExists(BookFileNameOf(k))) books << k;
    }
    // Goes over every listed book, so it also names work files not written yet or already used for
    // a replacement.
    auto dropWorkFiles = [&books] {
        for (int k : books) RemoveFile(WorkName(k));
    };
    for (int k : books) {
        QString why;
        // No book is replaced during this loop, so a failure here only has work files to remove.
        if (!ConvertBook(k, BookFileNameOf(k), oldVersion, ctx.commandLine, &why)) {
            dropWorkFiles();
            ctx.prompter.Ask(QStringLiteral("Unable to convert ") + BookFileNameOf(k) +
                                 QStringLiteral(": ") + why + kCr + kCr +
                                 QStringLiteral("Your files were not changed."),
                             Buttons::Ok, Icon::Critical);
            return ConversionResult::Failed;
        }
    }
    // Book 1 goes last: it holds the version that tells whether to convert.
    for (auto it = books.crbegin(); it != books.crend(); ++it) {
        // With books 1, 2 and 4 present the order is 4, 2, 1.
        QString why;
        if (!ReplaceFile(WorkName(*it), BookFileNameOf(*it), &why)) {
            dropWorkFiles();
            ctx.prompter.Ask(QStringLiteral("Unable to replace ") + BookFileNameOf(*it) +
                                 QStringLiteral(": ") + why,
                             Buttons::Ok, Icon::Critical);
            return ConversionResult::Failed;
        }
    }
    return ConversionResult::Converted;
}
