/*
 * Builds the menu tree once, then keeps its actions in step with the program's state. Build
 * creates each action through Add, which files it under its command and book number, and a
 * triggered action looks up the handler for its command and passes it the book. Handlers may be
 * set after the menu is built, but an action changes between grey and enabled only when Refresh
 * runs. Refresh settles the single actions first and the submenus after them, because a submenu's
 * state is worked out from its items.
 */
#include "mainwin/mainmenu.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>

#include "base/bookcommands.h"
#include "base/mainwindowstate.h"

namespace {

using C = MenuCommand;

// Where a book or log command takes its enabled state from.
std::optional<BookCommand> BookCommandOf(MenuCommand c) {
    switch (c) {
        case C::ViewEdit:
            return BookCommand::ViewEdit;
        case C::DeleteNames:
            return BookCommand::DeleteNames;
        case C::SearchBooks:
            return BookCommand::Search;
        case C::PrintBook:
            return BookCommand::PrintBook;
        case C::SaveToFile:
            return BookCommand::SaveToFile;
        case C::LabelExport:
            return BookCommand::LabelExport;
        case C::SaveBook:
            return BookCommand::SaveBook;
        case C::RestoreBook:
            return BookCommand::Restore;
        case C::ViewLog:
            return BookCommand::ViewLog;
        case C::PrintLog:
            return BookCommand::PrintLog;
        case C::SaveLog:
            return BookCommand::SaveLog;
        case C::DeleteLog:
            return BookCommand::DeleteLog;
        case C::BookButton:
            return BookCommand::BookButton;
        // Commands without a counterpart, such as AddNames, ImportBook and CopyBook, give no
        // value, and Refresh then leaves the command state out of their enabling.
        default:
            return std::nullopt;
    }
}

}  // namespace

MainMenu::MainMenu(QMenuBar* bar, QObject* parent) : QObject(parent) {
    Build(bar);
}

// The menu is taken as a plain QWidget so that the same code serves a drop-down menu and the menu
// bar, which carries commands of its own such as B1 to B4. A command without a book is filed under
// book 0, and its handler is called with 0.
QAction* MainMenu::Add(QWidget* menu, const QString& caption, MenuCommand command, int book) {
    auto* action = new QAction(caption, menu);
    QString name = caption;
    // The object name is the caption without "&". It is not unique: several submenus hold a
    // "Book1", so an action is to be found through Action() and not by its name.
    action->setObjectName(name.remove(u'&'));
    menu->addAction(action);
    // Each pair of command and book must be added once. A second action under the same pair would
    // take over the entry, and Refresh would no longer reach the first.
    actions_[{command, book}] = action;
    connect(action, &QAction::triggered, this, [this, command, book] {
        // The handler is looked up at the moment of the click, so one set or replaced after Build
        // takes effect without a new connection.
        const auto it = handlers_.find(command);
        if (it != handlers_.end()) it->second(book);
    });
    return action;
}

QMenu* MainMenu::AddMenu(QMenu* parent, const QString& title) {
    QMenu* sub = parent->addMenu(title);
    // Refresh walks this list backwards and relies on a parent being stored before its children,
    // so a submenu has to be recorded as soon as it is made.
    submenus_.push_back(sub);
    return sub;
}

