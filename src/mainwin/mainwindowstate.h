#pragma once
// What the main window shows, as core state: the window binds to it and is
// refreshed through AppContext::Refresh().
#include <QString>

struct MainWindowState {
    QString passwordLabel;
    QString callStatus;
    QString modemStatus;
    QString elapsedText = QStringLiteral("00:00:00");
    QString nameText;
    QString numberText;
    QString bookLabel;
    bool callTimerOffVisible = false;
    bool cardBoxVisible = false;
    bool cardBoxChecked = false;
    bool cardActiveVisible = false;
    bool calendarVisible = false;
    int firstDayOfWeek = 1;  // 1 = Sunday, 2 = Monday
    bool wide = false;       // both speed dialers shown
    bool startMinimized = true;
    bool MainLoading = false;
};
