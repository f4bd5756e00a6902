#pragma once
// Widgets need an application object; the tests share one, made on first use
// and left for the process to end with.
#include <QApplication>

inline void EnsureApplication() {
    if (QApplication::instance() != nullptr) return;
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    static int argc = 1;
    static char name[] = "vokatel_tests";
    static char* argv[] = {name, nullptr};
    new QApplication(argc, argv);
}
