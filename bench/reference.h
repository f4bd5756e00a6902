#pragma once
// The reference commands each operation is compared with, run on the same
// files in the same run: grep -c, sort -f, cp.
#include <QString>
#include <QStringList>

// Runs the program with the arguments, its output thrown away; true on exit 0
// (grep -c answers 1 when it counts nothing, which is fine here).
bool RunCommand(const QStringList& argv, const QString& outputFile = QString());
