// A program that starts and ends: the start-up of Vokari in the current
// directory (see StartOnce), or with "--empty" an empty Qt window shown the
// same way, or with "--text" a window showing one line of text (its first
// text makes Qt set up its fonts, which any window with text pays for). Timed as whole processes,
// so that loading Qt and the libraries counts for both. Both end the moment their window is shown:
// tearing the windows down is not part of starting.
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QWidget>
#include <cstdlib>
#include <cstring>

#include "startonce.h"

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    const bool text = argc > 1 && std::strcmp(argv[1], "--text") == 0;
    if (text || (argc > 1 && std::strcmp(argv[1], "--empty") == 0)) {
        QLabel window(text ? QStringLiteral("A Phone Dialer and Logger") : QString());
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
