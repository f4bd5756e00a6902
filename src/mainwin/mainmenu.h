#pragma once
// The main window's menu bar: the whole tree with its captions, separators and
// shortcuts. A command is enabled only when something handles it and, for book
// and log commands, when the command state allows it.
#include <QObject>
#include <functional>
#include <map>
#include <utility>
#include <vector>

#include "mainwin/menucommand.h"

class QAction;
class QMenu;
class QMenuBar;
class CommandState;
struct MainWindowState;

class MainMenu : public QObject {
public:
    MainMenu(QMenuBar* bar, QObject* parent);

    using Handler = std::function<void(int book)>;
    void SetHandler(MenuCommand command, Handler handler);
    bool HasHandler(MenuCommand command) const { return handlers_.count(command) > 0; }

    QAction* Action(MenuCommand command, int book = 0) const;
    void Refresh(const CommandState& commands, const MainWindowState& state);

private:
    QAction* Add(QWidget* menu, const QString& caption, MenuCommand command, int book = 0);
    void Build(QMenuBar* bar);
    QMenu* AddMenu(QMenu* parent, const QString& title);

    std::map<MenuCommand, Handler> handlers_;
    std::map<std::pair<MenuCommand, int>, QAction*> actions_;
    std::vector<QMenu*> submenus_;  // in the order made: parents before their children
};
