#pragma once
// The editor of one speed dialer ("Speed Dialer 1" or "Speed Dialer 2"): the
// rows it opens with, and what its buttons do to the table and to [SpeedData]
// of Vokari.ini. The window reaches this through SpeedEditor.
#include <QChar>
#include <QString>
#include <array>
#include <optional>

#include "base/speedtable.h"

struct AppContext;
class SpeedEditor;

// One row of the editor as typed.
struct SpeedRow {
    QString name;
    QString number;
    QString logBook;
    bool askJobCode = false;
};
using SpeedRows = std::array<SpeedRow, kSpeedDialerSize>;

// What the editor needs of its window.
class SpeedEditorView {
public:
    virtual ~SpeedEditorView() = default;
    // Builds the window for `editor`'s dialer with `rows`; its buttons act
    // through `editor`.
    virtual void Fill(const SpeedRows& rows, SpeedEditor& editor) = 0;
    // Shows it modally; returns once it has closed.
    virtual void Exec() = 0;
};

class SpeedEditor {
public:
    static inline const QString kHelpTopic = QStringLiteral("Speed Dialing");
    static inline const QString kLogKeyRefusal = QStringLiteral("Must be 1 to 4 or blank");

    // `dialer` is 1 or 2.
    SpeedEditor(AppContext& ctx, int dialer);

    int Dialer() const { return dialer_; }
    int Base() const { return SpeedDialerBase(dialer_); }
    // "Speed Dialer " and the dialer number.
    QString Caption() const;
    // The dialer's 12 entries as the editor shows them.
    SpeedRows Rows() const;

    // "&OK": the rows go into the table and are saved; the window closes
    // whether or not the file could be written.
    void Ok(const SpeedRows& rows);
    // "Sort": asks which range, commits the rows as OK does, then rewrites the
    // range sorted by name and reloads the table. True when the window is to
    // close; false when the user backed out or the file could not be written.
    bool Sort(const SpeedRows& rows);
    // "Clear All": true when the user agreed to blank the rows.
    bool ConfirmClearAll();
    // The length check of a name or number field: a text longer than the
    // settings file reads back is cut, with the field-length message. Gives
    // the text to put back when it was cut.
    std::optional<QString> EditText(const QString& text);
    // The character a key typed into a log field puts there: blank, "1".."4",
    // or a blank instead of anything else (after telling the user, but for "0").
    QChar LogKey(QChar typed);
    bool HelpAvailable() const;
    void Help();

private:
    bool Commit(const SpeedRows& rows);
    bool WriteSortedRange(int start, int count);

    AppContext& ctx_;
    int dialer_;
};

// The "&Edit 1" / "Edi&t 2" keys: the editor for `dialer`, modal, with the
// hourglass while it is being filled.
void OpenSpeedEditor(AppContext& ctx, int dialer, SpeedEditorView& view);
