#pragma once
// Each test works in a data directory of its own, made the current directory
// for the test's lifetime (the program works on bare file names in it).
#include <gtest/gtest.h>

#include <QByteArray>
#include <QDir>
#include <QString>
#include <QTemporaryDir>

class TempDataDir {
public:
    TempDataDir() : previous_(QDir::currentPath()) {
        EXPECT_TRUE(dir_.isValid());
        QDir::setCurrent(dir_.path());
    }
    ~TempDataDir() { QDir::setCurrent(previous_); }

    QString Path() const { return dir_.path(); }
    QString FilePath(const QString& name) const { return dir_.filePath(name); }

    static QByteArray Read(const QString& name);
    static void Write(const QString& name, const QByteArray& bytes);
    static bool Exists(const QString& name);

private:
    QString previous_;
    QTemporaryDir dir_;
};
