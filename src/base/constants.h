/*
 * Holds fixed texts shared across the program, with the version number supplied by the build.
 */
#pragma once
#include <QString>

// The version is the project's, given by CMake (project(... VERSION ...)).
inline const QString kVersionText = QStringLiteral("Version " VOKATEL_VERSION);
// Drops the 8 characters of "Version " with its blank; must stay below kVersionText, which has to
// be initialised first.
inline const QString kProgramVersion = kVersionText.mid(8);  // "3.4.9"
inline const QString kLogTitleBase = QStringLiteral("Telephone Log for Book ");
inline const QString kAppTitle = QStringLiteral("Vokari");
inline const QString kCr = QStringLiteral("\r");
inline const QString kCrLf = QStringLiteral("\r\n");
inline const QString kTab = QStringLiteral("\t");
inline const QString kStopMessageText =
    QStringLiteral("Timer running or Redial in progress - Stop it first");
