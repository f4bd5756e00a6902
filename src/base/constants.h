#pragma once
#include <QString>

// The version is the project's, given by CMake (project(... VERSION ...)).
inline const QString VersionText = QStringLiteral("Version " VOKATEL_VERSION);
inline const QString ProgramVersion = VersionText.mid(8);  // "3.4.9"
inline const QString LogTitleBase = QStringLiteral("Telephone Log for Book ");
inline const QString AppTitle = QStringLiteral("Vokari");
inline const QString CR = QStringLiteral("\r");
inline const QString CRLF = QStringLiteral("\r\n");
inline const QString TAB = QStringLiteral("\t");
inline const QString StopMessageText =
    QStringLiteral("Timer running or Redial in progress - Stop it first");
