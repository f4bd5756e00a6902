/*
 * Reads another program's accessible tree through blocking libatspi calls and records its events
 * from GLib's default main context. Accessible counts references, so copies can be kept in lists
 * and returned freely. Errors are freed and not reported: a failed read looks like an empty name,
 * a missing child or a false. The finders at the end repeat such reads inside WaitFor, whose loop
 * also delivers the events that EventLog stores.
 */
#include "atspiclient.h"

#include <chrono>

namespace {

// Copies a string the caller owns and frees it; null, as after a failed call, becomes an empty
// string.
std::string Take(gchar* s) {
    std::string out = s ? s : "";
    g_free(s);
    return out;
}

void Drop(GError* error) {
    if (error) g_error_free(error);
}

}  // namespace

Accessible::Accessible(const Accessible& other) : p_(other.p_) {
    if (p_) g_object_ref(p_);
}

Accessible& Accessible::operator=(const Accessible& other) {
    if (this != &other) {
        if (other.p_) g_object_ref(other.p_);
        if (p_) g_object_unref(p_);
        p_ = other.p_;
    }
    return *this;
}

Accessible::~Accessible() {
    if (p_) g_object_unref(p_);
}

std::string Accessible::Name() const {
    GError* error = nullptr;
    std::string name = p_ ? Take(atspi_accessible_get_name(p_, &error)) : "";
    Drop(error);
    return name;
}

std::string Accessible::Description() const {
    GError* error = nullptr;
    std::string text = p_ ? Take(atspi_accessible_get_description(p_, &error)) : "";
    Drop(error);
    return text;
}

std::string Accessible::RoleName() const {
    GError* error = nullptr;
    std::string role = p_ ? Take(atspi_accessible_get_role_name(p_, &error)) : "";
    Drop(error);
    return role;
}

AtspiRole Accessible::Role() const {
    GError* error = nullptr;
    AtspiRole role = p_ ? atspi_accessible_get_role(p_, &error) : ATSPI_ROLE_INVALID;
    Drop(error);
    return role;
}

bool Accessible::Has(AtspiStateType state) const {
    if (!p_) return false;
    AtspiStateSet* states = atspi_accessible_get_state_set(p_);
    const bool has = states && atspi_state_set_contains(states, state);
    if (states) g_object_unref(states);
    return has;
}

std::string Accessible::Text() const {
    if (!p_) return "";
    AtspiText* text = atspi_accessible_get_text_iface(p_);
    if (!text) return "";
    GError* error = nullptr;
    // The end offset -1 asks for the text up to its end.
    std::string out = Take(atspi_text_get_text(text, 0, -1, &error));
    Drop(error);
    g_object_unref(text);
    return out;
}

// A child that cannot be fetched is left out, so the list may be shorter than the count and its
// positions need not match the program's indexes.
std::vector<Accessible> Accessible::Children() const {
    std::vector<Accessible> children;
    if (!p_) return children;
    GError* error = nullptr;
    const gint count = atspi_accessible_get_child_count(p_, &error);
    Drop(error);
    for (gint i = 0; i < count; ++i) {
        error = nullptr;
        AtspiAccessible* child = atspi_accessible_get_child_at_index(p_, i, &error);
        Drop(error);
        if (child) children.emplace_back(child);
    }
    return children;
}

// An object that is not showing cuts off its whole branch, whatever state the objects below it
// report. Each level asks the bus again, so a call on a large window costs many round trips.
std::vector<Accessible> Accessible::Showing() const {
    std::vector<Accessible> out;
    if (!p_ || !Has(ATSPI_STATE_SHOWING)) return out;
    out.push_back(*this);
    for (const Accessible& child : Children()) {
        std::vector<Accessible> below = child.Showing();
        out.insert(out.end(), below.begin(), below.end());
    }
    return out;
}

// Action names are compared exactly, case included. The search ends at the first match that runs;
// if one fails, later actions of the same name are still tried.
bool Accessible::DoAction(const std::string& action) const {
    if (!p_) return false;
    AtspiAction* actions = atspi_accessible_get_action_iface(p_);
    if (!actions) return false;
    bool done = false;
    GError* error = nullptr;
    const gint count = atspi_action_get_n_actions(actions, &error);
    Drop(error);
    for (gint i = 0; i < count && !done; ++i) {
        error = nullptr;
        if (Take(atspi_action_get_action_name(actions, i, &error)) == action) {
            Drop(error);
            // GLib wants a null GError going into each call, so the one used for the name is
            // dropped and reset first.
            error = nullptr;
            done = atspi_action_do_action(actions, i, &error);
        }
        Drop(error);
    }
    g_object_unref(actions);
    return done;
}

