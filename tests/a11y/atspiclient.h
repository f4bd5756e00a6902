#pragma once
// Another program as a screen reader sees it, over the accessibility bus
// (libatspi): its tree of accessible objects with their names, roles and
// states, and the events it raises. Nothing here links Qt's GUI, so what is
// read is only what the program sends over the bus.
#include <atspi/atspi.h>

#include <functional>
#include <string>
#include <vector>

// One accessible object of the other program; holds a reference of its own.
class Accessible {
public:
    Accessible() = default;
    explicit Accessible(AtspiAccessible* adopted) : p_(adopted) {}
    Accessible(const Accessible& other);
    Accessible& operator=(const Accessible& other);
    ~Accessible();

    explicit operator bool() const { return p_ != nullptr; }
    AtspiAccessible* get() const { return p_; }

    std::string Name() const;
    std::string Description() const;
    std::string RoleName() const;
    AtspiRole Role() const;
    bool Has(AtspiStateType state) const;
    // The text a text box holds (its Text interface), empty without one.
    std::string Text() const;
    std::vector<Accessible> Children() const;
    // This object and everything below it that is on screen, depth first.
    std::vector<Accessible> Showing() const;
    // Runs the named action ("Press", "Toggle", …); false when there is none.
    bool DoAction(const std::string& action) const;
    // "role 'name'" for messages.
    std::string Describe() const;

private:
    AtspiAccessible* p_ = nullptr;
};

struct SeenEvent {
    std::string type;        // e.g. "object:property-change:accessible-name"
    std::string sourceName;  // the source's name when the event came
    std::string sourceRole;
    std::string detail;  // the new value an event carries, when it is a string
};

// Collects the events of the kinds given while it lives. Events arrive only
// while the bus is read: Pump() or WaitFor().
class EventLog {
public:
    explicit EventLog(const std::vector<std::string>& types);
    ~EventLog();
    EventLog(const EventLog&) = delete;
    EventLog& operator=(const EventLog&) = delete;

    const std::vector<SeenEvent>& events() const { return events_; }
    void Clear() { events_.clear(); }

private:
    static void OnEvent(AtspiEvent* event, void* self);
    AtspiEventListener* listener_ = nullptr;
    std::vector<std::string> types_;
    std::vector<SeenEvent> events_;
};

// Reads the bus for `ms` milliseconds.
void Pump(int ms);
// Reads the bus until `done` holds or `ms` milliseconds have gone; whether it held.
bool WaitFor(const std::function<bool()>& done, int ms);

// The application with this process id on the bus, once it is there.
Accessible FindApplication(int pid, int timeoutMs);
// The application's top-level window (frame or dialog) with this caption, once shown.
Accessible WindowCalled(const Accessible& application, const std::string& caption, int timeoutMs);
// The first object under `root` on screen for which `match` holds.
Accessible FindShowing(const Accessible& root, const std::function<bool(const Accessible&)>& match);
