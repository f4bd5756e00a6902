#pragma once
// The entry selected in the main window for dialing: handing the chosen
// record over to it, clearing it, and what a selection for dialing takes from
// the entry's Special and Remarks fields.
struct AppContext;
struct BookRecord;

// True while the call timer runs or a call is dialled or redialled; book and
// name actions are refused then.
bool CallInProgress(const AppContext& ctx);

// SpecialOn, SpecialText and PauseDigit from the entry: a Special that is not
// blank is the follow-on text, "Tilde=" and a digit in Remarks the pause; a
// Special beginning with ":" switches both off.
void ApplyDialSpecials(AppContext& ctx, const BookRecord& entry);

// Makes the shared buffer the main window's selected entry: the record last
// chosen in the Select Name window (ChosenBook). Nothing happens when nothing
// is chosen, or the selection was cleared since.
void HandOver(AppContext& ctx);

// Clears the main window's entry and the pending choice. The book of the
// selected entry and the call flags stay: a timed call still logs to them.
void ClearSelection(AppContext& ctx);

// "&Rm": shows or hides the remarks line of the shown entry.
void ToggleRemarks(AppContext& ctx);