std::string Accessible::Describe() const {
    return RoleName() + " '" + Name() + "'";
}

EventLog::EventLog(const std::vector<std::string>& types) : types_(types) {
    // The listener keeps this object's address for OnEvent, so the log must stay where it is;
    // copying is deleted for that reason.
    listener_ = atspi_event_listener_new(&EventLog::OnEvent, this, nullptr);
    for (const std::string& type : types_) {
        GError* error = nullptr;
        atspi_event_listener_register(listener_, type.c_str(), &error);
        Drop(error);
    }
    // The program learns of the listeners through the registry; give it the moment.
    Pump(300);
}

EventLog::~EventLog() {
    // Deregisters the same types the constructor registered, before the listener is released, so
    // that no event reaches a destroyed log.
    for (const std::string& type : types_) {
        GError* error = nullptr;
        atspi_event_listener_deregister(listener_, type.c_str(), &error);
        Drop(error);
    }
    g_object_unref(listener_);
}

// Runs inside g_main_context_iteration, so events_ grows only while the context is being run. Name
// and role are asked for at once, because the source may be renamed or gone by the time a test
// looks.
void EventLog::OnEvent(AtspiEvent* event, void* self) {
    auto* log = static_cast<EventLog*>(self);
    SeenEvent copy;
    copy.type = event->type ? event->type : "";
    if (event->source) {
        // Accessible releases the reference it adopts, while the event still holds its own; hence
        // the extra one.
        Accessible source(static_cast<AtspiAccessible*>(g_object_ref(event->source)));
        copy.sourceName = source.Name();
        copy.sourceRole = source.RoleName();
    }
    // Events also carry numbers or objects here; for those the detail stays empty.
    if (G_VALUE_HOLDS_STRING(&event->any_data)) {
        const gchar* s = g_value_get_string(&event->any_data);
        copy.detail = s ? s : "";
    }
    log->events_.push_back(copy);
    // Freed last, since the type, source and string read above belong to the event.
    g_boxed_free(ATSPI_TYPE_EVENT, event);
}

void Pump(int ms) {
    WaitFor([] { return false; }, ms);
}

// Each round delivers the waiting events, then tests `done`, then the clock. So `done` sees
// everything that has arrived and is tested at least once, even with `ms` at 0. The 20 ms sleep
// keeps the loop from spinning.
bool WaitFor(const std::function<bool()>& done, int ms) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    while (true) {
        while (g_main_context_iteration(nullptr, FALSE)) {
        }
        if (done()) return true;
        if (std::chrono::steady_clock::now() >= end) return false;
        g_usleep(20000);
    }
}

// The children are read anew each round, as the window may appear during the wait. If several
// showing windows share the caption, the last one is returned; after a timeout the result is
// empty.
Accessible WindowCalled(const Accessible& application, const std::string& caption, int timeoutMs) {
    Accessible found;
    WaitFor(
        [&] {
            for (const Accessible& w : application.Children())
                if (w.Name() == caption && w.Has(ATSPI_STATE_SHOWING)) found = w;
            return bool(found);
        },
        timeoutMs);
    return found;
}

Accessible FindApplication(int pid, int timeoutMs) {
    Accessible found;
    WaitFor(
        [&] {
            // Fetched again each round, since the program may join the bus only after the wait has
            // begun.
            Accessible desktop(atspi_get_desktop(0));
            for (const Accessible& app : desktop.Children()) {
                GError* error = nullptr;
                const guint appPid = atspi_accessible_get_process_id(app.get(), &error);
                Drop(error);
                if (static_cast<int>(appPid) == pid) {
                    found = app;
                    return true;
                }
            }
            return false;
        },
        timeoutMs);
    // Without this libatspi may answer from its own cache; names and states are to come from the
    // program at each read.
    if (found) atspi_accessible_set_cache_mask(found.get(), ATSPI_CACHE_NONE);
    return found;
}

// The whole showing tree is collected before the first test, so `match` sees a list taken
// beforehand, with `root` itself first. Nothing is returned when `root` is not showing.
Accessible FindShowing(const Accessible& root,
                       const std::function<bool(const Accessible&)>& match) {
    for (const Accessible& a : root.Showing())
        if (match(a)) return a;
    return Accessible();
}
