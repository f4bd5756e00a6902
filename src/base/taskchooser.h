#pragma once
// The choice between viewing and printing, and of the book, that the
// "View/Print Logs" window offers (and, with its own caption and section,
// "View/Print Addr Books"). The last choice is kept in Vokari.ini under the
// keys "Task" and "Book".
#include <QString>
#include <optional>

class ProfileFile;
class Prompter;

struct TaskChoice {
    int task = 1;  // 1 view, 2 print
    int book = 1;  // 1..4
    bool operator==(const TaskChoice&) const = default;
};

// What the choice needs of its window.
struct TaskChooserView {
    virtual ~TaskChooserView() = default;
    // Shows the window modally with `preset` chosen; nothing on Cancel.
    virtual std::optional<TaskChoice> Choose(const QString& caption, const TaskChoice& preset) = 0;
};

// The preset kept in `section`: View and Book 1 when "Task" is missing or
// empty; a value out of range also falls back to the first option.
TaskChoice StoredTaskChoice(const ProfileFile& ini, const QString& section);

// Shows the window with the stored preset and stores what was chosen.
// Nothing when the user cancelled, or when the choice could not be stored
// (after showing `writeFailure`).
std::optional<TaskChoice> ChooseTask(ProfileFile& ini, Prompter& prompter, TaskChooserView& view,
                                     const QString& caption, const QString& section,
                                     const QString& writeFailure);
