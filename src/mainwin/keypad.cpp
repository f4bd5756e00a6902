/*
 * Turns typed characters and keypad clicks into changes of the shared call and window state, then
 * asks the context to redraw. The box text lives in main.numberText and the number to dial in
 * call.NumberText; outside the tone keypad mode the two are kept alike. Dialing, timing and tones
 * are handed to KeypadActions, which may be unset, so each use tests it first.
 */
#include "mainwin/keypad.h"

#include "base/appcontext.h"
#include "base/entrystate.h"
#include "base/stopmessage.h"

namespace {

QChar KeyChar(int key) {
    if (key >= 0 && key <= 9) return QChar(u'0' + key);
    // Any number other than 0..9 and kStar ends up as "#", one out of range included.
    return key == Keypad::kStar ? QChar(u'*') : QChar(u'#');
}

}  // namespace

Keypad::Keypad(AppContext& ctx) : ctx_(ctx) {}

bool Keypad::NumberBoxKey(QChar key) {
    CallState& call = ctx_.call;
    if (key == u'\r' || key == u'\n') {
        if (!ctx_.main.numberText.isEmpty()) {
            call.NumberText = ctx_.main.numberText;
            if (actions_) actions_->DialKey();
        }
        // Enter is swallowed even when the box is empty and nothing is dialled.
        return true;
    }
    // This test must precede the next one, as Backspace is itself below 32 and would be swallowed.
    if (key == u'\b') return false;  // the box edits itself; NumberBoxEdited follows
    if (key.unicode() < 32) return true;
    if (call.ToneKeypadMode) {
        call.NumberText += key;
        ctx_.main.numberText += key;
        if (actions_) actions_->SendTone(key);
        // The box keeps the digits already sent, while NumberText starts empty for the next key.
        call.NumberText.clear();
        ctx_.Refresh();
        return true;
    }
    return false;
}

void Keypad::NumberBoxEdited(const QString& text) {
    ctx_.main.numberText = text;
    if (ctx_.call.ToneKeypadMode) return;
    // The number mirrors the box, so an edit in the middle of it counts too.
    ctx_.call.NumberText = text;
    AfterNumberChange();
}

void Keypad::AfterNumberChange() {
    if (ctx_.call.NumberText.isEmpty()) {
        ResetKeys();
        return;
    }
    ctx_.main.clrEnabled = ctx_.main.dialEnabled = true;
    ctx_.Refresh();
}

void Keypad::DigitKey(int key) {
    CallState& call = ctx_.call;
    // While a call is being dialled, digits are refused unless they are meant as tones.
    if (call.Dialing && !call.ToneKeypadMode) {
        StopMessage(ctx_.prompter);
        return;
    }
    if (ctx_.main.nameText.isEmpty()) call.LogThisCall = call.SpecialOn = false;
    const QChar c = KeyChar(key);
    call.NumberText += c;
    ctx_.main.numberText += c;
    ctx_.main.clrEnabled = ctx_.main.dialEnabled = true;
    ctx_.Refresh();
    ctx_.FocusNumber();
    if (call.ToneKeypadMode && actions_) actions_->SendTone(c);
}

void Keypad::ClearKey() {
    if (ctx_.call.Dialing) {
        StopMessage(ctx_.prompter);
        return;
    }
    ResetKeys();
    ctx_.call.LogThisCall = ctx_.call.SpecialOn = false;
    ctx_.FocusNumber();
}

void Keypad::DialPressed() {
    if (actions_) actions_->DialKey();
}

void Keypad::StartStopPressed() {
    if (actions_) actions_->StartStopKey();
}

void Keypad::DonePressed() {
    // ToneKeypadMode is not changed here; only the done mark and the panel's visibility are.
    ctx_.call.ToneKeypadDone = true;
    ctx_.main.toneKeypadVisible = false;
    ctx_.Refresh();
}

void Keypad::ShowEntry() {
    ::ShowEntry(ctx_);
}

void Keypad::ResetKeys() {
    ::ResetKeys(ctx_);
}

void Keypad::PhoneChosen(int index) {
    MainWindowState& m = ctx_.main;
    if (index < 0 || index >= 6) return;
    m.phoneIndex = index;
    m.numberText = ctx_.selection.DialRecord.PhoneNumber[static_cast<size_t>(index)].trimmed();
    ctx_.call.NumberText = m.numberText;
    ctx_.Refresh();
}
