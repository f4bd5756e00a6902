/*
 * Edits a private copy of the colour scheme and writes it back only in Confirm, so leaving the
 * window any other way keeps the old scheme. Open must run first, because it fills the copy that
 * Choose and Confirm work on.
 */
#include "extras/colourchoice.h"

#include "base/appcontext.h"

ColourChoice::ColourChoice(AppContext& ctx, ColourState& state, ColoursView& view)
    : ctx_(ctx), state_(state), view_(view) {}

void ColourChoice::Open() {
    working_ = state_.scheme;
    if (ctx_.OldWindows) {
        ctx_.prompter.Inform(QStringLiteral(
            "This feature requires Windows 3.1 or higher.  If you are on Windows 3.0 you need the "
            "file COMMDLG.DLL in your Windows directory.  Contact the author if you cannot obtain "
            "it on your own."));
        return;
    }
    // With custom colours off the samples stay unpainted until Choose gets a first colour.
    if (state_.CustomColours) view_.PaintSamples(working_);
}

void ColourChoice::Choose(ColourPart part) {
    const std::optional<qint32> chosen = view_.ChooseColour(working_[part]);
    if (!chosen) return;
    working_[part] = *chosen;
    view_.PaintSamples(working_);
}

void ColourChoice::Confirm() {
    state_.scheme = working_;
    state_.CustomColours = true;
    // A failed save is reported; the scheme still holds for this run.
    SaveColours(ctx_.ini, ctx_.prompter, state_.scheme);
    // Runs last, since the recolouring reads the state set above.
    if (applyColours) applyColours();
}

void ColourChoice::Help() {
    if (ctx_.showHelp) ctx_.showHelp(QStringLiteral("Change Colors"));
}

bool ColourChoice::HelpAvailable() const {
    return static_cast<bool>(ctx_.showHelp);
}
