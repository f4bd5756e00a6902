#pragma once
// The "Manual Call Logging" window's side of the call log: what it opens with,
// what it hands back, and its last choices in [InLogOptions] of Vokari.ini.
#include <QString>
#include <functional>
#include <optional>

struct AppContext;

inline constexpr int kTypedNameSource = 5;  // "Other": the name is typed in

struct ManualLogSetup {
    int source = 1;  // "Select Name from:" 1..4, or kTypedNameSource
    int target = 1;  // "Log Call to:" 1..4
    // Name, Number and "Job Code" start enabled.
    bool typedName = false;
    // A book source lets the user pick the entry from that book; without it a
    // book source keeps the boxes enabled and the name must be typed.
    bool booksPickEntries = true;
    QString name;
    QString number;
    bool jobCode = false;
};

struct ManualLogChoice {
    int source = 1;
    int target = 1;
    QString name;
    QString number;
    bool jobCode = false;
};

// What the call log needs of the window.
class ManualLogView {
public:
    virtual ~ManualLogView() = default;
    // Shows the window modally. "OK" calls `accept`, which answers false to
    // keep the window open. Returns the accepted choice; nothing after
    // "Do not log" or when the window was closed.
    virtual std::optional<ManualLogChoice> Run(
        const ManualLogSetup& setup, const std::function<bool(const ManualLogChoice&)>& accept) = 0;
};

// The window's opening state from [InLogOptions] (Book 1 for missing or
// unusable values) and the main window's boxes.
ManualLogSetup ReadManualLogSetup(const AppContext& ctx, bool fromNameSelection,
                                  bool booksPickEntries);
// Stores InBook and OutBook; false after "Unable to write Log Options to file".
bool StoreManualLogOptions(AppContext& ctx, const ManualLogChoice& choice);
