#pragma once
// What the main window shows, as core state: the window binds to it and is
// refreshed through AppContext::Refresh().
#include <QString>
#include <QStringList>

struct MainWindowState {
    // Boxes and the shown entry.
    QString nameText;
    QString numberText;
    QStringList phoneLabels;  // the phone list of the shown entry
    int phoneIndex = -1;
    QString bookLabel;
    QString bookReport;  // the last save or restore of a book: "Book2 saved", " Restored to Book3"
    QString remarksText;
    bool RemarksVisible = false;
    bool EntryShown = false;

    // Enabled and visible states that follow the entry and the number.
    bool clrEnabled = false;
    bool dialEnabled = false;
    bool phoneListEnabled = false;
    bool prevNextVisible = false;
    bool aMenuEnabled = false;
    bool rmMenuEnabled = false;

    // Status lines and panels.
    QString passwordLabel;
    QString callStatus;
    QString modemStatus;
    QString elapsedText = QStringLiteral("00:00:00");
    QString dateText;
    QString timeText;
    QString startStopCaption = QStringLiteral("&Start");
    bool timerColours = false;  // the running colours of a timed call
    bool dialColours = false;   // the modem status line while dialling

    bool callTimerOffVisible = false;
    bool cardBoxVisible = false;
    bool cardBoxChecked = false;
    QString cardBoxCaption = QStringLiteral("Calling Card");
    bool cardActiveVisible = false;
    bool calendarVisible = false;  // "No Keypad": the calendar in place of the keypad
    int firstDayOfWeek = 1;        // 1 = Sunday, 2 = Monday
    bool toneKeypadVisible = false;
    bool datePanelVisible = true;  // hidden, with CLR and Dial, in the tone keypad mode
    bool dialKeysVisible = true;   // "&CLR" and "&Dial"
    bool alarmVisible = false;
    QString alarmTimeText;
    bool wide = false;  // both speed dialers shown
    bool startMinimized = true;
    bool MainLoading = false;
};
