#pragma once
// The main window's side of showing an entry and of clearing it. Plain state
// changes, so the book code can run them without the window.
#include "base/appcontext.h"

// The entry's keys, list, spin control and menus become available.
inline void ShowEntry(AppContext& ctx) {
    MainWindowState& m = ctx.main;
    m.prevNextVisible = true;
    m.phoneListEnabled = m.clrEnabled = m.dialEnabled = true;
    m.aMenuEnabled = m.rmMenuEnabled = true;
    m.EntryShown = true;
    ctx.call.NumberText = m.numberText;
    ctx.Refresh();
    ctx.FocusNumber();
}

// Boxes, list and book label cleared; the entry's keys and menus taken away.
inline void ResetKeys(AppContext& ctx) {
    MainWindowState& m = ctx.main;
    m.nameText.clear();
    m.numberText.clear();
    ctx.call.NumberText.clear();
    m.phoneLabels.clear();
    m.phoneIndex = -1;
    m.prevNextVisible = false;
    m.phoneListEnabled = m.clrEnabled = m.dialEnabled = false;
    m.aMenuEnabled = m.rmMenuEnabled = false;
    m.bookLabel.clear();
    m.EntryShown = false;
    ctx.Refresh();
}
