#pragma once
// The notes window: a plain-text editor over the Notes logic, with "&Save",
// "&Clear", "Print", "&Help" and "E&xit".
#include <QDialog>

#include "extras/notes.h"

class QPlainTextEdit;
class QPushButton;
struct ColourState;

class NotesWindow : public QDialog, public NotesView {
    Q_OBJECT
public:
    // `anchor` is the main window, whose top the window's top is level with;
    // `parent` (the anchor when not given) is the window it stays above.
    NotesWindow(AppContext& ctx, MessageControl& messages, Launcher& launcher,
                const ColourState& colours, QWidget* anchor, QWidget* parent = nullptr);

    // The notes of `book` (0 = general notes), shown without blocking the
    // main window; false when they could not be read.
    bool OpenBook(int book);
    // An entry's notes file, shown modally; returns when the window closed.
    void OpenEntry(const QString& fileName);
    // Fills and places the window for `fileName` (entry) without showing it.
    bool PrepareEntry(const QString& fileName);

    Notes& notes() { return notes_; }
    QPlainTextEdit* textBox() const { return text_; }
    QPushButton* saveButton() const { return save_; }
    QPushButton* clearButton() const { return clear_; }
    QPushButton* printButton() const { return print_; }
    QPushButton* helpButton() const { return help_; }
    QPushButton* exitButton() const { return exit_; }

    void ShowText(const QString& text) override;
    QString Text() const override;
    void FocusText() override;

public slots:
    // Exit, Escape and the close box: the save question first.
    void reject() override;

protected:
    // Tab types a tab in the notes; Ctrl+Tab and Ctrl+Shift+Tab leave them.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Present();
    void Place();

    Notes notes_;
    const ColourState& colours_;
    QWidget* anchor_;
    bool filling_ = false;
    QPlainTextEdit* text_ = nullptr;
    QPushButton* save_ = nullptr;
    QPushButton* clear_ = nullptr;
    QPushButton* print_ = nullptr;
    QPushButton* help_ = nullptr;
    QPushButton* exit_ = nullptr;
};
