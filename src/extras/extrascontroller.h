#pragma once
// Wires the options, colours and notes windows into the main window:
// "Vokari &Options", "Chan&ge Colors" and "&N", the world clock's way into
// the options, and the entry notes of the Address Book window.
#include <QPointer>
#include <QString>
#include <functional>
#include <optional>

class Launcher;
class MainWindow;
class MessageControl;
class NotesWindow;
struct AppContext;
struct ColourState;

// The handlers it sets on the main window refer to it, so it lives as long as
// the main window does.
class ExtrasController {
public:
    ExtrasController(AppContext& ctx, MainWindow& main, MessageControl& messages,
                     Launcher& launcher, ColourState& colours);
    ~ExtrasController();
    ExtrasController(const ExtrasController&) = delete;
    ExtrasController& operator=(const ExtrasController&) = delete;

    // "Vokari &Options", modal; true when "&Set" closed it. With `clockRow`
    // (1..5) the world clock asked for its place to be edited: the window
    // opens the world clock setup on that row as soon as it is up.
    bool OpenOptions(std::optional<int> clockRow = std::nullopt);
    // "Chan&ge Colors", modal.
    void OpenColours();
    // Recolours the main window when custom colours are on (start-up, and
    // after the colours window).
    void ApplyColours();

    // "&N": the notes of the main window's book (general notes without one),
    // not modal; an open notes window is brought forward instead.
    void OpenNotes();
    // The Address Book window's entry notes: whether the notes window is
    // open, and opening it modally on an entry's notes file.
    bool NotesInUse() const;
    void OpenEntryNotes(const QString& fileName);
    // At shutdown: closes the notes window after its save question; false
    // when it stays open (the save the user asked for failed).
    bool CloseNotes();

    // The world clock setup window on a row (1..5, 0 = 1), true on its
    // "&Set"; until set, "&World Clock Setup" is disabled.
    void SetWorldClockSetup(std::function<bool(int row)> open) {
        worldClockSetup_ = std::move(open);
    }
    // The envelope setup window; until set, "Envelope Setup" is disabled.
    void SetEnvelopeSetup(std::function<void()> open) { envelopeSetup_ = std::move(open); }

    NotesWindow* notesWindow() const;

private:
    AppContext& ctx_;
    MainWindow& main_;
    MessageControl& messages_;
    Launcher& launcher_;
    ColourState& colours_;
    std::function<bool(int)> worldClockSetup_;
    std::function<void()> envelopeSetup_;
    QPointer<NotesWindow> bookNotes_;   // "&N", kept between openings
    QPointer<NotesWindow> entryNotes_;  // while an entry's notes are open
};
