/*
 * Holds the logic of the speed-dial editor apart from its window: it hands out the rows of one
 * dialer, takes them back, saves them and sorts them. OK and Sort both go through Commit, which
 * updates the shared table before it writes the settings. Sort then rewrites the chosen range in
 * the file and reloads the table from there, so the file is the source of the sorted order.
 */
#include "dialer/speededitor.h"

#include "base/appcontext.h"
#include "base/fieldlength.h"
#include "base/inisettings.h"
#include "platform/codec.h"

namespace {

const QString kSection = QStringLiteral("SpeedData");
const QString kWriteFailed = QStringLiteral("Unable to write Speed Data to file");

QString Key(const char* prefix, int k) {
    return QLatin1String(prefix) + QString::number(k);
}

}  // namespace

// Any number other than 2 selects dialer 1, so dialer_ is 1 or 2 from here on.
SpeedEditor::SpeedEditor(AppContext& ctx, int dialer) : ctx_(ctx), dialer_(dialer == 2 ? 2 : 1) {}

QString SpeedEditor::Caption() const {
    return QStringLiteral("Speed Dialer %1").arg(dialer_);
}

SpeedRows SpeedEditor::Rows() const {
    SpeedRows rows;
    for (int r = 0; r < kSpeedDialerSize; ++r) {
        const SpeedEntry& e = ctx_.speed[static_cast<size_t>(Base() + r)];
        rows[static_cast<size_t>(r)] = {e.name, e.number, e.logBook, e.askJobCode != 0};
    }
    return rows;
}

// The table changes before the save is tried, so after a failed save the new rows still hold in
// memory. Both the table and the rows are indexed from zero, with Base() shifting row r to its
// place among all the entries.
bool SpeedEditor::Commit(const SpeedRows& rows) {
    for (int r = 0; r < kSpeedDialerSize; ++r) {
        const SpeedRow& row = rows[static_cast<size_t>(r)];
        SpeedEntry& e = ctx_.speed[static_cast<size_t>(Base() + r)];
        e.name = row.name;
        e.number = row.number;
        e.logBook = row.logBook;
        e.askJobCode = row.askJobCode ? 1 : 0;
    }
    ctx_.Refresh();  // the button captions
    if (!SaveIniSettings(ctx_)) return false;
    // Checked only after a successful save. The labels count from 1 to match the field names in
    // the window.
    LostCharacters lost;
    for (int r = 0; r < kSpeedDialerSize; ++r) {
        const SpeedRow& row = rows[static_cast<size_t>(r)];
        const QString n = QString::number(r + 1);
        lost.Check(QStringLiteral("Name ") + n, row.name);
        lost.Check(QStringLiteral("Phone Number ") + n, row.number);
    }
    lost.Report(ctx_.prompter);
    return true;
}

void SpeedEditor::Ok(const SpeedRows& rows) {
    Commit(rows);
}

// Both questions come before Commit, so backing out of either leaves the table and the file
// untouched.
bool SpeedEditor::Sort(const SpeedRows& rows) {
    using A = Prompter::Answer;
    const A scope =
        ctx_.prompter.Ask(QStringLiteral("Select YES to sort all 24 entries as one Dialer\r"
                                         "Select NO to sort only Dialer %1")
                              .arg(dialer_),
                          Prompter::Buttons::YesNoCancel, Prompter::Icon::Question);
    // The range starts as this dialer's own entries, which is what NO keeps; YES widens it to the
    // whole table.
    int start = Base();
    int count = kSpeedDialerSize;
    if (scope == A::Cancel) return false;
    if (scope == A::Yes) {
        const A go = ctx_.prompter.Ask(
            QStringLiteral("This mode will interchange names from both dialers permanently"),
            Prompter::Buttons::OkCancel, Prompter::Icon::Exclamation);
        if (go != A::Ok) return false;
        start = 0;
        count = kSpeedEntries;
    }
    // The sort works on what is on screen; when that cannot be saved the
    // sorted range could not be either, and the user has been told once.
    if (!Commit(rows)) return false;
    if (!WriteSortedRange(start, count)) return false;
    // The sorted order exists only in the file until this reload brings it into the table.
    LoadIniSettings(ctx_);
    ctx_.Refresh();
    return true;
}

bool SpeedEditor::WriteSortedRange(int start, int count) {
    const std::vector<SpeedEntry> sorted = SortedSpeedRange(ctx_.speed, start, count);
    // Every position of the range is rewritten in one rewrite of the file (a
    // name that went out alone would be dialled with the old number): the
    // sorted entries first, then empty keys, so entries without a name drop
    // out with their settings.
    QList<std::pair<QString, QString>> keys;
    // File keys count from 1 and table positions from 0. With start 12, count 12 and 9 sorted
    // entries, i from 0 to 8 fills Name13 to Name21, and i from 9 to 11 writes empty values to
    // Name22 to Name24.
    for (int i = 0; i < count; ++i) {
        const int k = start + i + 1;
        const bool filled = i < static_cast<int>(sorted.size());
        const SpeedEntry e = filled ? sorted[static_cast<size_t>(i)] : SpeedEntry{};
        keys.append({Key("Name", k), e.name});
        keys.append({Key("Num", k), e.number});
        keys.append({Key("Log", k), e.logBook});
        // A position without an entry gets an empty value here, not "0", so all four of its keys
        // are blank.
        keys.append({Key("Job", k), filled ? QString::number(e.askJobCode ? 1 : 0) : QString()});
    }
    // On failure the table still holds the unsorted rows, since only a copy was sorted.
    if (!ctx_.ini.WriteKeys(kSection, keys)) {
        ctx_.prompter.Inform(kWriteFailed);
        return false;
    }
    return true;
}

bool SpeedEditor::ConfirmClearAll() {
    // The last argument names No as the answer, and anything but Yes leaves the rows alone.
    return ctx_.prompter.Ask(QStringLiteral("Clear All Entries?"), Prompter::Buttons::YesNo,
                             Prompter::Icon::Exclamation,
                             Prompter::Answer::No) == Prompter::Answer::Yes;
}

std::optional<QString> SpeedEditor::EditText(const QString& text) {
    return CheckFieldLength(text, kSpeedValueLength, false, ctx_.prompter);
}

// A "3" comes back as it is, a "0" turns into a blank silently, and a "7" turns into a blank after
// the message.
QChar SpeedEditor::LogKey(QChar typed) {
    if (typed == u' ' || (typed >= u'1' && typed <= u'4')) return typed;
    if (typed != u'0') ctx_.prompter.Inform(kLogKeyRefusal);
    return u' ';
}

bool SpeedEditor::HelpAvailable() const {
    return static_cast<bool>(ctx_.showHelp);
}

void SpeedEditor::Help() {
    if (ctx_.showHelp) ctx_.showHelp(kHelpTopic);
}

void OpenSpeedEditor(AppContext& ctx, int dialer, SpeedEditorView& view) {
    SpeedEditor editor(ctx, dialer);
    {
        // The busy cursor is confined to this block, so it is gone before the modal window takes
        // over. The editor is a local that outlives Exec, as the window's buttons call it.
        BusyCursor busy(ctx.prompter);
        view.Fill(editor.Rows(), editor);
    }
    view.Exec();
}
