#pragma once
// The in-memory copy of both settings stores: the modem record (record 1 of
// book 1), the options record (record 2) and the keys of Vokari.ini that are
// read at start. Windows that change an option write its record back at once.
#include <QString>
#include <array>

struct Settings {
    // Modem record.
    QString PortName;  // "COM2:", empty = none
    QString PreModemString;
    QString PostModemString;
    QString Prefix;
    QString DialCommand = QStringLiteral("ATDT");
    bool NoModem = true;
    int VolumeHi = 0;
    int VolumeLo = 3;
    int ReturnAddrBook = 0;    // envelope return address: book 1..4, 0 = none
    int ReturnAddrRecord = 0;  // and its record number, 0 = none
    QString StoredPassword;    // the stored password field as read; blank = none
    QString StoredVersion;     // version text found in record 1 at start

    // Options record.
    std::array<QString, 4> LogTitle;
    int LogModeBits = 0;  // bit n-1 set: log n is extended
    QString RedialDelayText = QStringLiteral("0");
    double RedialDelay = 0;
    bool TimerBeep = true;
    int BeepInterval = 30;
    int ApptBook = 1;
    bool CallTimerOn = true;
    bool ShowCalendar = false;  // "No Keypad": the calendar in place of the keypad
    bool CardsEnabled = false;
    bool BothSpeedDialers = false;
    bool Maximize = true;
    bool StayOnTop = false;
    bool SortLogsByName = false;
    bool LogSeconds = false;
    int FirstDayOfWeek = 1;  // 1 = Sunday, 2 = Monday
    QString WorldHome = QStringLiteral("0016");
    std::array<QString, 5> WorldCity = {QStringLiteral("Germany"), QStringLiteral("Tokyo"),
                                        QStringLiteral("New York"), QStringLiteral("Chicago"),
                                        QStringLiteral("Los Angeles")};
    QString WorldOffsets = QStringLiteral("00010009001900180016");
    QString ListMask = QStringLiteral("1287");

    bool ExtendedLog(int book) const { return (LogModeBits >> (book - 1)) & 1; }
    bool PasswordSet() const { return !StoredPassword.isEmpty() && StoredPassword[0] != u' '; }
};
