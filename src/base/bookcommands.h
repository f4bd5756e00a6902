#pragma once
// The enabled state of the main menu's book and log commands, held as core
// state; the main window shows it. Every command starts enabled; start-up and
// deletions disable those whose files are missing.
#include <array>

enum class BookCommand {
    BookButton,   // "B&1".."B&4"
    ViewEdit,     // &View/Edit Books
    DeleteNames,  // &Delete Names
    Search,       // S&earch Books
    PrintBook,    // &Print Book
    SaveToFile,   // &Save to File
    LabelExport,  // &Label/Export File
    SaveBook,     // Save &Book
    Restore,      // &Restore to ---------> (all four follow the saved book)
    ViewLog,      // &View Logs
    PrintLog,     // &Print Logs
    SaveLog,      // &Save Logs
    DeleteLog,    // &Delete Logs
    kCount
};

class CommandState {
public:
    CommandState() { enabled_.fill(true); }
    bool IsEnabled(BookCommand command, int book) const { return enabled_[Slot(command, book)]; }
    void SetEnabled(BookCommand command, int book, bool on) { enabled_[Slot(command, book)] = on; }

    // The book commands that need book `book` (1..4) to exist.
    static constexpr std::array<BookCommand, 8> kBookFileCommands = {
        BookCommand::BookButton,  BookCommand::ViewEdit,  BookCommand::DeleteNames,
        BookCommand::Search,      BookCommand::PrintBook, BookCommand::SaveToFile,
        BookCommand::LabelExport, BookCommand::SaveBook};
    static constexpr std::array<BookCommand, 4> kLogFileCommands = {
        BookCommand::ViewLog, BookCommand::PrintLog, BookCommand::SaveLog, BookCommand::DeleteLog};

private:
    static int Slot(BookCommand command, int book) {
        return static_cast<int>(command) * 4 + (book - 1);
    }
    std::array<bool, static_cast<int>(BookCommand::kCount) * 4> enabled_{};
};
