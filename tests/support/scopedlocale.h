#pragma once
// The default locale of one test (what QLocale() gives), and the locale
// before it back when the test ends. CI runs in C.UTF-8.
#include <QCollator>
#include <QLocale>
#include <QString>

class ScopedLocale {
public:
    explicit ScopedLocale(const char* name) : before_(QLocale()) {
        QLocale::setDefault(QLocale(QString::fromLatin1(name)));
    }
    ~ScopedLocale() { QLocale::setDefault(before_); }
    ScopedLocale(const ScopedLocale&) = delete;
    ScopedLocale& operator=(const ScopedLocale&) = delete;

    // Whether Qt collates the default locale: a Qt built with ICU does for
    // every locale, one over the C library only for locales installed.
    static bool Collates() {
        return QCollator(QLocale()).compare(QStringLiteral("\u00c9mile"), QStringLiteral("Zorro")) <
               0;
    }

private:
    QLocale before_;
};