void MainMenu::Build(QMenuBar* bar) {
    auto perBook = [this](QMenu* parent, const QString& title, MenuCommand command,
                          const QString& itemWord) {
        QMenu* sub = AddMenu(parent, title);
        // Books count from 1, which leaves 0 free for commands that have no book. The digit is the
        // access key: "Book&1" is reached with 1.
        for (int b = 1; b <= 4; ++b) Add(sub, itemWord + QStringLiteral("&%1").arg(b), command, b);
    };

    // File and Help are added to the bar directly and not through AddMenu, so they are not in
    // submenus_ and Refresh leaves them enabled even if all their items are grey.
    QMenu* file = bar->addMenu(QStringLiteral("&File"));
    QMenu* books = AddMenu(file, QStringLiteral("Addr &Book Utils"));
    perBook(books, QStringLiteral("&View/Edit Books"), C::ViewEdit, QStringLiteral("Book"));
    perBook(books, QStringLiteral("&Add Names"), C::AddNames, QStringLiteral("Book"));
    perBook(books, QStringLiteral("&Delete Names"), C::DeleteNames, QStringLiteral("Book"));
    perBook(books, QStringLiteral("S&earch Books"), C::SearchBooks, QStringLiteral("Book"));
    books->addSeparator();
    perBook(books, QStringLiteral("&Print Book"), C::PrintBook, QStringLiteral("Book"));
    perBook(books, QStringLiteral("&Save to File"), C::SaveToFile, QStringLiteral("Book"));
    perBook(books, QStringLiteral("&Label/Export File"), C::LabelExport, QStringLiteral("Book"));
    books->addSeparator();
    perBook(books, QStringLiteral("&Import to Book"), C::ImportBook, QStringLiteral("Book"));
    Add(books, QStringLiteral("&Copy Book"), C::CopyBook);
    perBook(books, QStringLiteral("Save &Book"), C::SaveBook, QStringLiteral("Book"));
    perBook(books, QStringLiteral("&Restore to --------->"), C::RestoreBook,
            QStringLiteral("Book"));

    QMenu* logs = AddMenu(file, QStringLiteral("Phone Log &Utils"));
    perBook(logs, QStringLiteral("&View Logs"), C::ViewLog, QStringLiteral("Book"));
    perBook(logs, QStringLiteral("&Print Logs"), C::PrintLog, QStringLiteral("Log"));
    perBook(logs, QStringLiteral("&Save Logs"), C::SaveLog, QStringLiteral("Log"));
    perBook(logs, QStringLiteral("&Delete Logs"), C::DeleteLog, QStringLiteral("Log"));

    QMenu* jobs = AddMenu(file, QStringLiteral("&Job Code Utils"));
    Add(jobs, QStringLiteral("&View"), C::JobView);
    Add(jobs, QStringLiteral("&Add"), C::JobAdd);
    Add(jobs, QStringLiteral("&Delete"), C::JobDelete);
    file->addSeparator();
    Add(file, QStringLiteral("&Com Port Setup"), C::ComPortSetup)
        ->setShortcut(QStringLiteral("Ctrl+P"));
    Add(file, QStringLiteral("Change Sys &Time"), C::ChangeSysTime)
        ->setShortcut(QStringLiteral("Ctrl+T"));
    QMenu* alarm = AddMenu(file, QStringLiteral("Alar&m"));
    Add(alarm, QStringLiteral("Set (&File)"), C::AlarmSetFile)
        ->setShortcut(QStringLiteral("Ctrl+F"));
    Add(alarm, QStringLiteral("&Set (Message)"), C::AlarmSetMessage)
        ->setShortcut(QStringLiteral("Ctrl+S"));
    Add(alarm, QStringLiteral("&Clear"), C::AlarmClear)->setShortcut(QStringLiteral("Ctrl+C"));
    file->addSeparator();
    QMenu* password = AddMenu(file, QStringLiteral("Pass&word"));
    Add(password, QStringLiteral("&Set"), C::PasswordSet);
    Add(password, QStringLiteral("&Clear"), C::PasswordClear);
    file->addSeparator();
    Add(file, QStringLiteral("Vokari &Options"), C::Options);
    Add(file, QStringLiteral("Chan&ge Colors"), C::ChangeColors);
    file->addSeparator();
    Add(file, QStringLiteral("Ca&lendar"), C::Calendar)->setShortcut(QStringLiteral("Ctrl+D"));
    Add(file, QStringLiteral("World Cloc&k"), C::WorldClock)->setShortcut(QStringLiteral("Ctrl+W"));
    file->addSeparator();
    Add(file, QStringLiteral("E&xit Vokari"), C::Exit);

    // These sit on the bar itself and act at once when clicked, without opening a menu.
    for (int b = 1; b <= 4; ++b) Add(bar, QStringLiteral("B&%1").arg(b), C::BookButton, b);
    Add(bar, QStringLiteral("&N"), C::Notes);
    Add(bar, QStringLiteral("&A"), C::EntryA);
    Add(bar, QStringLiteral("&Lg"), C::Logs);
    Add(bar, QStringLiteral("&Rm"), C::Remarks);
    Add(bar, QStringLiteral("&Vw"), C::ViewBooks);

    QMenu* help = bar->addMenu(QStringLiteral("&Help"));
    Add(help, QStringLiteral("More &Help"), C::HelpMore);
    help->addSeparator();
    Add(help, QStringLiteral("Speed &Keys"), C::HelpSpeedKeys);
    Add(help, QStringLiteral("&Overview"), C::HelpOverview);
    Add(help, QStringLiteral("&Getting Started"), C::HelpGettingStarted);
    Add(help, QStringLiteral("&Disclaimer"), C::HelpDisclaimer);
    help->addSeparator();
    Add(help, QStringLiteral("&MyHelp"), C::HelpMyHelp);
    help->addSeparator();
    Add(help, QStringLiteral("&Calendar"), C::HelpCalendar);
    Add(help, QStringLiteral("Change Co&lors"), C::HelpColors);
    Add(help, QStringLiteral("Search &Books"), C::HelpSearchBooks);
    Add(help, QStringLiteral("&World Clock"), C::HelpWorldClock);
    Add(help, QStringLiteral("&VendInfo"), C::HelpVendInfo);
    Add(help, QStringLiteral("Version Change&s"), C::HelpVersionChanges);
    help->addSeparator();
    Add(help, QStringLiteral("&Import Addr Book"), C::HelpImport);
    help->addSeparator();
    Add(help, QStringLiteral("&About Vokari ...."), C::About);
}

// A later handler replaces an earlier one for the same command. It must be callable, since
// HasHandler only asks whether an entry exists.
void MainMenu::SetHandler(MenuCommand command, Handler handler) {
    handlers_[command] = std::move(handler);
}

QAction* MainMenu::Action(MenuCommand command, int book) const {
    // For a command that is not per book the book argument is ignored. The result is null when
    // nothing was added under the pair, for example a per-book command asked for with book 0.
    const auto it = actions_.find({command, IsPerBook(command) ? book : 0});
    return it == actions_.end() ? nullptr : it->second;
}

void MainMenu::Refresh(const CommandState& commands, const MainWindowState& state) {
    for (const auto& [key, action] : actions_) {
        const auto [command, book] = key;
        // Each condition can only take away from this start value, so a command nobody handles
        // stays grey whatever the state says.
        bool on = HasHandler(command);
        if (const auto bookCommand = BookCommandOf(command))
            on = on && commands.IsEnabled(*bookCommand, book);
        if (command == C::EntryA) on = on && state.aMenuEnabled;
        if (command == C::Remarks) on = on && state.rmMenuEnabled;
        action->setEnabled(on);
    }
    // A submenu with nothing to offer is greyed too, deepest first.
    for (auto it = submenus_.rbegin(); it != submenus_.rend(); ++it) {
        QMenu* sub = *it;
        bool any = false;
        // Separators are skipped because they are actions too and count as enabled. A nested
        // submenu appears here through its menu action, which the backward walk has already set:
        // "View/Edit Books" is settled before "Addr Book Utils" looks at it.
        for (QAction* a : sub->actions()) any = any || (!a->isSeparator() && a->isEnabled());
        sub->menuAction()->setEnabled(any);
    }
}
