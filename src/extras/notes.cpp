/*
 * Loads a notes file as text, hands it to the view, and writes it back or deletes it on save.
 * OpenBook and OpenEntry both read through ReadFile and change the mode, file name and caption
 * only once the read has succeeded, so a failed open leaves the earlier notes in place. Save and
 * Print then work on the file name of the last successful open, which therefore has to come first.
 * The changed flag decides whether Close asks, and the remembered stamp decides whether Save
 * writes or deletes.
 */
#include "extras/notes.h"

#include <QLocale>
#include <QRegularExpression>

#include "base/appcontext.h"
#include "base/messagecontrol.h"
#include "platform/codec.h"
#include "platform/files.h"
#include "platform/launcher.h"
#include "platform/numbers.h"

namespace {

const QString kCrLf = QStringLiteral("\r\n");
const QString kFourBlanks = QStringLiteral("    ");
// A stamped file this short holds no notes worth keeping.
constexpr int kShortestNotes = 4;

QString LongTime(QTime time) {
    const QLocale locale;
    // The format is a pattern, not a time: "HH:mm:ss t" becomes "HH:mm:ss" once the run of t and
    // the white space around it are gone.
    QString format = locale.timeFormat(QLocale::LongFormat);
    // Qt's long format ends in the time zone; the time of day is wanted here.
    format.remove(QRegularExpression(QStringLiteral("\\s*t+\\s*")));
    return locale.toString(time, format.trimmed());
}

// Blanks only, as the text's own line breaks belong to it.
QString TrimBlanks(const QString& text) {
    // The part kept is [first, last). "  ab " gives first 2 and last 4, so two characters are
    // taken; a text of blanks alone ends with first == last and comes back empty.
    qsizetype first = 0;
    qsizetype last = text.size();
    while (first < last && text[first] == u' ') ++first;
    while (last > first && text[last - 1] == u' ') --last;
    return text.mid(first, last - first);
}

// Files written elsewhere may end their lines with LF alone.
QString WithCrLf(QString text) {
    // CR LF is first reduced to LF so that the second replacement meets lone LFs only. Without
    // this step a "\r\n" already there would become "\r\r\n".
    text.replace(kCrLf, QStringLiteral("\n"));
    text.replace(u'\n', kCrLf);
    return text;
}

}  // namespace

QString NotesFileOfBook(int book) {
    // Any number outside 1..4, not just 0, leads to the general notes. NotesCaptionOfBook uses the
    // same range, so file and caption agree.
    if (book < 1 || book > 4) return QStringLiteral("Vokanote.txt");
    return QStringLiteral("VokaNte") + QString::number(book) + QStringLiteral(".txt");
}

QString NotesCaptionOfBook(int book) {
    if (book < 1 || book > 4) return QStringLiteral("General Notes");
    return QStringLiteral("Book") + QString::number(book) + QStringLiteral(" Notes");
}

int NotesBookOf(const QString& bookLabel) {
    // Skips the five characters of "book ", so "book 2" leaves "2" to be read. A number such as 7
    // is turned into 0 below.
    const int book = LeadingInt(QStringView(bookLabel).mid(5));
    return book >= 1 && book <= 4 ? book : 0;
}

Notes::Notes(AppContext& ctx, MessageControl& messages, Launcher& launcher, NotesView& view)
    : ctx_(ctx), messages_(messages), launcher_(launcher), view_(view) {}

QString Notes::TimeStamp() const {
    // The clock is read once, so date and time belong to the same moment even around midnight.
    const QDateTime now = ctx_.clock.Now();
    return QLocale().toString(now.date(), QLocale::LongFormat) + kFourBlanks +
           LongTime(now.time()) + kFourBlanks + ctx_.main.nameText + kCrLf;
}

std::optional<QString> Notes::ReadFile(const QString& fileName) {
    // A file that does not exist is no failure: the result holds an empty text. Only nullopt means
    // that the read failed.
    if (!FileExists(fileName)) return QString();
    QByteArray bytes;
    QString why;
    // Notes are typed by hand; far more than that is not a notes file.
    WholeRead rules;
    // 16 << 20 is 16,777,216 bytes, the most that is read.
    rules.maxBytes = qint64(16) << 20;
    if (!ReadWholeFile(fileName, &bytes, &why, rules)) {
        // Opening on an empty text would let a save replace notes that are there.
        ctx_.prompter.Refuse(QStringLiteral("Unable to read ") + ResolveFile(fileName) +
                             QStringLiteral(": ") + why);
        return std::nullopt;
    }
    return Ansi::Decode(bytes);
}

