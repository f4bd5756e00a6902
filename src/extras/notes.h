#pragma once
// The notes window's logic: the general notes ("Vokanote.txt"), the notes of
// one address book ("VokaNte2.txt") or a notes file named by an entry, edited
// as plain text. Notes opened from the main window start with a fresh line
// stamped with the date, the time and the name shown there.
#include <QString>
#include <optional>

class Launcher;
class MessageControl;
struct AppContext;

enum class NotesMode {
    None = 0,     // closed
    Stamped = 1,  // book or general notes, from the main window
    Entry = 2,    // the notes file of an address-book entry
};

// What the logic needs of the window. Text crosses with CR LF line breaks.
struct NotesView {
    virtual ~NotesView() = default;
    // Replaces the text, puts the cursor at its end and the focus into it.
    virtual void ShowText(const QString& text) = 0;
    virtual QString Text() const = 0;
    virtual void FocusText() = 0;
};

// "Vokanote.txt" for book 0, "VokaNte3.txt" for book 3.
QString NotesFileOfBook(int book);
// "General Notes", "Book3 Notes".
QString NotesCaptionOfBook(int book);
// The book whose notes "&N" opens: the number of the main window's book
// label ("book 2"); 0, the general notes, when it shows none.
int NotesBookOf(const QString& bookLabel);

class Notes {
public:
    Notes(AppContext& ctx, MessageControl& messages, Launcher& launcher, NotesView& view);

    // Opens the notes of `book` (0..4) with a time stamp added. False (after
    // saying why) when the file is there but cannot be read.
    bool OpenBook(int book);
    // Opens an entry's notes file as it stands.
    bool OpenEntry(const QString& fileName);

    // The user changed the text.
    void Edited() { changed_ = true; }

    // "&Save": the text without leading and trailing blanks replaces the file;
    // a text that is empty or nothing but the stamp of the last "&Clear"
    // deletes the file instead. False (after saying why) when that failed.
    bool Save();
    // "&Clear": the text becomes a fresh time stamp (entry notes: nothing).
    void Clear();
    // "Print": the saved file goes to the word processor.
    void Print();
    // "&Help"; unavailable while the help viewer is not there.
    void Help();
    bool HelpAvailable() const;
    // "E&xit" or the close box: asks to save a changed text. False keeps the
    // window open: the save that the user asked for failed.
    bool Close();

    // Today's long date, the long time and the main window's name, four
    // blanks apart, and a line break.
    QString TimeStamp() const;

    NotesMode mode() const { return mode_; }
    bool IsOpen() const { return mode_ != NotesMode::None; }
    const QString& fileName() const { return fileName_; }
    const QString& caption() const { return caption_; }
    bool changed() const { return changed_; }

private:
    // The file's text; empty when there is none, nothing when it cannot be read.
    std::optional<QString> ReadFile(const QString& fileName);
    void Show(const QString& text);

    AppContext& ctx_;
    MessageControl& messages_;
    Launcher& launcher_;
    NotesView& view_;
    NotesMode mode_ = NotesMode::None;
    QString fileName_;
    QString caption_;
    bool changed_ = false;
    QString clearedStamp_;  // the text the last "&Clear" put in; empty before one
};
