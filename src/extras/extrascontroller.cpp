/*
 * Connects three main menu commands to their windows. The options and colours windows live on the
 * stack for one modal run, while the book's notes window is made at first use and kept. Only one
 * notes window may be open at a time: OpenNotes brings an open one forward, OpenEntryNotes just
 * returns. Both notes pointers are QPointers, which turn null when their window is destroyed, so a
 * null test is enough before use.
 */
#include "extras/extrascontroller.h"

#include <QApplication>

#include "base/appcontext.h"
#include "extras/colourroles.h"
#include "extras/colourswindow.h"
#include "extras/noteswindow.h"
#include "extras/options.h"
#include "extras/optionswindow.h"
#include "mainwin/mainwindow.h"

ExtrasController::ExtrasController(AppContext& ctx, MainWindow& main, MessageControl& messages,
                                   Launcher& launcher, ColourState& colours)
    : ctx_(ctx), main_(main), messages_(messages), launcher_(launcher), colours_(colours) {
    MainMenu& menu = main_.menu();
    menu.SetHandler(MenuCommand::Options, [this](int) { OpenOptions(); });
    menu.SetHandler(MenuCommand::ChangeColors, [this](int) { OpenColours(); });
    menu.SetHandler(MenuCommand::Notes, [this](int) { OpenNotes(); });
}

ExtrasController::~ExtrasController() {
    // Their buttons refer to the services this controller was given.
    delete bookNotes_;
}

NotesWindow* ExtrasController::notesWindow() const {
    // Entry notes come first, as their window exists only during OpenEntryNotes; null when neither
    // window exists.
    return entryNotes_ ? entryNotes_.data() : bookNotes_.data();
}

bool ExtrasController::OpenOptions(std::optional<int> clockRow) {
    // Declared before the window that refers to it, so it is destroyed after it. The setup
    // functions are copied in at each opening, so one set later counts from the next opening.
    Options options(ctx_, messages_);
    options.worldClockSetup = worldClockSetup_;
    options.envelopeSetup = envelopeSetup_;
    options.applyWidth = [this] { main_.ApplyWidth(); };
    OptionsWindow window(options, colours_, &main_);
    return window.Open(clockRow);
}

void ExtrasController::OpenColours() {
    ColoursWindow window(ctx_, colours_, &main_);
    window.SetApplyColours([this] { ApplyColours(); });
    window.Open();
}

// The leading :: picks the free function; without it the name would find this method.
void ExtrasController::ApplyColours() {
    ::ApplyColours(&main_, colours_);
}

void ExtrasController::OpenNotes() {
    if (NotesInUse()) {
        NotesWindow* open = notesWindow();
        open->raise();
        open->activateWindow();
        return;
    }
    if (!bookNotes_) {
        bookNotes_ = new NotesWindow(ctx_, messages_, launcher_, colours_, &main_);
    }
    // The label is read at each opening, so the kept window follows the main window's current
    // book.
    bookNotes_->OpenBook(NotesBookOf(ctx_.main.bookLabel));
}

bool ExtrasController::NotesInUse() const {
    return (bookNotes_ && bookNotes_->notes().IsOpen()) ||
           (entryNotes_ && entryNotes_->notes().IsOpen());
}

void ExtrasController::OpenEntryNotes(const QString& fileName) {
    if (NotesInUse()) return;
    // Above the Address Book window that asks for it.
    QWidget* parent = QApplication::activeModalWidget();
    NotesWindow window(ctx_, messages_, launcher_, colours_, &main_, parent);
    // Set before OpenEntry so that NotesInUse and CloseNotes see the window while it runs; it
    // clears itself when the local window goes.
    entryNotes_ = &window;
    window.OpenEntry(fileName);
}

bool ExtrasController::CloseNotes() {
    for (NotesWindow* window : {bookNotes_.data(), entryNotes_.data()}) {
        // A window that refuses to close ends the loop at once; with no notes open the result is
        // true.
        if (window != nullptr && window->notes().IsOpen() && !window->close()) return false;
    }
    return true;
}
