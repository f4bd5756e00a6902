// A program that starts and ends: the start-up of Vokari in the current
// directory (see StartOnce), or with "--empty" an empty Qt window shown the
// same way. Timed as whole processes, so that loading Qt and the libraries
// counts for both.
#include <QApplication>
#include <QDir>
#include <QWidget>
#include <cstring>

#include "startonce.h"

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    if (argc > 1 && std::strcmp(argv[1], "--empty") == 0) {
        QWidget window;
        window.resize(400, 300);
        window.show();
        QCoreApplication::processEvents();
        return window.isVisible() ? 0 : 3;
    }
    return StartOnce(QDir::currentPath()) ? 0 : 3;
}
