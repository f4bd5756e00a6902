/*
 * Puts an editor and five buttons around the notes logic and serves as the view that the logic
 * writes to. Clicks go to notes_, which calls back through ShowText, Text and FocusText; line
 * breaks are LF in the editor and CR LF on the logic's side. An open first lets the logic read the
 * file, then sets title, colours and position, and only then shows the window. Closing runs
 * through reject, which the logic can refuse.
 */
#include "extras/noteswindow.h"

#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QScreen>
#include <QTextCursor>
#include <QVBoxLayout>

#include "extras/colourroles.h"
#include "platform/buttons.h"

namespace {

QPushButton* Button(const QString& caption, const QString& name, QWidget* parent) {
    return ::MakeButton(caption, parent, name, false);
}

const QString kCrLf = QStringLiteral("\r\n");

}  // namespace

// notes_ receives *this while text_ is still null. That works because the constructor of Notes
// only stores the reference and calls nothing on the view.
NotesWindow::NotesWindow(AppContext& ctx, MessageControl& messages, Launcher& launcher,
                         const ColourState& colours, QWidget* anchor, QWidget* parent)
    : QDialog(parent != nullptr ? parent : anchor),
      notes_(ctx, messages, launcher, *this),
      colours_(colours),
      anchor_(anchor) {
    setSizeGripEnabled(true);
    auto* v = new QVBoxLayout(this);
    text_ = new QPlainTextEdit(this);
    text_->setAccessibleName(QStringLiteral("Notes text"));
    text_->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    text_->setTabChangesFocus(false);
    // With setTabChangesFocus(false) the editor keeps Tab for itself, so the filter is what gives
    // the keyboard a way out of the text.
    text_->installEventFilter(this);
    v->addWidget(text_);

    auto* row = new QHBoxLayout;
    save_ = Button(QStringLiteral("&Save"), QStringLiteral("Save"), this);
    clear_ = Button(QStringLiteral("&Clear"), QStringLiteral("Clear"), this);
    print_ = Button(QStringLiteral("Print"), QStringLiteral("Print"), this);
    help_ = Button(QStringLiteral("&Help"), QStringLiteral("Help"), this);
    exit_ = Button(QStringLiteral("E&xit"), QStringLiteral("Exit"), this);
    for (QPushButton* b : {save_, clear_, print_, help_, exit_}) row->addWidget(b);
    v->addLayout(row);

    // textChanged also fires when ShowText sets the text; filling_ keeps that from counting as an
    // edit by the user.
    connect(text_, &QPlainTextEdit::textChanged, this, [this] {
        if (!filling_) notes_.Edited();
    });
    connect(save_, &QPushButton::clicked, this, [this] { notes_.Save(); });
    connect(clear_, &QPushButton::clicked, this, [this] { notes_.Clear(); });
    // Notes::Print does not return the focus to the text, as Help does, so it is done here.
    connect(print_, &QPushButton::clicked, this, [this] {
        notes_.Print();
        FocusText();
    });
    connect(help_, &QPushButton::clicked, this, [this] { notes_.Help(); });
    // QDialog answers the close of a visible dialog by calling reject, so this button gets the
    // save question too.
    connect(exit_, &QPushButton::clicked, this, &QDialog::close);
    resize(560, 380);
}

bool NotesWindow::OpenBook(int book) {
    // Nothing of the window is touched before the read succeeds.
    if (!notes_.OpenBook(book)) return false;
    Present();
    setModal(false);
    show();
    // The window is not modal and may already be open behind others; show alone would not bring it
    // forward.
    raise();
    activateWindow();
    return true;
}

bool NotesWindow::PrepareEntry(const QString& fileName) {
    if (!notes_.OpenEntry(fileName)) return false;
    Present();
    return true;
}

void NotesWindow::OpenEntry(const QString& fileName) {
    if (!PrepareEntry(fileName)) return;
    exec();
}

void NotesWindow::Present() {
    setWindowTitle(notes_.caption());
    help_->setEnabled(notes_.HelpAvailable());
    ApplyColours(this, colours_);
    Place();
}

void NotesWindow::Place() {
    QScreen* screen = anchor_ != nullptr ? anchor_->screen() : QGuiApplication::primaryScreen();
    if (screen == nullptr) return;
    const QRect area = screen->availableGeometry();
    const QSize size = frameGeometry().size();
    int x = area.left() + (area.width() - size.width()) / 2;
    int y = anchor_ != nullptr ? anchor_->frameGeometry().top() : area.top();
    // Fully on the screen: back from the right and the bottom, then not
    // past the left or the top.
    x = std::min(x, area.right() + 1 - size.width());
    // QRect::bottom() is top + height - 1, hence the + 1. On an area of rows 0..1079 a window 380
    // high gets y = 700 at most. The later max wins for a window larger than the area, keeping its
    // top left corner visible.
    y = std::min(y, area.bottom() + 1 - size.height());
    x = std::max(x, area.left());
    y = std::max(y, area.top());
    move(x, y);
}

void NotesWindow::ShowText(const QString& text) {
    // Has to be set before setPlainText, which emits textChanged at once.
    filling_ = true;
    QString shown = text;
    shown.replace(kCrLf, QStringLiteral("\n"));
    text_->setPlainText(shown);
    filling_ = false;
    // New typing then continues after the stamp.
    text_->moveCursor(QTextCursor::End);
    FocusText();
}

QString NotesWindow::Text() const {
    QString text = text_->toPlainText();
    text.replace(u'\n', kCrLf);
    return text;
}

void NotesWindow::FocusText() {
    text_->setFocus();
}

void NotesWindow::reject() {
    // Returning without QDialog::reject leaves the window open with its text. After a successful
    // Close the notes are no longer open, so a second call asks nothing.
    if (notes_.IsOpen() && !notes_.Close()) return;
    QDialog::reject();
}

bool NotesWindow::eventFilter(QObject* watched, QEvent* event) {
    if (watched == text_ && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        if ((key->modifiers() & Qt::ControlModifier) &&
            (key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab)) {
            // Shift+Tab can arrive as Key_Backtab or as Key_Tab with the Shift modifier; both mean
            // backwards.
            const bool back =
                key->key() == Qt::Key_Backtab || (key->modifiers() & Qt::ShiftModifier);
            focusNextPrevChild(!back);
            // Consumes the key, so that the editor does not act on it as well.
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}
