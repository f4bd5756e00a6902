// The least a Qt Widgets program with text shows: one window with one label.
// The start-up of the program is set against it.
#include <QApplication>
#include <QLabel>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QLabel window(QStringLiteral("A Phone Dialer and Logger"));
    window.resize(400, 300);
    window.show();
    return QApplication::exec();
}
