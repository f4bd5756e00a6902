/*
 * Reads, writes and checks whole files; relative names resolve against the current directory.
 */
#include "tempdatadir.h"

#include <QFile>

QByteArray TempDataDir::Read(const QString& name) {
    QFile f(name);
    // A file that cannot be opened gives the same result as an empty one.
    if (!f.open(QIODevice::ReadOnly)) return {};
    return f.readAll();
}

void TempDataDir::Write(const QString& name, const QByteArray& bytes) {
    QFile f(name);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    ASSERT_EQ(f.write(bytes), bytes.size());
}

bool TempDataDir::Exists(const QString& name) {
    return QFile::exists(name);
}
