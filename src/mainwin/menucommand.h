#pragma once
// The commands of the main window's menus. Commands marked "per book" exist
// once for each book (or log) 1..4.
enum class MenuCommand {
    // File ▸ Addr Book Utils (per book unless noted)
    ViewEdit,
    AddNames,
    DeleteNames,
    SearchBooks,
    PrintBook,
    SaveToFile,
    LabelExport,
    ImportBook,
    CopyBook,  // once
    SaveBook,
    RestoreBook,
    // File ▸ Phone Log Utils (per log)
    ViewLog,
    PrintLog,
    SaveLog,
    DeleteLog,
    // File, once each
    JobView,
    JobAdd,
    JobDelete,
    ComPortSetup,
    ChangeSysTime,
    AlarmSetFile,
    AlarmSetMessage,
    AlarmClear,
    PasswordSet,
    PasswordClear,
    Options,
    ChangeColors,
    Calendar,
    WorldClock,
    Exit,
    // The menu bar's own commands
    BookButton,  // per book: B&1..B&4
    Notes,
    EntryA,
    Logs,
    Remarks,
    ViewBooks,
    // Help
    HelpMore,
    HelpSpeedKeys,
    HelpOverview,
    HelpGettingStarted,
    HelpDisclaimer,
    HelpMyHelp,
    HelpCalendar,
    HelpColors,
    HelpSearchBooks,
    HelpWorldClock,
    HelpVendInfo,
    HelpVersionChanges,
    HelpImport,
    About,
};

inline bool IsPerBook(MenuCommand c) {
    switch (c) {
        case MenuCommand::ViewEdit:
        case MenuCommand::AddNames:
        case MenuCommand::DeleteNames:
        case MenuCommand::SearchBooks:
        case MenuCommand::PrintBook:
        case MenuCommand::SaveToFile:
        case MenuCommand::LabelExport:
        case MenuCommand::ImportBook:
        case MenuCommand::SaveBook:
        case MenuCommand::RestoreBook:
        case MenuCommand::ViewLog:
        case MenuCommand::PrintLog:
        case MenuCommand::SaveLog:
        case MenuCommand::DeleteLog:
        case MenuCommand::BookButton:
            return true;
        default:
            return false;
    }
}
