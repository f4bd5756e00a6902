// A program that starts and ends: the start-up of Vokari in the current
// directory (see StartOnce), or with "--empty" an empty Qt window shown the
// same way. Timed as whole processes, so that loading Qt and the libraries
// counts for both. Both end the moment their window is shown: tearing the
// windows down is not part of starting.
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QWidget>
#include <cstdlib>
#include <cstring>

#include "startonce.h"

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    if (argc > 1 && std::strcmp(argv[1], "--empty") == 0) {
        QWidget window;
        window.resize(400, 300);
        window.show();
        QCoreApplication::processEvents();
        if (window.isVisible()) std::_Exit(0);
        return 3;
    }
    StartOnce(QDir::currentPath(), [] {
        QFile::remove(QStringLiteral("vokatel.lock"));  // let go, as an ordinary exit does
        std::_Exit(0);
    });
    return 3;
}