bool Notes::OpenBook(int book) {
    const QString fileName = NotesFileOfBook(book);
    const std::optional<QString> stored = ReadFile(fileName);
    if (!stored) return false;
    QString text;
    // The length is taken as stored, before line breaks are converted: "ab\r\n" has 4 characters
    // and is left out, "abc\r\n" has 5 and is kept.
    if (stored->size() > kShortestNotes) {
        text = WithCrLf(*stored);
        // The stamp is appended next and has to begin on a line of its own.
        if (!text.endsWith(kCrLf)) text += kCrLf;
    }
    mode_ = NotesMode::Stamped;
    fileName_ = fileName;
    caption_ = NotesCaptionOfBook(book);
    Show(text + TimeStamp());
    return true;
}

bool Notes::OpenEntry(const QString& fileName) {
    const std::optional<QString> stored = ReadFile(fileName);
    if (!stored) return false;
    mode_ = NotesMode::Entry;
    fileName_ = fileName;
    caption_ = fileName;
    Show(WithCrLf(*stored));
    return true;
}

void Notes::Show(const QString& text) {
    // A stamp added by OpenBook is not remembered here, so saving freshly opened notes writes that
    // stamp instead of deleting the file.
    clearedStamp_.clear();
    view_.ShowText(text);
    // Reset after the view is filled, so that a view reporting the fill as an edit does not leave
    // the notes marked as changed.
    changed_ = false;
}

bool Notes::Save() {
    const QString text = TrimBlanks(view_.Text());
    QString why;
    // Only a text that is exactly the stamp of the last Clear counts as
    // nothing written: a note of the same length is kept.
    if (text.isEmpty() || (!clearedStamp_.isEmpty() && text == TrimBlanks(clearedStamp_))) {
        if (!RemoveFile(fileName_, &why)) {
            ctx_.prompter.Refuse(QStringLiteral("Unable to delete ") + ResolveFile(fileName_) +
                                 QStringLiteral(": ") + why);
            // The changed flag stays as it was, so a later Close still offers to save.
            return false;
        }
    } else if (!WriteFileAtomically(fileName_, Ansi::Encode(text + kCrLf), &why)) {
        ctx_.prompter.Refuse(QStringLiteral("Unable to save ") + ResolveFile(fileName_) +
                             QStringLiteral(": ") + why);
        return false;
    } else {
        // The file is already written here; whatever is reported about characters does not turn
        // the save into a failure.
        LostCharacters lost;
        lost.Check(caption_, text);
        lost.Report(ctx_.prompter);
    }
    view_.FocusText();
    changed_ = false;
    return true;
}

void Notes::Clear() {
    const QString stamp = mode_ == NotesMode::Entry ? QString() : TimeStamp();
    // Compared before the view is overwritten. The flag is only ever raised here, as clearing does
    // not touch the file and an earlier edit may still be unsaved.
    if (view_.Text() != stamp) changed_ = true;
    view_.ShowText(stamp);
    // Save compares against this to tell an untouched stamp from a note. For entry notes it is
    // empty, and the cleared text is caught by the test for an empty text.
    clearedStamp_ = stamp;
}

void Notes::Print() {
    // What gets printed is the file on disk, so edits not yet saved are not part of it.
    if (!FileExists(fileName_)) {
        ctx_.prompter.Inform(QStringLiteral("The file is empty or has not been saved."));
        return;
    }
    if (messages_.ShowMessage(
            QStringLiteral("The text will be placed into the Windows Write program.  From here it "
                           "may be printed, saved to another file, or otherwise manipulated."),
            MessageNo::kNotesToWrite)) {
        return;
    }
    QString why;
    if (!launcher_.OpenInWordProcessor(ResolveFile(fileName_), &why)) ctx_.prompter.Refuse(why);
}

void Notes::Help() {
    if (ctx_.showHelp) ctx_.showHelp(QStringLiteral("N(otes)"));
    view_.FocusText();
}

bool Notes::HelpAvailable() const {
    return static_cast<bool>(ctx_.showHelp);
}

bool Notes::Close() {
    // The order matters: the question comes only for a changed text, and Save runs only after a
    // Yes. Any other answer drops the edits, while a failed save keeps the notes open.
    if (changed_ &&
        ctx_.prompter.Ask(QStringLiteral("Text has changed.  Save it first?"),
                          Prompter::Buttons::YesNo, Prompter::Icon::Question, std::nullopt,
                          caption_) == Prompter::Answer::Yes &&
        !Save()) {
        return false;
    }
    view_.ShowText(QString());
    changed_ = false;
    clearedStamp_.clear();
    // From here IsOpen is false, which lets the window close without coming back to this method.
    mode_ = NotesMode::None;
    return true;
}
