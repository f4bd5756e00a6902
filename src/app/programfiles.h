#pragma once
// The files the program keeps in its data directory under fixed names.
#include <QString>

// True when `name` (a bare name) is one of them, whatever its letter case: a
// copy saved under such a name would replace the program's own data.
bool IsProgramFile(const QString& name);
