/*
 * Offers the stored task and book as the preset of a window and keeps the new choice for the next
 * time. Stored values pass through InRange, so the preset stays within 1..2 for the task and 1..4
 * for the book.
 */
#include "base/taskchooser.h"

#include "platform/numbers.h"
#include "platform/profilefile.h"
#include "platform/prompter.h"

namespace {

// The choices were always read through a buffer this small: one digit each.
constexpr int kBufferSize = 2;
const QString kTaskKey = QStringLiteral("Task");
const QString kBookKey = QStringLiteral("Book");

int InRange(const QString& value, int last) {
    const int n = LeadingInt(value);
    return n >= 1 && n <= last ? n : 1;
}

}  // namespace

TaskChoice StoredTaskChoice(const ProfileFile& ini, const QString& section) {
    const QString task = ini.Read(section, kTaskKey, kBufferSize);
    // Without a task the stored book is not looked at, and both start at 1. Otherwise each is
    // judged alone: "2" and "9" give task 2, book 1.
    if (task.isEmpty()) return {};
    return {InRange(task, 2), InRange(ini.Read(section, kBookKey, kBufferSize), 4)};
}

std::optional<TaskChoice> ChooseTask(ProfileFile& ini, Prompter& prompter, TaskChooserView& view,
                                     const QString& caption, const QString& section,
                                     const QString& writeFailure) {
    const std::optional<TaskChoice> choice = view.Choose(caption, StoredTaskChoice(ini, section));
    if (!choice) return std::nullopt;
    if (!ini.WriteKeys(section, {{kTaskKey, QString::number(choice->task)},
                                 {kBookKey, QString::number(choice->book)}})) {
        // The caller gets the same empty result as on Cancel, so the failure has to be told here.
        prompter.Inform(writeFailure);
        return std::nullopt;
    }
    return choice;
}
